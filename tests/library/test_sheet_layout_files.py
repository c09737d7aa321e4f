"""What XLSX files carry of a sheet's layout and a workbook's defaults: the
sheets' visibility, merged cells, column widths, row heights and hidden rows
and columns, the palette and the default font (the default style's font).
Each case is set through the
module, saved, and read back twice: by the module and by openpyxl; files
openpyxl makes open with the same layout and keep it when saved again."""
import openpyxl
import pytest
from openpyxl.styles import Font
from openpyxl.styles.colors import COLOR_INDEX
from openpyxl_compat import WRITES_PALETTE

# A column's width in a file counts 5 pixels of padding around digits 7 pixels wide.
PADDING = 5 / 7
PINK = 0xFF123456 - (1 << 32)


def argb(color):
    return "%08X" % (color.to_argb() & 0xFFFFFFFF)


@pytest.fixture
def Color():
    return pytest.importorskip("varnox.kelvash").Color


def saved_and_opened(tabrix, wb, path):
    """The workbook saved to `path`, read back by the module and by openpyxl."""
    wb.save(str(path))
    return tabrix.Workbook(str(path)), openpyxl.load_workbook(path)


def hide_sheets(t, wb, C):
    wb.worksheets.add("Hidden").is_visible = False
    wb.worksheets.add("Very hidden").visibility_type = t.VisibilityType.VERY_HIDDEN
    wb.worksheets.add("Shown")


def merge_cells(t, wb, C):
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value("title")
    cells.merge(0, 0, 2, 3)
    cells.create_range("C5:D9").merge()
    cells.merge(10, 0, 1, 2)
    cells.un_merge(10, 1, 1, 1)  # meets the last area: takes it out whole


def size_and_hide(t, wb, C):
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value(1)
    cells.set_column_width(4, 20.0)
    cells.set_column_width(5, 20.0)
    cells.hide_column(7)
    cells.set_row_height(2, 30.0)
    cells.hide_row(9)
    cells.get("B10").put_value("in a hidden row")


def change_palette(t, wb, C):
    wb.change_palette(C.from_argb(PINK), 3)


def style_fonts(t, wb, C):
    cell = wb.worksheets[0].cells.get("B2")
    style = cell.get_style()
    style.font.name, style.font.is_bold = "Arial", True
    cell.set_style(style)
    wb.worksheets[0].cells.get("C3").put_value("unstyled")


def visibility_in_module(t, wb):
    assert [(s.name, s.is_visible, s.visibility_type) for s in wb.worksheets] == [
        ("Sheet1", True, t.VisibilityType.VISIBLE), ("Hidden", False, t.VisibilityType.HIDDEN),
        ("Very hidden", False, t.VisibilityType.VERY_HIDDEN), ("Shown", True, t.VisibilityType.VISIBLE)]


def visibility_in_openpyxl(book):
    assert [(s.title, s.sheet_state) for s in book.worksheets] == [
        ("Sheet1", "visible"), ("Hidden", "hidden"), ("Very hidden", "veryHidden"), ("Shown", "visible")]


def areas(cells):
    return [(a.start_row, a.start_column, a.end_row, a.end_column) for a in cells.get_merged_areas()]


def merged_in_module(t, wb):
    cells = wb.worksheets[0].cells
    assert areas(cells) == [(0, 0, 1, 2), (4, 2, 8, 3)]
    assert [(a.start_row, a.end_column) for a in cells.merged_cells] == [(0, 2), (4, 3)]
    assert [cells.get(n).is_merged for n in ("A1", "C2", "D5", "D9", "D2", "A11", "B11")] == \
        [True, True, True, True, False, False, False]
    assert cells.get("B2").get_merged_range().address == "A1:C2"
    assert cells.get("D2").get_merged_range() is None
    assert cells.get("A1").value == "title"


def merged_in_openpyxl(book):
    assert sorted(str(r) for r in book.worksheets[0].merged_cells.ranges) == ["A1:C2", "C5:D9"]


def sizes_in_module(t, wb):
    cells = wb.worksheets[0].cells
    assert [cells.get_column_width(c) for c in (3, 4, 5, 6)] == pytest.approx([8.43, 20.0, 20.0, 8.43])
    assert [cells.is_column_hidden(c) for c in (6, 7, 8)] == [False, True, False]
    assert [cells.get_row_height(r) for r in (1, 2, 3)] == pytest.approx([12.75, 30.0, 12.75])
    assert [cells.is_row_hidden(r) for r in (8, 9, 10)] == [False, True, False]
    assert cells.get("B10").value == "in a hidden row"


