"""Every state a workbook reaches through the module saves as a valid file
that reads back what was set: each case is saved, checked by the Open XML
validator, opened by the module and by openpyxl. Where a file cannot carry a
setting, the setter or the save refuses it with a clear error, and a save
that fails leaves the old file as it was."""
import math
import zipfile

import openpyxl
import pytest

PROXY_ARGUMENT_ERROR = r"^Proxy error\(System.ArgumentException\)"
PROXY_NOT_SUPPORTED = r"^Proxy error\(System.NotSupportedException\)"
LAST_ROW, LAST_COLUMN = 1048575, 16383


@pytest.fixture
def saved(tabrix, tmp_path, schema_errors):
    """saved(wb): the workbook saved, validated, opened by openpyxl and by the module."""
    def save(wb, name="book.xlsx"):
        path = tmp_path / name
        wb.save(str(path))
        assert schema_errors(path) == []
        openpyxl.load_workbook(path)
        return tabrix.Workbook(str(path))
    return save


@pytest.fixture
def TC(tabrix):
    return tabrix.tables.TotalsCalculation


def table_book(tabrix):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for r, row in enumerate([("a", "b", "c"), (1, 2, 3), (4, 5, 6)]):
        for c, value in enumerate(row):
            cells.get(r, c).put_value(value)
    sheet = wb.worksheets[0]
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, True)]
    table.show_totals = True
    return wb, table


def label_then_custom(table, TC):
    column = table.list_columns[1]
    column.totals_row_label = "Total"
    column.set_custom_totals_row_formula("=SUM(Table1[b])", False, False)
    column.totals_calculation = TC.CUSTOM


def formula_then_label(table, TC):
    table.put_cell_formula(3, 1, "=SUM(Table1[b])", True)
    table.put_cell_value(3, 1, "Total", True)


def label_sum_formula_custom(table, TC):
    column = table.list_columns[1]
    column.totals_row_label = "Total"
    column.totals_calculation = TC.SUM
    column.set_custom_totals_row_formula("SUM(Table1[b])", False, False)
    column.totals_calculation = TC.CUSTOM


def formula_without_custom(table, TC):
    table.list_columns[1].set_custom_totals_row_formula("SUM(Table1[b])", False, False)


def custom_without_formula(table, TC):
    table.list_columns[1].totals_calculation = TC.CUSTOM


# (the settings, then the column's label, calculation and custom formula as read back)
@pytest.mark.parametrize("settle, label, calculation, formula", [
    (label_then_custom, None, "CUSTOM", "=SUM(Table1[b])"),
    (formula_then_label, "Total", "NONE", "SUM(Table1[b])"),
    (label_sum_formula_custom, None, "CUSTOM", "SUM(Table1[b])"),
    (formula_without_custom, None, "NONE", "SUM(Table1[b])"),
    (custom_without_formula, None, "CUSTOM", ""),
])
def test_a_totals_cell_shows_its_label_or_its_custom_formula(tabrix, saved, TC, settle, label, calculation, formula):
    wb, table = table_book(tabrix)
    settle(table, TC)
    for column in (table.list_columns[1], saved(wb).worksheets[0].list_objects[0].list_columns[1]):
        assert (column.totals_row_label, column.totals_calculation, column.get_custom_totals_row_formula(False, False)) == \
            (label, TC[calculation], formula)


@pytest.mark.parametrize("rows", [True, False], ids=["rows", "columns"])
@pytest.mark.parametrize("fill", ["value", "formula", "merged"])
def test_an_insert_never_pushes_anything_off_the_sheet(tabrix, saved, rows, fill):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    row, column = (LAST_ROW, 0) if rows else (0, LAST_COLUMN)
    cells.get(0, 0).put_value("kept")
    if fill == "value":
        cells.get(row, column).put_value(1)
    elif fill == "formula":
        cells.get(row, column).formula = "=A1"
    else:
        cells.merge(row - 1 if rows else 0, column - 1 if not rows else 0, 2, 2)
    insert = cells.insert_rows if rows else cells.insert_columns
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + ".*off the sheet"):
        insert(0, 1)
    again = saved(wb).worksheets[0].cells
    assert again.get(0, 0).value == "kept"
    if fill == "merged":
        assert len(again.merged_cells) == 1
    else:
        assert (again.get(row, column).value, again.get(row, column).formula) == \
            ((1, None) if fill == "value" else (None, "=A1"))


