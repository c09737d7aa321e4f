"""The reference library's cell model through the module: cells keep what
each put_value overload gave them and read it back by kind, the extremes
follow the stored cells, rows and columns report and change their sizes,
ranges cover their cells, and CellArea is a value of four integers."""
import datetime
import struct

import pytest

UTC = datetime.timezone.utc


@pytest.fixture
def cells(tabrix, wrap):
    return wrap(tabrix.Cells)


def float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


@pytest.mark.parametrize("args, value, kind", [
    ((True,), True, "IS_BOOL"),
    ((5,), 5, "IS_NUMERIC"),
    ((2.5,), 2.5, "IS_NUMERIC"),
    ((2 ** 40,), 2 ** 40, "IS_NUMERIC"),  # beyond Int32: the object overload keeps the Int64
    (("12",), "12", "IS_STRING"),
    (("12", True), 12, "IS_NUMERIC"),
    (("1.5", True, False), 1.5, "IS_NUMERIC"),
    (("true", True), True, "IS_BOOL"),
    (("words", True), "words", "IS_STRING"),
    ((None,), None, "IS_NULL"),
    ((datetime.datetime(2024, 2, 29, 13, 45, 10),), datetime.datetime(2024, 2, 29, 13, 45, 10), "IS_DATE_TIME"),
    ((datetime.datetime(2024, 1, 2, tzinfo=UTC),), datetime.datetime(2024, 1, 2, tzinfo=UTC), "IS_DATE_TIME"),
])
def test_put_value_keeps_the_kind(tabrix, cells, args, value, kind):
    cell = cells.get("B2")
    cell.put_value(*args)
    assert cell.value == value and type(cell.value) is type(value)
    assert cell.type is tabrix.CellValueType[kind]
    assert cell.is_numeric_value == (kind == "IS_NUMERIC")


@pytest.mark.parametrize("put, int_value, double_value, float_value, bool_value, string_value", [
    (0.1, 0, 0.1, float32(0.1), True, "0.1"),  # a 32-bit read of a double, widened exactly
    (2.7, 2, 2.7, float32(2.7), True, "2.7"),
    (-3, -3, -3.0, -3.0, True, "-3"),
    (False, 0, 0.0, 0.0, False, "FALSE"),
    ("4.5", 4, 4.5, 4.5, False, "4.5"),
])
def test_typed_getters_read_the_stored_value(cells, put, int_value, double_value, float_value, bool_value,
                                              string_value):
    cell = cells.get(0, 0)
    cell.put_value(put)
    assert (cell.int_value, cell.double_value, cell.float_value, cell.bool_value, cell.string_value) == \
        (int_value, double_value, float_value, bool_value, string_value)


def test_dates_read_back_with_their_kind(cells):
    cell = cells.get("C1")
    moment = datetime.datetime(2030, 7, 1, 8, 30, tzinfo=UTC)
    cell.put_value(moment)
    assert cell.date_time_value == moment
    cell.put_value(45000.5)  # a number reads as the date it stands for
    assert cell.date_time_value == datetime.datetime(2023, 3, 15, 12, 0)


def test_cells_are_found_by_name_and_position(cells):
    cell = cells.get("C7")
    cell.put_value("x")
    same = cells.get(6, 2)
    assert same == cell and (same.name, same.row, same.column, same.value) == ("C7", 6, 2, "x")
    assert cells.get_cell(6, 2) == cell and cells.check_cell(0, 0) is None
    with pytest.raises(RuntimeError, match=r"ArgumentException\): '7C' is not a valid cell name"):
        cells.get("7C")
    with pytest.raises(RuntimeError, match="ArgumentException"):
        cells.get(-1, 0)


def test_formulas_and_values(cells):
    cell = cells.get("D1")
    cell.formula = "=SUM(A1:A3)"
    assert (cell.formula, cell.is_formula, cell.get_formula(False, False)) == ("=SUM(A1:A3)", True, "=SUM(A1:A3)")
    cell.set_formula("A1*2", 6)
    assert (cell.formula, cell.value) == ("=A1*2", 6)
    cell.put_value(1)
    assert (cell.formula, cell.is_formula) == (None, False)


def test_extremes_follow_the_stored_cells(cells):
    names = ["max_row", "max_column", "max_data_row", "max_data_column", "min_data_row", "min_data_column"]
    assert [getattr(cells, n) for n in names] == [-1] * 6 and cells.count == 0
    cells.get("B3").put_value(1)
    cells.get("E2").put_value("x")
    cells.get("H9")  # reached, but without data
    assert [getattr(cells, n) for n in names] == [8, 7, 2, 4, 1, 1]
    assert (cells.count, cells.count_large, cells.get_last_data_row(1), cells.get_first_data_row(4)) == (3, 3, 2, 1)
    assert cells.first_cell.name == "E2" and cells.last_cell.name == "H9"
    assert cells.end_cell_in_column(1).name == "B3" and cells.max_display_range.address == "A1:E3"


