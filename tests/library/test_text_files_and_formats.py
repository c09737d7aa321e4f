"""Text files and file formats for real: TxtSaveOptions and TxtLoadOptions
lay out the text a workbook saves and opens (separator in both forms,
encoding, quoting, text qualifier), FileFormatUtil tells a file's format
from its content, from a path or a Python stream, and converts between
formats and extensions."""
import io
import zipfile

import pytest
from cell_rows import put_rows

ROWS = [["name", "amount", "share"], ["north", 12, 0.25], ["south; west", -3, 1.5]]


@pytest.fixture
def book(tabrix):
    wb = tabrix.Workbook()
    put_rows(wb.worksheets[0].cells, ROWS)
    return wb


def rows_of(wb):
    cells = wb.worksheets[0].cells
    return [[cells.get(r, c).value for c in range(len(ROWS[0]))] for r in range(len(ROWS))]


def options(cls, **properties):
    made = cls()
    for name, value in properties.items():
        setattr(made, name, value)
    return made


def test_a_users_script(tabrix, book, tmp_path):
    csv_path, xlsx_path = tmp_path / "book.csv", tmp_path / "book.xlsx"
    book.save(str(csv_path), options(tabrix.TxtSaveOptions, separator=";"))
    assert csv_path.read_text().splitlines() == ["name;amount;share", "north;12;0.25", '"south; west";-3;1.5']

    back = tabrix.Workbook(str(csv_path), options(tabrix.TxtLoadOptions, separator=";"))
    assert rows_of(back) == ROWS

    book.save(str(xlsx_path))
    util = tabrix.FileFormatUtil
    for path, expected in [(xlsx_path, tabrix.FileFormatType.XLSX), (csv_path, tabrix.FileFormatType.CSV)]:
        assert util.detect_file_format(str(path)).file_format_type == expected
        with open(path, "rb") as f:
            assert util.detect_file_format(f).file_format_type == expected


# How the separator is chosen (each save gives the path it wrote), the
# separator it gives, and the load options that read the file back.
@pytest.mark.parametrize("save, separator, load", [
    (lambda t, wb, p: wb.save(p, options(t.TxtSaveOptions, separator_string=" | ")) or p, " | ",
     lambda t: options(t.TxtLoadOptions, separator_string=" | ")),
    (lambda t, wb, p: wb.save(p, t.TxtSaveOptions(t.SaveFormat.TSV)) or p, "\t", lambda t: t.TxtLoadOptions(t.LoadFormat.TSV)),
    (lambda t, wb, p: wb.save(p, t.SaveFormat.TSV) or p, "\t", lambda t: t.LoadOptions(t.LoadFormat.TSV)),
    (lambda t, wb, p: wb.save(p + ".tsv") or p + ".tsv", "\t", lambda t: None),
    (lambda t, wb, p: wb.save(p, t.TxtSaveOptions()) or p, ",", lambda t: t.LoadOptions(t.LoadFormat.CSV)),
], ids=["separator string", "tsv options", "tsv format", "tsv extension", "default"])
def test_the_separator_lays_out_the_file_and_reads_it_back(tabrix, book, tmp_path, save, separator, load):
    path = save(tabrix, book, str(tmp_path / "book"))
    with open(path, newline="") as written:
        assert written.readline() == separator.join(ROWS[0]) + "\r\n"
    load_options = load(tabrix)
    back = tabrix.Workbook(path, *([load_options] if load_options else []))
    assert rows_of(back) == ROWS


def test_the_separators_two_forms_are_one_setting(tabrix):
    for cls in (tabrix.TxtSaveOptions, tabrix.TxtLoadOptions):
        made = cls()
        assert (made.separator, made.separator_string) == (",", ",")
        made.separator_string = "::"
        assert (made.separator, made.separator_string) == (":", "::")
        made.separator = "\t"
        assert made.separator_string == "\t"
        assert cls(tabrix.SaveFormat.TSV if cls is tabrix.TxtSaveOptions else tabrix.LoadFormat.TSV).separator == "\t"
        for empty in ("", None):
            with pytest.raises(RuntimeError, match=r"System\.ArgumentException\): The separator is empty"):
                made.separator_string = empty
        assert made.separator_string == "\t"


@pytest.mark.parametrize("encoding, content", [
    ("utf-16", "\ufeffname,value\r\ncafé,1\r\n".encode("utf-16-le")),
    ("iso-8859-1", "name,value\r\ncafé,1\r\n".encode("latin-1")),
    (None, "name,value\r\ncafé,1\r\n".encode()),
])
def test_the_encoding_writes_and_reads_the_text(tabrix, tmp_path, encoding, content):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for name, value in [("A1", "name"), ("B1", "value"), ("A2", "café"), ("B2", 1)]:
        cells.get(name).put_value(value)
    path = tmp_path / "book.csv"
    wb.save(str(path), options(tabrix.TxtSaveOptions, encoding=encoding))
    assert path.read_bytes() == content
    back = tabrix.Workbook(str(path), options(tabrix.TxtLoadOptions, encoding=encoding))
    assert back.worksheets[0].cells.get("A2").value == "café"


