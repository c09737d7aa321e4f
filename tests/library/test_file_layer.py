"""The reference library's file layer against another reader and writer:
XLSX files it writes open in openpyxl with the same sheets, values and
formulas, files openpyxl writes read back the same, and CSV text keeps its
values."""
import datetime
import json

import openpyxl
import pytest

SHEETS = [
    {"name": "Values", "cells": [
        {"ref": "A1", "kind": "text", "value": "name"},
        {"ref": "B1", "kind": "number", "value": 1.5},
        {"ref": "C1", "kind": "number", "value": -42.0},
        {"ref": "D1", "kind": "boolean", "value": True},
        {"ref": "E1", "kind": "date", "value": "2024-02-29T13:45:10"},
        {"ref": "A2", "kind": "text", "value": "  padded, \"quoted\"\nline "},
        {"ref": "B2", "kind": "number", "value": 2.5, "formula": "B1+1"},
        {"ref": "C2", "kind": "empty", "formula": "SUM(B1:B2)"},
        {"ref": "AB300", "kind": "text", "value": "far"},
        {"ref": "D2", "kind": "error", "value": "#DIV/0!"},
    ]},
    {"name": "Second sheet", "cells": [{"ref": "A1", "kind": "text", "value": "name"}]},
    {"name": "Empty", "cells": []},
]


def write(refhost, path, sheets, form="xlsx"):
    assert refhost.files_write(str(path).encode(), form.encode(), json.dumps(sheets).encode()) == 0, \
        refhost.files_error()


def read(refhost, path, form="xlsx"):
    text = refhost.files_read(str(path).encode(), form.encode())
    assert text is not None, refhost.files_error()
    return json.loads(text)


def test_openpyxl_reads_what_the_library_writes(refhost, tmp_path):
    path = tmp_path / "book.xlsx"
    write(refhost, path, SHEETS)
    book = openpyxl.load_workbook(path)
    assert book.sheetnames == ["Values", "Second sheet", "Empty"]
    values = book["Values"]
    assert [values[c].value for c in ("A1", "B1", "C1", "D1", "AB300", "D2")] == \
        ["name", 1.5, -42, True, "far", "#DIV/0!"]
    assert values["E1"].value == datetime.datetime(2024, 2, 29, 13, 45, 10)
    assert values["A2"].value == "  padded, \"quoted\"\nline "
    assert (values["B2"].value, values["C2"].value) == ("=B1+1", "=SUM(B1:B2)")
    assert book["Empty"].max_row == 1 and book["Empty"]["A1"].value is None


def test_the_library_reads_what_it_and_openpyxl_write(refhost, tmp_path):
    ours = tmp_path / "ours.xlsx"
    write(refhost, ours, SHEETS)
    back = read(refhost, ours)
    # Every cell as written (dates in their ISO form), in row-major order.
    assert [s["name"] for s in back] == ["Values", "Second sheet", "Empty"]
    expected = sorted((dict(c, value=c.get("value")) for c in SHEETS[0]["cells"]), key=lambda c: cell_order(c["ref"]))
    assert back[0]["cells"] == expected
    assert back[1]["cells"] == SHEETS[1]["cells"] and back[2]["cells"] == []

    theirs = tmp_path / "theirs.xlsx"
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Made elsewhere"
    sheet["A1"], sheet["B1"], sheet["C1"] = "text", 7, 0.25
    sheet["A2"], sheet["B2"] = False, "=B1*2"
    sheet["C2"] = datetime.datetime(1999, 12, 31, 23, 59)
    sheet["D2"] = datetime.date(2000, 1, 1)
    book.create_sheet("Other")["B3"] = "x"
    book.save(theirs)
    back = read(refhost, theirs)
    assert [s["name"] for s in back] == ["Made elsewhere", "Other"]
    assert [(c["ref"], c["kind"], c.get("value"), c.get("formula")) for c in back[0]["cells"]] == [
        ("A1", "text", "text", None), ("B1", "number", 7, None), ("C1", "number", 0.25, None),
        ("A2", "boolean", False, None), ("B2", "empty", None, "B1*2"),
        ("C2", "date", "1999-12-31T23:59:00", None), ("D2", "date", "2000-01-01T00:00:00", None)]
    assert back[1]["cells"] == [{"ref": "B3", "kind": "text", "value": "x"}]


def cell_order(ref):
    letters = "".join(ch for ch in ref if ch.isalpha())
    column = 0
    for ch in letters:
        column = column * 26 + ord(ch) - 64
    return int(ref[len(letters):]), column


def test_csv_keeps_values_and_quotes_what_needs_it(refhost, tmp_path):
    path = tmp_path / "sheet.csv"
    cells = [{"ref": "A1", "kind": "text", "value": "a,b"}, {"ref": "C1", "kind": "number", "value": 0.1},
             {"ref": "A2", "kind": "boolean", "value": False}, {"ref": "B2", "kind": "text", "value": "say \"hi\""},
             {"ref": "C3", "kind": "text", "value": "two\nlines"}, {"ref": "B3", "kind": "text", "value": "12"},
             {"ref": "A3", "kind": "date", "value": "2020-05-06T00:00:00"}]
    write(refhost, path, [{"name": "S", "cells": cells}], "csv")
    assert path.read_bytes() == (b'"a,b",,0.1\r\nFALSE,"say ""hi""",\r\n2020-05-06,12,"two\nlines"\r\n')
    back = {c["ref"]: (c["kind"], c["value"]) for c in read(refhost, path, "csv")[0]["cells"]}
    # Unquoted numbers and truth values come back as values, the rest as text.
    assert back == {"A1": ("text", "a,b"), "C1": ("number", 0.1), "A2": ("boolean", False),
                    "B2": ("text", "say \"hi\""), "C3": ("text", "two\nlines"), "B3": ("number", 12),
                    "A3": ("text", "2020-05-06")}


@pytest.mark.parametrize("content, form, message", [
    (b"not a zip file", "xlsx", "System.NotSupportedException: The file is not a readable XLSX workbook"),
    (b'a,"open quote\r\n', "csv", "System.NotSupportedException: The CSV text ends inside a quoted field."),
])
def test_unreadable_files_raise_not_supported(refhost, tmp_path, content, form, message):
    path = tmp_path / ("bad." + form)
    path.write_bytes(content)
    assert refhost.files_read(str(path).encode(), form.encode()) is None
    assert refhost.files_error().decode().startswith(message)