def test_rows_and_columns_report_and_change_their_sizes(cells):
    assert (cells.standard_height, cells.standard_width, cells.get_row_height(4)) == (12.75, 8.43, 12.75)
    cells.set_row_height(4, 30.0)
    row = cells.rows[4]
    assert (row.index, row.height, cells.get_row_height_pixel(4), cells.get_row_height_inch(4)) == (4, 30.0, 40, 30 / 72)
    row.height = 15.0
    cells.set_row_height_pixel(5, 20)
    assert (cells.get_row_height(4), cells.get_row_height(5)) == (15.0, 15.0)
    cells.set_column_width(2, 10.0)
    column = cells.columns.get(2)
    assert (column.index, column.width, cells.get_column_width_pixel(2)) == (2, 10.0, 75)
    column.width = 4.0
    assert cells.get_column_width(2) == 4.0
    cells.standard_width = 12.0
    assert cells.get_column_width(7) == 12.0
    with pytest.raises(RuntimeError, match="Row height must be between 0 and 409.5"):
        cells.set_row_height(1, 500.0)


def test_hiding_rows_and_columns(cells):
    cells.hide_rows(2, 3)
    assert [cells.is_row_hidden(r) for r in range(1, 6)] == [False, True, True, True, False]
    assert cells.get_view_row_height(3) == 0.0
    cells.unhide_row(3, 20.0)
    assert (cells.is_row_hidden(3), cells.get_row_height(3)) == (False, 20.0)
    column = cells.check_column(4)
    column.is_hidden = True
    assert cells.is_column_hidden(4) and cells.get_view_column_width_pixel(4) == 0


@pytest.mark.parametrize("change, names", [
    (lambda c: c.insert_rows(1, 2), ["A1", "A4", "B5"]),
    (lambda c: c.insert_row(0), ["A2", "A3", "B4"]),
    (lambda c: c.delete_rows(1, 1), ["A1", "B2"]),
    (lambda c: c.insert_columns(0, 1), ["B1", "B2", "C3"]),
    (lambda c: c.delete_column(0), ["A3"]),
])
def test_inserted_and_deleted_rows_and_columns_move_the_cells(cells, change, names):
    for name in ["A1", "A2", "B3"]:
        cells.get(name).put_value(name)
    b3 = cells.get("B3")
    change(cells)
    assert [c.name for c in cells] == names
    assert b3.value == "B3" and b3.name in names


def test_rows_index_their_cells(cells):
    row = cells.get_row(2)
    row[3].put_value("here")
    assert cells.get("D3").value == "here" and row.get_cell_or_null(3).value == "here"
    assert row.get_cell_or_null(4) is None and not row.is_blank and row.last_data_cell.name == "D3"
    with pytest.raises(IndexError):
        row[16384]


@pytest.mark.parametrize("make, address, first_row, first_column, row_count, column_count", [
    (lambda c: c.create_range("B2", "C4"), "B2:C4", 1, 1, 3, 2),
    (lambda c: c.create_range(1, 1, 3, 2), "B2:C4", 1, 1, 3, 2),
    (lambda c: c.create_range("$B$2:C4"), "B2:C4", 1, 1, 3, 2),
    (lambda c: c.create_range("D5"), "D5", 4, 3, 1, 1),
    (lambda c: c.create_range(2, 3, False), "A3:XFD5", 2, 0, 3, 16384),
])
def test_ranges_cover_their_cells(cells, make, address, first_row, first_column, row_count, column_count):
    r = make(cells)
    assert (r.address, r.first_row, r.first_column, r.row_count, r.column_count) == \
        (address, first_row, first_column, row_count, column_count)


def test_range_values_fill_and_read_their_cells(cells):
    r = cells.create_range("A1:B2")
    assert r.is_blank()
    r.value = [[1, "a"], [2.5, None]]
    assert r.value == [[1, "a"], [2.5, None]] and cells.get("B1").value == "a"
    assert [c.name for c in r] == ["A1", "B1", "A2", "B2"]
    assert r.get(1, 0).value == 2.5 and r.get_cell_or_null(5, 5) is None
    assert r.get_offset(1, 1).address == "B2:C3"
    assert r.intersect(cells.create_range("B2:D9")).address == "B2"
    assert not r.is_intersect(cells.create_range("C3"))
    r.put_value("7", True, False)
    assert cells.get("B2").value == 7
    r.clear_contents()
    assert r.is_blank() and cells.create_range("C3").value is None


def test_cells_clear_an_area(tabrix, cells):
    for name in ["A1", "B2", "C3"]:
        cells.get(name).put_value(1)
    cells.clear_contents(tabrix.CellArea.create_cell_area(0, 0, 1, 1))
    assert [c.value for c in cells] == [None, None, 1]
    cells.clear_range(2, 2, 2, 2)
    assert cells.max_data_row == -1


