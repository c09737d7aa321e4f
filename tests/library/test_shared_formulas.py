"""Shared formulas of files other programs write: a formula filled down or
across stands once, in the first cell of its group, and each other cell of
the group names only the group. Every cell reads the first cell's formula
with its relative references moved by the cell's offset from that cell,
past the sheet's edge #REF!, whatever order the file gives its cells in; a
save writes each cell's own formula, and the file reads back the same
through the module and through openpyxl."""
import zipfile
from xml.sax.saxutils import escape

import handmade_xlsx
from openpyxl.utils import get_column_letter

# A first cell's formula, the offset (rows down, columns across) of a cell
# of its group, and that cell's formula; openpyxl reads the same where the
# last field is True (it cannot move a reference past the sheet's edge, and
# moves columns past XFD).
MOVES = {
    "down": ("A1+B1", (1, 0), "A2+B2", True),
    "across": ("A1", (0, 2), "C1", True),
    "both ways": ("A1", (2, 3), "D3", True),
    "up and left": ("C3", (-2, -2), "A1", True),
    "far": ("A1", (100, 30), "AE101", True),
    "fixed parts stay": ("$A$1+$A1+A$1", (2, 2), "$A$1+$A3+C$1", True),
    "fixed cell never leaves the sheet": ("$A$1", (-5, -5), "$A$1", True),
    "range": ("SUM(A1:B2)", (1, 1), "SUM(B2:C3)", True),
    "range with fixed parts": ("SUM($A1:B$2)+SUM($A$1:A1)", (3, 1), "SUM($A4:C$2)+SUM($A$1:B4)", True),
    "whole columns move across": ("SUM(F:G)+SUM($F:G)", (5, 2), "SUM(H:I)+SUM($F:I)", True),
    "whole rows move down": ("SUM(3:5)+SUM($3:5)", (2, 4), "SUM(5:7)+SUM($3:7)", True),
    "whole columns stay up": ("SUM(A:B)", (-5, 0), "SUM(A:B)", True),
    "whole rows stay left": ("SUM(1:2)", (0, -5), "SUM(1:2)", True),
    "other sheet": ("Sheet2!A1+Sheet2!$B1", (1, 1), "Sheet2!B2+Sheet2!$B2", True),
    "quoted sheet": ("SUM('My sheet'!A1:B2)", (1, 0), "SUM('My sheet'!A2:B3)", True),
    "quotes in a sheet name, a sheet named like a cell": ("'It''s'!A1+'A1'!B1", (0, 1), "'It''s'!B1+'A1'!C1", True),
    "sheets in a row": ("SUM(Sheet1:Sheet3!A1)", (1, 0), "SUM(Sheet1:Sheet3!A2)", True),
    "another book": ("[1]Sheet1!A1", (1, 0), "[1]Sheet1!A2", True),
    "text in quotes": ('"A1"&A1&"say ""B2"""', (1, 0), '"A1"&A2&"say ""B2"""', True),
    "functions like references": ("LOG10(A1)+ATAN2(B1,C1)+_xlfn.XLOOKUP(A1,B:B,C:C)", (1, 1),
                                  "LOG10(B2)+ATAN2(C2,D2)+_xlfn.XLOOKUP(B2,C:C,D:D)", True),
    "names": ("R2D2+ABCD1+Rate*A1+my.name1", (1, 0), "R2D2+ABCD1+Rate*A2+my.name1", True),
    "a name within the columns is a cell": ("TAX2024*2", (1, 0), "TAX2025*2", True),
    "booleans, numbers, errors": ("IF(TRUE,A1*1E5+1.5E-3,FALSE)+IFERROR(B1,#N/A)+IFERROR(C1,#DIV/0!)", (1, 0),
                                  "IF(TRUE,A2*1E5+1.5E-3,FALSE)+IFERROR(B2,#N/A)+IFERROR(C2,#DIV/0!)", True),
    "structured references": ("SUM(Table1[qty])+Table1[[#This Row],[qty]]*A1", (1, 0),
                              "SUM(Table1[qty])+Table1[[#This Row],[qty]]*A2", True),
    "intersection and union": ("SUM(A1:B3 B2:C4,(D1,E1))", (0, 1), "SUM(B1:C3 C2:D4,(E1,F1))", True),
    "past XFD is a name": ("XFD1+XFE1", (1, 0), "XFD2+XFE1", False),
    "past the top": ("A1+B2", (-1, 0), "#REF!+B1", False),
    "past the left": ("A1+B1", (0, -1), "#REF!+A1", False),
    "past the bottom": ("A1048576", (1, 0), "#REF!", False),
    "past the last column": ("XFD1", (0, 1), "#REF!", False),
    "a range past the edge": ("SUM(A1:B2)", (-1, 0), "SUM(#REF!)", False),
    "whole columns past the edge": ("SUM(A:B)", (0, -1), "SUM(#REF!)", False),
    "whole rows past the edge": ("SUM(1:2)", (-1, 0), "SUM(#REF!)", False),
    "another sheet past the edge": ("'My sheet'!A1+1", (-1, 0), "'My sheet'!#REF!+1", False),
}