def column(sheet, letter):
    """The dimension of a column: openpyxl keeps a run of columns alike under its first."""
    index = openpyxl.utils.column_index_from_string(letter)
    found = [d for d in sheet.column_dimensions.values() if d.min and d.min <= index <= d.max]
    return found[0] if found else sheet.column_dimensions[letter]


def sizes_in_openpyxl(book):
    sheet = book.worksheets[0]
    assert [column(sheet, c).width for c in "EF"] == pytest.approx([20 + PADDING] * 2)
    assert column(sheet, "F").customWidth
    assert [column(sheet, c).hidden for c in "GHI"] == [False, True, False]
    assert (sheet.row_dimensions[3].height, sheet.row_dimensions[3].customHeight) == (30, True)
    assert [sheet.row_dimensions[r].hidden for r in (9, 10, 11)] == [False, True, False]
    assert sheet["B10"].value == "in a hidden row"


def palette_in_module(t, wb):
    colors = [argb(c) for c in wb.colors]
    assert colors[3] == "FF123456"
    assert colors[:3] + colors[4:] == ["FF" + c[2:] for c in COLOR_INDEX[8:11] + COLOR_INDEX[12:64]]


def palette_in_openpyxl(book):
    assert book._colors[8 + 3] == "FF123456" and book._colors[8] == "FF000000"


def default_font(t, wb, C):
    font = wb.default_style.font  # the workbook's own style: its font is the default font
    font.name, font.size = "Arial", 14


def default_font_in_module(t, wb):
    assert (wb.default_style.font.name, wb.default_style.font.size) == ("Arial", 14)
    assert [(f.name, f.size) for f in wb.get_fonts()] == [("Arial", 14)]


def default_font_in_openpyxl(book):
    assert (book._fonts[0].name, book._fonts[0].sz) == ("Arial", 14)


def fonts_in_module(t, wb):
    assert [(f.name, f.size, f.is_bold) for f in wb.get_fonts()] == [("Calibri", 11, False), ("Arial", 11, True)]
    cells = wb.worksheets[0].cells
    assert [cells.get(n).get_style().pattern for n in ("B2", "C3")] == [t.BackgroundType.NONE] * 2


def fonts_in_openpyxl(book):
    sheet = book.worksheets[0]
    assert (book._fonts[0].name, book._fonts[0].sz) == ("Calibri", 11)
    assert (sheet["B2"].font.name, sheet["B2"].font.bold, sheet["B2"].fill.fill_type) == ("Arial", True, None)


CASES = [
    ("sheet visibility", hide_sheets, visibility_in_module, visibility_in_openpyxl),
    ("merged cells", merge_cells, merged_in_module, merged_in_openpyxl),
    ("widths, heights and hidden lines", size_and_hide, sizes_in_module, sizes_in_openpyxl),
    ("palette", change_palette, palette_in_module, palette_in_openpyxl),
    ("fonts and no pattern", style_fonts, fonts_in_module, fonts_in_openpyxl),
    ("default font", default_font, default_font_in_module, default_font_in_openpyxl),
]


@pytest.mark.parametrize("set_up, in_module, in_openpyxl", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_the_file_carries_it(tabrix, tmp_path, Color, set_up, in_module, in_openpyxl):
    wb = tabrix.Workbook()
    set_up(tabrix, wb, Color)
    in_module(tabrix, wb)
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path / "book.xlsx")
    in_module(tabrix, ours)
    in_openpyxl(theirs)
    # What was read is written again.
    again, theirs = saved_and_opened(tabrix, ours, tmp_path / "again.xlsx")
    in_module(tabrix, again)
    in_openpyxl(theirs)


def made_with_openpyxl(path, build):
    book = openpyxl.Workbook()
    book.active.title = "Sheet1"
    build(book)
    book.save(path)
    return path


def openpyxl_hides(book):
    book.create_sheet("Hidden").sheet_state = "hidden"
    book.create_sheet("Very hidden").sheet_state = "veryHidden"
    book.create_sheet("Shown")


