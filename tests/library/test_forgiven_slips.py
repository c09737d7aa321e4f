"""Files that the spreadsheet application and careful readers (LibreOffice,
POI, calamine, openpyxl) open although they break the format: the slips of
other writers, and the application's own strict dates. Each opens through
the module as those readers read it (its sheets in order and their cells),
saves a file the validator accepts, and that file opens again, through the
module and through openpyxl, holding the same. Files that are no XLSX
package though their name says so are refused saying what they are."""
import datetime
import io
import zipfile

import openpyxl
import pytest

import handmade_xlsx as handmade
from handmade_xlsx import cells_of, saved_again

D = datetime.datetime
REFUSED = "Proxy error(System.NotSupportedException): "


def as_module_reads(value):
    """A value openpyxl reads, as the module gives it: a date at midnight, a
    time of day on the first day of year 1."""
    if isinstance(value, datetime.time):
        return D(1, 1, 1, value.hour, value.minute, value.second, value.microsecond)
    if isinstance(value, datetime.date) and not isinstance(value, D):
        return D(value.year, value.month, value.day)
    return value


def module_sheets(book):
    """[(name, {cell: value})] of the workbook's sheets, in order."""
    return [(sheet.name, {name: value for name, (value, _) in cells_of(sheet).items()}) for sheet in book.worksheets]


def openpyxl_sheets(path):
    """[(title, {cell: value})] of the sheets openpyxl reads in the file, in order."""
    book = openpyxl.load_workbook(path)
    return [(ws.title, {c.coordinate: as_module_reads(c.value) for c in ws._cells.values() if c.value is not None})
            for ws in book.worksheets]


def case(package, sheets, check=None, theirs=None):
    """A slip: the package (what handmade_xlsx.parts_of takes, the parts
    whole, or the bytes of the file), the sheets the module reads in it
    ([(name, {cell: value})]), a check of what else a workbook read of it
    shows (run on the one opened and on the one its save opens), and what
    openpyxl reads in the saved file where that is not the same."""
    return package, sheets, check, theirs


def bytes_of(package):
    if isinstance(package, bytes):
        return package
    return handmade.packed(package if "[Content_Types].xml" in package else handmade.parts_of(**package))


def parts(change, sheets, **given):
    """The parts handmade_xlsx makes of the sheets (and what parts_of takes), changed by `change(files)`."""
    files = handmade.parts_of(sheets, **given)
    change(files)
    return files


def zipped(entries):
    """The bytes of a zip of the entries, in order: [(name, data)], names as they stand."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries:
            package.writestr(name, data.encode() if isinstance(data, str) else data)
    return out.getvalue()


def listed(sheets, states=(), active_tab=None):
    """The parts of the sheets ({name: sheet data}), the entries of the workbook's sheet list taking the
    states given in order (None: none), and a workbook view naming the tab where one is given."""
    views = "" if active_tab is None else f'<bookViews><workbookView activeTab="{active_tab}"/></bookViews>'

    def change(files):
        for n, state in enumerate(states, 1):
            if state is not None:
                files["xl/workbook.xml"] = files["xl/workbook.xml"].replace(f'sheetId="{n}"', f'sheetId="{n}" state="{state}"')
    return parts(change, sheets, workbook_extra=views)


def opens_on(index, visible):
    """A check: the workbook is active on the sheet of the index, its sheets visible as `visible` says."""
    def check(book):
        assert book.worksheets.active_sheet_index == index
        assert [s.is_visible for s in book.worksheets] == visible
    return check


def rows_laid_out(rows):
    """A check: the first sheet's rows (by number, from 1) have the heights and hidden flags given,
    (height, hidden), None for the standard height."""
    def check(book):
        cells = book.worksheets[0].cells
        assert {n: (cells.get_row_height(n - 1), cells.is_row_hidden(n - 1)) for n in rows} == \
            {n: (cells.standard_height if height is None else height, hidden) for n, (height, hidden) in rows.items()}
    return check


def formulas_and_count(formulas, count):
    """A check: the first sheet holds the formulas given ({cell: formula}) and no others, in `count` cells."""
    def check(book):
        cells = book.worksheets[0].cells
        assert {n: f for n, (_, f) in cells_of(book.worksheets[0]).items() if f} == formulas
        assert cells.count == count
    return check


def merged(areas):
    """A check: the first sheet's merged areas, (first row, first column, last row, last column) from 0."""
    def check(book):
        assert [(a.start_row, a.start_column, a.end_row, a.end_column)
                for a in book.worksheets[0].cells.get_merged_areas()] == areas
    return check


ONE = '<row r="1"><c r="A1"><v>1</v></c></row>'

