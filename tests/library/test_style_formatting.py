"""Styles and formatting through the public API on the real runtime: a
cell's font, fill, alignment and number format reach the XLSX file that
openpyxl reads and come back when the file is opened again; styles keep their
font and borders as children seen through the style; cells, rows, columns and
ranges copy styles in and out (a flag limits what is applied); validations,
format conditions and error checks keep their areas per sheet; a data bar
draws a PNG."""
import openpyxl
import pytest

RED, YELLOW, BLUE = 0xFFFF0000, 0xFFFFFF00, 0xFF0000FF


def signed(argb):
    return argb - (1 << 32) if argb >= 1 << 31 else argb


@pytest.fixture
def Color():
    return pytest.importorskip("varnox.kelvash").Color


@pytest.fixture
def book(tabrix):
    return tabrix.Workbook()


@pytest.fixture
def cells(book):
    return book.worksheets[0].cells


def area(tabrix, start_row, start_column, end_row, end_column):
    return tabrix.CellArea.create_cell_area(start_row, start_column, end_row, end_column)


def bounds(cell_area):
    return (cell_area.start_row, cell_area.start_column, cell_area.end_row, cell_area.end_column)


def style_values(style):
    font = style.font
    return {"bold": font.is_bold, "italic": font.is_italic, "size": font.size, "name": font.name,
            "color": font.color.to_argb(), "pattern": style.pattern, "fill": style.foreground_color.to_argb(),
            "horizontal": style.horizontal_alignment, "number": style.number, "custom": style.custom}


# --- the user script: a styled cell saved, read by openpyxl, opened again ---

def test_a_styled_cell_reaches_the_file_and_comes_back(tabrix, book, cells, tmp_path, Color):
    cell = cells.get("B2")
    cell.put_value(1234.5)
    style = cell.get_style()
    style.font.is_bold = True
    style.font.size = 14
    style.font.color = Color.from_argb(RED)
    style.pattern = tabrix.BackgroundType.SOLID
    style.foreground_color = Color.from_argb(YELLOW)
    style.custom = "#,##0.00"
    cell.set_style(style)
    path = tmp_path / "styled.xlsx"
    book.save(str(path))

    read = openpyxl.load_workbook(path).worksheets[0]["B2"]
    assert read.value == 1234.5
    assert (read.font.b, read.font.sz, read.font.color.rgb) == (True, 14, "FFFF0000")
    assert (read.fill.fill_type, read.fill.fgColor.rgb) == ("solid", "FFFFFF00")
    assert read.number_format == "#,##0.00"

    reopened = tabrix.Workbook(str(path)).worksheets[0].cells.get("B2")
    assert reopened.value == 1234.5
    again = style_values(reopened.get_style())
    assert again == style_values(cell.get_style())
    assert (again["bold"], again["size"], again["color"], again["fill"], again["custom"]) == \
        (True, 14, RED, YELLOW, "#,##0.00")


# Each setting the file carries: how it is set, what openpyxl reads, and what
# the reopened style reads.
FILE_SETTINGS = [
    ("font name", lambda t, s, C: setattr(s.font, "name", "Arial"),
     lambda c: c.font.name == "Arial", lambda s: s.font.name == "Arial"),
    ("italic", lambda t, s, C: setattr(s.font, "is_italic", True),
     lambda c: c.font.i, lambda s: s.font.is_italic),
    ("fractional size", lambda t, s, C: setattr(s.font, "double_size", 10.5),
     lambda c: c.font.sz == 10.5, lambda s: s.font.double_size == 10.5),
    ("colour as ARGB", lambda t, s, C: setattr(s.font, "argb_color", signed(BLUE)),
     lambda c: c.font.color.rgb == "FF0000FF", lambda s: s.font.color.to_argb() == BLUE),
    ("horizontal alignment", lambda t, s, C: setattr(s, "horizontal_alignment", t.TextAlignmentType.CENTER),
     lambda c: c.alignment.horizontal == "center",
     lambda s: s.horizontal_alignment == s.horizontal_alignment.CENTER),
    ("built-in number format", lambda t, s, C: setattr(s, "number", 10),
     lambda c: c.number_format == "0.00%", lambda s: s.number == 10),
    ("fill by pattern colour", lambda t, s, C: s.set_pattern_color(t.BackgroundType.SOLID, C.from_argb(RED), C()),
     lambda c: c.fill.fgColor.rgb == "FFFF0000", lambda s: s.foreground_argb_color == signed(RED)),
]


