"""A table follows its cells. Inserting or deleting rows and columns moves
and resizes a table as it moves its cells (or removes the table when
nothing of it is left, or is refused and changes nothing); a table's header
cells are its columns' names, whatever road writes into them, and a
column renamed writes its header cell. Every file saved says in its header
cells what its table parts say, as openpyxl reads it too, and a file whose
header cells disagree with its table part opens with the names its cells
hold, as the spreadsheet application repairs it."""
import datetime
from decimal import Decimal

import openpyxl
import pytest
from openpyxl.utils import get_column_letter

import handmade_xlsx
from cell_rows import put_rows
from openpyxl_compat import sheet_tables

HEADER = ["Region", "Product", "Sales"]
DATA = [["North", "Tea", 10], ["South", "Tea", 20], ["East", "Coffee", 30]]
# The table over B3:D6: its header row is row 2, its data rows 3 to 5, its columns 1 to 3.
AREA = (2, 1, 5, 3)
PROXY_ARGUMENT_ERROR = r"^Proxy error\(System.ArgumentException\)"


@pytest.fixture
def book(tabrix):
    book = tabrix.Workbook()
    cells = book.worksheets[0].cells
    put_rows(cells, [HEADER] + DATA, at=AREA[:2])
    cells.get(0, 0).put_value("above")
    book.worksheets[0].list_objects.add(*AREA, True)
    return book


@pytest.fixture
def sheet(book):
    return book.worksheets[0]


@pytest.fixture
def table(sheet):
    return sheet.list_objects[0]


def area(table):
    return table.start_row, table.start_column, table.end_row, table.end_column


def names(table):
    return [c.name for c in table.list_columns]


def header_cells(sheet, table):
    return [sheet.cells.get(table.start_row, c).value for c in range(table.start_column, table.end_column + 1)]


def ref(area):
    r0, c0, r1, c1 = area
    return f"{get_column_letter(c0 + 1)}{r0 + 1}:{get_column_letter(c1 + 1)}{r1 + 1}"


def tables_of(book):
    """Each sheet's tables as (name, ref, header, totals, column names,
    header cells); a header row's cells must hold the names."""
    found = []
    for sheet in book.worksheets:
        tables = []
        for t in sheet.list_objects:
            cells = header_cells(sheet, t) if t.show_header_row else None
            if cells is not None:
                assert cells == names(t), f"the header cells of {t.display_name} are not its columns' names"
            tables.append((t.display_name, ref(area(t)), t.show_header_row, t.show_totals, names(t), cells))
        found.append(tables)
    return found


def openpyxl_tables(path):
    """What openpyxl reads of the tables, in the form of tables_of."""
    found = []
    for ws in openpyxl.load_workbook(path).worksheets:
        tables = []
        for t in sheet_tables(ws).values():
            header = t.headerRowCount != 0
            first, last = t.ref.split(":")
            row, columns = ws[first].row, range(ws[first].column, ws[last].column + 1)
            tables.append((t.displayName, t.ref, header, bool(t.totalsRowCount), [c.name for c in t.tableColumns],
                           [ws.cell(row, c).value for c in columns] if header else None))
        found.append(tables)
    return found


def saved(tabrix, book, tmp_path, schema_errors):
    """Saves the book, validates the file and opens it again through the
    module and openpyxl, which read the tables the book holds; the book
    opened again."""
    path = tmp_path / "book.xlsx"
    book.save(str(path))
    assert schema_errors(path) == []
    expected = tables_of(book)
    again = tabrix.Workbook(str(path))
    assert tables_of(again) == expected
    assert openpyxl_tables(path) == expected
    return again


def data_of(sheet, table, name):
    """The data cells of the table's column of the name."""
    k = names(table).index(name)
    first = table.start_row + (1 if table.show_header_row else 0)
    last = table.end_row - (1 if table.show_totals else 0)
    return [sheet.cells.get(r, table.start_column + k).value for r in range(first, last + 1)]


