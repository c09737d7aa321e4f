"""The reference library's page setup, page breaks, auto-filter, data sorter
and globalization settings, driven through the public Python API: a user's
script first, then each behaviour by its cases."""
import pytest
from cell_rows import put_rows


@pytest.fixture
def book(tabrix):
    return tabrix.Workbook()


def column_values(cells, rows, column=0):
    return [cells.get(row, column).value for row in range(rows)]


def test_a_user_sorts_a_column_sets_up_printing_and_filters(tabrix, book):
    sheet = book.worksheets[0]
    cells = sheet.cells
    for row, value in enumerate([3, 41, 7, 15, 2]):
        cells.get(row, 0).put_value(value)
    sorter = book.data_sorter
    sorter.add_key(0, tabrix.SortOrder.DESCENDING)
    sorter.sort(cells, tabrix.CellArea.create_cell_area(0, 0, 4, 0))
    assert column_values(cells, 5) == [41, 15, 7, 3, 2]

    sheet.page_setup.orientation = tabrix.PageOrientationType.LANDSCAPE
    sheet.page_setup.print_area = "A1:A5"
    assert sheet.page_setup.orientation is tabrix.PageOrientationType.LANDSCAPE
    assert sheet.page_setup.print_area == "A1:A5"

    sheet.auto_filter.range = "A1:A5"
    assert sheet.auto_filter.range == "A1:A5"


# Sorting: the rows put, what the sorter is told, the rows read back and
# the offsets sort returns (where each row now first came from).
ROWS = [[3, "b"], ["B", 1], [None, 2], [True, 3], [1.5, 4], ["b", 5], [3, 6]]
SORTS = [
    ("ascending by kind, blanks last", lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), {},
     [4, 0, 6, 1, 5, 3, 2]),
    ("descending, blanks still last", lambda t, s: s.add_key(0, t.SortOrder.DESCENDING), {},
     [3, 1, 5, 0, 6, 4, 2]),
    ("second key breaks ties", lambda t, s: (s.add_key(0, t.SortOrder.ASCENDING), s.add_key(1, t.SortOrder.ASCENDING)),
     {}, [4, 6, 0, 1, 5, 3, 2]),
    ("case sensitive texts", lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), {"case_sensitive": True},
     [4, 0, 6, 5, 1, 3, 2]),
    ("a header row stays", lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), {"has_headers": True},
     [4, 0, 6, 1, 5, 3, 2]),
    ("key1 and order1 without added keys", lambda t, s: (setattr(s, "key1", 1), setattr(s, "order1", t.SortOrder.DESCENDING)),
     {}, [0, 6, 5, 4, 3, 2, 1]),
]


@pytest.mark.parametrize("case, keys, options, moved", SORTS, ids=[s[0] for s in SORTS])
def test_the_sorter_sorts_the_stored_rows_by_its_keys(tabrix, book, case, keys, options, moved):
    cells = book.worksheets[0].cells
    put_rows(cells, ROWS)
    sorter = book.data_sorter
    keys(tabrix, sorter)
    for name, value in options.items():
        setattr(sorter, name, value)
    offsets = list(sorter.sort(cells, 0, 0, len(ROWS) - 1, 1))
    if options.get("has_headers"):
        moved = [0] + [m for m in moved if m != 0]
        assert offsets == [m - 1 for m in moved[1:]]
    else:
        assert offsets == moved
    assert [column_values(cells, len(ROWS), c) for c in (0, 1)] == [[ROWS[m][c] for m in moved] for c in (0, 1)]


def test_sorting_left_to_right_moves_columns_and_keeps_the_cells_outside(tabrix, book):
    cells = book.worksheets[0].cells
    for column, value in enumerate([5, 1, 3]):
        cells.get(0, column).put_value(value)
    cells.get(1, 0).put_value("c0")
    cells.get(1, 1).formula = "=A1"
    cells.get(1, 2).put_value("c2")
    cells.get(0, 3).put_value(0)
    sorter = book.data_sorter
    sorter.sort_left_to_right = True
    sorter.add_key(0, tabrix.SortOrder.ASCENDING)
    assert list(sorter.sort(cells, tabrix.CellArea.create_cell_area(0, 0, 1, 2))) == [1, 2, 0]
    assert [cells.get(0, c).value for c in range(4)] == [1, 3, 5, 0]
    assert [cells.get(1, c).value for c in (1, 2)] == ["c2", "c0"]
    assert (cells.get(1, 0).formula, cells.get(1, 1).formula) == ("=A1", None)


