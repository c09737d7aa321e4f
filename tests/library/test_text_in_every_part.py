"""Text in every place an XLSX file carries it. SpreadsheetML strings
(formulas, sheet, table and column names, totals labels and formulas, font
names, number format codes) take the _xHHHH_ escape as cell text does and
read back as they were, a literal escape included; where the schema bounds
such a string, the bound counts the escaped text and a longer one is
refused with an error naming it, before anything is written; elsewhere a
long one is written whole. The document property parts have no escape: a
carriage return is carried as a character reference, and a character XML
cannot hold is refused with an error naming the property and the
character, before anything is written. Each file is read back by the
module, by openpyxl (or the standard library's XML parser, for the custom
properties openpyxl does not read) and checked by the Open XML SDK's
validator."""
import os
import zipfile
from xml.etree import ElementTree

import openpyxl
import pytest
from openpyxl_compat import sheet_tables

OLD = b"the old file, which a refused save must leave as it was\n"

# The texts, and how a SpreadsheetML string writes them.
TEXTS = {
    "control character": ("a\x01b", "a_x0001_b"),
    "carriage returns": ("l1\rl2\r\n", "l1_x000D_l2_x000D_\n"),
    "U+FFFF": ("x\uffff", "x_xFFFF_"),
    "lone surrogate": ("\ud800x", "_xD800_x"),
    "literal escape": ("_x0041_", "_x005F_x0041_"),
}


def formula(text):
    return '="' + text + '"'


def header(text):
    return "h " + text


# Each SpreadsheetML place: how the text is put there through the module,
# how the module reads it back, and what openpyxl reads there and should
# read: openpyxl honours the escape in table column names (a literal escape
# must read as itself), and leaves it as it stands elsewhere.
def put_formula(wb, text):
    wb.worksheets[0].cells.get("A1").formula = formula(text)


def put_column_name(wb, text):
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value(header(text))
    cells.get("A2").put_value(1)
    wb.worksheets[0].list_objects.add("A1", "A2", True)


def put_sheet_name(wb, text):
    wb.worksheets[0].name = text


def put_font_and_format(wb, text):
    cell = wb.worksheets[0].cells.get("A1")
    style = cell.get_style()
    style.font.name, style.custom = text, "0 " + text
    cell.set_style(style)
    cell.put_value(1)


PLACES = {
    "formula": (put_formula, lambda wb: wb.worksheets[0].cells.get("A1").formula,
                lambda book, text, written: (book.worksheets[0]["A1"].value, formula(written))),
    "table column name": (put_column_name, lambda wb: wb.worksheets[0].list_objects[0].list_columns[0].name,
                          lambda book, text, written: (sheet_tables(book.worksheets[0])["Table1"].tableColumns[0].name,
                                                       header(text))),
    "sheet name": (put_sheet_name, lambda wb: wb.worksheets[0].name,
                   lambda book, text, written: (book.sheetnames[0], written)),
    "font name and number format": (
        put_font_and_format,
        lambda wb: (wb.worksheets[0].cells.get("A1").get_style().font.name, wb.worksheets[0].cells.get("A1").get_style().custom),
        lambda book, text, written: ((book.worksheets[0]["A1"].font.name, book.worksheets[0]["A1"].number_format),
                                     (written, "0 " + written))),
}

EXPECTED = {
    "formula": formula,
    "table column name": header,
    "sheet name": lambda text: text,
    "font name and number format": lambda text: (text, "0 " + text),
}


@pytest.mark.parametrize("text, written", TEXTS.values(), ids=TEXTS.keys())
@pytest.mark.parametrize("place", PLACES, ids=PLACES.keys())
def test_a_spreadsheet_string_keeps_its_text(tabrix, tmp_path, schema_errors, place, text, written):
    put, read, theirs = PLACES[place]
    wb = tabrix.Workbook()
    put(wb, text)
    path = tmp_path / "text.xlsx"
    wb.save(str(path))
    assert read(tabrix.Workbook(str(path))) == EXPECTED[place](text)
    seen, expected = theirs(openpyxl.load_workbook(path), text, written)
    assert seen == expected
    assert schema_errors(path) == []


