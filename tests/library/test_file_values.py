"""Values that files must keep as they are: numbers no file holds (NaN and
the infinities become the error #NUM!), text XML cannot carry (written in the
_xHHHH_ escape and read back), dates of the 1900 and 1904 date systems with
the serials spreadsheet programs use, times of day (the fraction of a day,
under a time format), error cells, and whole numbers, which read back as
integers whatever their size while -0.0 stays a float. Each case goes through
the module into XLSX, CSV and TSV and back, and the XLSX file through
openpyxl and the Open XML SDK's validator."""
import datetime
import math
import re
import zipfile
from xml.etree import ElementTree

import openpyxl
import pytest
from openpyxl.utils.datetime import CALENDAR_MAC_1904
from openpyxl_compat import JULIAN_DATES

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
D = datetime.datetime
T = datetime.time

# A value put into a cell; what the module reads back from XLSX; what it
# reads back from CSV and TSV (NO_TEXT: a text file cannot hold it); what
# openpyxl reads (OOXML escapes stay as they stand to it; its 3.0.3 reads
# serials 1 and 0 otherwise, see openpyxl_compat); the cell's <v>.
NO_TEXT = object()
CASES = {
    "nan": (math.nan, "#NUM!", "#NUM!", "#NUM!", "#NUM!"),
    "infinity": (math.inf, "#NUM!", "#NUM!", "#NUM!", "#NUM!"),
    "minus infinity": (-math.inf, "#NUM!", "#NUM!", "#NUM!", "#NUM!"),
    "control character": ("a\x01b", "a\x01b", "a\x01b", "a_x0001_b", None),
    "carriage return": ("l1\r\nl2", "l1\r\nl2", "l1\r\nl2", "l1_x000D_\nl2", None),
    "nul, escape, delete": ("\x00\x1b\x7f", "\x00\x1b\x7f", "\x00\x1b\x7f", "_x0000__x001B_\x7f", None),
    "U+FFFF": ("x\uffff", "x\uffff", "x\uffff", "x_xFFFF_", None),
    "lone high surrogate": ("\ud800x", "\ud800x", NO_TEXT, "_xD800_x", None),
    "lone low surrogate": ("x\udfff", "x\udfff", NO_TEXT, "x_xDFFF_", None),
    "surrogates swapped": ("\udc00\ud800", "\udc00\ud800", NO_TEXT, "_xDC00__xD800_", None),
    "literal escape": ("_x0041_", "_x0041_", "_x0041_", "_x0041_", None),
    # openpyxl drops every "x005F_" it sees, so it cannot read this one
    "escape of an underscore": ("_x005F_", "_x005F_", "_x005F_", None, None),
    "almost an escape": ("_x00G1_ _x41_ _X0041_", "_x00G1_ _x41_ _X0041_", "_x00G1_ _x41_ _X0041_",
                         "_x00G1_ _x41_ _X0041_", None),
    "pair, tab and line feed": ("\U0001F600\t\n", "\U0001F600\t\n", "\U0001F600\t\n", "\U0001F600\t\n", None),
    # before day 1 the days count on backwards, the time of day forwards
    "1899-12-31": (D(1899, 12, 31), D(1899, 12, 31), "1899-12-31", None, "0"),
    "1850-06-15 06:00": (D(1850, 6, 15, 6), D(1850, 6, 15, 6), "1850-06-15 06:00:00", None, "-18095.75"),
    "1900-01-01": (D(1900, 1, 1), D(1900, 1, 1), "1900-01-01", D(1899, 12, 31) if JULIAN_DATES else D(1900, 1, 1), "1"),
    "1900-01-01 noon": (D(1900, 1, 1, 12), D(1900, 1, 1, 12), "1900-01-01 12:00:00", D(1900, 1, 1, 12), "1.5"),
    "1900-02-28": (D(1900, 2, 28), D(1900, 2, 28), "1900-02-28", D(1900, 2, 28), "59"),
    "1900-03-01": (D(1900, 3, 1), D(1900, 3, 1), "1900-03-01", D(1900, 3, 1), "61"),
    "2024-02-29": (D(2024, 2, 29, 13, 45, 10), D(2024, 2, 29, 13, 45, 10), "2024-02-29 13:45:10",
                   D(2024, 2, 29, 13, 45, 10), None),
    # a time of day is a DateTime of the first day of year 1 to .NET
    "time of day": (T(9, 30), D(1, 1, 1, 9, 30), "09:30:00", T(9, 30), "0.3958333333333333"),
    "time to the millisecond": (T(23, 59, 59, 999000), D(1, 1, 1, 23, 59, 59, 999000), "23:59:59",
                                T(23, 59, 59, 999000), None),
    "midnight": (T(0, 0), D(1, 1, 1), "00:00:00", D(1899, 12, 30) if JULIAN_DATES else T(0, 0), "0"),
    "2**40": (2**40, 2**40, 2**40, 2**40, "1099511627776"),
    "-2**40": (-2**40, -2**40, -2**40, -2**40, "-1099511627776"),
    "2**31": (2**31, 2**31, 2**31, 2**31, None),
    "2**53 as a float": (2.0**53, 2**53, 2**53, 2**53, None),
    "2**62": (2**62, 2**62, 2**62, None, None),
    "3.0": (3.0, 3, 3, 3, "3"),
    "-0.0": (-0.0, -0.0, -0.0, 0, "-0"),
    "1e300": (1e300, 1e300, 1e300, 1e300, None),
    "0.5": (0.5, 0.5, 0.5, 0.5, None),
}
FORMATS = {"xlsx": "XLSX", "csv": "CSV", "tsv": "TSV"}