@pytest.mark.parametrize("set_it, in_file, read_back", [s[1:] for s in FILE_SETTINGS], ids=[s[0] for s in FILE_SETTINGS])
def test_each_setting_the_file_carries(tabrix, book, cells, tmp_path, Color, set_it, in_file, read_back):
    style = book.create_style()
    set_it(tabrix, style, Color)
    cells.get("A1").set_style(style)  # a cell holding nothing but its style is saved too
    path = tmp_path / "setting.xlsx"
    book.save(str(path))
    assert in_file(openpyxl.load_workbook(path).worksheets[0]["A1"])
    assert read_back(tabrix.Workbook(str(path)).worksheets[0].cells.get("A1").get_style())


def test_a_file_openpyxl_formatted_opens_with_its_styles(tabrix, tmp_path):
    written = openpyxl.Workbook()
    cell = written.active["C3"]
    cell.value = 7
    cell.font = openpyxl.styles.Font(name="Verdana", sz=9, b=True, color="FF00FF00")
    cell.fill = openpyxl.styles.PatternFill("solid", fgColor="FF0000FF")
    cell.alignment = openpyxl.styles.Alignment(horizontal="right")
    cell.number_format = "0.000"
    written.active["D3"].value = 8  # the default format: no style of its own
    path = tmp_path / "openpyxl.xlsx"
    written.save(path)
    cells = tabrix.Workbook(str(path)).worksheets[0].cells
    style = cells.get("C3").get_style()
    assert (style.font.name, style.font.size, style.font.is_bold, style.font.color.to_argb()) == ("Verdana", 9, True,
                                                                                               0xFF00FF00)
    assert (style.pattern, style.foreground_color.to_argb()) == (tabrix.BackgroundType.SOLID, BLUE)
    assert (style.horizontal_alignment, style.custom) == (tabrix.TextAlignmentType.RIGHT, "0.000")
    assert (cells.get("C3").is_style_set, cells.get("D3").is_style_set) == (True, False)


# --- a style and its children ------------------------------------------------

def test_font_and_border_changes_are_seen_through_the_style(tabrix, Color):
    style = tabrix.Style()
    style.font.is_bold = True
    style.font.name = "Courier"
    assert (style.font.is_bold, style.font.name) == (True, "Courier")
    assert style.font == style.font
    top = style.borders.get(tabrix.BorderType.TOP_BORDER)
    top.line_style = tabrix.CellBorderType.THICK
    assert style.borders.get(tabrix.BorderType.TOP_BORDER).line_style == tabrix.CellBorderType.THICK
    assert style.has_borders
    copy = tabrix.Style()
    copy.copy(style)  # values and children copied, then independent
    style.font.is_bold = False
    assert (copy.font.is_bold, copy.font.name, copy.borders.get(tabrix.BorderType.TOP_BORDER).line_style) == \
        (True, "Courier", tabrix.CellBorderType.THICK)


def test_a_colour_and_its_argb_value_are_one_setting(tabrix, Color):
    style = tabrix.Style()
    style.font.color = Color.from_argb(RED)
    style.foreground_argb_color = signed(BLUE)
    assert (style.font.argb_color, style.foreground_color.to_argb()) == (signed(RED), BLUE)
    style.font.size = 12
    assert style.font.double_size == 12.0