def test_an_encoding_dotnet_does_not_know_is_refused_when_set(tabrix):
    for made in (tabrix.TxtSaveOptions(), tabrix.TxtLoadOptions()):
        with pytest.raises(RuntimeError, match=r"System\.ArgumentException\).*no-such-code"):
            made.encoding = "no-such-code"
        assert made.encoding is None


# Fields: a text holding the separator, a quote, a plain text, a number, an empty cell.
@pytest.mark.parametrize("quoting, line", [
    ({}, '"a,b","say ""hi""",plain,7,'),
    ({"quote_type": "MINIMUM"}, '"a,b","say ""hi""",plain,7,'),
    ({"quote_type": "ALWAYS"}, '"a,b","say ""hi""","plain","7",'),
    ({"always_quoted": True}, '"a,b","say ""hi""","plain","7",'),
    ({"quote_type": "NEVER"}, 'a,b,say "hi",plain,7,'),
])
def test_the_quoting_of_the_fields_written(tabrix, tmp_path, quoting, line):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for column, value in enumerate(["a,b", 'say "hi"', "plain", 7]):
        cells.get(0, column).put_value(value)
    cells.get(1, 4).put_value("x")  # the last column, empty in the first row
    made = tabrix.TxtSaveOptions()
    for name, value in quoting.items():
        setattr(made, name, getattr(tabrix.TxtValueQuoteType, value) if name == "quote_type" else value)
    path = tmp_path / "book.csv"
    wb.save(str(path), made)
    assert path.read_text().splitlines()[0] == line


@pytest.mark.parametrize("properties, values", [
    ({}, ["a,b", 7, "7"]),
    ({"has_text_qualifier": False}, ['"a', 'b"', 7]),
    ({"text_qualifier": "'"}, ['"a', 'b"', 7]),
    ({"convert_numeric_data": False}, ["a,b", "7", "7"]),
])
def test_the_text_qualifier_and_conversion_of_the_fields_read(tabrix, properties, values):
    back = tabrix.Workbook(io.BytesIO(b'"a,b",7,"7"\r\n'), options(tabrix.TxtLoadOptions, **properties))
    cells = back.worksheets[0].cells
    assert [cells.get(0, c).value for c in range(3)] == values


@pytest.mark.parametrize("source", ["path", "stream"])
@pytest.mark.parametrize("imports", [
    lambda t, cells, f: cells.import_csv(f, options(t.TxtLoadOptions, separator=";"), 1, 2),
    lambda t, cells, f: cells.import_csv(f, ";", True, 1, 2),
], ids=["options", "splitter"])
def test_cells_import_text_as_the_options_say(tabrix, tmp_path, source, imports):
    path = tmp_path / "import.csv"
    path.write_bytes(b'a;"b;c"\r\n3;4.5\r\n')
    cells = tabrix.Workbook().worksheets[0].cells
    with open(path, "rb") as f:
        imports(tabrix, cells, str(path) if source == "path" else f)
    assert [[cells.get(r, c).value for c in (2, 3)] for r in (1, 2)] == [["a", "b;c"], [3, 4.5]]


def saved(tabrix, book, how):
    buffer = io.BytesIO()
    book.save(buffer, how)
    return buffer.getvalue()


def zip_of(*names):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as z:
        for name in names:
            z.writestr(name, "<x/>")
    return buffer.getvalue()


