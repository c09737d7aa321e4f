"""Workbooks saved and opened for real: an XLSX file a workbook saves opens
in openpyxl with the same sheets, values and formulas, a file openpyxl wrote
opens as a workbook, CSV text keeps the values of the first sheet, to and
from paths and Python file objects; formats the library cannot handle fail
with NotSupportedException and write nothing."""
import ctypes
import datetime
import io

import openpyxl
import pytest

WHEN = datetime.datetime(2024, 2, 29, 13, 45, 10)
# The cells of the first sheet: name, value put, value read back.
VALUES = [("A1", 42, 42), ("B1", 2.5, 2.5), ("C1", "text, \"quoted\"", "text, \"quoted\""), ("D1", True, True),
          ("E1", WHEN, WHEN), ("A2", -7, -7), ("B2", 1e-3, 1e-3)]
FORMULA = ("C2", "=A1+B1")


@pytest.fixture
def book(tabrix):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for name, value, _ in VALUES:
        cells.get(name).put_value(value)
    cells.get(FORMULA[0]).formula = FORMULA[1]
    wb.worksheets.add("Second").cells.get("B3").put_value("second")
    wb.worksheets.add("Empty")
    return wb


def cell_values(sheet):
    return {c.name: c.value for c in sheet.cells if c.value is not None}


def saved_to_bytes(wb, how):
    buffer = io.BytesIO()
    wb.save(buffer, how)
    return buffer.getvalue()


def save_to_open_file(wb, path, how):
    with open(path, "wb") as f:
        wb.save(f, how)


def open_from_file(t, path, how):
    with open(path, "rb") as f:
        return t.Workbook(f, how)


# Ways of saving as XLSX into the path; a name without .xlsx needs the format.
@pytest.mark.parametrize("save", [
    lambda t, wb, p: wb.save(str(p)),
    lambda t, wb, p: wb.save(str(p.with_suffix(".bin")), t.SaveFormat.XLSX) or p.with_suffix(".bin").rename(p),
    lambda t, wb, p: wb.save(str(p), t.OoxmlSaveOptions()),
    lambda t, wb, p: p.write_bytes(saved_to_bytes(wb, t.SaveFormat.XLSX)),
    lambda t, wb, p: save_to_open_file(wb, p, t.SaveFormat.XLSX),
    lambda t, wb, p: save_to_open_file(wb, p, t.OoxmlSaveOptions(t.SaveFormat.XLSX)),
], ids=["extension", "save format", "save options", "bytes io", "open file", "file object, options"])
def test_openpyxl_reads_a_saved_workbook(tabrix, book, tmp_path, save):
    path = tmp_path / "book.xlsx"
    save(tabrix, book, path)
    read = openpyxl.load_workbook(path)
    assert read.sheetnames == ["Sheet1", "Second", "Empty"]
    first = read["Sheet1"]
    assert {name: first[name].value for name, _, _ in VALUES} == {name: back for name, _, back in VALUES}
    assert type(first["A1"].value) is int and type(first["D1"].value) is bool
    assert first[FORMULA[0]].value == FORMULA[1]
    assert read["Second"]["B3"].value == "second" and read["Empty"].max_row == 1


@pytest.fixture
def their_file(tmp_path):
    path = tmp_path / "theirs.xlsx"
    wb = openpyxl.Workbook()
    sheet = wb.active
    sheet.title = "Made elsewhere"
    sheet["A1"], sheet["B1"], sheet["C1"], sheet["D1"] = "text", 7, 0.25, False
    sheet["A2"], sheet["B2"] = datetime.datetime(1999, 12, 31, 23, 59), "=B1*2"
    wb.create_sheet("Other")["C3"] = "x"
    wb.save(path)
    return path


@pytest.mark.parametrize("source", ["path", "path, load options", "bytes io", "open file", "file object, options"])
def test_a_file_openpyxl_wrote_opens(tabrix, their_file, source):
    options = tabrix.LoadOptions(tabrix.LoadFormat.XLSX) if "options" in source else None
    if source.startswith("path"):
        wb = tabrix.Workbook(str(their_file), *([options] if options else []))
    else:
        f = io.BytesIO(their_file.read_bytes()) if source == "bytes io" else open(their_file, "rb")
        with f:
            wb = tabrix.Workbook(f, *([options] if options else []))
    assert [s.name for s in wb.worksheets] == ["Made elsewhere", "Other"]
    first = wb.worksheets[0].cells
    assert cell_values(wb.worksheets[0]) == {"A1": "text", "B1": 7, "C1": 0.25, "D1": False,
                                              "A2": datetime.datetime(1999, 12, 31, 23, 59)}
    assert first.get("B2").formula == "=B1*2"
    assert cell_values(wb.worksheets[1]) == {"C3": "x"}