def test_set_border_sets_every_edge_it_names(tabrix, Color):
    style = tabrix.Style()
    edges = tabrix.BorderType.LEFT_BORDER | tabrix.BorderType.BOTTOM_BORDER
    assert style.set_border(edges, tabrix.CellBorderType.DASHED, Color.from_argb(RED)) is True
    border = style.borders.get
    assert [border(e).line_style for e in (tabrix.BorderType.LEFT_BORDER, tabrix.BorderType.BOTTOM_BORDER,
                                          tabrix.BorderType.TOP_BORDER)] == \
        [tabrix.CellBorderType.DASHED, tabrix.CellBorderType.DASHED, tabrix.CellBorderType.NONE]
    assert border(tabrix.BorderType.LEFT_BORDER).color.to_argb() == RED


# --- styles of cells, rows, columns and ranges ------------------------------

def test_a_cell_keeps_a_copy_of_its_style(tabrix, cells):
    cell = cells.get("A1")
    style = cell.get_style()
    style.font.is_bold = True
    assert not cell.get_style().font.is_bold and not cell.is_style_set  # not set back yet
    cell.set_style(style)
    style.font.is_italic = True  # after setting: the cell's copy stays as it was
    got = cell.get_style()
    assert (got.font.is_bold, got.font.is_italic, cell.is_style_set) == (True, False, True)
    assert got != cell.get_style()  # each read is a new style
    assert cells.get_cell_style(0, 0).font.is_bold and not cells.get_cell_style(5, 5).font.is_bold


def test_copying_a_cell_copies_its_style(tabrix, cells):
    source = cells.get("A1")
    source.set_style(style_with(tabrix, number=9))
    target = cells.get("C1")
    target.copy(source)
    source.set_style(style_with(tabrix, number=2))
    assert (target.get_style().number, source.get_style().number) == (9, 2)


@pytest.mark.parametrize("apply", [
    lambda t, c: c.get("A1").set_style(None),
    lambda t, c: c.create_range("A1:B2").apply_style(t.Style(), None),
    lambda t, c: c.rows[0].apply_style(None, t.StyleFlag()),
], ids=["cell without a style", "range without a flag", "row without a style"])
def test_a_missing_style_or_flag_is_refused(tabrix, cells, apply):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        apply(tabrix, cells)


def test_a_flag_applies_only_the_parts_it_selects(tabrix, cells):
    style = tabrix.Style()
    style.font.is_bold = True
    style.font.is_italic = True
    style.number = 3
    flag = tabrix.StyleFlag()
    flag.font_bold = True
    cells.create_range("A1:B2").apply_style(style, flag)
    for name in ("A1", "B2"):
        got = cells.get(name).get_style()
        assert (got.font.is_bold, got.font.is_italic, got.number) == (True, False, 0)
    assert not cells.get("C3").get_style().font.is_bold


# The second row or column, and a cell made in it later.
LINES = {"row": (lambda cells: cells.rows[1], "H2"), "column": (lambda cells: cells.columns.get(1), "B9")}


@pytest.mark.parametrize("line", LINES)
def test_a_row_or_column_style_reaches_its_cells(tabrix, cells, line):
    second, later = LINES[line]
    existing = cells.get("B2")
    second(cells).set_style(style_with(tabrix, number=4))
    assert (second(cells).get_style().number, second(cells).has_custom_style) == (4, True)
    assert existing.get_style().number == 4
    assert cells.get(later).get_style().number == 4  # a cell without a style shows its line's
    assert cells.get("A1").get_style().number == 0


def style_with(tabrix, **values):
    style = tabrix.Style()
    for name, value in values.items():
        setattr(style, name, value)
    return style


@pytest.mark.parametrize("address, wrapped, not_wrapped", [
    ("B2:C3", ["B2", "C3"], ["D4", "B4"]),
    ("B1:B1048576", ["B1", "B1048576"], ["A1", "C5"]),  # whole columns are styled as columns
    ("A3:XFD3", ["A3", "XFD3"], ["A2", "B4"]),
])
def test_a_range_sets_every_cell_it_covers(tabrix, cells, address, wrapped, not_wrapped):
    cells.create_range(address).set_style(style_with(tabrix, is_text_wrapped=True))
    assert [cells.get(c).get_style().is_text_wrapped for c in wrapped + not_wrapped] == \
        [True] * len(wrapped) + [False] * len(not_wrapped)