@pytest.mark.parametrize("prepare, call, message", [
    (lambda t, s: None, lambda t, s, c: s.sort(c, 0, 0, 3, 0), "InvalidOperationException"),
    (lambda t, s: s.add_key(2, t.SortOrder.ASCENDING), lambda t, s, c: s.sort(c, 0, 0, 3, 1), "ArgumentException"),
    (lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), lambda t, s, c: s.sort(c, 3, 0, 0, 0), "ArgumentException"),
    (lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), lambda t, s, c: s.sort(), "InvalidOperationException"),
    (lambda t, s: s.add_key(0, t.SortOrder.ASCENDING), lambda t, s, c: s.sort(None, 0, 0, 3, 0), "ArgumentNullException"),
])
def test_a_sort_the_sorter_cannot_do_changes_nothing(tabrix, book, prepare, call, message):
    cells = book.worksheets[0].cells
    for row, value in enumerate([2, 1]):
        cells.get(row, 0).put_value(value)
    sorter = book.data_sorter
    prepare(tabrix, sorter)
    with pytest.raises(RuntimeError, match=message):
        call(tabrix, sorter, cells)
    assert column_values(cells, 2) == [2, 1]


def test_the_keys_are_listed_and_cleared(tabrix, book):
    sorter = book.data_sorter
    sorter.add_key(4, tabrix.SortOrder.DESCENDING)
    sorter.add_key(1, tabrix.SortOnType.CELL_COLOR, tabrix.SortOrder.ASCENDING, None)
    assert [(k.index, k.order, k.type) for k in sorter.keys] == [
        (4, tabrix.SortOrder.DESCENDING, tabrix.SortOnType.VALUE),
        (1, tabrix.SortOrder.ASCENDING, tabrix.SortOnType.CELL_COLOR)]
    sorter.clear()
    assert len(book.data_sorter.keys) == 0


def test_page_setup_starts_from_the_library_defaults_and_is_kept_per_sheet(tabrix, book):
    first, second = book.worksheets[0], book.worksheets.add("Second")
    setup = first.page_setup
    assert (setup.orientation, setup.zoom, setup.fit_to_pages_wide, setup.print_area) == (
        tabrix.PageOrientationType.PORTRAIT, 100, 1, None)
    setup.paper_size = tabrix.PaperSizeType.PAPER_A4
    setup.orientation = tabrix.PageOrientationType.LANDSCAPE
    assert first.page_setup.paper_size is tabrix.PaperSizeType.PAPER_A4
    assert second.page_setup.orientation is tabrix.PageOrientationType.PORTRAIT
    assert second.page_setup.paper_size is tabrix.PaperSizeType.PAPER_LETTER


@pytest.mark.parametrize("margin", ["top", "bottom", "left", "right", "header", "footer"])
def test_a_margin_reads_in_centimetres_and_inches(book, margin):
    setup = book.worksheets[0].page_setup
    assert getattr(setup, margin + "_margin") == pytest.approx(getattr(setup, margin + "_margin_inch") * 2.54)
    setattr(setup, margin + "_margin_inch", 1.0)
    assert getattr(setup, margin + "_margin") == pytest.approx(2.54)
    setattr(setup, margin + "_margin", 5.08)
    assert getattr(setup, margin + "_margin_inch") == pytest.approx(2.0)
    with pytest.raises(RuntimeError, match="ArgumentException"):
        setattr(setup, margin + "_margin", -1.0)
    assert getattr(setup, margin + "_margin") == pytest.approx(5.08)


def test_headers_and_footers_are_kept_by_page_kind_and_section(book):
    setup = book.worksheets[0].page_setup
    kinds = ["header", "footer", "even_header", "even_footer", "first_page_header", "first_page_footer"]
    for k, kind in enumerate(kinds):
        for section in range(3):
            getattr(setup, "set_" + kind)(section, f"&P {k}.{section}")
    assert [[getattr(setup, "get_" + kind)(s) for s in range(3)] for kind in kinds[:2]] == [
        ["&P 0.0", "&P 0.1", "&P 0.2"], ["&P 1.0", "&P 1.1", "&P 1.2"]]
    assert setup.get_first_page_footer(2) == "&P 5.2"
    setup.set_header(1, None)
    assert setup.get_header(1) is None and setup.get_header(0) == "&P 0.0"
    with pytest.raises(RuntimeError, match="ArgumentException"):
        setup.set_footer(3, "&D")
    setup.clear_header_footer()
    assert [getattr(setup, "get_" + kind)(0) for kind in kinds] == [None] * 6