def cells_of(sheet):
    return {(c.row, c.column): (c.value, c.formula) for c in sheet.cells if c.value is not None or c.formula is not None}


# --- inserts and deletes ---

SALES = [10, 20, 30]
# The method, where and how many, the table's area and column names after
# it, and the data of its Sales column (None once that column is gone).
SHIFTS = [
    # rows: above the table, at its first row, inside it, before its last row, just after it, past it
    ("insert_rows", 0, 2, (4, 1, 7, 3), HEADER, SALES),
    ("insert_rows", 2, 1, (3, 1, 6, 3), HEADER, SALES),
    ("insert_rows", 3, 2, (2, 1, 7, 3), HEADER, [None, None, 10, 20, 30]),
    ("insert_rows", 5, 1, (2, 1, 6, 3), HEADER, [10, 20, None, 30]),
    ("insert_rows", 6, 3, AREA, HEADER, SALES),
    ("delete_rows", 0, 2, (0, 1, 3, 3), HEADER, SALES),
    ("delete_rows", 3, 1, (2, 1, 4, 3), HEADER, [20, 30]),
    ("delete_rows", 4, 5, (2, 1, 3, 3), HEADER, [10]),
    ("delete_rows", 3, 3, (2, 1, 2, 3), HEADER, []),
    ("delete_rows", 6, 2, AREA, HEADER, SALES),
    # columns: left of the table, at its first column, inside it, before its last column, just after it, past it
    ("insert_columns", 0, 1, (2, 2, 5, 4), HEADER, SALES),
    ("insert_columns", 1, 2, (2, 3, 5, 5), HEADER, SALES),
    ("insert_columns", 2, 2, (2, 1, 5, 5), ["Region", "Column2", "Column3", "Product", "Sales"], SALES),
    ("insert_columns", 3, 1, (2, 1, 5, 4), ["Region", "Product", "Column3", "Sales"], SALES),
    ("insert_columns", 4, 1, AREA, HEADER, SALES),
    ("delete_columns", 0, 1, (2, 0, 5, 2), HEADER, SALES),
    ("delete_columns", 1, 1, (2, 1, 5, 2), ["Product", "Sales"], SALES),
    ("delete_columns", 0, 3, (2, 0, 5, 0), ["Sales"], SALES),
    ("delete_columns", 2, 1, (2, 1, 5, 2), ["Region", "Sales"], SALES),
    ("delete_columns", 3, 4, (2, 1, 5, 2), ["Region", "Product"], None),
    ("delete_columns", 4, 2, AREA, HEADER, SALES),
]


def shift(cells, method, at, count):
    getattr(cells, method)(at, count, *([True] if method == "delete_columns" else []))


@pytest.mark.parametrize("method, at, count, moved, columns, sales", SHIFTS,
                         ids=[f"{m} {at} {n}" for m, at, n, *_ in SHIFTS])
def test_a_table_moves_and_resizes_with_its_cells(tabrix, book, sheet, table, tmp_path, schema_errors,
                                                 method, at, count, moved, columns, sales):
    shift(sheet.cells, method, at, count)
    assert (area(table), names(table)) == (moved, columns)
    assert header_cells(sheet, table) == columns
    if sales is not None:
        assert data_of(sheet, table, "Sales") == sales
    r0, c0, r1, c1 = moved
    assert sheet.cells.get(r1, c1).get_table() == table and sheet.cells.get(r1 + 1, c1).get_table() is None
    sheet.cells.get(r0 + 1, c0).put_value(5)  # a data cell, which names nothing
    assert names(table) == columns
    again = saved(tabrix, book, tmp_path, schema_errors).worksheets[0].list_objects[0]
    assert (area(again), names(again)) == (moved, columns)


def test_columns_inserted_inside_take_free_names_of_their_own(sheet, table):
    table.list_columns[2].name = "Column2"
    sheet.cells.insert_columns(2, 2)
    assert names(table) == ["Region", "Column3", "Column4", "Product", "Column2"]
    assert header_cells(sheet, table) == names(table)
    assert [c.totals_calculation.name for c in table.list_columns] == ["NONE"] * 5