def test_a_range_too_large_to_style_cell_by_cell_is_refused(tabrix, cells):
    with pytest.raises(RuntimeError, match=r"NotSupportedException.*too large to be styled"):
        cells.create_range("A1:Z100000").set_style(tabrix.Style())


# --- validations, format conditions and error checks over areas -------------

def test_validations_keep_their_areas(tabrix, book):
    validations = book.worksheets[0].validations
    index = validations.add(area(tabrix, 0, 0, 4, 2))
    validation = validations[index]
    validation.type = tabrix.ValidationType.WHOLE_NUMBER
    validation.add_areas([area(tabrix, 10, 10, 10, 10)], False, False)
    assert [bounds(a) for a in validation.areas] == [(0, 0, 4, 2), (10, 10, 10, 10)]
    assert validations.get_validation_in_cell(2, 1) == validation
    assert validations.get_validation_in_cell(5, 0) is None
    validation.remove_a_cell(2, 1)  # the area is cut around the cell
    assert validations.get_validation_in_cell(2, 1) is None
    assert validations.get_validation_in_cell(2, 0).type == tabrix.ValidationType.WHOLE_NUMBER
    assert sorted(bounds(a) for a in validation.areas) == [
        (0, 0, 1, 2), (2, 0, 2, 0), (2, 2, 2, 2), (3, 0, 4, 2), (10, 10, 10, 10)]


def test_format_conditions_keep_their_areas_and_conditions(tabrix, book):
    formattings = book.worksheets[0].conditional_formattings
    conditions = formattings[formattings.add()]
    assert conditions.add_area(area(tabrix, 1, 1, 3, 3)) == 0
    assert conditions.add_condition(tabrix.FormatConditionType.CELL_VALUE, tabrix.OperatorType.BETWEEN, "=1", "=9") == 0
    assert list(conditions.add(area(tabrix, 7, 0, 7, 5), tabrix.FormatConditionType.EXPRESSION,
                               tabrix.OperatorType.NONE, "=A1>0", None)) == [1, 1]
    assert (conditions.count, conditions.range_count) == (2, 2)
    assert (conditions[0].formula1, conditions[0].formula2, conditions[1].type) == \
        ("=1", "=9", tabrix.FormatConditionType.EXPRESSION)
    assert bounds(conditions.get_cell_area(1)) == (7, 0, 7, 5)
    with pytest.raises(IndexError, match="list index out of range"):
        conditions[2]
    assert formattings[0] == conditions
    conditions.remove_condition(0)
    assert conditions.count == 1 and conditions[0].type == tabrix.FormatConditionType.EXPRESSION
    assert conditions.remove_area(7, 0, 1, 6) is False and conditions.remove_area(1, 1, 3, 3) is True


def test_error_checks_keep_their_ranges(tabrix, book):
    checks = book.worksheets[0].error_check_options
    option = checks[checks.add()]
    assert option.add_range(area(tabrix, 0, 0, 9, 0)) == 0
    assert (option.get_count_of_range(), bounds(option.get_range(0))) == (1, (0, 0, 9, 0))
    assert option.is_error_check(tabrix.ErrorCheckType.NUMBER_STORED_AS_TEXT)
    option.set_error_check(tabrix.ErrorCheckType.NUMBER_STORED_AS_TEXT, False)
    assert not option.is_error_check(tabrix.ErrorCheckType.TEXT_NUMBER)  # an alias of the same check
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        option.get_range(1)


def test_a_data_bar_draws_a_png_of_its_colour(tabrix, book, cells, Color):
    formattings = book.worksheets[0].conditional_formattings
    conditions = formattings[formattings.add()]
    conditions.add_condition(tabrix.FormatConditionType.DATA_BAR)
    bar = conditions[0].data_bar
    bar.color = Color.from_argb(RED)
    image = bar.to_image(cells.get("A1"), None)
    assert isinstance(image, bytearray)
    assert image[:8] == b"\x89PNG\r\n\x1a\n" and image[12:16] == b"IHDR"
