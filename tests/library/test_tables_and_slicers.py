"""Tables over a block of cells: a sheet's list_objects stores the tables
added over an area, with or without a header row; a table's columns are
named by its header cells (or "Column1", "Column2" ...) and keep their
totals function; tables travel in XLSX files as table parts and come back
when the file is opened. Slicers are stored per sheet over a table column or
a pivot field. Connections, query tables and the data model keep what is set
on them."""
import openpyxl
import pytest
from cell_rows import put_rows
from openpyxl_compat import sheet_tables

ROWS = [("Region", "Product", "Sales"), ("North", "Tea", 10), ("South", "Tea", 20), ("North", "Coffee", 5),
        ("East", "Coffee", 7)]
PROXY_ARGUMENT_ERROR = r"^Proxy error\(System.ArgumentException\)"


@pytest.fixture
def book(tabrix):
    book = tabrix.Workbook()
    put_rows(book.worksheets[0].cells, ROWS)
    return book


@pytest.fixture
def sheet(book):
    return book.worksheets[0]


@pytest.fixture
def tb(tabrix):
    return tabrix.tables


def names(columns):
    return [c.name for c in columns]


def area(table):
    return table.start_row, table.start_column, table.end_row, table.end_column


def test_the_users_script(tabrix, book, sheet, tb, tmp_path):
    tables = sheet.list_objects
    table = tables[tables.add("A1", "C5", True)]
    assert names(table.list_columns) == ["Region", "Product", "Sales"]
    table.list_columns.get("Sales").totals_calculation = tb.TotalsCalculation.SUM
    table.show_totals = True
    path = str(tmp_path / "sales.xlsx")
    book.save(path)

    read = sheet_tables(openpyxl.load_workbook(path).worksheets[0])
    assert list(read) == ["Table1"] and read["Table1"].ref == "A1:C6"
    assert [c.totalsRowFunction for c in read["Table1"].tableColumns] == [None, None, "sum"]

    slicers = sheet.slicers
    assert slicers.add(table, table.list_columns[0], "E2") == 0
    assert slicers.get("Region").caption == "Region" and len(slicers) == 1


@pytest.mark.parametrize("add", [
    lambda c: c.add("A1", "C5", True),
    lambda c: c.add("$C$5", "a1", True),
    lambda c: c.add(0, 0, 4, 2, True),
    lambda c: c.add(4, 2, 0, 0, True),
    lambda c: c.add(start_cell="A1", end_cell="C5", has_headers=True),
], ids=["cell names", "corners reversed, absolute", "rows and columns", "rows reversed", "keywords"])
def test_a_table_is_stored_by_each_form_of_add(sheet, add):
    tables = sheet.list_objects
    assert add(tables) == 0
    table = tables[0]
    assert (area(table), table.show_header_row, table.show_totals) == ((0, 0, 4, 2), True, False)
    assert tables.get(0) == table and tables.get("Table1") == table and tables.get("TABLE1") == table
    assert tables.get("other") is None and table.display_name == "Table1"
    assert table.data_range.address == "A2:C5"
    assert sheet.cells.get("B3").get_table() == table and sheet.cells.get("D1").get_table() is None
    assert [c.range.address for c in table.list_columns] == ["A1:A5", "B1:B5", "C1:C5"]


def test_tables_are_named_in_turn_across_the_workbook(book, sheet):
    sheet.list_objects.add("A1", "A5", True)
    other = book.worksheets[book.worksheets.add()]
    assert other.list_objects.add(0, 0, 1, 0, False) == 0
    assert sheet.list_objects.add("C1", "C5", True) == 1
    assert [t.display_name for t in (sheet.list_objects[1], other.list_objects[0])] == ["Table3", "Table2"]
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        other.list_objects[0].display_name = "table1"
    other.list_objects[0].display_name = "Other"
    assert other.list_objects.get("Other") is not None