def test_sizes_and_flags_pushed_off_the_sheet_are_dropped(tabrix, saved):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    cells.set_row_height(LAST_ROW, 30.0)
    cells.hide_row(LAST_ROW - 1)
    cells.set_column_width(LAST_COLUMN, 20.0)
    cells.hide_column(LAST_COLUMN - 1)
    style = cells.get(LAST_ROW, 1).get_style()
    style.font.is_bold = True
    cells.get(LAST_ROW, 1).set_style(style)
    cells.insert_rows(0, 1)
    cells.insert_columns(0, 1)
    again = saved(wb).worksheets[0].cells
    assert (again.is_row_hidden(LAST_ROW), again.get_row_height(LAST_ROW)) == (True, again.standard_height)
    assert (again.is_column_hidden(LAST_COLUMN), again.get_column_width(LAST_COLUMN)) == (True, again.standard_width)
    assert again.get(LAST_ROW, 2).get_style().font.is_bold is False


@pytest.mark.parametrize("remove", [lambda ws: ws.remove_by_index(0), lambda ws: ws.remove_at("Sheet1")])
def test_a_workbook_without_sheets_is_not_saved(tabrix, tmp_path, remove):
    path = tmp_path / "old.xlsx"
    tabrix.Workbook().save(str(path))
    before = path.read_bytes()
    wb = tabrix.Workbook()
    remove(wb.worksheets)
    for how in (lambda: wb.save(str(path)), lambda: wb.save(str(tmp_path / "old.csv"))):
        with pytest.raises(RuntimeError, match=PROXY_NOT_SUPPORTED + ".*holds no worksheet"):
            how()
    assert path.read_bytes() == before and not (tmp_path / "old.csv").exists()


def test_a_file_without_sheets_is_not_opened(tabrix, tmp_path):
    path = tmp_path / "book.xlsx"
    tabrix.Workbook().save(str(path))
    empty = tmp_path / "empty.xlsx"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(empty, "w") as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "xl/workbook.xml":
                text = data.decode()
                data = (text[:text.index("<x:sheets>")] + "<x:sheets />" + text[text.index("</x:sheets>") + 11:]).encode()
            target.writestr(item, data)
    with pytest.raises(RuntimeError, match=PROXY_NOT_SUPPORTED + ".*holds no sheet"):
        tabrix.Workbook(str(empty))


@pytest.mark.parametrize("width", [0.5, 100.0, 253.5, 254.0, 254.3, 254.75, 255.0])
def test_every_column_width_fits_a_file_and_reads_back(tabrix, saved, width):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    cells.set_column_width(1, width)
    cells.standard_width = width
    cells.hide_column(3)
    again = saved(wb).worksheets[0].cells
    assert (again.get_column_width(1), again.standard_width, again.get_column_width(3)) == (width, width, width)


@pytest.mark.parametrize("bad", [math.nan, math.inf, -math.inf])
@pytest.mark.parametrize("setter", [
    lambda c, v: c.set_column_width(1, v), lambda c, v: c.set_row_height(1, v),
    lambda c, v: setattr(c, "standard_width", v), lambda c, v: setattr(c, "standard_height", v),
], ids=["column width", "row height", "standard width", "standard height"])
def test_sizes_that_are_no_number_are_refused(sheet, setter, bad):
    cells = sheet.cells
    before = (cells.get_column_width(1), cells.get_row_height(1), cells.standard_width, cells.standard_height)
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR):
        setter(cells, bad)
    assert (cells.get_column_width(1), cells.get_row_height(1), cells.standard_width, cells.standard_height) == before


def test_standard_sizes_travel_in_the_file(tabrix, saved):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    cells.standard_width, cells.standard_height = 20.0, 30.0
    cells.set_column_width(0, 5.0)
    cells.hide_column(2)
    cells.get("A1").put_value(1)
    again = saved(wb).worksheets[0].cells
    assert (again.standard_width, again.standard_height) == (20.0, 30.0)
    assert [again.get_column_width(i) for i in range(3)] == [5.0, 20.0, 20.0]
    assert again.get_row_height(0) == 30.0
    again.standard_width = 9.0  # the hidden column keeps no width of its own
    assert again.get_column_width(2) == 9.0


def set_font(cell, name, value):
    style = cell.get_style()
    setattr(style.font, name, value)
    cell.set_style(style)