def test_columns_inserted_inside_a_table_without_a_header_row_write_no_cells(sheet):
    put_rows(sheet.cells, [[1, 2], [3, 4]], at=(10, 0))
    table = sheet.list_objects[sheet.list_objects.add(10, 0, 11, 1, False)]
    sheet.cells.insert_columns(1, 1)
    assert (area(table), names(table)) == ((10, 0, 11, 2), ["Column1", "Column3", "Column2"])
    assert [sheet.cells.get(10, c).value for c in range(3)] == [1, None, 2]


@pytest.mark.parametrize("at, count", [(2, 1), (1, 2), (2, 3)],
                         ids=["the header row", "the header row and the row above", "the header row and data rows"])
def test_a_delete_of_the_header_row_that_keeps_other_rows_is_refused(book, sheet, table, at, count):
    other = sheet.list_objects[sheet.list_objects.add(8, 0, 9, 1, True)]
    sheet.cells.merge(7, 4, 2, 2)
    sheet.cells.set_row_height(9, 30.0)
    before = (cells_of(sheet), tables_of(book))
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + r".*the header row of the table 'Table1' \(B3:D6\)"):
        sheet.cells.delete_rows(at, count)
    assert (cells_of(sheet), tables_of(book)) == before
    assert area(other) == (8, 0, 9, 1) and sheet.cells.get_row_height(9) == 30
    assert [(a.start_row, a.end_row) for a in sheet.cells.get_merged_areas()] == [(7, 8)]


@pytest.mark.parametrize("method, at, count", [
    ("delete_rows", 2, 4), ("delete_rows", 0, 20), ("delete_columns", 1, 3), ("delete_columns", 0, 10),
], ids=["its rows", "rows around it", "its columns", "columns around it"])
def test_a_delete_of_all_its_rows_or_columns_removes_the_table(tabrix, book, sheet, tmp_path, schema_errors, method, at, count):
    sheet.list_objects.add(30, 30, 31, 30, True)  # a table away from it, which stays
    shift(sheet.cells, method, at, count)
    assert [t.display_name for t in sheet.list_objects] == ["Table2"]
    assert sheet.cells.get(0, 0).get_table() is None
    sheet.cells.get(AREA[0], AREA[1]).put_value(7)  # no table is left there to name
    assert sheet.cells.get(AREA[0], AREA[1]).value == 7
    saved(tabrix, book, tmp_path, schema_errors)


def test_the_totals_row_deleted_the_table_shows_totals_no_more(tabrix, book, sheet, table, tmp_path, schema_errors):
    table.list_columns[2].totals_calculation = tabrix.tables.TotalsCalculation.SUM
    table.show_totals = True
    assert area(table) == (2, 1, 6, 3)
    sheet.cells.delete_rows(6, 1)
    assert (area(table), table.show_totals, data_of(sheet, table, "Sales")) == (AREA, False, SALES)
    assert saved(tabrix, book, tmp_path, schema_errors).worksheets[0].list_objects[0].show_totals is False
    table.show_totals = True
    sheet.cells.delete_rows(5, 2)  # the last data row and the totals row
    assert (area(table), table.show_totals, data_of(sheet, table, "Sales")) == ((2, 1, 4, 3), False, [10, 20])
    saved(tabrix, book, tmp_path, schema_errors)


def test_an_insert_that_would_push_a_table_off_the_sheet_is_refused(sheet):
    last = 1048575
    table = sheet.list_objects[sheet.list_objects.add(last - 1, 0, last, 1, False)]  # empty cells, no header row
    before = cells_of(sheet)
    for at in (3, last):
        with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + r".*push the table 'Table2'"):
            sheet.cells.insert_rows(at, 1)
    assert (area(table), cells_of(sheet)) == ((last - 1, 0, last, 1), before)
    sheet.cells.insert_columns(5, 1)  # behind the table: it stays
    assert area(table) == (last - 1, 0, last, 1)


