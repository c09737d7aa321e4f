"""A workbook's styles start from its default style, and columns narrower
than one character count as the spreadsheet application counts them.

A cell without a style of its own shows the workbook's default style (its
font, and the rest of it): its style, a new style of the workbook and a row
styled through a flag start from it, so bolding a cell of a workbook whose
default font is Arial of 10 points keeps Arial of 10 points, in memory, in
the file it is saved to and in that file opened again (by the module and by
openpyxl). A file's default font is its first font.

A column of under one character (under 12 pixels, a file width below 12/7)
is its pixels in twelfths of a character; from one character on, a width in
characters is the file's width less 5/7 of padding. The file's width is thus
the column's pixels over 7 throughout, and a file opened and saved keeps its
widths (to the precision of a double)."""
import openpyxl
import pytest

import handmade_xlsx

YELLOW = 0xFFFFFF00 - (1 << 32)


def font_of(style):
    font = style.font
    return font.name, font.double_size, font.is_bold


def saved_and_opened(tabrix, wb, tmp_path, schema_errors, name):
    """The workbook saved, validated, and read back by the module and by openpyxl."""
    path = tmp_path / name
    wb.save(str(path))
    assert schema_errors(path) == []
    return tabrix.Workbook(str(path)), openpyxl.load_workbook(path)


# --- a default style of Arial 10 ---

def arial_in_place(tabrix, tmp_path):
    """The default style's own font changed."""
    wb = tabrix.Workbook()
    font = wb.default_style.font
    font.name, font.double_size = "Arial", 10.0
    return filled(tabrix, wb)


def arial_set(tabrix, tmp_path):
    """A style of Arial 10 set as the default style."""
    wb = tabrix.Workbook()
    style = wb.create_style()
    style.font.name, style.font.size = "Arial", 10
    wb.default_style = style
    return filled(tabrix, wb)


def filled(tabrix, wb):
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value("plain")
    cells.get("B2").put_value(2)
    cell = cells.get("C3")
    cell.put_value(3)
    style = cell.get_style()
    style.pattern, style.foreground_argb_color = tabrix.BackgroundType.SOLID, YELLOW
    cell.set_style(style)
    return wb


# A file another program wrote: its first font is Arial 10; C3's format names
# that font (fontId 0) and a yellow fill, D4's another font.
ARIAL_STYLES = (
    f'<styleSheet xmlns="{handmade_xlsx.MAIN}">'
    '<fonts count="2"><font><sz val="10"/><name val="Arial"/></font>'
    '<font><i/><sz val="12"/><name val="Verdana"/></font></fonts>'
    '<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
    '<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="0" fontId="0" fillId="2" borderId="0" xfId="0" applyFill="1"/>'
    '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>'
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    '</styleSheet>')


def arial_in_file(tabrix, tmp_path):
    path = handmade_xlsx.write(tmp_path / "theirs.xlsx", styles=ARIAL_STYLES, sheets={"Sheet1": (
        '<row r="1"><c r="A1" t="inlineStr"><is><t>plain</t></is></c></row>'
        '<row r="2"><c r="B2"><v>2</v></c></row>'
        '<row r="3"><c r="C3" s="1"><v>3</v></c></row>'
        '<row r="4"><c r="D4" s="2"><v>4</v></c></row>')})
    wb = tabrix.Workbook(str(path))
    assert font_of(wb.worksheets[0].cells.get("D4").get_style()) == ("Verdana", 12.0, False)
    return wb


def bold_b2_and_row_7(tabrix, wb):
    """B2 bolded through its style; row 7 bolded through a flag, and a cell in it."""
    cells = wb.worksheets[0].cells
    style = cells.get("B2").get_style()
    style.font.is_bold = True
    cells.get("B2").set_style(style)
    bold, flag = tabrix.Workbook().create_style(), tabrix.StyleFlag()
    bold.font.is_bold, flag.font_bold = True, True
    cells.rows[6].apply_style(bold, flag)
    cells.get("A7").put_value(7)