def openpyxl_merges(book):
    sheet = book.active
    sheet["A1"] = "title"
    sheet.merge_cells("A1:C2")
    sheet.merge_cells("C5:D9")


def openpyxl_sizes(book):
    sheet = book.active
    sheet["A1"], sheet["B10"] = 1, "in a hidden row"
    for column in "EF":
        sheet.column_dimensions[column].width = 20 + PADDING
    sheet.column_dimensions["H"].hidden = True
    sheet.row_dimensions[3].height = 30
    sheet.row_dimensions[10].hidden = True


def openpyxl_palette(book):
    book._colors = list(COLOR_INDEX)
    book._colors[8 + 3] = "00123456"  # openpyxl writes its palette with no alpha


def openpyxl_default_font(book):
    book._fonts[0] = Font(name="Arial", sz=14)


def openpyxl_fonts(book):
    sheet = book.active
    sheet["B2"].font = Font(name="Arial", bold=True)
    sheet["C3"] = "unstyled"


@pytest.mark.parametrize("build, in_module, in_openpyxl", [
    (openpyxl_hides, visibility_in_module, visibility_in_openpyxl),
    (openpyxl_merges, merged_in_module, merged_in_openpyxl),
    (openpyxl_sizes, sizes_in_module, sizes_in_openpyxl),
    pytest.param(openpyxl_palette, palette_in_module, palette_in_openpyxl,
                 marks=pytest.mark.skipif(not WRITES_PALETTE, reason="openpyxl 3.0.3 writes no palette: it cannot "
                                                                     "make the file this case opens")),
    (openpyxl_fonts, fonts_in_module, fonts_in_openpyxl),
    (openpyxl_default_font, default_font_in_module, default_font_in_openpyxl),
], ids=[c[0] for c in CASES])
def test_a_file_openpyxl_made_opens_and_saves_with_it(tabrix, tmp_path, build, in_module, in_openpyxl):
    wb = tabrix.Workbook(str(made_with_openpyxl(tmp_path / "theirs.xlsx", build)))
    in_module(tabrix, wb)
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path / "ours.xlsx")
    in_module(tabrix, ours)
    in_openpyxl(theirs)


def test_a_new_workbook_shows_its_defaults(tabrix, Color):
    wb = tabrix.Workbook()
    assert [argb(c) for c in wb.colors] == ["FF" + c[2:] for c in COLOR_INDEX[8:64]]
    assert [(f.name, f.size) for f in wb.get_fonts()] == [("Calibri", 11)]
    assert (wb.default_style.font.name, wb.default_style.font.size, wb.default_style.font.is_bold) == ("Calibri", 11, False)
    assert wb.create_style().pattern == tabrix.BackgroundType.NONE
    assert wb.is_color_in_palette(Color.from_argb(0xFF993366 - (1 << 32)))
    assert not wb.is_color_in_palette(Color.from_argb(PINK))
    assert all(s.is_visible for s in (wb.worksheets[0], wb.worksheets.add("Added")))


def test_a_style_set_as_the_default_gives_its_font_and_none_keeps_it(tabrix, tmp_path):
    wb = tabrix.Workbook()
    style = wb.create_style()
    style.font.name = "Verdana"
    wb.default_style = style
    assert wb.default_style == style and wb.get_fonts()[0].name == "Verdana"
    wb.default_style = None
    assert wb.default_style is None and wb.get_fonts()[0].name == "Verdana"
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path / "book.xlsx")
    assert ours.default_style.font.name == "Verdana" and theirs._fonts[0].name == "Verdana"


@pytest.mark.parametrize("index", [-1, 56])
def test_a_palette_index_outside_the_palette_is_refused(tabrix, Color, index):
    wb = tabrix.Workbook()
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentOutOfRangeException\)"):
        wb.change_palette(Color.from_argb(PINK), index)
    assert argb(wb.colors[0]) == "FF000000" and argb(wb.colors[55]) == "FF333333"


HIDE = [
    ("is_visible", lambda t, s: setattr(s, "is_visible", False)),
    ("hidden", lambda t, s: setattr(s, "visibility_type", t.VisibilityType.HIDDEN)),
    ("very hidden", lambda t, s: setattr(s, "visibility_type", t.VisibilityType.VERY_HIDDEN)),
    ("set_visible", lambda t, s: s.set_visible(False, False)),
]