@pytest.mark.parametrize("header, columns, cells", [
    (None, ["Column1", "Column2", "Column3"], [None, None, None]),
    (("Region", None, "region"), ["Region", "Column2", "region2"], ["Region", "Column2", "region2"]),
    (("", "Sales", "Sales"), ["Column1", "Sales", "Sales2"], ["Column1", "Sales", "Sales2"]),
], ids=["no header row", "empty and repeated", "empty text and repeated"])
def test_columns_are_named_by_the_header_row_or_in_turn(tabrix, header, columns, cells):
    sheet = tabrix.Workbook().worksheets[0]
    put_rows(sheet.cells, ([header] if header else []) + [(1, 2, 3)])
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 1, 2, header is not None)]
    assert names(table.list_columns) == columns and table.show_header_row is (header is not None)
    assert [sheet.cells.get(0, c).value for c in range(3)] == (cells if header else [1, 2, 3])
    assert [c.totals_calculation for c in table.list_columns] == [tabrix.tables.TotalsCalculation.NONE] * 3


@pytest.mark.parametrize("add", [
    lambda c: c.add("B2", "D8", True),
    lambda c: c.add("C5", "C5", False),
    lambda c: c.add("A0", "C5", True),
    lambda c: c.add(0, 0, 1048576, 2, True),
    lambda c: c.add(-1, 0, 4, 2, True),
], ids=["overlapping", "inside", "bad cell name", "below the last row", "negative row"])
def test_an_area_no_table_can_take_is_refused(sheet, add):
    tables = sheet.list_objects
    tables.add("A1", "C5", True)
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        add(tables)
    assert len(tables) == 1


def test_the_totals_row_lies_below_the_data(tabrix, sheet, tb):
    table = sheet.list_objects[sheet.list_objects.add("A1", "C5", True)]
    sales = table.list_columns[2]
    sales.totals_calculation = tb.TotalsCalculation.AVERAGE
    table.list_columns[0].totals_row_label = "Total"
    table.show_totals = True
    table.show_totals = True
    assert area(table) == (0, 0, 5, 2) and table.data_range.address == "A2:C5"
    assert sales.totals_calculation == tb.TotalsCalculation.AVERAGE and sales.range.address == "C1:C6"
    table.show_totals = False
    assert area(table) == (0, 0, 4, 2) and table.list_columns[0].totals_row_label == "Total"
    sheet.list_objects.add("C6", "D7", True)
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        table.show_totals = True  # the row below the data is another table's
    assert area(table) == (0, 0, 4, 2) and table.show_totals is False


def test_columns_are_renamed_in_their_header_cells(sheet):
    table = sheet.list_objects[sheet.list_objects.add("A1", "C5", True)]
    columns = table.list_columns
    columns[2].name = "Amount"
    assert sheet.cells.get("C1").value == "Amount" and columns.get("amount") == columns[2]
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        columns[1].name = "REGION"
    sheet.cells.get("B1").put_value("Item")
    table.update_column_name()
    assert names(columns) == ["Region", "Item", "Amount"]
    sheet.cells.get("A1").put_value("Area")
    sheet.list_objects.update_column_name()
    assert names(columns) == ["Area", "Item", "Amount"]


def test_a_resized_table_keeps_the_columns_it_keeps(sheet):
    tables = sheet.list_objects
    table = tables[tables.add("A1", "B5", True)]
    table.list_columns[1].name = "Goods"
    sheet.cells.get("D1").put_value("Extra")
    table.resize(0, 0, 4, 3, True)
    assert area(table) == (0, 0, 4, 3) and names(table.list_columns) == ["Region", "Goods", "Sales", "Extra"]
    table.resize(3, 0, 0, 0, False)
    assert area(table) == (0, 0, 3, 0) and names(table.list_columns) == ["Region"]
    assert table.show_header_row is False
    tables.add("C1", "C2", True)
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        table.resize(0, 0, 4, 2, True)
    assert area(table) == (0, 0, 3, 0)