def shows_arial(tabrix, wb):
    cells = wb.worksheets[0].cells
    unstyled = [cells.get("A1").get_style(), cells.get_cell_style(9, 9), cells.rows[20].get_style(),
                cells.check_column(20).get_style(), wb.create_style()]
    assert [font_of(s) for s in unstyled] == [("Arial", 10.0, False)] * 5
    assert [font_of(cells.get(n).get_style()) for n in ("B2", "A7")] == [("Arial", 10.0, True)] * 2
    c3 = cells.get("C3").get_style()
    assert (font_of(c3), c3.pattern, c3.foreground_argb_color) == (("Arial", 10.0, False), tabrix.BackgroundType.SOLID, YELLOW)
    assert [(f.name, f.double_size, f.is_bold) for f in wb.get_fonts()][:2] == [("Arial", 10.0, False), ("Arial", 10.0, True)]


def openpyxl_shows_arial(book):
    sheet = book.worksheets[0]
    fonts = {n: (sheet[n].font.name, sheet[n].font.sz, bool(sheet[n].font.b)) for n in ("A1", "B2", "C3", "A7")}
    assert fonts == {"A1": ("Arial", 10, False), "B2": ("Arial", 10, True), "C3": ("Arial", 10, False),
                     "A7": ("Arial", 10, True)}
    assert (sheet["C3"].fill.fill_type, sheet["C3"].fill.fgColor.rgb) == ("solid", "FFFFFF00")
    assert (book._fonts[0].name, book._fonts[0].sz) == ("Arial", 10)


@pytest.mark.parametrize("make", [arial_in_place, arial_set, arial_in_file], ids=["in place", "set", "in a file"])
def test_styles_start_from_a_default_style_of_arial_10(tabrix, tmp_path, schema_errors, make):
    wb = make(tabrix, tmp_path)
    bold_b2_and_row_7(tabrix, wb)
    shows_arial(tabrix, wb)
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path, schema_errors, "book.xlsx")
    shows_arial(tabrix, ours)
    openpyxl_shows_arial(theirs)
    again, theirs = saved_and_opened(tabrix, ours, tmp_path, schema_errors, "again.xlsx")
    shows_arial(tabrix, again)
    openpyxl_shows_arial(theirs)
    # A cell's own style keeps the font it was given, the default's too; the others follow the default.
    again.default_style.font.name = "Verdana"
    cells = again.worksheets[0].cells
    assert [cells.get(n).get_style().font.name for n in ("A1", "B2", "C3")] == ["Verdana", "Arial", "Arial"]


def test_new_styles_copy_the_whole_default_style_and_a_file_carries_its_font(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook()
    default = wb.create_style()
    default.font.name, default.font.double_size, default.font.is_italic = "Arial", 10.0, True
    default.pattern, default.foreground_argb_color = tabrix.BackgroundType.SOLID, YELLOW
    wb.default_style = default
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value("plain")

    def look(style):
        return style.font.name, style.font.double_size, style.font.is_italic, style.pattern

    whole = ("Arial", 10.0, True, tabrix.BackgroundType.SOLID)
    font_only = ("Arial", 10.0, True, tabrix.BackgroundType.NONE)
    assert [look(s) for s in (wb.create_style(), wb.create_style(True), cells.get("A1").get_style(),
                              cells.get_cell_style(5, 5), cells.rows[3].get_style())] == [whole] * 5
    assert look(wb.create_style(False)) == font_only
    # A style made outside any workbook has the standard font.
    assert look(tabrix.TabrixFactory().create_style()) == ("Calibri", 11.0, False, tabrix.BackgroundType.NONE)
    # The file carries the default style's font as its first font; the rest lives in memory only.
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path, schema_errors, "book.xlsx")
    assert look(ours.worksheets[0].cells.get("A1").get_style()) == font_only
    assert (theirs._fonts[0].name, theirs._fonts[0].sz, theirs._fonts[0].i) == ("Arial", 10, True)
    # No default style keeps the default font.
    wb.default_style = None
    assert [look(s) for s in (cells.get("A1").get_style(), wb.create_style())] == [font_only] * 2


# --- columns narrower than one character ---

def characters(pixels):
    return pixels / 12 if pixels < 12 else (pixels - 5) / 7


def file_width(width):
    return width * 12 / 7 if width < 1 else width + 5 / 7


def pixels(width):
    return round(width * 12) if width < 1 else round(width * 7 + 5)


# A file's column widths in pixels (each over 7 in the file): the narrow ones, one character, wider ones.
FILE_PIXELS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 64, 75, 1000]


def read_columns(cells, count):
    return ([round(cells.get_column_width(c), 9) for c in range(count)], [cells.get_column_width_pixel(c) for c in range(count)])