@pytest.mark.parametrize("hide", [h[1] for h in HIDE], ids=[h[0] for h in HIDE])
def test_the_last_visible_sheet_cannot_be_hidden(tabrix, hide):
    wb = tabrix.Workbook()
    first = wb.worksheets[0]
    wb.worksheets.add("Second").is_visible = False
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): "
                                           r"A workbook must contain at least one visible worksheet\.$"):
        hide(tabrix, first)
    assert first.is_visible
    first.set_visible(False, True)  # the error ignored: the sheet stays visible
    assert first.is_visible
    wb.worksheets[1].is_visible = True
    hide(tabrix, first)
    assert not first.is_visible


def test_the_last_visible_sheet_cannot_be_removed_while_hidden_ones_remain(tabrix):
    wb = tabrix.Workbook()
    wb.worksheets.add("Hidden").is_visible = False
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): "
                                           r"A workbook must contain at least one visible worksheet\.$"):
        wb.worksheets.remove_at("Sheet1")
    wb.worksheets.add("Shown")
    wb.worksheets.remove_at("Sheet1")
    assert [(s.name, s.is_visible) for s in wb.worksheets] == [("Hidden", False), ("Shown", True)]


def test_hiding_a_very_hidden_sheet_keeps_it_very_hidden(tabrix):
    wb = tabrix.Workbook()
    sheet = wb.worksheets.add("Second")
    sheet.visibility_type = tabrix.VisibilityType.VERY_HIDDEN
    sheet.is_visible = False
    assert sheet.visibility_type == tabrix.VisibilityType.VERY_HIDDEN
    sheet.set_visible(True, False)
    assert sheet.visibility_type == tabrix.VisibilityType.VISIBLE


def test_merged_areas_never_overlap(tabrix):
    cells = tabrix.Workbook().worksheets[0].cells
    cells.merge(1, 1, 2, 2)                   # B2:C3
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): "
                                           r"The cells C3:D4 cannot be merged: they overlap the merged cells B2:C3\.$"):
        cells.merge(2, 2, 2, 2)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException"):
        cells.create_range("A1:B2").merge()
    cells.merge(5, 0, 1, 3)                   # A6:C6
    cells.merge(2, 2, 4, 1, True)             # C3:C6 meets both: one area covering all three
    assert areas(cells) == [(1, 0, 5, 2)]
    cells.merge(0, 5, 1, 1)                   # a single cell is no merged area
    assert areas(cells) == [(1, 0, 5, 2)] and not cells.get("F1").is_merged
    cells.create_range("A2").un_merge()
    assert areas(cells) == [] and list(cells.merged_cells) == []
    cells.merge(0, 0, 2, 2)
    cells.merge(5, 5, 2, 2, False, False)
    cells.clear_merged_cells()
    assert areas(cells) == []


@pytest.mark.parametrize("args", [(0, 0, 0, 2), (0, 0, 2, -1), (-1, 0, 2, 2), (1048575, 0, 2, 1), (0, 16383, 1, 2)])
def test_a_merged_area_outside_the_sheet_is_refused(tabrix, args):
    cells = tabrix.Workbook().worksheets[0].cells
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        cells.merge(*args)
    assert areas(cells) == []


@pytest.mark.parametrize("change, left", [
    (lambda c: c.insert_rows(0, 2), [(4, 1, 6, 2)]),
    (lambda c: c.insert_rows(3, 1), [(2, 1, 5, 2)]),
    (lambda c: c.delete_rows(3, 1), [(2, 1, 3, 2)]),
    (lambda c: c.delete_rows(3, 2), [(2, 1, 2, 2)]),
    (lambda c: c.delete_rows(1, 5), []),
    (lambda c: c.insert_columns(2, 1), [(2, 1, 4, 3)]),
    (lambda c: c.delete_columns(0, 1, True), [(2, 0, 4, 1)]),
    (lambda c: c.delete_columns(2, 1, True), [(2, 1, 4, 1)]),
], ids=["rows before", "rows inside", "a row inside", "its last rows", "all its rows",
        "a column inside", "a column before", "its last column"])
def test_merged_areas_move_with_their_rows_and_columns(tabrix, change, left):
    cells = tabrix.Workbook().worksheets[0].cells
    cells.merge(2, 1, 3, 2)  # B3:C5
    change(cells)
    assert areas(cells) == left