# Each case's first cell stands in the same row, in a band of columns of
# its own that leaves room for its cell's offset.
FIRST_ROW, BAND = 10, 40


def sheet_data(cells):
    """The sheet data of the cells [(row, column, inner XML)], in order, as a
    sheet lists them (a cell may stand before its group's first cell)."""
    rows = {}
    for row, column, xml in sorted(cells, key=lambda c: c[:2]):
        rows.setdefault(row, []).append(f'<c r="{get_column_letter(column)}{row}">{xml}</c>')
    return "".join(f'<row r="{row}">{"".join(cs)}</row>' for row, cs in rows.items())


def moves_sheet(cases):
    """The sheet data of the cases, each its own group; and the name of each
    case's other cell."""
    firsts, others, names = [], [], {}
    for n, (name, (formula, (down, across), _, _)) in enumerate(cases.items()):
        column = 10 + BAND * n
        firsts.append((FIRST_ROW, column, f'<f t="shared" si="{n}">{escape(formula)}</f>'))
        others.append((FIRST_ROW + down, column + across, f'<f t="shared" si="{n}"/>'))
        names[name] = f"{get_column_letter(column + across)}{FIRST_ROW + down}"
    return sheet_data(firsts + others), names


def test_a_cell_of_a_group_reads_the_first_cells_formula_moved(tabrix, tmp_path, schema_errors):
    data, names = moves_sheet(MOVES)
    path = handmade_xlsx.write(tmp_path / "moves.xlsx", sheets={"Moves": data})
    book = tabrix.Workbook(str(path))
    expected = {name: "=" + formula for name, (_, _, formula, _) in MOVES.items()}
    for read in book, handmade_xlsx.saved_again(tabrix, book, tmp_path, schema_errors):
        cells = read.worksheets[0].cells
        assert {name: cells.get(ref).formula for name, ref in names.items()} == expected
    # openpyxl reads "=" in a cell listed before its group's first cell.
    theirs = {name: case for name, case in MOVES.items() if case[3] and case[1] > (0, 0)}
    data, names = moves_sheet(theirs)
    path = handmade_xlsx.write(tmp_path / "theirs.xlsx", sheets={"Moves": data})
    read = handmade_xlsx.openpyxl_formulas(path)
    assert {name: read[ref] for name, ref in names.items()} == {name: expected[name] for name in theirs}


def shared(group, formula="", value=None, ref=None):
    """A cell's XML of a shared formula: the first cell's where it has the formula."""
    ref = f' ref="{ref}"' if ref else ""
    f = f'<f t="shared"{ref} si="{group}">{escape(formula)}</f>' if formula else f'<f t="shared" si="{group}"/>'
    return f + (f"<v>{value}</v>" if value is not None else "")


def number(value):
    return f"<v>{value}</v>"