def test_values_and_formulas_go_into_the_tables_cells(sheet, tb):
    table = sheet.list_objects[sheet.list_objects.add("A1", "C5", True)]
    table.show_totals = True
    table.put_cell_value(1, 2, 99)
    table.put_cell_formula(2, 2, "=C2*2")
    table.put_cell_value(5, 0, "Total", True)
    table.put_cell_formula(5, 2, "=SUBTOTAL(109,C2:C5)", True)
    assert (sheet.cells.get("C2").value, sheet.cells.get("C3").formula) == (99, "=C2*2")
    assert (sheet.cells.get("A6").value, sheet.cells.get("C6").formula) == ("Total", "=SUBTOTAL(109,C2:C5)")
    region, _, sales = table.list_columns
    assert region.totals_row_label == "Total" and sales.totals_calculation == tb.TotalsCalculation.CUSTOM
    assert sales.get_custom_totals_row_formula(False, False) == "SUBTOTAL(109,C2:C5)"
    for put in (lambda: table.put_cell_value(6, 0, 1), lambda: table.put_cell_value(0, -1, 1),
                lambda: table.put_cell_value(1, 0, "x", True), lambda: table.put_cell_formula(4, 0, "=1", True)):
        with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
            put()
    assert sheet.cells.get("A2").value == "North"


def test_a_table_converted_to_a_range_leaves_its_cells(sheet):
    tables = sheet.list_objects
    tables.add("A1", "C5", True)
    tables[0].convert_to_range()
    assert len(tables) == 0 and sheet.cells.get("C2").value == 10
    assert tables.add("A1", "C5", True) == 0  # the area is free again


def test_tables_travel_in_xlsx_files(tabrix, book, sheet, tb, tmp_path):
    first = sheet.list_objects[sheet.list_objects.add("A1", "C5", True)]
    first.display_name = "Sales"
    columns = first.list_columns
    columns[0].totals_row_label = "Total"
    columns[1].totals_calculation = tb.TotalsCalculation.COUNT
    columns[2].totals_calculation = tb.TotalsCalculation.CUSTOM
    columns[2].set_custom_totals_row_formula("SUBTOTAL(109,[Sales])", False, False)
    first.show_totals = True
    other = book.worksheets.add("Raw")
    put_rows(other.cells, [(1, 2), (3, 4)], at=(2, 1))
    other.list_objects.add("B3", "C4", False)
    path = str(tmp_path / "tables.xlsx")
    book.save(path)

    read = openpyxl.load_workbook(path)
    sales, raw = sheet_tables(read["Sheet1"])["Sales"], sheet_tables(read["Raw"])["Table1"]
    assert (sales.ref, sales.autoFilter.ref, sales.totalsRowCount, sales.headerRowCount) == ("A1:C6", "A1:C5", 1, 1)
    assert [(c.name, c.totalsRowLabel, c.totalsRowFunction) for c in sales.tableColumns] == [
        ("Region", "Total", None), ("Product", None, "count"), ("Sales", None, "custom")]
    assert sales.tableColumns[2].totalsRowFormula.attr_text == "SUBTOTAL(109,[Sales])"
    assert (raw.ref, raw.headerRowCount, raw.autoFilter) == ("B3:C4", 0, None)
    assert [c.name for c in raw.tableColumns] == ["Column1", "Column2"] and sales.id != raw.id

    opened = tabrix.Workbook(path)
    again = opened.worksheets[0].list_objects
    assert len(again) == 1 and again[0].display_name == "Sales" and again[0].show_totals is True
    assert area(again[0]) == (0, 0, 5, 2) and names(again[0].list_columns) == ["Region", "Product", "Sales"]
    columns = again[0].list_columns
    assert [c.totals_calculation for c in columns] == [tb.TotalsCalculation.NONE, tb.TotalsCalculation.COUNT,
                                                        tb.TotalsCalculation.CUSTOM]
    assert columns[0].totals_row_label == "Total"
    assert columns[2].get_custom_totals_row_formula(False, False) == "SUBTOTAL(109,[Sales])"
    raw_again = opened.worksheets.get("Raw").list_objects[0]
    assert (area(raw_again), raw_again.show_header_row, raw_again.display_name) == ((2, 1, 3, 2), False, "Table1")
    assert opened.worksheets[0].list_objects.add("E1", "E2", True) == 1
    assert opened.worksheets[0].list_objects[1].display_name == "Table2"  # the first free name




@pytest.fixture
def sources(sheet):
    """A table over A1:C5 and a pivot table over the same cells."""
    table = sheet.list_objects[sheet.list_objects.add("A1", "C5", True)]
    pivot = sheet.pivot_tables[sheet.pivot_tables.add("A1:C5", "H20", "P")]
    return table, pivot


