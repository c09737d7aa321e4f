"""Pivot tables over a block of cells: a sheet's pivot_tables stores the
tables added over a source range at a destination with a name; a table's
base fields are the headers of its source, in order; adding a field to an
area moves it there and the area lists it; refreshing and calculating read
the source cells again; timelines are stored per sheet over a table."""
import pytest
from cell_rows import put_rows

ROWS = [("Region", "Product", "Sales"), ("North", "Tea", 10), ("South", "Tea", 20), ("North", "Coffee", 5),
        ("East", "Coffee", 7)]


@pytest.fixture
def sheet(tabrix):
    sheet = tabrix.Workbook().worksheets[0]
    put_rows(sheet.cells, ROWS)
    return sheet


@pytest.fixture
def pt(tabrix):
    return tabrix.pivot


def names(fields):
    return [f.name for f in fields]


def test_the_users_script(sheet, pt):
    index = sheet.pivot_tables.add("A1:C5", "E3", "SalesByRegion")
    table = sheet.pivot_tables[index]
    assert table.name == "SalesByRegion"
    base = table.base_fields
    assert names(base) == ["Region", "Product", "Sales"]
    assert [base.get(n).name for n in ("Region", "Product", "Sales")] == ["Region", "Product", "Sales"]
    assert table.add_field_to_area(pt.PivotFieldType.ROW, "Region") == 0
    assert table.add_field_to_area(pt.PivotFieldType.DATA, "Sales") == 0
    assert names(table.row_fields) == ["Region"]
    assert names(table.data_fields) == ["Sales"]


@pytest.mark.parametrize("add", [
    lambda c: c.add("A1:C5", "E3", "T"),
    lambda c: c.add("=Sheet1!$A$1:$C$5", "E3", "T", True),
    lambda c: c.add("A1:C5", 2, 4, "T"),
    lambda c: c.add("A1:C5", 2, 4, "T", False, False),
    lambda c: c.add("A1:C5", "E3", "T", False, True),
], ids=["cell name", "sheet and absolute", "row and column", "row, column and flags", "cell and flags"])
def test_a_table_is_stored_by_each_form_of_add(sheet, add):
    tables = sheet.pivot_tables
    assert add(tables) == 0
    assert len(tables) == 1 and tables.get("T") == tables[0] and tables.get("other") is None
    assert names(tables[0].base_fields) == ["Region", "Product", "Sales"]


@pytest.mark.parametrize("source", ["", "A1", "A1:C1", "Nowhere!A1:C5", "A1:D5"],
                         ids=["empty", "one cell", "headers only", "no such sheet", "empty header"])
def test_a_source_that_names_no_fields_is_refused(sheet, source):
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        sheet.pivot_tables.add(source, "E3", "T")
    assert len(sheet.pivot_tables) == 0


def test_a_field_moves_between_areas(sheet, pt):
    table = sheet.pivot_tables[sheet.pivot_tables.add("A1:C5", "E3", "T")]
    region, product = table.base_fields[0], table.base_fields[1]
    assert region.region_type == pt.PivotFieldType.UNDEFINED
    table.add_field_to_area(pt.PivotFieldType.ROW, 0)
    assert table.add_field_to_area(pt.PivotFieldType.ROW, product) == 1
    assert (region.region_type, product.position) == (pt.PivotFieldType.ROW, 1)
    table.add_field_to_area(pt.PivotFieldType.COLUMN, "Region")
    assert names(table.row_fields) == ["Product"] and names(table.column_fields) == ["Region"]
    assert table.row_fields.count == 1 and table.column_fields.type == pt.PivotFieldType.COLUMN
    table.remove_field(pt.PivotFieldType.COLUMN, "Region")
    assert names(table.column_fields) == [] and names(table.fields(pt.PivotFieldType.ROW)) == ["Product"]
    with pytest.raises(IndexError):
        table.row_fields[1]
    with pytest.raises(RuntimeError, match=r"System.ArgumentException"):
        table.add_field_to_area(pt.PivotFieldType.PAGE, "Price")


@pytest.mark.parametrize("again", [lambda t: t.refresh_data(), lambda t: t.calculate_data()],
                         ids=["refresh_data", "calculate_data"])
def test_refreshing_reads_the_headers_again(sheet, pt, again):
    table = sheet.pivot_tables[sheet.pivot_tables.add("A1:C5", "E3", "T")]
    table.add_field_to_area(pt.PivotFieldType.DATA, "Sales")
    sheet.cells.get("C1").put_value("Revenue")
    assert names(table.base_fields) == ["Region", "Product", "Sales"]
    result = again(table)
    assert result in (None, pt.PivotRefreshState.SUCCESS)
    assert names(table.base_fields) == ["Region", "Product", "Revenue"]
    assert names(table.data_fields) == ["Revenue"]


def test_tables_are_removed(sheet):
    tables = sheet.pivot_tables
    for name in ("A", "B", "C"):
        tables.add("A1:C5", "E3", name)
    tables.remove_at(0, False)
    tables.remove_pivot_table(tables.get("C"))
    assert [t.name for t in tables] == ["B"]


def test_timelines_are_stored_per_sheet_over_a_table(tabrix, sheet, pt):
    table = sheet.pivot_tables[sheet.pivot_tables.add("A1:C5", "E3", "T")]
    timelines = sheet.timelines
    assert timelines.add(table, "H3", "Region") == 0
    assert timelines.add(table, 2, 8, 1) == 1
    assert timelines.add(table, "H9", table.base_fields[2]) == 2
    assert [t.name for t in timelines] == ["Region", "Product", "Sales"]
    assert timelines.get("Product").caption == "Product"
    assert len(tabrix.Workbook().worksheets[0].timelines) == 0
    with pytest.raises(RuntimeError, match=r"System.ArgumentException"):
        timelines.add(table, "H3", "Price")