# The bytes of a file, and the FileFormatType and LoadFormat names detection gives.
@pytest.mark.parametrize("content, file_format, load_format", [
    (lambda t, wb: saved(t, wb, t.SaveFormat.XLSX), "XLSX", "XLSX"),
    (lambda t, wb: saved(t, wb, t.SaveFormat.CSV), "CSV", "CSV"),
    (lambda t, wb: saved(t, wb, t.SaveFormat.TSV), "TSV", "TSV"),
    (lambda t, wb: saved(t, wb, options(t.TxtSaveOptions, separator=";", encoding="utf-16")), "CSV", "CSV"),
    (lambda t, wb: b"one column\nno separator\n", "CSV", "CSV"),
    (lambda t, wb: b"", "UNKNOWN", "UNKNOWN"),
    (lambda t, wb: b"\x00\x01\x02binary\xff", "UNKNOWN", "UNKNOWN"),
    (lambda t, wb: zip_of("[Content_Types].xml", "word/document.xml"), "UNKNOWN", "UNKNOWN"),
    (lambda t, wb: b"PK\x03\x04 damaged", "UNKNOWN", "UNKNOWN"),
], ids=["xlsx", "csv", "tsv", "utf-16 csv", "one column", "empty", "binary", "other package", "damaged zip"])
def test_detection_tells_the_format_from_the_content(tabrix, book, tmp_path, content, file_format, load_format):
    data = content(tabrix, book)
    path = tmp_path / "file.bin"  # the name tells nothing
    path.write_bytes(data)
    util = tabrix.FileFormatUtil
    for info in [util.detect_file_format(str(path)), util.detect_file_format(str(path), "password"),
                 util.detect_file_format(io.BytesIO(data)), util.detect_file_format(io.BytesIO(data), "password")]:
        assert info.file_format_type == tabrix.FileFormatType[file_format]
        assert info.load_format == tabrix.LoadFormat[load_format]
        assert (info.is_encrypted, info.is_protected_by_rms) == (False, False)


@pytest.mark.parametrize("args, error", [
    (("missing.xlsx",), "System.IO.FileNotFoundException"),
    ((None,), "System.ArgumentNullException"),
])
def test_detection_of_nothing_to_read_fails(tabrix, tmp_path, args, error):
    with pytest.raises(RuntimeError, match=rf"\({error}\)"):
        tabrix.FileFormatUtil.detect_file_format(*[str(tmp_path / a) if a else a for a in args])


# The converters, including the names whose values differ between the enumerations.
@pytest.mark.parametrize("call, expected", [
    (lambda t, u: u.save_format_to_extension(t.SaveFormat.XLSX), ".xlsx"),
    (lambda t, u: u.save_format_to_extension(t.SaveFormat.XLT), ".xlt"),
    (lambda t, u: u.save_format_to_extension(t.SaveFormat.TAB_DELIMITED), ".tsv"),
    (lambda t, u: u.load_format_to_extension(t.LoadFormat.MARKDOWN), ".md"),
    (lambda t, u: u.load_format_to_extension(t.LoadFormat.EXCEL_97_TO_2003), ".xls"),
    (lambda t, u: u.extension_to_save_format(".CSV"), ("SaveFormat", "CSV")),
    (lambda t, u: u.extension_to_save_format("md"), ("SaveFormat", "MARKDOWN")),
    (lambda t, u: u.extension_to_save_format(".nothing"), ("SaveFormat", "UNKNOWN")),
    (lambda t, u: u.file_format_to_save_format(t.FileFormatType.XLT), ("SaveFormat", "XLT")),
    (lambda t, u: u.file_format_to_save_format(t.FileFormatType.M_HTML), ("SaveFormat", "M_HTML")),
    (lambda t, u: u.file_format_to_save_format(t.FileFormatType.G_ZIP), ("SaveFormat", "UNKNOWN")),
    (lambda t, u: u.load_format_to_save_format(t.LoadFormat.EPUB), ("SaveFormat", "EPUB")),
    (lambda t, u: u.load_format_to_save_format(t.LoadFormat.CHM), ("SaveFormat", "UNKNOWN")),
    (lambda t, u: u.save_format_to_load_format(t.SaveFormat.OTS), ("LoadFormat", "OTS")),
    (lambda t, u: u.save_format_to_load_format(t.SaveFormat.XLSM), ("LoadFormat", "XLSX")),
    (lambda t, u: u.save_format_to_load_format(t.SaveFormat.PDF), ("LoadFormat", "UNKNOWN")),
    (lambda t, u: u.is_template_format(".xltx"), True),
    (lambda t, u: u.is_template_format("OTS"), True),
    (lambda t, u: u.is_template_format(".xlsx"), False),
])
def test_the_converters_answer_from_one_table(tabrix, call, expected):
    result = call(tabrix, tabrix.FileFormatUtil)
    if isinstance(expected, tuple):  # an enumeration's member, by name
        assert result is getattr(getattr(tabrix, expected[0]), expected[1])
    else:
        assert result == expected and type(result) is type(expected)


@pytest.mark.parametrize("call, error", [
    (lambda t, u: u.save_format_to_extension(t.SaveFormat.AUTO), "System.ArgumentException"),
    (lambda t, u: u.load_format_to_extension(t.LoadFormat.UNKNOWN), "System.ArgumentException"),
    (lambda t, u: u.is_template_format(None), "System.ArgumentNullException"),
    (lambda t, u: u.extension_to_save_format(None), "System.ArgumentNullException"),
])
def test_a_converter_without_an_answer_raises(tabrix, call, error):
    with pytest.raises(RuntimeError, match=rf"\({error}\)"):
        call(tabrix, tabrix.FileFormatUtil)