def same(value, expected):
    """Equal and of the same type; a float's sign too."""
    if type(value) is not type(expected) or value != expected:
        return False
    return not isinstance(value, float) or math.copysign(1, value) == math.copysign(1, expected)


def sheet_values(path):
    """The <v> of each cell of the first sheet of an XLSX file."""
    with zipfile.ZipFile(path) as package:
        sheet = ElementTree.fromstring(package.read("xl/worksheets/sheet1.xml"))
    return {c.get("r"): (c.get("t"), c.findtext(MAIN + "v"), c.findtext(MAIN + "f")) for c in sheet.iter(MAIN + "c")}


def expected_type(tabrix, value):
    types = tabrix.CellValueType
    if value == "#NUM!":
        return types.IS_ERROR
    return {str: types.IS_STRING, D: types.IS_DATE_TIME}.get(type(value), types.IS_NUMERIC)


@pytest.mark.parametrize("value, back, text_back, theirs, serial", CASES.values(), ids=CASES.keys())
def test_a_value_keeps_through_each_file(tabrix, tmp_path, schema_errors, value, back, text_back, theirs, serial):
    wb = tabrix.Workbook()
    wb.worksheets[0].cells.get("B2").put_value(value)
    for extension, format_name in FORMATS.items():
        expected = back if extension == "xlsx" else text_back
        if expected is NO_TEXT:
            continue
        path = tmp_path / f"value.{extension}"
        wb.save(str(path), getattr(tabrix.SaveFormat, format_name))
        cell = tabrix.Workbook(str(path)).worksheets[0].cells.get("B2")
        assert same(cell.value, expected), (extension, cell.value)
        # a text file holds no errors: the error's text comes back as text
        error_kept = extension == "xlsx" or expected != "#NUM!"
        assert cell.type == (expected_type(tabrix, expected) if error_kept else tabrix.CellValueType.IS_STRING)
        assert cell.is_error_value == (cell.type == tabrix.CellValueType.IS_ERROR)
    path = tmp_path / "value.xlsx"
    cell = openpyxl.load_workbook(path)["Sheet1"]["B2"]
    if theirs is not None:
        assert cell.value == theirs and (type(cell.value) is type(theirs) or theirs == 0)
    assert cell.data_type == ("e" if back == "#NUM!" else "d" if isinstance(back, D) else "s" if isinstance(back, str)
                              else "n")
    if serial is not None:
        assert sheet_values(path)["B2"][1] == serial
    assert schema_errors(path) == []


@pytest.mark.parametrize("name", ["tab\x01name", "_x0041_", "semi\ud800"])
def test_a_sheet_name_keeps_through_xlsx(tabrix, tmp_path, name):
    wb = tabrix.Workbook()
    wb.worksheets[0].name = name
    wb.save(str(tmp_path / "named.xlsx"))
    assert tabrix.Workbook(str(tmp_path / "named.xlsx")).worksheets[0].name == name