def openpyxl_widths(sheet, count):
    return [sheet.column_dimensions[openpyxl.utils.get_column_letter(c + 1)].width for c in range(count)]


def test_a_files_narrow_columns_read_as_the_application_shows_them_and_save_as_they_were(tabrix, tmp_path, schema_errors):
    cols = "".join(f'<col min="{c + 1}" max="{c + 1}" width="{p / 7!r}" customWidth="1"/>' for c, p in enumerate(FILE_PIXELS))
    # A hidden column that keeps the standard width names it without customWidth.
    hidden = len(FILE_PIXELS) + 2
    cols += f'<col min="{hidden + 1}" max="{hidden + 1}" width="{6 / 7!r}" hidden="1"/>'
    path = handmade_xlsx.write(tmp_path / "theirs.xlsx", sheets={"Sheet1": handmade_xlsx.worksheet(
        '<row r="1"><c r="A1"><v>1</v></c></row>',
        before=f'<sheetFormatPr defaultColWidth="{6 / 7!r}" defaultRowHeight="15"/><cols>{cols}</cols>')})
    count = len(FILE_PIXELS)
    expected = ([round(characters(p), 9) for p in FILE_PIXELS], FILE_PIXELS)
    wb = tabrix.Workbook(str(path))
    cells = wb.worksheets[0].cells
    assert read_columns(cells, count) == expected
    assert (cells.standard_width, cells.standard_width_pixels) == (0.5, 6)
    assert (cells.is_column_hidden(hidden), cells.get_column_width(hidden)) == (True, 0.5)
    cells.standard_width = 2.0  # the hidden column has no width of its own
    assert cells.get_column_width(hidden) == 2.0
    cells.standard_width = 0.5
    assert cells.get_column_width(5, False, tabrix.TabrixUnitType.PIXEL) == 6
    assert cells.get_column_width(5, False, tabrix.TabrixUnitType.POINT) == 4.5
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path, schema_errors, "ours.xlsx")
    assert openpyxl_widths(theirs.worksheets[0], count) == pytest.approx([p / 7 for p in FILE_PIXELS], rel=1e-15)
    assert theirs.worksheets[0].sheet_format.defaultColWidth == pytest.approx(6 / 7, rel=1e-15)
    dimension = theirs.worksheets[0].column_dimensions[openpyxl.utils.get_column_letter(hidden + 1)]
    assert (dimension.hidden, dimension.width) == (True, pytest.approx(6 / 7, rel=1e-15))
    again = ours.worksheets[0].cells
    assert read_columns(again, count) == expected
    assert (again.standard_width, again.is_column_hidden(hidden), again.get_column_width(hidden)) == (0.5, True, 0.5)
    again.standard_width = 2.0
    assert again.get_column_width(hidden) == 2.0


WIDTHS = [0.01, 0.1, 0.25, 0.5, 0.99, 1.0, 1.5, 8.43, 100.0]


def test_narrow_widths_set_through_the_module_read_back_and_reach_the_file(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook()
    cells = wb.worksheets[0].cells
    for column, width in enumerate(WIDTHS):
        cells.set_column_width(column, width)
    offset = len(WIDTHS)
    for p in range(1, 12):
        cells.set_column_width_pixel(offset + p - 1, p)
    cells.standard_width = 0.25
    count = offset + 11
    expected = ([round(w, 9) for w in WIDTHS] + [round(p / 12, 9) for p in range(1, 12)],
                [pixels(w) for w in WIDTHS] + list(range(1, 12)))
    assert read_columns(cells, count) == expected
    assert expected[1][:5] == [0, 1, 3, 6, 12]  # a width of half a character is 6 pixels
    assert (cells.standard_width, cells.standard_width_pixels) == (0.25, 3)
    ours, theirs = saved_and_opened(tabrix, wb, tmp_path, schema_errors, "book.xlsx")
    assert openpyxl_widths(theirs.worksheets[0], count) == [file_width(w) for w in WIDTHS] + [p / 7 for p in range(1, 12)]
    assert theirs.worksheets[0].sheet_format.defaultColWidth == file_width(0.25)
    assert read_columns(ours.worksheets[0].cells, count) == expected
    assert ours.worksheets[0].cells.standard_width == 0.25
    # Set in pixels, a standard width under one character is twelfths of one.
    cells.standard_width_pixels = 6
    assert cells.standard_width == 0.5