# The slips, one a row: what each file holds and what it reads as.
SLIPS = {
    # --- dates of the application's strict save ---

    # --- sheets, rows and cells ---
    "an active tab of -1 opens on the first visible sheet": case(
        listed({"A": ONE, "B": ONE, "C": ONE}, ["hidden"], active_tab="-1"),
        [("A", {"A1": 1}), ("B", {"A1": 1}), ("C", {"A1": 1})], opens_on(1, [False, True, True])),
    "an active tab that is no number opens on the first visible sheet": case(
        listed({"A": ONE, "B": ONE, "C": ONE}, ["veryHidden", "hidden"], active_tab="first"),
        [("A", {"A1": 1}), ("B", {"A1": 1}), ("C", {"A1": 1})], opens_on(2, [False, False, True])),
    "a sheet state the schema does not name is visible": case(
        listed({"Shown": ONE, "Hidden": ONE}, ["show", "hidden"]),
        [("Shown", {"A1": 1}), ("Hidden", {"A1": 1})], opens_on(0, [True, False])),
    # a .NET report writer's sheet: a row element for each cell; the heights
    # and hidden flags its elements give add up, the later given winning
    "a row listed again for each of its cells": case(
        {"sheets": {"Data": '<row r="1" ht="20" customHeight="1"><c r="A1"><v>1</v></c></row>'
                            '<row r="1" hidden="1"><c r="B1"><v>2</v></c></row>'
                            '<row r="2" hidden="1"><c r="A2"><v>3</v></c></row>'
                            '<row r="2" ht="25" customHeight="1" hidden="0"><c r="C2"><v>4</v></c></row>'}},
        [("Data", {"A1": 1, "B1": 2, "A2": 3, "C2": 4})], rows_laid_out({1: (20, True), 2: (25, False)})),
    # a row without r follows the row element before it, wherever that stands
    "rows out of order": case(
        {"sheets": {"Data": '<row r="3" ht="30" customHeight="1"><c r="B3"><v>3</v></c><c r="A3"><v>5</v></c></row>'
                            '<row r="1"><c r="B1"><v>1</v></c></row><row><c><v>2</v></c><c><v>4</v></c></row>'}},
        [("Data", {"A3": 5, "B3": 3, "B1": 1, "A2": 2, "B2": 4})], rows_laid_out({1: (None, False), 2: (None, False), 3: (30, False)})),
    # a later cell that holds nothing leaves its place empty
    "a later cell of a place replaces the earlier": case(
        {"sheets": {"Data": '<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1"><v>3</v></c></row>'
                            '<row r="1"><c r="B1" t="inlineStr"><is><t>two</t></is></c><c r="C1"/></row>'}},
        [("Data", {"A1": 1, "B1": "two"})], formulas_and_count({}, 2)),
    # A3 comes before its group's formula (in A2) and A1 after it, above it;
    # B1, met before the formula too, is replaced by a later B1 of no group
    "the cells of a shared formula out of order": case(
        {"sheets": {"Data": '<row r="3"><c r="A3"><f t="shared" si="0"/><v>3</v></c></row>'
                            '<row r="1"><c r="B1"><f t="shared" si="0"/><v>9</v></c><c r="B1"><v>7</v></c></row>'
                            '<row r="2"><c r="A2"><f t="shared" ref="A1:A3" si="0">C2+1</f><v>2</v></c></row>'
                            '<row r="1"><c r="A1"><f t="shared" si="0"/><v>1</v></c></row>'}},
        [("Data", {"A1": 1, "A2": 2, "A3": 3, "B1": 7})], formulas_and_count({"A1": "=C1+1", "A2": "=C2+1", "A3": "=C3+1"}, 4),
        theirs=[("Data", {"A1": "=C1+1", "A2": "=C2+1", "A3": "=C3+1", "B1": 7})]),
    "a row height that is no number": case(
        {"sheets": {"Data": '<row r="1" ht="string" customHeight="1"><c r="A1"><v>1</v></c></row><row r="2" ht="30" customHeight="1"/>'}},
        [("Data", {"A1": 1})], rows_laid_out({1: (None, False), 2: (30, False)})),
    # "2B", and column numbers where a cell name belongs: each cell takes the
    # next place of its row element, as one without r does
    "cell places that name no cell": case(
        {"sheets": {"Data": '<row r="2"><c r="2B"><v>1</v></c><c r="C2"><v>2</v></c><c r="1"><v>3</v></c>'
                            '<c r="0"><v>4</v></c></row>'}},
        [("Data", {"A2": 1, "C2": 2, "D2": 3, "E2": 4})]),
    # (whole columns, over which openpyxl makes a million cells each, are
    # read in test_foreign_sheet_forms)
    "merges over whole rows written as rows alone": case(
        {"sheets": {"Data": handmade.worksheet('<row r="1"><c r="A1"><v>1</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>',
                                               after='<mergeCells count="2"><mergeCell ref="1:1"/><mergeCell ref="3:$4"/></mergeCells>')}},
        [("Data", {"A1": 1, "A3": 3})], merged([(0, 0, 0, 16383), (2, 0, 3, 16383)])),

    # --- packages ---
}


@pytest.mark.parametrize("package, sheets, check, theirs", SLIPS.values(), ids=SLIPS.keys())
def test_a_slip_other_readers_forgive_reads_as_they_read_it(tabrix, tmp_path, schema_errors, package, sheets, check, theirs):
    path = tmp_path / "theirs.xlsx"
    path.write_bytes(bytes_of(package))
    book = tabrix.Workbook(str(path))
    assert module_sheets(book) == sheets
    if check:
        check(book)
    again = saved_again(tabrix, book, tmp_path, schema_errors)
    assert module_sheets(again) == sheets
    if check:
        check(again)
    assert openpyxl_sheets(tmp_path / "again.xlsx") == (sheets if theirs is None else theirs)