def test_text_of_formulas_and_inline_strings_is_unescaped(tabrix, tmp_path):
    """A formula's text result (t="str") and an inline string (t="inlineStr")
    read back unescaped, and a formula's text result is written escaped."""
    path = tmp_path / "inline.xlsx"
    book = openpyxl.Workbook()
    book.active["A1"] = "placeholder"
    book.save(path)
    patch_sheet(path, lambda xml: re.sub(
        r'<c r="A1"[^>]*>.*?</c>',
        '<c r="A1" t="inlineStr"><is><t>in_x000D_line_x005F_x0041_</t></is></c>'
        '<c r="B1" t="str"><f>"x"</f><v>f_x0001_</v></c>', xml))
    wb = tabrix.Workbook(str(path))
    cells = wb.worksheets[0].cells
    assert (cells.get("A1").value, cells.get("B1").value, cells.get("B1").formula) == ("in\rline_x0041_", "f\x01", '="x"')
    wb.save(str(path))
    assert sheet_values(path)["B1"] == ("str", "f_x0001_", '"x"')


def patch_sheet(path, change):
    """Rewrites the first sheet's XML of an XLSX file."""
    with zipfile.ZipFile(path) as package:
        parts = {name: package.read(name) for name in package.namelist()}
    parts["xl/worksheets/sheet1.xml"] = change(parts["xl/worksheets/sheet1.xml"].decode()).encode()
    with zipfile.ZipFile(path, "w") as package:
        for name, data in parts.items():
            package.writestr(name, data)


# Files made by openpyxl, opened through the module and saved again.
def file_1904(path):
    book = openpyxl.Workbook()
    book.epoch = CALENDAR_MAC_1904
    book.active["A1"] = D(2020, 1, 1)
    book.active["A2"] = D(1904, 1, 2, 6)
    book.active["A3"] = T(6, 0)
    book.save(path)


def file_with_times(path):
    book = openpyxl.Workbook()
    book.active["A1"] = T(9, 30)
    for ref, serial, code in (("A2", 0.75, "hh:mm AM/PM"), ("A3", 0.5, "yyyy-mm-dd hh:mm"), ("A4", 1.5, "h:mm")):
        book.active[ref] = serial
        book.active[ref].number_format = code
    book.save(path)


def file_with_errors(path):
    book = openpyxl.Workbook()
    book.active["A1"] = "#DIV/0!"
    book.active["A2"] = "#N/A"
    book.active["A3"] = "=1/0"
    book.save(path)
    # openpyxl writes no formula results: give A3 its cached error
    patch_sheet(path, lambda xml: re.sub(r'<c r="A3"[^>]*><f>1/0</f><v\s*/?>(</v>)?</c>',
                                         '<c r="A3" t="e"><f>1/0</f><v>#DIV/0!</v></c>', xml))


def file_with_day_60(path):
    book = openpyxl.Workbook()
    for ref, serial in (("A1", 59), ("A2", 60), ("A3", 61), ("A4", 10**7)):
        book.active[ref] = serial
        book.active[ref].number_format = "yyyy-mm-dd"
    book.save(path)