def test_table_names_labels_and_totals_formulas_keep_their_text(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for ref, value in (("A1", "a"), ("B1", "b"), ("A2", 1), ("B2", 2)):
        cells.get(ref).put_value(value)
    table = wb.worksheets[0].list_objects[wb.worksheets[0].list_objects.add("A1", "B2", True)]
    table.display_name = "T\x01_x0041_"
    table.show_totals = True
    first, second = table.list_columns
    first.totals_row_label = "total\r"
    second.totals_calculation = tabrix.tables.TotalsCalculation.CUSTOM
    second.set_custom_totals_row_formula('="\x02"', False, False)
    path = tmp_path / "table.xlsx"
    wb.save(str(path))
    back = tabrix.Workbook(str(path)).worksheets[0].list_objects[0]
    assert back.display_name == "T\x01_x0041_"
    assert (back.list_columns[0].totals_row_label, back.list_columns[1].get_custom_totals_row_formula(False, False)) == \
        ("total\r", '="\x02"')
    read = sheet_tables(openpyxl.load_workbook(path).worksheets[0])
    assert list(read) == ["T_x0001__x005F_x0041_"]
    assert [c.totalsRowLabel for c in read["T_x0001__x005F_x0041_"].tableColumns] == ["total_x000D_", None]
    assert schema_errors(path) == []


# SpreadsheetML strings the schema bounds: how a text is put there, the
# bound, how the error names it, how the module reads it back, and what
# openpyxl reads there and should read (it honours the escape in table
# column names only).
def long_column_name(wb, text):
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value(text)
    cells.get("A2").put_value(1)
    wb.worksheets[0].list_objects.add("A1", "A2", True)


def long_table_name(wb, text):
    long_column_name(wb, "x")
    wb.worksheets[0].list_objects[0].display_name = text


def long_totals_label(wb, text):
    long_column_name(wb, "a")
    table = wb.worksheets[0].list_objects[0]
    table.show_totals = True
    table.list_columns[0].totals_row_label = text


def long_font_name(wb, text):
    put_font_and_format(wb, "x")
    style = wb.worksheets[0].cells.get("A1").get_style()
    style.font.name = text
    wb.worksheets[0].cells.get("A1").set_style(style)


def long_format(wb, text):
    put_font_and_format(wb, "x")
    style = wb.worksheets[0].cells.get("A1").get_style()
    style.custom = text
    wb.worksheets[0].cells.get("A1").set_style(style)


def first_column(wb):
    return wb.worksheets[0].list_objects[0].list_columns[0]


def their_first_column(book):
    return sheet_tables(book.worksheets[0])["Table1"].tableColumns[0]


BOUNDED = {
    "column name": (long_column_name, 255, "The column name '{}' of the table 'Table1'",
                    lambda wb: first_column(wb).name,
                    lambda book, text, written: (their_first_column(book).name, text)),
    "table name": (long_table_name, 255, "The table name '{}'",
                   lambda wb: wb.worksheets[0].list_objects[0].display_name,
                   lambda book, text, written: (list(sheet_tables(book.worksheets[0])), [written])),
    "totals label": (long_totals_label, 32767, "The totals label '{}' of the column 'a' of the table 'Table1'",
                     lambda wb: first_column(wb).totals_row_label,
                     lambda book, text, written: (their_first_column(book).totalsRowLabel, written)),
    "sheet name": (put_sheet_name, 31, "The worksheet name '{}'",
                   lambda wb: wb.worksheets[0].name,
                   lambda book, text, written: (book.sheetnames[0], written)),
    "font name": (long_font_name, 31, "The font name '{}'",
                  lambda wb: wb.worksheets[0].cells.get("A1").get_style().font.name,
                  lambda book, text, written: (book.worksheets[0]["A1"].font.name, written)),
    "number format": (long_format, 255, "The number format '{}'",
                      lambda wb: wb.worksheets[0].cells.get("A1").get_style().custom,
                      lambda book, text, written: (book.worksheets[0]["A1"].number_format, written)),
}


@pytest.mark.parametrize("place", BOUNDED, ids=BOUNDED.keys())
def test_a_bounded_string_is_written_up_to_its_bound(tabrix, tmp_path, schema_errors, place):
    put, bound, _, read, theirs = BOUNDED[place]
    text = "x" * (bound - 7) + "\x01"  # the bound, once escaped
    wb = tabrix.Workbook()
    put(wb, text)
    path = tmp_path / "bound.xlsx"
    wb.save(str(path))
    assert read(tabrix.Workbook(str(path))) == text
    seen, expected = theirs(openpyxl.load_workbook(path), text, text.replace("\x01", "_x0001_"))
    assert seen == expected
    assert schema_errors(path) == []


# Past the bound by one character, or by escapes (a sheet name of more than
# 31 characters is refused when it is given).
PAST = [(place, escaped) for place in BOUNDED for escaped in (False, True) if escaped or place != "sheet name"]


@pytest.mark.parametrize("place, escaped", PAST,
                         ids=[f"{p}, {'escapes past it' if e else 'one character more'}" for p, e in PAST])
def test_a_string_past_its_bound_is_refused_and_named(tabrix, tmp_path, place, escaped):
    put, bound, subject, _, _ = BOUNDED[place]
    text = "x" * (bound - 6) + "\x01" if escaped else "x" * (bound + 1)
    written = text.replace("\x01", "_x0001_")
    shown = written if len(written) <= 40 else written[:40] + "…"
    wb = tabrix.Workbook()
    put(wb, text)
    path = tmp_path / "refused.xlsx"
    path.write_bytes(OLD)
    with pytest.raises(RuntimeError) as info:
        wb.save(str(path))
    assert str(info.value) == (f"Proxy error(System.NotSupportedException): {subject.format(shown)} cannot be saved "
                               f"in a file: a file holds at most {bound} characters there, and it takes {bound + 1}"
                               f"{' with its escapes' if escaped else ''}.")
    assert path.read_bytes() == OLD and os.listdir(tmp_path) == ["refused.xlsx"]


# The document properties: how a text is set and how it is read back, by the
# module and from the file (None: openpyxl does not read it; the standard
# library's parser reads docProps/custom.xml), and the subject the error names.
def custom_property_xml(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("docProps/custom.xml"))
    return [(p.get("name"), p[0].text) for p in root]


PROPERTIES = {
    "title": (lambda wb, text: setattr(wb.built_in_document_properties, "title", text),
              lambda wb: wb.built_in_document_properties.title,
              lambda path: openpyxl.load_workbook(path).properties.title,
              "The document property 'Title'"),
    "author": (lambda wb, text: setattr(wb.built_in_document_properties, "author", text),
               lambda wb: wb.built_in_document_properties.author,
               lambda path: openpyxl.load_workbook(path).properties.creator,
               "The document property 'Author'"),
    "custom value": (lambda wb, text: wb.custom_document_properties.add("Note", text),
                     lambda wb: wb.custom_document_properties[0].value,
                     lambda path: custom_property_xml(path)[0][1],
                     "The custom document property 'Note'"),
    "custom name": (lambda wb, text: wb.custom_document_properties.add("n" + text, "v"),
                    lambda wb: wb.custom_document_properties[0].name[1:],
                    lambda path: custom_property_xml(path)[0][0][1:],
                    "The name of the custom document property 'n"),
}

# Texts for properties: the character a file cannot carry (None: carried).
PROPERTY_TEXTS = {
    "carriage returns": ("l1\rl2\r\n\t", None),
    "control character": ("a\x01b", "U+0001"),
    "U+FFFE": ("a\ufffe", "U+FFFE"),
    "lone surrogate": ("a\udc00", "U+DC00"),
    "literal escape": ("_x0041_", None),
}


@pytest.mark.parametrize("text, refused", PROPERTY_TEXTS.values(), ids=PROPERTY_TEXTS.keys())
@pytest.mark.parametrize("prop", PROPERTIES, ids=PROPERTIES.keys())
def test_a_document_property_is_carried_exactly_or_refused(tabrix, tmp_path, schema_errors, prop, text, refused):
    put, read, theirs, subject = PROPERTIES[prop]
    wb = tabrix.Workbook()
    put(wb, text)
    assert read(wb) == text  # kept in memory whatever a file can carry
    path = tmp_path / "props.xlsx"
    path.write_bytes(OLD)
    if refused:
        with pytest.raises(RuntimeError) as info:
            wb.save(str(path))
        assert str(info.value).startswith(f"Proxy error(System.NotSupportedException): {subject}"), str(info.value)
        assert str(info.value).endswith(f"cannot be saved in a file: it holds the character {refused}, "
                                        "which XML cannot carry.")
        assert path.read_bytes() == OLD and os.listdir(tmp_path) == ["props.xlsx"]
        return
    wb.save(str(path))
    assert read(tabrix.Workbook(str(path))) == text
    assert theirs(path) == text
    assert schema_errors(path) == []


def test_a_refused_property_leaves_a_stream_target_empty(tabrix):
    import io
    wb = tabrix.Workbook()
    wb.built_in_document_properties.comments = "\x1f"
    target = io.BytesIO()
    with pytest.raises(RuntimeError, match=r"'Comments' cannot be saved in a file: it holds the character U\+001F"):
        wb.save(target, tabrix.SaveFormat.XLSX)
    assert target.getvalue() == b""


# Strings the schema does not bound: the text (a formula where the place
# holds one), how it is put there, and how the module and the file read it
# back (openpyxl, or the standard library's parser for custom properties).
def put_totals_formula(wb, text):
    long_column_name(wb, "a")
    wb.worksheets[0].list_objects[0].show_totals = True
    column = first_column(wb)
    column.totals_calculation = type(column.totals_calculation).CUSTOM
    column.set_custom_totals_row_formula(text, False, False)


def put_formula_result(wb, text):
    cell = wb.worksheets[0].cells.get("A1")
    cell.put_value(text)
    cell.formula = "=A2"


def their_a1(path, **options):
    return openpyxl.load_workbook(path, **options).worksheets[0]["A1"].value


LONG = "x" * 40000

UNBOUNDED = {
    "cell text": (LONG, lambda wb, text: wb.worksheets[0].cells.get("A1").put_value(text),
                  lambda wb: wb.worksheets[0].cells.get("A1").value, their_a1),
    "formula": (formula(LONG), lambda wb, text: setattr(wb.worksheets[0].cells.get("A1"), "formula", text),
                lambda wb: wb.worksheets[0].cells.get("A1").formula, their_a1),
    "text result of a formula": (LONG, put_formula_result, lambda wb: wb.worksheets[0].cells.get("A1").value,
                                 lambda path: their_a1(path, data_only=True)),
    "totals formula": (formula(LONG), put_totals_formula, lambda wb: first_column(wb).get_custom_totals_row_formula(False, False),
                       lambda path: their_first_column(openpyxl.load_workbook(path)).totalsRowFormula.attr_text),
    "document property": (LONG,) + PROPERTIES["title"][:3],
    "custom property": (LONG,) + PROPERTIES["custom value"][:3],
    "custom property name": (LONG,) + PROPERTIES["custom name"][:3],
}


@pytest.mark.parametrize("place", UNBOUNDED, ids=UNBOUNDED.keys())
def test_a_string_the_schema_does_not_bound_is_written_whole(tabrix, tmp_path, schema_errors, place):
    text, put, read, theirs = UNBOUNDED[place]
    wb = tabrix.Workbook()
    put(wb, text)
    path = tmp_path / "long.xlsx"
    wb.save(str(path))
    assert read(tabrix.Workbook(str(path))) == text
    assert theirs(path) == text
    assert schema_errors(path) == []