def test_a_saved_workbook_opens_as_it_was(tabrix, book, tmp_path):
    path = tmp_path / "again.xlsx"
    book.save(str(path))
    back = tabrix.Workbook(str(path))
    assert [s.name for s in back.worksheets] == ["Sheet1", "Second", "Empty"]
    assert cell_values(back.worksheets[0]) == {name: value for name, value, _ in VALUES}
    assert back.worksheets[0].cells.get(FORMULA[0]).formula == FORMULA[1]


# CSV holds the first sheet's values; a date comes back as its text.
CSV_BACK = {"A1": 42, "B1": 2.5, "C1": "text, \"quoted\"", "D1": True, "E1": "2024-02-29 13:45:10", "A2": -7,
            "B2": 1e-3}


@pytest.mark.parametrize("save, open_", [
    (lambda t, wb, p: wb.save(str(p.with_suffix(".csv"))), lambda t, p: t.Workbook(str(p.with_suffix(".csv")))),
    (lambda t, wb, p: wb.save(str(p), t.SaveFormat.CSV), lambda t, p: t.Workbook(str(p), t.TxtLoadOptions())),
    (lambda t, wb, p: wb.save(str(p), t.TxtSaveOptions()),
     lambda t, p: t.Workbook(str(p), t.LoadOptions(t.LoadFormat.CSV))),
    (lambda t, wb, p: p.write_bytes(saved_to_bytes(wb, t.SaveFormat.CSV)),
     lambda t, p: t.Workbook(io.BytesIO(p.read_bytes()), t.TxtLoadOptions())),
    (lambda t, wb, p: save_to_open_file(wb, p, t.TxtSaveOptions(t.SaveFormat.CSV)),
     lambda t, p: open_from_file(t, p, t.LoadOptions(t.LoadFormat.CSV))),
])
def test_csv_round_trip(tabrix, book, tmp_path, save, open_):
    path = tmp_path / "book.txt"
    save(tabrix, book, path)
    back = open_(tabrix, path)
    assert [s.name for s in back.worksheets] == ["Sheet1"]
    assert cell_values(back.worksheets[0]) == CSV_BACK


@pytest.mark.parametrize("call", [
    lambda t, wb, p: wb.save(str(p / "book.pdf")),
    lambda t, wb, p: wb.save(str(p / "book.xlsx"), t.SaveFormat.PDF),
    lambda t, wb, p: wb.save(str(p / "book.xlsx"), t.PdfSaveOptions()),
    lambda t, wb, p: wb.save(str(p / "book.xlsx"), t.OoxmlSaveOptions(t.SaveFormat.ODS)),
    lambda t, wb, p: wb.save(io.BytesIO(), t.SaveFormat.AUTO),
    lambda t, wb, p: t.Workbook(io.BytesIO(b"a,b\n")),
    lambda t, wb, p: t.Workbook(io.BytesIO(b"not a zip"), t.LoadOptions(t.LoadFormat.XLSX)),
    lambda t, wb, p: t.Workbook(io.BytesIO(b"PK\x03\x04"), t.LoadOptions(t.LoadFormat.ODS)),
])
def test_what_the_library_cannot_handle_is_refused(tabrix, book, tmp_path, call):
    with pytest.raises(RuntimeError, match=r"System\.NotSupportedException\)"):
        call(tabrix, book, tmp_path)
    assert list(tmp_path.iterdir()) == []


def test_a_value_no_file_holds_is_refused(tabrix, book, tmp_path):
    book.worksheets[0].cells.get("Z9").put_value(datetime.timedelta(seconds=5))
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The value of cell Z9"):
        book.save(str(tmp_path / "book.xlsx"))
    assert list(tmp_path.iterdir()) == []


def test_a_missing_file_is_not_found(tabrix, tmp_path):
    with pytest.raises(RuntimeError, match=r"System\.IO\.FileNotFoundException\)"):
        tabrix.Workbook(str(tmp_path / "missing.xlsx"))


def test_a_dotnet_memory_stream_takes_and_gives_the_file(tabrix, refhost, durnett_object, book):
    new = refhost.lib.refhost_memory_stream_new
    new.restype, new.argtypes = ctypes.c_uint64, (ctypes.c_char_p, ctypes.c_int64, ctypes.c_int32, ctypes.c_int32)
    stream = tabrix._bindrel._interop._StreamWrapper._reinterpret_obj(durnett_object(new(b"", 0, 0, 0)))
    book.save(stream, tabrix.SaveFormat.XLSX)
    stream.seek(0)
    assert stream.read(4) == b"PK\x03\x04"
    stream.seek(0)
    assert [s.name for s in tabrix.Workbook(stream).worksheets] == ["Sheet1", "Second", "Empty"]