# Each file: its maker, whether the module reads it as a 1904 workbook, the
# cells it reads (value, type name, formula), the cells' <v> and t after a
# save, and what openpyxl reads of that save.
FILES = {
    "1904 dates": (file_1904, True, {"A1": (D(2020, 1, 1), "IS_DATE_TIME", None),
                                     "A2": (D(1904, 1, 2, 6), "IS_DATE_TIME", None),
                                     "A3": (D(1, 1, 1, 6), "IS_DATE_TIME", None)},
                   {"A1": (None, "42369", None), "A2": (None, "1.25", None), "A3": (None, "0.25", None)},
                   {"A1": D(2020, 1, 1), "A2": D(1904, 1, 2, 6), "A3": T(6, 0)}),
    # a fraction of a day under a time format is a time of day; under a date
    # format it stays day 0 at that time, and past day 0 a date
    "times of day": (file_with_times, False, {"A1": (D(1, 1, 1, 9, 30), "IS_DATE_TIME", None),
                                              "A2": (D(1, 1, 1, 18), "IS_DATE_TIME", None),
                                              "A3": (D(1899, 12, 31, 12), "IS_DATE_TIME", None),
                                              "A4": (D(1900, 1, 1, 12), "IS_DATE_TIME", None)},
                     {"A1": (None, "0.3958333333333333", None), "A2": (None, "0.75", None),
                      "A3": (None, "0.5", None), "A4": (None, "1.5", None)},
                     {"A1": T(9, 30), "A2": T(18, 0), "A4": D(1900, 1, 1, 12)}),
    "error cells": (file_with_errors, False, {"A1": ("#DIV/0!", "IS_ERROR", None), "A2": ("#N/A", "IS_ERROR", None),
                                              "A3": ("#DIV/0!", "IS_ERROR", "=1/0")},
                    {"A1": ("e", "#DIV/0!", None), "A2": ("e", "#N/A", None), "A3": ("e", "#DIV/0!", "1/0")},
                    {"A1": "#DIV/0!", "A2": "#N/A", "A3": "=1/0"}),
    # 1900-02-29 never was, nor is there a year 29279: their serials stay
    # numbers, under their date format
    "day 60 of 1900": (file_with_day_60, False, {"A1": (D(1900, 2, 28), "IS_DATE_TIME", None),
                                                 "A2": (60, "IS_NUMERIC", None),
                                                 "A3": (D(1900, 3, 1), "IS_DATE_TIME", None),
                                                 "A4": (10**7, "IS_NUMERIC", None)},
                       {"A1": (None, "59", None), "A2": (None, "60", None), "A3": (None, "61", None),
                        "A4": (None, "10000000", None)},
                       {"A1": D(1900, 2, 28), "A3": D(1900, 3, 1)}),
}


@pytest.mark.filterwarnings("ignore:Cell A4 is marked as a date")  # openpyxl on the serial of no date
@pytest.mark.parametrize("make, date1904, cells, saved, theirs", FILES.values(), ids=FILES.keys())
def test_a_file_made_elsewhere_keeps_through_the_module(tabrix, tmp_path, schema_errors, make, date1904, cells, saved,
                                                        theirs):
    path = tmp_path / "theirs.xlsx"
    make(path)
    wb = tabrix.Workbook(str(path))
    assert wb.settings.date1904 is date1904
    read = wb.worksheets[0].cells
    for ref, (value, type_name, formula) in cells.items():
        cell = read.get(ref)
        assert (same(cell.value, value), cell.type, cell.formula) == (True, tabrix.CellValueType[type_name], formula), ref
    again = tmp_path / "again.xlsx"
    wb.save(str(again))
    assert {ref: v for ref, v in sheet_values(again).items() if ref in saved} == saved
    assert schema_errors(again) == []
    book = openpyxl.load_workbook(again)
    assert (book.epoch == CALENDAR_MAC_1904) is date1904
    assert {ref: book.active[ref].value for ref in theirs} == theirs
    back = tabrix.Workbook(str(again))
    assert back.settings.date1904 is date1904
    assert [(back.worksheets[0].cells.get(ref).value, back.worksheets[0].cells.get(ref).type) for ref in cells] == \
        [(value, tabrix.CellValueType[type_name]) for value, type_name, _ in cells.values()]


def test_a_new_workbook_in_the_1904_system_writes_its_serials(tabrix, tmp_path):
    wb = tabrix.Workbook()
    wb.settings.date1904 = True
    wb.worksheets[0].cells.get("A1").put_value(D(2020, 1, 1))
    wb.save(str(tmp_path / "mac.xlsx"))
    assert sheet_values(tmp_path / "mac.xlsx")["A1"][1] == "42369"
    assert openpyxl.load_workbook(tmp_path / "mac.xlsx").active["A1"].value == D(2020, 1, 1)


def test_an_error_mark_goes_with_its_value_only(tabrix, tmp_path):
    path = tmp_path / "errors.xlsx"
    file_with_errors(path)
    cells = tabrix.Workbook(str(path)).worksheets[0].cells
    cells.get("B1").copy(cells.get("A1"))
    cells.get("A2").put_value("#N/A")
    assert [cells.get(ref).type for ref in ("A1", "B1", "A2")] == [
        tabrix.CellValueType.IS_ERROR, tabrix.CellValueType.IS_ERROR, tabrix.CellValueType.IS_STRING]