# The nine forms of add: over the table's first column or the pivot table's
# first field, at E2 (by name, or row 1 and column 4).
ADD_FORMS = [
    lambda s, t, p: s.add(p, "E2", "Region"),
    lambda s, t, p: s.add(p, 1, 4, "Region"),
    lambda s, t, p: s.add(p, 1, 4, 0),
    lambda s, t, p: s.add(p, "E2", 0),
    lambda s, t, p: s.add(p, 1, 4, p.base_fields[0]),
    lambda s, t, p: s.add(p, "E2", p.base_fields.get("Region")),
    lambda s, t, p: s.add(t, 0, "E2"),
    lambda s, t, p: s.add(t, t.list_columns[0], "E2"),
    lambda s, t, p: s.add(t, t.list_columns.get("Region"), 1, 4),
]


@pytest.mark.parametrize("add", ADD_FORMS, ids=[f"overload {n}" for n in range(1, 10)])
def test_a_slicer_is_stored_by_each_form_of_add(tabrix, sheet, sources, add):
    table, pivot = sources
    slicers = sheet.slicers
    assert add(slicers, table, pivot) == 0
    slicer = slicers[0]
    assert (slicer.name, slicer.caption, slicer.caption_visible) == ("Region", "Region", True)
    assert slicer.parent == sheet and (slicer.left_pixel, slicer.top_pixel) == (4 * 64, 17)
    cache = slicer.slicer_cache
    assert (cache.name, cache.source_name) == ("Slicer_Region", "Region")
    assert [(i.value, i.selected) for i in cache.slicer_cache_items] == [("North", True), ("South", True),
                                                                         ("East", True)]
    assert add(slicers, table, pivot) == 1 and slicers[1].name == "Region 1"
    assert slicers.get("Region") == slicer and slicers.get("Sales") is None
    assert len(tabrix.Workbook().worksheets[0].slicers) == 0


@pytest.mark.parametrize("add", [
    lambda s, t, p, o: s.add(t, 3, "E2"),
    lambda s, t, p, o: s.add(t, o.list_columns[0], "E2"),
    lambda s, t, p, o: s.add(p, "E2", "Price"),
    lambda s, t, p, o: s.add(p, "E2", 3),
    lambda s, t, p, o: s.add(t, 0, "2E"),
    lambda s, t, p, o: s.add(None, 0, "E2"),
], ids=["column index", "column of another table", "field name", "field index", "cell name", "no table"])
def test_a_slicer_over_nothing_of_its_source_is_refused(sheet, sources, add):
    table, pivot = sources
    other = sheet.list_objects[sheet.list_objects.add("K1", "L3", True)]
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.Argument"):
        add(sheet.slicers, table, pivot, other)
    assert len(sheet.slicers) == 0


def test_connections_query_tables_and_the_data_model_keep_what_is_set(tabrix, refhost, durnett_object):
    ec = tabrix.externalconnections
    book = tabrix.Workbook()
    connections = book.data_connections
    assert len(connections) == 0 and len(book.worksheets[0].query_tables) == 0
    made = ec.ExternalConnection._reinterpret_obj(
        durnett_object(refhost.new_object(b"Varnox.Tabrix.ExternalConnections.DBConnection")))
    connections.append(made)
    db = ec.DBConnection._cast_to(book.data_connections[0]).value
    db.name, db.command, db.refresh_on_load = "Orders", "SELECT 1", True
    db.reconnection_method_type = ec.ReConnectionMethodType.NEVER
    again = book.data_connections[0]
    assert type(again) is ec.ExternalConnection and again == made
    assert (again.name, again.refresh_on_load, again.reconnection_method_type) == (
        "Orders", True, ec.ReConnectionMethodType.NEVER)
    assert ec.DBConnection._cast_to(again).value.command == "SELECT 1"
    assert again.source_type in ec.ConnectionDataSourceType  # a default that is a member
    # The parser converts `index` before it finds `count` missing.
    with pytest.raises(TypeError) as info:
        connections.last_index_of(again, True)
    assert info.value.args[0][2] == "integer argument expected, got 'bool'"

    model = book.data_model
    assert len(model.tables) == 0 and len(model.relationships) == 0 and book.data_model == model
    parameters = tabrix.querytables.PowerQueryFormulaParameterCollection()
    assert len(parameters) == 0 and len(book.data_mashup.power_query_formulas) == 0