# The sheets: groups across (0), down (1) and both ways (2) with fixed
# parts, whole columns and rows and other sheets' cells; a group whose
# cells stand before its first cell (3); a group with no first cell (4);
# an array formula. Group ids are each sheet's own: "My sheet" holds a
# group 0 of its own, its cell before its first cell, and a cell of a group
# 1 it lacks.
SHEETS = {
    "Data": sheet_data([
        (1, 1, number(1)), (1, 2, number(2)), (1, 3, number(3)), (1, 4, number(4)),
        (1, 5, shared(1, "$A$1*A1+SUM(A:A)", 12, ref="E1:E3")),
        (1, 6, shared(2, "SUM($A1:A$2)+SUM(1:1)+'My sheet'!A1+Other!B$1", ref="F1:G2")), (1, 7, shared(2)),
        (1, 8, shared(4, value=7)), (1, 9, '<f t="array" ref="I1">SUM(A1:A2*B1:B2)</f>'),
        (2, 1, number(10)), (2, 2, number(20)), (2, 3, number(30)), (2, 4, number(40)),
        (2, 5, shared(1, value=21)), (2, 6, shared(2)), (2, 7, shared(2)), (2, 8, shared(4)),
        (3, 2, shared(0, "B1+B2", 22, ref="B3:D3")), (3, 3, shared(0, value=33)), (3, 4, shared(0, value=44)),
        (3, 5, shared(1)),
        (5, 1, shared(3, value=5)), (5, 2, shared(3)),
        (6, 1, shared(3, "A4*2", ref="A5:B7")),
        (7, 1, shared(3)),
    ]),
    "My sheet": sheet_data([(1, 1, shared(0)), (1, 2, shared(1, value=5)), (2, 1, shared(0, "A3+1")), (2, 2, shared(0))]),
    "Other": sheet_data([(1, 1, number(1))]),
}

# What the module reads of each sheet: {name: (value, formula)}.
DATA = {"A1": (1, None), "B1": (2, None), "C1": (3, None), "D1": (4, None),
        "A2": (10, None), "B2": (20, None), "C2": (30, None), "D2": (40, None),
        "E1": (12, "=$A$1*A1+SUM(A:A)"), "E2": (21, "=$A$1*A2+SUM(A:A)"), "E3": (None, "=$A$1*A3+SUM(A:A)"),
        "F1": (None, "=SUM($A1:A$2)+SUM(1:1)+'My sheet'!A1+Other!B$1"),
        "G1": (None, "=SUM($A1:B$2)+SUM(1:1)+'My sheet'!B1+Other!C$1"),
        "F2": (None, "=SUM($A2:A$2)+SUM(2:2)+'My sheet'!A2+Other!B$1"),
        "G2": (None, "=SUM($A2:B$2)+SUM(2:2)+'My sheet'!B2+Other!C$1"),
        "H1": (7, None), "I1": (None, "=SUM(A1:A2*B1:B2)"),
        "B3": (22, "=B1+B2"), "C3": (33, "=C1+C2"), "D3": (44, "=D1+D2"),
        "A5": (5, "=A3*2"), "B5": (None, "=B3*2"), "A6": (None, "=A4*2"), "A7": (None, "=A5*2")}
MY_SHEET = {"A1": (None, "=A2+1"), "B1": (5, None), "A2": (None, "=A3+1"), "B2": (None, "=B3+1")}
OTHER = {"A1": (1, None)}


def read_sheets(book):
    return [handmade_xlsx.cells_of(sheet) for sheet in book.worksheets]


def sheet_parts(path):
    with zipfile.ZipFile(path) as package:
        return {name: package.read(name) for name in package.namelist() if name.startswith("xl/worksheets/")}


def test_groups_read_cell_for_cell_and_save_as_formulas(tabrix, tmp_path, schema_errors):
    path = handmade_xlsx.write(tmp_path / "groups.xlsx", sheets=SHEETS)
    book = tabrix.Workbook(str(path))
    assert read_sheets(book) == [DATA, MY_SHEET, OTHER]
    # openpyxl reads "=" for a cell whose group's formula it has not met yet
    for n, cells in enumerate([DATA, MY_SHEET]):
        theirs = {ref: f for ref, f in handmade_xlsx.openpyxl_formulas(path, n).items() if f != "="}
        assert theirs == {ref: cells[ref][1] for ref in theirs}
    again = handmade_xlsx.saved_again(tabrix, book, tmp_path, schema_errors)
    assert read_sheets(again) == [DATA, MY_SHEET, OTHER]
    for n, cells in enumerate([DATA, MY_SHEET]):
        assert handmade_xlsx.openpyxl_formulas(tmp_path / "again.xlsx", n) == \
            {ref: formula for ref, (_, formula) in cells.items() if formula}
    third = handmade_xlsx.saved_again(tabrix, again, tmp_path, schema_errors, "third.xlsx")
    assert read_sheets(third) == [DATA, MY_SHEET, OTHER]
    assert sheet_parts(tmp_path / "third.xlsx") == sheet_parts(tmp_path / "again.xlsx")