@pytest.mark.parametrize("collection, add, element", [
    ("horizontal_page_breaks", lambda b: b.add(4, 1, 3), ("row", 4, "start_column", 1, "end_column", 3)),
    ("horizontal_page_breaks", lambda b: b.add(4), ("row", 4, "start_column", 0, "end_column", 16383)),
    ("horizontal_page_breaks", lambda b: b.add(4, 7), ("row", 4, "start_column", 0, "end_column", 16383)),
    ("horizontal_page_breaks", lambda b: b.add("C5"), ("row", 4, "start_column", 0, "end_column", 16383)),
    ("vertical_page_breaks", lambda b: b.add(1, 3, 4), ("column", 4, "start_row", 1, "end_row", 3)),
    ("vertical_page_breaks", lambda b: b.add(4), ("column", 4, "start_row", 0, "end_row", 1048575)),
    ("vertical_page_breaks", lambda b: b.add(9, 4), ("column", 4, "start_row", 0, "end_row", 1048575)),
    ("vertical_page_breaks", lambda b: b.add("E2"), ("column", 4, "start_row", 0, "end_row", 1048575)),
])
def test_page_breaks_are_stored_once_per_place(book, collection, add, element):
    sheet = book.worksheets[0]
    breaks = getattr(sheet, collection)
    breaks.add(1)
    assert add(breaks) == 1 and add(breaks) == 1
    found = getattr(sheet, collection).get("E5")
    assert [getattr(found, name) for name in element[::2]] == list(element[1::2])
    assert len(breaks) == 2 and breaks[1] == found
    assert breaks.get("A3") is None
    with pytest.raises(RuntimeError, match="ArgumentException"):
        breaks.add(-1)


def test_the_auto_filter_keeps_its_range_and_the_criteria_of_its_columns(tabrix, book):
    auto = book.worksheets[0].auto_filter
    auto.set_range(0, 1, 3)
    area = auto.get_cell_area()
    assert (auto.range, area.start_row, area.start_column, area.end_row, area.end_column) == ("B1:D1", 0, 1, 0, 3)
    auto.add_filter(2, "north")
    auto.add_filter(2, "south")
    auto.custom(0, tabrix.FilterOperatorType.GREATER_THAN, 10, False, tabrix.FilterOperatorType.EQUAL, "x")
    auto.filter_top10(1, True, False, 5)
    columns = auto.filter_columns
    assert [(c.field_index, c.filter_type) for c in columns] == [
        (0, tabrix.FilterType.CUSTOM_FILTERS), (1, tabrix.FilterType.TOP10), (2, tabrix.FilterType.MULTIPLE_FILTERS)]
    assert list(columns.get_by_index(2).filter) == ["north", "south"]
    custom = columns[0].filter
    assert [(f.filter_operator_type, f.criteria) for f in custom] == [
        (tabrix.FilterOperatorType.GREATER_THAN, 10), (tabrix.FilterOperatorType.EQUAL, "x")]
    assert custom.both is False
    top = columns[1].filter
    assert (top.is_top, top.is_percent, top.items) == (True, False, 5)

    auto.filter(2, "east")
    auto.remove_filter(0)
    assert [c.field_index for c in auto.filter_columns] == [1, 2]
    assert list(auto.filter_columns[1].filter) == ["east"]
    with pytest.raises(RuntimeError, match="ArgumentException"):
        auto.add_filter(3, "beyond the range")
    auto.show_all()
    assert len(auto.filter_columns) == 0


def test_an_auto_filter_range_must_be_an_area(book):
    auto = book.worksheets[0].auto_filter
    with pytest.raises(RuntimeError, match="ArgumentException"):
        auto.range = "A1:B2:C3"
    with pytest.raises(RuntimeError, match="InvalidOperationException"):
        auto.get_cell_area()
    auto.range = "a2:c9"
    assert auto.range == "A2:C9"


def test_globalization_settings_answer_defaults_and_keep_what_a_settable_kind_is_told(tabrix, book):
    found = book.settings.globalization_settings
    assert (found.get_total_name(tabrix.ConsolidationFunction.SUM), found.get_grand_total_name(tabrix.ConsolidationFunction.COUNT),
            found.get_boolean_value_string(True), found.list_separator, found.get_local_function_name("SUM")) == (
        "Total", "Grand Count", "TRUE", ",", "SUM")
    settable = tabrix.SettableGlobalizationSettings()
    settable.set_total_name(tabrix.ConsolidationFunction.SUM, "Summe")
    settable.set_local_function_name("SUM", "SUMME", True)
    settable.set_list_separator(";")
    book.settings.globalization_settings = settable
    found = book.settings.globalization_settings
    assert (found.get_total_name(tabrix.ConsolidationFunction.SUM), found.get_total_name(tabrix.ConsolidationFunction.MAX),
            found.get_standard_function_name("SUMME"), found.list_separator) == ("Summe", "Max", "SUM", ";")
    assert found.compare("a", "B", True) == -1 and found.compare("b", "B", True) == 0


def test_pivot_texts_answer_defaults_until_set(tabrix):
    pivot = tabrix.SettablePivotGlobalizationSettings()
    assert pivot.get_text_of_grand_total() == "Grand Total"
    pivot.set_text_of_grand_total("Gesamt")
    assert pivot.get_text_of_grand_total() == "Gesamt"
    assert list(tabrix.settings.PivotGlobalizationSettings().get_short_text_of_12_months())[::11] == ["Jan", "Dec"]
