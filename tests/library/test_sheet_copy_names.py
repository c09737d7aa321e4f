"""The names a sheet copy makes stay savable: the copy's own name
("<name> (2)") and the names of its tables renamed where theirs are taken
("<name>_2") are cut before their suffix, at a character (never within a
surrogate pair) and so that the name, escaped as the file writes it, keeps
within the file's bound (31 characters for a sheet name, 255 for a table
name); a sheet name's stem that ends in spaces loses them. Each
workbook is saved, read back by the module and by openpyxl, and checked by
the Open XML SDK's validator."""
import re

import openpyxl
import pytest
from openpyxl_compat import sheet_tables

FACE = "\U0001F600"  # two UTF-16 units


def written(text):
    """The text as the file writes it (the escapes of the control characters these cases hold)."""
    return re.sub("[\x00-\x08\x0b\x0c\x0e-\x1f]", lambda m: f"_x{ord(m.group()):04X}_", text)


def saved(tabrix, tmp_path, schema_errors, book):
    """The workbook saved, read back by the module and by openpyxl; the file is valid."""
    path = tmp_path / "copies.xlsx"
    book.save(str(path))
    assert schema_errors(path) == []
    return tabrix.Workbook(str(path)), openpyxl.load_workbook(path)


# A source sheet's name, and the names of its first and second copy.
SHEETS = {
    "a surrogate pair at the cut": ("a" * 26 + FACE + "bbb", "a" * 26),
    "a control character at the end": ("x" * 24 + "\x01", "x" * 24),
    "escapes filling the bound": ("x" * 20 + "\x01" + "y" * 4, "x" * 20 + "\x01"),
    "31 characters, the cut on a space": ("a" * 26 + " bcde", "a" * 26),
    "30 characters, the cut within a pair": ("a" * 26 + FACE + "bb", "a" * 26),
    "29 characters, the cut after two spaces": ("b" * 25 + "  cc", "b" * 25),
    "a short name ending in spaces": ("Plan  ", "Plan"),
}


@pytest.mark.parametrize("source, stem", SHEETS.values(), ids=SHEETS.keys())
def test_a_copys_name_is_cut_to_what_a_file_holds(tabrix, tmp_path, schema_errors, source, stem):
    book = tabrix.Workbook()
    sheets = book.worksheets
    sheets[0].name = source
    for _ in range(2):
        sheets.add_copy(0)
    names = [source, stem + " (2)", stem + " (3)"]
    assert [s.name for s in sheets] == names
    ours, theirs = saved(tabrix, tmp_path, schema_errors, book)
    assert [s.name for s in ours.worksheets] == names
    assert theirs.sheetnames == [written(n) for n in names]


# A source table's name, and the stem of its copies' names ("_2", "_3").
TABLES = {
    "254 characters": ("T" * 254, "T" * 253),
    "255 characters": ("T" * 255, "T" * 253),
    "an escape near the bound": ("T" * 247 + "\x01", "T" * 247),
    "an escape the suffix would make": ("T" * 243 + "_x0041", "T" * 243 + "_x004"),
}


@pytest.mark.parametrize("source, stem", TABLES.values(), ids=TABLES.keys())
def test_a_copied_tables_name_is_cut_to_what_a_file_holds(tabrix, tmp_path, schema_errors, source, stem):
    book = tabrix.Workbook()
    sheets = book.worksheets
    cells = sheets[0].cells
    cells.get("A1").put_value("h")
    cells.get("A2").put_value(1)
    sheets[0].list_objects[sheets[0].list_objects.add("A1", "A2", True)].display_name = source
    for _ in range(2):
        sheets.add_copy(0)
    names = [source, stem + "_2", stem + "_3"]
    assert [s.list_objects[0].display_name for s in sheets] == names
    ours, theirs = saved(tabrix, tmp_path, schema_errors, book)
    assert [s.list_objects[0].display_name for s in ours.worksheets] == names
    assert [list(sheet_tables(s)) for s in theirs.worksheets] == [[written(n)] for n in names]
