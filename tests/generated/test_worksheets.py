"""The worksheets of a workbook on the reference library: a new workbook's
first sheet and file format, adding, reaching, renaming, moving, swapping,
sorting, copying and removing sheets, the library's name rules, and the
protected ranges of a sheet."""
import pytest

ARGUMENT_ERROR = "Proxy error(System.ArgumentException): "
RANGE_ERROR = "Proxy error(System.ArgumentOutOfRangeException): "


@pytest.fixture
def wb(tabrix):
    return tabrix.Workbook()


@pytest.fixture
def sheets(wb):
    return wb.worksheets


def names(sheets, count):
    return [sheets.get(i).name for i in range(count)]


def opened_again(tabrix, path):
    tabrix.Workbook().save(str(path))
    return tabrix.Workbook(str(path))


@pytest.mark.parametrize("make, file_format", [
    (lambda t, p: t.Workbook(), "XLSX"),
    (lambda t, p: opened_again(t, p / "book.xlsx"), "XLSX"),
    (lambda t, p: t.Workbook(t.FileFormatType.CSV), "CSV"),
])
def test_a_new_workbook_has_sheet1_and_its_file_format(tabrix, tmp_path, make, file_format):
    wb = make(tabrix, tmp_path)
    assert wb.file_format is getattr(tabrix.FileFormatType, file_format)
    first = wb.worksheets.get(0)
    assert (first.name, first.index, first.code_name, first.type) == ("Sheet1", 0, "Sheet1", tabrix.SheetType.WORKSHEET)
    assert first.workbook == wb
    assert wb.worksheets == wb.worksheets  # one collection per workbook


def test_sheets_are_added_by_type_default_and_name(tabrix, sheets):
    assert sheets.add() == 1
    assert sheets.add(tabrix.SheetType.CHART) == 2
    data = sheets.add("Data")
    assert isinstance(data, tabrix.Worksheet) and data.index == 3
    assert names(sheets, 4) == ["Sheet1", "Sheet2", "Sheet3", "Data"]
    assert sheets.get(2).type is tabrix.SheetType.CHART
    # A default name skips the names taken.
    sheets.get(1).name = "Sheet5"
    assert sheets.get(sheets.add()).name == "Sheet6"


def test_sheets_are_reached_by_index_name_and_code_name(sheets):
    sheets.add("Data")
    assert sheets.get(1) == sheets.get("data") == sheets.get_sheet_by_code_name("DATA")
    assert sheets.get("missing") is None and sheets.get_sheet_by_code_name("missing") is None
    for index in (2, -1):
        with pytest.raises(RuntimeError) as info:
            sheets.get(index)
        assert str(info.value).startswith(RANGE_ERROR)


@pytest.mark.parametrize("name, message", [
    ("", "The worksheet name can not be empty."),
    (None, "The worksheet name can not be empty."),
    ("x" * 32, f"The worksheet name '{'x' * 32}' is longer than 31 characters."),
    *[(f"a{c}b", f"The worksheet name 'a{c}b' contains invalid characters.") for c in ":\\/?*[]"],
    ("'quoted", "The worksheet name ''quoted' contains invalid characters."),
    ("quoted'", "The worksheet name 'quoted'' contains invalid characters."),
    ("sheet2", "A worksheet named 'sheet2' already exists."),
])
def test_a_name_the_library_refuses_raises_argument_exception(sheets, name, message):
    sheets.add()
    sheet = sheets.get(0)
    with pytest.raises(RuntimeError) as info:
        sheet.name = name
    assert str(info.value) == ARGUMENT_ERROR + message
    assert sheet.name == "Sheet1"
    if name:
        with pytest.raises(RuntimeError) as info:
            sheets.add(name)
        assert str(info.value) == ARGUMENT_ERROR + message


@pytest.mark.parametrize("name", ["x" * 31, "SHEET1", "it's", "Ünïcode 表"])
def test_a_name_the_library_takes(sheets, name):
    sheet = sheets.get(0)
    sheet.name = name
    assert sheet.name == name == sheets.get(name.lower()).name


def test_moving_swapping_and_sorting_keep_every_sheet_once(sheets):
    for name in ["b", "C", "a"]:
        sheets.add(name)
    sheet_c = sheets.get("C")
    sheet_c.move_to(0)
    assert names(sheets, 4) == ["C", "Sheet1", "b", "a"] and sheet_c.index == 0
    sheets.swap_sheet(1, 3)
    assert names(sheets, 4) == ["C", "a", "b", "Sheet1"]
    sheets.sort_names()
    assert names(sheets, 4) == ["a", "b", "C", "Sheet1"]
    assert [sheets.get(i).index for i in range(4)] == [0, 1, 2, 3]
    for call in (lambda: sheet_c.move_to(4), lambda: sheets.swap_sheet(0, -1)):
        with pytest.raises(RuntimeError) as info:
            call()
        assert str(info.value).startswith(RANGE_ERROR)
    assert names(sheets, 4) == ["a", "b", "C", "Sheet1"]


def test_copies_take_the_content_and_a_name_of_their_own(sheets):
    source = sheets.get(0)
    source.zoom = 80
    assert sheets.add_copy("sheet1") == 1
    assert sheets.add_copy(0) == 2
    sheets.add_copy([source, sheets.get(1)], ["First", "Second"])
    assert names(sheets, 5) == ["Sheet1", "Sheet1 (2)", "Sheet1 (3)", "First", "Second"]
    assert [sheets.get(i).zoom for i in range(5)] == [80] * 5
    assert sheets.get(1).code_name == "Sheet1 (2)"
    with pytest.raises(RuntimeError, match="already exists"):
        sheets.add_copy([source], ["first"])
    with pytest.raises(RuntimeError, match="differ"):
        sheets.add_copy([source], [])
    target = sheets.add("Target")
    target.copy(source)
    assert (target.name, target.zoom) == ("Target", 80)


def test_removing_by_name_and_by_index(sheets):
    for name in ["a", "b", "c"]:
        sheets.add(name)
    removed = sheets.get("a")
    sheets.remove_at("A")
    sheets.remove_by_name("c")
    sheets.remove_by_index(0)
    assert names(sheets, 1) == ["b"] and sheets.get(0).index == 0
    with pytest.raises(RuntimeError) as info:
        sheets.remove_at("a")
    assert str(info.value) == ARGUMENT_ERROR + "There is no worksheet named 'a'."
    with pytest.raises(RuntimeError) as info:
        sheets.remove_by_index(1)
    assert str(info.value).startswith(RANGE_ERROR)
    # A removed sheet belongs to no collection any more; its name is free.
    removed.name = "b (old)"
    sheets.add("a")


def test_protected_ranges_are_stored_with_their_areas(tabrix, sheets):
    ranges = sheets.get(0).allow_edit_ranges
    assert ranges is not None and sheets.get(0).allow_edit_ranges == ranges
    assert [ranges.add(f"Edit{i}", i, 0, 4, 4) for i in range(3)] == [0, 1, 2]


def test_a_protected_range_hands_out_its_areas(tabrix, wrap):
    # A CellArea is a value: the range hands out copies (the elements of the
    # array become readable with the generic arrays).
    protected = wrap(tabrix.ProtectedRange)
    assert isinstance(protected.cell_area, tabrix.CellArea)  # an empty area
    protected.add_area(0, 0, 9, 3)
    protected.add_area(5, 1, 6, 2)
    assert type(protected.get_areas()).__name__ == "_ArrayWrapper_FAC80651"
    assert protected.cell_area == protected.cell_area and protected.cell_area is not protected.cell_area