@pytest.mark.parametrize("name, value, what", [
    ("size", 410, "font size 410"), ("size", 0, "font size 0"), ("size", -3, "font size -3"),
    ("double_size", 409.6, "font size 409.6"), ("double_size", 0.5, "font size 0.5"),
    ("double_size", math.nan, "font size NaN"), ("name", "", "empty font name"),
])
def test_fonts_no_file_carries_are_refused_at_the_save(tabrix, tmp_path, name, value, what):
    path = tmp_path / "old.xlsx"
    tabrix.Workbook().save(str(path))
    before = path.read_bytes()
    wb = tabrix.Workbook()
    cell = wb.worksheets[0].cells.get("B2")
    set_font(cell, name, value)
    with pytest.raises(RuntimeError, match=PROXY_NOT_SUPPORTED + f": The {what} of the cell B2 of the sheet 'Sheet1' cannot be saved"):
        wb.save(str(path))
    assert path.read_bytes() == before


@pytest.mark.parametrize("size", [1.0, 409.55, 10.25])
def test_font_sizes_at_the_bounds_read_back(tabrix, saved, size):
    wb = tabrix.Workbook()
    set_font(wb.worksheets[0].cells.get("A1"), "double_size", size)
    assert saved(wb).worksheets[0].cells.get("A1").get_style().font.double_size == size


def test_a_negative_number_format_is_refused_at_the_save(tabrix, tmp_path):
    wb = tabrix.Workbook()
    cell = wb.worksheets[0].cells.get("A1")
    style = cell.get_style()
    style.number = -1
    cell.set_style(style)
    with pytest.raises(RuntimeError, match=PROXY_NOT_SUPPORTED + ": The number format -1 of the cell A1"):
        wb.save(str(tmp_path / "book.xlsx"))


def test_custom_formats_never_take_a_number_a_style_uses(tabrix, saved):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for name, number, custom in (("A1", 164, None), ("B1", None, "0.000"), ("C1", 165, None), ("D1", None, "0.0")):
        cell = cells.get(name)
        cell.put_value(1.5)
        style = cell.get_style()
        if number is not None:
            style.number = number
        else:
            style.custom = custom
        cell.set_style(style)
    again = saved(wb).worksheets[0].cells
    assert [(again.get(n).get_style().number, again.get(n).get_style().custom) for n in ("A1", "B1", "C1", "D1")] == \
        [(164, None), (0, "0.000"), (165, None), (0, "0.0")]


def test_a_header_row_never_meets_the_totals_row(tabrix, saved):
    wb, table = table_book(tabrix)
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + ".*cannot show both a header row and a totals row"):
        table.resize(0, 0, 0, 2, True)
    assert (table.start_row, table.end_row, table.show_header_row, table.show_totals) == (0, 3, True, True)
    sheet = wb.worksheets[0]
    bare = sheet.list_objects[sheet.list_objects.add(0, 5, 0, 6, False)]
    bare.show_totals = True
    bare.resize(0, 5, 0, 6, False)  # the totals row alone
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + ".*cannot show both"):
        bare.show_header_row = True
    assert bare.show_header_row is False
    with pytest.raises(RuntimeError, match=PROXY_ARGUMENT_ERROR + ".*its totals row alone"):
        bare.show_totals = False  # would leave the table no row at all
    assert (bare.start_row, bare.end_row, bare.show_totals) == (0, 0, True)
    again = saved(wb).worksheets[0].list_objects
    assert [(t.start_row, t.end_row, t.show_header_row, t.show_totals) for t in again] == \
        [(0, 3, True, True), (0, 0, False, True)]


# openpyxl from 3.1 on reads a property of no value (<vt:empty/>) as a type it
# does not know: it warns and leaves the property out.
@pytest.mark.filterwarnings("ignore:Unknown type for Nothing:UserWarning")
def test_small_values_read_back_as_set(tabrix, saved):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    cells.get("A1").formula = "="
    cells.get("A2").set_formula('=""', "")
    wb.custom_document_properties.add("Nothing", None)
    again = saved(wb)
    assert again.worksheets[0].cells.get("A1").formula == "="
    assert (again.worksheets[0].cells.get("A2").formula, again.worksheets[0].cells.get("A2").value) == ('=""', "")
    assert again.custom_document_properties.get("Nothing").value is None
