"""Styles through the public API on the real runtime: styles keep their font
and borders as children seen through the style; cells, rows, columns and
ranges copy styles in and out (a flag limits what is applied)."""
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


def test_a_range_sets_every_cell_it_covers(tabrix, cells):
    cells.create_range("B2:C3").set_style(style_with(tabrix, is_text_wrapped=True))
    wrapped = {c: cells.get(c).get_style().is_text_wrapped for c in ("B2", "C3", "D4")}
    assert wrapped == {"B2": True, "C3": True, "D4": False}