def test_slicers_over_a_table_that_moves_or_goes_keep_what_they_show(sheet, table):
    slicers = sheet.slicers
    slicers.add(table, table.list_columns[0], "H2")
    sheet.cells.insert_rows(0, 3)
    sheet.cells.delete_columns(1, 1, True)  # the first slicer's column goes
    assert names(table) == ["Product", "Sales"]
    moved = slicers[slicers.add(table, table.list_columns.get("Product"), "H9")]
    assert [i.value for i in moved.slicer_cache.slicer_cache_items] == ["Tea", "Coffee"]  # read where the cells went
    sheet.cells.delete_rows(0, 20)
    assert len(sheet.list_objects) == 0 and len(slicers) == 2
    first = slicers[0]
    assert (first.name, first.caption, first.slicer_cache.source_name) == ("Region", "Region", "Region")
    assert [i.value for i in first.slicer_cache.slicer_cache_items] == ["North", "South", "East"]


# --- header cells and column names ---

HEADER_PUTS = [
    ("text", lambda c: c.put_value("Item"), "Item"),
    ("integer", lambda c: c.put_value(42), "42"),
    ("float", lambda c: c.put_value(2.5), "2.5"),
    ("large float", lambda c: c.put_value(1e20), "1E+20"),
    ("decimal", lambda c: c.put_value(Decimal("1.25")), "1.25"),
    ("boolean", lambda c: c.put_value(True), "TRUE"),
    ("date", lambda c: c.put_value(datetime.datetime(2024, 5, 6, 7, 8, 9)), "2024-05-06 07:08:09"),
    ("converted text", lambda c: c.put_value(" 7 ", True), "7"),
    ("empty", lambda c: c.put_value(None), "Column2"),
    ("empty text", lambda c: c.put_value(""), "Column2"),
    ("value setter", lambda c: setattr(c, "value", "Set"), "Set"),
    ("repeated name", lambda c: c.put_value("Sales"), "Sales2"),
    ("repeated in another case", lambda c: c.put_value("REGION"), "REGION2"),
    ("its own name in another case", lambda c: c.put_value("PRODUCT"), "PRODUCT"),
    ("formula", lambda c: setattr(c, "formula", "=1+1"), "Product"),
    ("formula with its value", lambda c: c.set_formula("=A1", "Total"), "Total"),
]


@pytest.mark.parametrize("put, name", [c[1:] for c in HEADER_PUTS], ids=[c[0] for c in HEADER_PUTS])
def test_a_value_put_into_a_header_cell_names_its_column(tabrix, book, sheet, table, tmp_path, schema_errors, put, name):
    cell = sheet.cells.get(2, 2)
    put(cell)
    assert names(table) == ["Region", name, "Sales"]
    assert (cell.value, cell.formula, cell.type) == (name, None, tabrix.CellValueType.IS_STRING)
    assert table.list_columns.get(name) == table.list_columns[1]
    again = saved(tabrix, book, tmp_path, schema_errors).worksheets[0]
    assert names(again.list_objects[0]) == ["Region", name, "Sales"] and again.cells.get(2, 2).value == name


def test_a_repeated_name_takes_the_first_free_number(sheet, table):
    table.list_columns[2].name = "qty"
    sheet.cells.get(2, 1).put_value("qty2")
    sheet.cells.get(2, 2).put_value("Qty")
    assert names(table) == ["qty2", "Qty3", "qty"] and header_cells(sheet, table) == ["qty2", "Qty3", "qty"]


def sort_down(tabrix, book, sheet):
    """Sorts B3:B6, the header cell among them, in descending order."""
    sorter = book.data_sorter
    sorter.add_key(1, tabrix.SortOrder.DESCENDING)
    sorter.sort(sheet.cells, tabrix.CellArea.create_cell_area(2, 1, 5, 1))