def test_cell_area_is_a_value_of_four_integers(tabrix):
    CellArea = tabrix.CellArea
    a = CellArea.create_cell_area(0, 1, 9, 3)
    b = CellArea.create_cell_area("B1", "D10")
    assert (a.start_row, a.start_column, a.end_row, a.end_column) == (0, 1, 9, 3)
    assert a == b and hash(a) == hash(b) and a is not b
    b.end_row = 10
    assert a != b and a.compare_to(b) == -1 and b.compare_to(a) == 1 and a.compare_to(a) == 0
    empty = CellArea()
    assert (empty.start_row, empty.end_column) == (0, 0) and empty == CellArea()
    with pytest.raises(RuntimeError, match="ArgumentException"):
        CellArea.create_cell_area("A1", "nowhere")


def test_rows_enumerate_their_cells_and_the_collection_its_rows(cells):
    for name in ["C2", "A2", "B5"]:
        cells.get(name).put_value(1)
    assert [c.name for c in cells.get_row(1)] == ["A2", "C2"]
    assert [r.index for r in cells.rows] == [1, 4] and cells.rows.count == 2
    assert cells.rows.get_row_by_index(1).index == 4


@pytest.mark.parametrize("call, result", [
    (lambda h: h.cell_index_to_name(9, 27), "AB10"),
    (lambda h: h.column_index_to_name(16383), "XFD"),
    (lambda h: h.column_name_to_index("ab"), 27),
    (lambda h: h.row_index_to_name(0), "1"),
    (lambda h: h.row_name_to_index("1048576"), 1048575),
])
def test_cell_names_and_indices(tabrix, call, result):
    assert call(tabrix.TabrixHelper) == result


def test_cell_name_to_index_writes_both_lists(tabrix):
    row, column = [], [0]
    tabrix.TabrixHelper.cell_name_to_index("XFD1048576", row, column)
    assert (row, column) == ([1048575], [16383])
    with pytest.raises(RuntimeError, match="ArgumentException.*'A0' is not a valid cell name"):
        tabrix.TabrixHelper.cell_name_to_index("A0", [], [])
    with pytest.raises(RuntimeError, match="ArgumentException"):
        tabrix.TabrixHelper.column_index_to_name(16384)


def test_a_range_too_large_for_one_value_is_refused(cells):
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The range A1:XFD1048576 is too large"):
        cells.create_range(0, 0, 1048576, 16384).value
    assert len(cells.create_range(3, 1, False).value[0]) == 16384


@pytest.mark.parametrize("call, names, values", [
    (lambda c: c.import_array(["a", "b"], 1, 1, True), ["B2", "B3"], ["a", "b"]),
    (lambda c: c.import_array(int_array=[1, 2], first_row=0, first_column=0, is_vertical=False), ["A1", "B1"], [1, 2]),
    (lambda c: c.import_array(double_array=(0.5,), first_row=0, first_column=2, is_vertical=False), ["C1"], [0.5]),
    (lambda c: c.import_object_array([True, None, "x"], 0, 0, False, 1), ["A1", "C1", "E1"], [True, None, "x"]),
])
def test_arrays_import_into_the_cells(cells, call, names, values):
    call(cells)
    assert [(c.name, c.value) for c in cells] == list(zip(names, values))


def test_formula_arrays_import_as_formulas(cells):
    cells.import_formula_array(["=A1+1", "B1*2"], 0, 3, True)
    assert [(c.name, c.formula) for c in cells] == [("D1", "=A1+1"), ("D2", "=B1*2")]


@pytest.mark.parametrize("convert, values", [(True, [7.0, True, "x y"]), (False, ["007", "true", "x y"])])
def test_csv_files_import_into_the_cells(cells, tmp_path, convert, values):
    path = tmp_path / "in.csv"
    path.write_text('007;true;"x y"\n', encoding="utf-8")
    cells.import_csv(str(path), ";", convert, 2, 1)
    assert [(c.name, c.value) for c in cells] == list(zip(["B3", "C3", "D3"], values))
    with pytest.raises(RuntimeError, match="FileNotFoundException"):
        cells.import_csv(str(tmp_path / "missing.csv"), ",", True, 0, 0)


def test_a_workbook_keeps_the_cells_of_each_sheet(tabrix):
    wb = tabrix.Workbook()
    wb.worksheets.add("Second")
    wb.worksheets[0].cells.get("A1").put_value("first")
    wb.worksheets.get("Second").cells.get(0, 0).put_value(2.5)
    assert wb.worksheets[0].cells.get("A1").value == "first"
    assert wb.worksheets[1].cells.get("A1").value == 2.5
    assert [c.name for c in wb.worksheets[0].cells] == ["A1"]