# The roads other than a cell's put by which values reach the header cells (B3:D3).
ROADS = [
    ("table put", lambda t, b, s, tb: tb.put_cell_value(0, 1, "Put"), ["Region", "Put", "Sales"]),
    ("table formula", lambda t, b, s, tb: tb.put_cell_formula(0, 1, "=B4"), HEADER),
    ("cell copy", lambda t, b, s, tb: s.cells.get(2, 3).copy(s.cells.get(0, 0)), ["Region", "Product", "above"]),
    ("clear contents", lambda t, b, s, tb: s.cells.clear_contents(2, 2, 3, 3), ["Region", "Column2", "Column3"]),
    ("clear of every cell", lambda t, b, s, tb: s.cells.clear(), ["Column1", "Column2", "Column3"]),
    ("range clear", lambda t, b, s, tb: s.cells.create_range("B3").clear(), ["Column1", "Product", "Sales"]),
    ("range value", lambda t, b, s, tb: setattr(s.cells.create_range("B3:D3"), "value", [["a", 1, None]]),
     ["a", "1", "Column3"]),
    ("object import", lambda t, b, s, tb: s.cells.import_object_array(["x", True, "x"], 2, 1, False), ["x", "TRUE", "x2"]),
    ("formula import", lambda t, b, s, tb: s.cells.import_formula_array(["=1"], 2, 3, False), ["Region", "Product", "Column3"]),
    ("sort", lambda t, b, s, tb: sort_down(t, b, s), ["South", "Product", "Sales"]),
]


@pytest.mark.parametrize("road, columns", [c[1:] for c in ROADS], ids=[c[0] for c in ROADS])
def test_every_road_into_a_header_cell_names_its_column(tabrix, book, sheet, table, tmp_path, schema_errors, road, columns):
    road(tabrix, book, sheet, table)
    assert names(table) == columns and header_cells(sheet, table) == columns
    assert [sheet.cells.get(2, c).formula for c in range(1, 4)] == [None] * 3
    saved(tabrix, book, tmp_path, schema_errors)


def test_a_renamed_column_writes_its_header_cell(tabrix, book, sheet, table, tmp_path, schema_errors):
    table.list_columns[1].name = "Goods"
    assert header_cells(sheet, table) == ["Region", "Goods", "Sales"]
    for refused in ("sales", "", None):
        with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
            table.list_columns[1].name = refused
    assert names(table) == ["Region", "Goods", "Sales"]
    saved(tabrix, book, tmp_path, schema_errors)
    table.show_header_row = False
    table.list_columns[1].name = "Hidden"
    assert sheet.cells.get(2, 2).value == "Goods"  # no header row shows the name
    saved(tabrix, book, tmp_path, schema_errors)
    table.show_header_row = True  # the header cells name the columns again
    assert names(table) == ["Region", "Goods", "Sales"]


def test_cells_outside_every_header_row_keep_what_is_put(sheet, table):
    for row, column in ((1, 2), (3, 2), (2, 0), (2, 4)):
        sheet.cells.get(row, column).put_value(5)
        assert sheet.cells.get(row, column).value == 5
    sheet.cells.get(3, 2).formula = "=B3"
    assert sheet.cells.get(3, 2).formula == "=B3" and names(table) == HEADER


def test_a_resized_table_keeps_the_columns_of_the_cells_it_keeps(tabrix, sheet, table):
    sales = table.list_columns[2]
    sales.totals_calculation = tabrix.tables.TotalsCalculation.SUM
    sheet.cells.get(2, 4).put_value(5)
    table.resize(2, 2, 5, 4, True)  # the Region column goes, one over E joins
    assert names(table) == ["Product", "Sales", "5"] and table.list_columns[1] == sales
    assert sales.totals_calculation == tabrix.tables.TotalsCalculation.SUM
    assert header_cells(sheet, table) == ["Product", "Sales", "5"]


# --- files whose header cells and table part disagree ---

def table_file(path, sheet_data, part):
    """A package of one sheet of the data, with the table part."""
    sheet = handmade_xlsx.worksheet(sheet_data, after='<tableParts count="1"><tablePart r:id="rId1"/></tableParts>')
    return handmade_xlsx.write(
        path, {"Data": sheet},
        parts={"xl/tables/table1.xml": part,
               "xl/worksheets/_rels/sheet1.xml.rels":
                   f'<Relationships xmlns="{handmade_xlsx.PACKAGE_REL}"><Relationship Id="rId1" '
                   f'Type="{handmade_xlsx.REL}/table" Target="../tables/table1.xml"/></Relationships>'},
        content_types={"/xl/tables/table1.xml": handmade_xlsx.CT + "spreadsheetml.table+xml"})


def inline(place, text):
    return f'<c r="{place}" t="inlineStr"><is><t>{text}</t></is></c>'


TABLE_PART = (f'<table xmlns="{handmade_xlsx.MAIN}" id="1" name="T" displayName="T" ref="A1:C3">'
              '<autoFilter ref="A1:C3"/><tableColumns count="3"><tableColumn id="1" name="First"/>'
              '<tableColumn id="2" name="Second"/><tableColumn id="3" name="Third" totalsRowFunction="sum"/>'
              '</tableColumns></table>')


@pytest.mark.parametrize("header, columns", [
    (inline("A1", "First") + inline("B1", "Second") + inline("C1", "Third"), ["First", "Second", "Third"]),
    (inline("A1", "Area") + '<c r="B1"><v>7</v></c><c r="C1" t="b"><v>1</v></c>', ["Area", "7", "TRUE"]),
    (inline("A1", "Third") + inline("C1", "third"), ["Third", "Second", "third2"]),
    ('<c r="B1"><f>1+1</f><v>2</v></c>', ["First", "2", "Third"]),
    ("", ["First", "Second", "Third"]),
], ids=["agreeing", "disagreeing", "empty and repeated", "a formula", "no header cells"])
def test_a_files_header_cells_name_its_columns(tabrix, tmp_path, schema_errors, header, columns):
    rows = f'<row r="1">{header}</row><row r="2"><c r="A2"><v>1</v></c></row><row r="3"><c r="C3"><v>2</v></c></row>'
    path = table_file(tmp_path / "given.xlsx", rows, TABLE_PART)
    their = sheet_tables(openpyxl.load_workbook(path).worksheets[0])["T"]
    assert [c.name for c in their.tableColumns] == ["First", "Second", "Third"]
    book = tabrix.Workbook(str(path))
    sheet = book.worksheets[0]
    table = sheet.list_objects[0]
    assert names(table) == columns and header_cells(sheet, table) == columns
    assert sheet.cells.get(0, 1).formula is None
    assert table.list_columns[2].totals_calculation == tabrix.tables.TotalsCalculation.SUM
    assert [sheet.cells.get(r, c).value for r, c in ((1, 0), (2, 2))] == [1, 2]
    again = saved(tabrix, book, tmp_path, schema_errors)
    assert names(again.worksheets[0].list_objects[0]) == columns


@pytest.mark.parametrize("columns, read", [
    ('<tableColumn id="1" name="Only"/>', ["Only", "Second", "Column3"]),
    ('<tableColumn id="1" name="a"/><tableColumn id="2" name="b"/><tableColumn id="3" name="c"/>'
     '<tableColumn id="4" name="d"/>', ["a", "Second", "c"]),
], ids=["fewer columns than its area", "more columns than its area"])
def test_a_table_part_whose_columns_miss_its_area_gets_a_column_for_each(tabrix, tmp_path, schema_errors, columns, read):
    part = (f'<table xmlns="{handmade_xlsx.MAIN}" id="1" name="T" displayName="T" ref="A1:C2">'
            f'<tableColumns count="1">{columns}</tableColumns></table>')
    book = tabrix.Workbook(str(table_file(tmp_path / "given.xlsx", f'<row r="1">{inline("B1", "Second")}</row>', part)))
    table = book.worksheets[0].list_objects[0]
    assert names(table) == read and header_cells(book.worksheets[0], table) == read
    saved(tabrix, book, tmp_path, schema_errors)
