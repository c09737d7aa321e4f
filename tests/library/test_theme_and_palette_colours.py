"""Theme, palette and automatic colours of fonts and fills, as the
spreadsheet application's colour picker writes them: files built by hand
with a theme of their own, palette indexes (through the standard palette and
a file's own) and automatic colours are opened through the module (a theme
colour's type and tint, the colour it resolves to with its tint, a palette
index's colour) and by openpyxl, saved, validated and opened again by both,
naming the same colours. A theme colour set through the module is saved as a
theme reference; the workbook's theme answers get_theme_color and
set_theme_color, a file's theme part is kept as it was, and a new
workbook's default theme is written whole. A tint moves a colour's HLS
lightness towards black or white, as the expected values computed here with
colorsys."""
import io
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
import pytest

import handmade_xlsx
from colour_refs import AUTO, OPAQUE, indexed, shown, theme, tinted

Color = pytest.importorskip("varnox.kelvash").Color
DRAWING = "{http://schemas.openxmlformats.org/drawingml/2006/main}"

# The handmade theme's colours by theme index (ThemeColorType): its scheme
# lists dk1, lt1, dk2, lt2 first, and dk1 and lt1 are system colours with
# the last value they took.
THEME_COLORS = [0xFAFAF0, 0x101010, 0xE7E6E6, 0x1F3864, 0x1D6FA5, 0xD35400, 0x27AE60, 0x8E44AD, 0xF1C40F, 0x16A085,
                0x2980B9, 0x7D3C98]
SCHEME = ["dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"]
SCHEME_INDEX = [1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11]  # the theme index of each scheme element


def scheme_element(name, rgb):
    rgb &= 0xFFFFFF
    if name in ("dk1", "lt1"):
        return f'<a:{name}><a:sysClr val="{"windowText" if name == "dk1" else "window"}" lastClr="{rgb:06X}"/></a:{name}>'
    return f'<a:{name}><a:srgbClr val="{rgb:06X}"/></a:{name}>'


def theme_part(colors=THEME_COLORS, name="Handmade"):
    scheme = "".join(scheme_element(n, colors[i]) for n, i in zip(SCHEME, SCHEME_INDEX))
    fonts = '<a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface=""/>'
    solid = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    line = f'<a:ln w="9525">{solid}</a:ln>'
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="{name}"><a:themeElements>'
            f'<a:clrScheme name="{name}">{scheme}</a:clrScheme>'
            f'<a:fontScheme name="{name}"><a:majorFont>{fonts}</a:majorFont><a:minorFont>{fonts}</a:minorFont></a:fontScheme>'
            f'<a:fmtScheme name="{name}"><a:fillStyleLst>{solid * 3}</a:fillStyleLst>'
            f'<a:lnStyleLst>{line * 3}</a:lnStyleLst>'
            f'<a:effectStyleLst>{"<a:effectStyle><a:effectLst/></a:effectStyle>" * 3}</a:effectStyleLst>'
            f'<a:bgFillStyleLst>{solid * 3}</a:bgFillStyleLst></a:fmtScheme>'
            '</a:themeElements></a:theme>')


# Each cell of the handmade file: its font colour, its solid fill's colour
# and background colour.
CELLS = {
    "A1": (theme(5, -0.249977111117893), theme(4, 0.39997558519241921), indexed(64)),
    "A2": (indexed(64), theme(0), indexed(65)),
    "A3": (AUTO, AUTO, theme(2, -0.5)),
    "A4": (indexed(12), indexed(10), indexed(64)),
    "A5": (theme(1), indexed(3), indexed(64)),
}
DEFAULT_FONT = theme(1)  # the first font, as the application writes it


def styles_part(own_palette=None):
    return handmade_xlsx.colour_styles(CELLS.values(), DEFAULT_FONT, own_palette)


def sheet_data():
    return "".join(f'<row r="{n}"><c r="{name}" s="{n}"><v>{n}</v></c></row>' for n, name in enumerate(CELLS, 1))


def handmade(tmp_path, with_theme=True, own_palette=None, name="colours.xlsx"):
    return handmade_xlsx.write(tmp_path / name, sheets={"Colours": sheet_data()}, styles=styles_part(own_palette),
                               theme=theme_part() if with_theme else None)


def theme_types(tabrix):
    """The twelve colours of a theme, in the order of their indexes."""
    return [t for t in tabrix.ThemeColorType if t != tabrix.ThemeColorType.STYLE_COLOR]


def theme_colors_of(wb, tabrix):
    return [wb.get_theme_color(t).to_argb() for t in theme_types(tabrix)]


def theme_color(tabrix, kind, tint):
    return tabrix.ThemeColor(kind, tint)


# --- what each reader finds ---

def argb_of(color):
    """A Color as compared: its ARGB value, None for no colour."""
    return None if color.is_empty else color.to_argb()


def theme_of(theme_color):
    return None if theme_color is None else (int(theme_color.color_type), theme_color.tint)


def module_reading(wb):
    """Per cell: (font colour, font theme colour), (fill colour, fill theme
    colour), (background colour, background theme colour), as the module reads them."""
    cells = wb.worksheets[0].cells
    out = {}
    for name in CELLS:
        style = cells.get(name).get_style()
        assert style.pattern == style.pattern.SOLID, name
        out[name] = ((argb_of(style.font.color), theme_of(style.font.theme_color)),
                     (argb_of(style.foreground_color), theme_of(style.foreground_theme_color)),
                     (argb_of(style.background_color), theme_of(style.background_theme_color)))
    return out


def openpyxl_reading(path):
    """Per cell: the font's colour, the fill's colour and its background
    colour, each as (type, value, tint)."""
    sheet = openpyxl.load_workbook(path).worksheets[0]

    def ref(color):
        return None if color is None else (color.type, color.value, color.tint)
    return {name: (ref(sheet[name].font.color), ref(sheet[name].fill.fgColor), ref(sheet[name].fill.bgColor))
            for name in CELLS}


def expected_colour(ref, palette, theme_colors):
    """What the module shows of a colour a file names: (its colour, its theme colour)."""
    kind, value, tint = ref
    return shown(ref, theme_colors, palette), (value, tint) if kind == "theme" else None


def expected_reading(wb, theme_colors):
    palette = [c.to_argb() for c in wb.colors]
    return {name: tuple(expected_colour(ref, palette, theme_colors) for ref in refs) for name, refs in CELLS.items()}


def saved_part(path, name):
    with zipfile.ZipFile(path) as package:
        return package.read(name)


# --- a file's theme, palette and automatic colours ---

@pytest.mark.parametrize("own_palette", [False, True], ids=["standard palette", "the file's palette"])
def test_a_files_colours_read_save_and_read_again_as_they_were(tabrix, tmp_path, schema_errors, own_palette):
    palette = None
    if own_palette:  # the standard 64, but palette colours 3 (index 11) and 4 (index 12) of the file's own
        palette = [0xFF000000 | c.to_argb() & 0xFFFFFF for c in tabrix.Workbook().colors]
        palette = palette[:8] + palette
        palette[11], palette[12] = 0xFF123456, 0xFF654321
    path = handmade(tmp_path, own_palette=palette)
    wb = tabrix.Workbook(str(path))
    expected = expected_reading(wb, [OPAQUE | c for c in THEME_COLORS])
    assert module_reading(wb) == expected
    assert wb.colors[4].to_argb() == (0xFF654321 if own_palette else 0xFF0000FF)  # palette index 12
    assert expected["A4"][1][0] == 0xFFFF0000 and expected["A1"][0][0] == tinted(0xD35400, -0.249977111117893)
    assert (wb.default_style.font.color.to_argb(), theme_of(wb.default_style.font.theme_color)) == (0xFF101010, (1, 0.0))
    assert openpyxl_reading(path) == CELLS

    again_path = tmp_path / "again.xlsx"
    wb.save(str(again_path))
    assert schema_errors(again_path) == []
    assert openpyxl_reading(again_path) == CELLS
    assert saved_part(again_path, "xl/theme/theme1.xml") == theme_part().encode()  # kept as it was
    again = tabrix.Workbook(str(again_path))
    assert module_reading(again) == expected
    assert [c.to_argb() for c in again.colors] == [c.to_argb() for c in wb.colors]
    default_font = ET.fromstring(saved_part(again_path, "xl/styles.xml")).find(f"{{{handmade_xlsx.MAIN}}}fonts")[0]
    assert default_font.find(f"{{{handmade_xlsx.MAIN}}}color").attrib == {"theme": "1"}


def test_theme_colours_follow_the_workbooks_theme_and_palette_colours_its_palette(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook(str(handmade(tmp_path)))
    wb.set_theme_color(tabrix.ThemeColorType.ACCENT1, Color.from_argb(0xFF336699))
    wb.set_theme_color(tabrix.ThemeColorType.BACKGROUND2, Color.from_argb(0x00C0FFEE))  # a theme colour is opaque
    wb.change_palette(Color.from_argb(0xFFABCDEF), 2)  # palette index 10
    colors = [OPAQUE | c for c in THEME_COLORS]
    colors[4], colors[2] = 0xFF336699, 0xFFC0FFEE
    expected = expected_reading(wb, colors)
    assert expected["A4"][1][0] == 0xFFABCDEF
    assert module_reading(wb) == expected
    assert wb.get_theme_color(tabrix.ThemeColorType.ACCENT1).to_argb() == 0xFF336699

    path = tmp_path / "changed.xlsx"
    wb.save(str(path))
    assert schema_errors(path) == []
    assert openpyxl_reading(path) == CELLS  # the references as they were
    written = ET.fromstring(saved_part(path, "xl/theme/theme1.xml"))
    scheme = written.find(f"{DRAWING}themeElements/{DRAWING}clrScheme")
    assert [ET.tostring(e) for e in scheme] == [  # the two colours set changed, the rest as they were
        ET.tostring(e) for e in ET.fromstring(theme_part(colors)).find(f"{DRAWING}themeElements/{DRAWING}clrScheme")]
    assert written.get("name") == "Handmade"
    again = tabrix.Workbook(str(path))
    assert module_reading(again) == expected
    assert theme_colors_of(again, tabrix) == colors


def test_a_file_without_a_theme_resolves_through_the_default_theme_and_saves_it(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook(str(handmade(tmp_path, with_theme=False)))
    defaults = theme_colors_of(tabrix.Workbook(), tabrix)
    assert theme_colors_of(wb, tabrix) == defaults
    assert module_reading(wb) == expected_reading(wb, defaults)
    path = tmp_path / "themed.xlsx"
    wb.save(str(path))
    assert schema_errors(path) == []
    assert openpyxl_reading(path) == CELLS
    assert module_reading(tabrix.Workbook(str(path))) == expected_reading(wb, defaults)


def without_scheme(part):
    return part[:part.index("<a:clrScheme")] + part[part.index("</a:clrScheme>") + len("</a:clrScheme>"):]


# Theme parts that read as no theme with a whole colour scheme: the workbook
# takes the default theme, and its save writes it.
UNREAD_THEMES = {
    "cut short": lambda part: part[:-20],
    "no colour scheme": without_scheme,
    "another root": lambda part: '<a:fontScheme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>',
    "no XML": lambda part: "theme",
}


@pytest.mark.parametrize("spoil", UNREAD_THEMES.values(), ids=UNREAD_THEMES)
def test_a_theme_part_that_reads_as_no_theme_counts_as_none(tabrix, tmp_path, schema_errors, spoil):
    path = handmade_xlsx.write(tmp_path / "spoilt.xlsx", sheets={"Colours": sheet_data()}, styles=styles_part(),
                               theme=spoil(theme_part()))
    wb = tabrix.Workbook(str(path))
    defaults = theme_colors_of(tabrix.Workbook(), tabrix)
    assert (theme_colors_of(wb, tabrix), wb.theme) == (defaults, "Tabrix")
    assert module_reading(wb) == expected_reading(wb, defaults)
    again = tmp_path / "again.xlsx"
    wb.save(str(again))
    assert schema_errors(again) == []
    assert scheme_colors(saved_part(again, "xl/theme/theme1.xml")) == defaults


def test_a_system_colour_without_its_last_value_is_the_windows_colour(tabrix, tmp_path):
    part = theme_part().replace(' lastClr="101010"', "").replace(' lastClr="FAFAF0"', "")
    path = handmade_xlsx.write(tmp_path / "system.xlsx", sheets={"Colours": sheet_data()}, styles=styles_part(), theme=part)
    colors = theme_colors_of(tabrix.Workbook(str(path)), tabrix)
    assert colors == [0xFFFFFFFF, 0xFF000000] + [OPAQUE | c for c in THEME_COLORS[2:]]


# --- the workbook's theme ---

def scheme_colors(part):
    """The colours of a theme part's scheme by theme index."""
    scheme = ET.fromstring(part).find(f"{DRAWING}themeElements/{DRAWING}clrScheme")
    colors = [None] * 12
    for element, index in zip(scheme, SCHEME_INDEX):
        assert element.tag == DRAWING + SCHEME[SCHEME_INDEX.index(index)]
        value = element[0].get("val") if element[0].tag == DRAWING + "srgbClr" else element[0].get("lastClr")
        colors[index] = OPAQUE | int(value, 16)
    return colors


def test_a_new_workbook_has_a_default_theme_that_its_file_carries(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook()
    colors = theme_colors_of(wb, tabrix)
    assert len(set(colors)) == 12 and all(c >> 24 == 0xFF for c in colors)
    assert (colors[0], colors[1]) == (0xFFFFFFFF, 0xFF000000)  # background 1 white, text 1 black
    assert wb.theme == "Tabrix"
    path = tmp_path / "new.xlsx"
    wb.save(str(path))
    assert schema_errors(path) == []
    assert scheme_colors(saved_part(path, "xl/theme/theme1.xml")) == colors
    assert openpyxl.load_workbook(path).loaded_theme == saved_part(path, "xl/theme/theme1.xml")
    again = tabrix.Workbook(str(path))
    assert (theme_colors_of(again, tabrix), again.theme) == (colors, "Tabrix")


def test_a_files_theme_answers_get_theme_color_by_the_files_index_order(tabrix, tmp_path):
    wb = tabrix.Workbook(str(handmade(tmp_path)))
    by_type = {t.name: wb.get_theme_color(t).to_argb() for t in tabrix.ThemeColorType if t.name != "STYLE_COLOR"}
    assert by_type["BACKGROUND1"] == 0xFFFAFAF0 and by_type["TEXT1"] == 0xFF101010  # lt1 and dk1, the system colours
    assert (by_type["BACKGROUND2"], by_type["TEXT2"]) == (0xFFE7E6E6, 0xFF1F3864)
    assert list(by_type.values()) == [OPAQUE | c for c in THEME_COLORS]
    assert wb.theme == "Handmade"


def test_a_theme_colour_type_that_names_no_colour_of_a_theme_is_refused(tabrix):
    wb = tabrix.Workbook()
    message = r"ArgumentOutOfRangeException\): The theme colour type must name one of the 12 colours of a theme"
    with pytest.raises(RuntimeError, match=message):
        wb.get_theme_color(tabrix.ThemeColorType.STYLE_COLOR)
    with pytest.raises(RuntimeError, match=message):
        wb.set_theme_color(tabrix.ThemeColorType.STYLE_COLOR, Color.from_argb(-1))
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The colour is empty"):
        wb.set_theme_color(tabrix.ThemeColorType.ACCENT1, Color())
    assert theme_colors_of(wb, tabrix) == theme_colors_of(tabrix.Workbook(), tabrix)


# --- theme colours set through the module ---

def test_a_theme_colour_set_through_the_module_is_saved_as_a_theme_reference(tabrix, tmp_path, schema_errors):
    wb = tabrix.Workbook()
    kinds = tabrix.ThemeColorType
    cell = wb.worksheets[0].cells.get("B2")
    style = cell.get_style()
    style.pattern = tabrix.BackgroundType.SOLID
    style.foreground_theme_color = theme_color(tabrix, kinds.ACCENT3, -0.25)
    style.background_theme_color = theme_color(tabrix, kinds.TEXT2, 0.5)
    style.font.theme_color = theme_color(tabrix, kinds.HYPERLINK, 0.0)
    accent3 = wb.get_theme_color(kinds.ACCENT3).to_argb()
    assert (style.foreground_color.to_argb(), style.foreground_argb_color & 0xFFFFFFFF) == (tinted(accent3, -0.25),) * 2
    cell.set_style(style)

    def reading(book):
        s = book.worksheets[0].cells.get("B2").get_style()
        return (theme_of(s.foreground_theme_color), argb_of(s.foreground_color), theme_of(s.background_theme_color),
                argb_of(s.background_color), theme_of(s.font.theme_color), argb_of(s.font.color))
    expected = ((6, -0.25), tinted(accent3, -0.25), (3, 0.5), tinted(wb.get_theme_color(kinds.TEXT2).to_argb(), 0.5),
                (10, 0.0), wb.get_theme_color(kinds.HYPERLINK).to_argb())
    assert reading(wb) == expected
    path = tmp_path / "set.xlsx"
    wb.save(str(path))
    assert schema_errors(path) == []
    read = openpyxl.load_workbook(path).worksheets[0]["B2"]
    assert (read.fill.fill_type, read.fill.fgColor.type, read.fill.fgColor.theme, read.fill.fgColor.tint) == ("solid", "theme", 6, -0.25)
    assert (read.fill.bgColor.theme, read.fill.bgColor.tint) == (3, 0.5)
    assert (read.font.color.type, read.font.color.theme, read.font.color.tint) == ("theme", 10, 0.0)
    assert reading(tabrix.Workbook(str(path))) == expected


def test_a_colour_setting_is_rgb_or_a_theme_colour_and_a_theme_colour_is_kept_by_value(tabrix):
    wb = tabrix.Workbook()
    style = wb.create_style()
    assert (style.foreground_theme_color, style.font.theme_color) == (None, None)
    given = theme_color(tabrix, tabrix.ThemeColorType.ACCENT2, 0.5)
    style.foreground_theme_color = given
    given.tint = -0.5  # the style keeps what was set
    read = style.foreground_theme_color
    assert theme_of(read) == (5, 0.5)
    read.tint = 0.0  # a copy: the style changes when it is set back
    assert style.foreground_theme_color.tint == 0.5
    style.foreground_theme_color = read
    assert theme_of(style.foreground_theme_color) == (5, 0.0)
    assert style.foreground_color.to_argb() == wb.get_theme_color(tabrix.ThemeColorType.ACCENT2).to_argb()
    style.foreground_color = Color.from_argb(0x80112233)  # an RGB colour takes the theme colour's place
    assert (style.foreground_theme_color, style.foreground_color.to_argb()) == (None, 0x80112233)
    style.foreground_theme_color = None  # no theme colour to take away: the RGB colour stays
    assert style.foreground_color.to_argb() == 0x80112233
    style.font.theme_color = given
    style.font.theme_color = None
    assert (style.font.theme_color, style.font.color.is_empty) == (None, True)


def test_a_style_resolves_its_theme_colours_through_the_workbook_it_comes_from(tabrix, tmp_path):
    themed = tabrix.Workbook(str(handmade(tmp_path)))
    plain = tabrix.Workbook()
    accent = theme_color(tabrix, tabrix.ThemeColorType.ACCENT1, 0.0)
    for source in (themed.create_style(), tabrix.Style(), plain.create_style()):
        source.font.theme_color = accent
        themed.worksheets[0].cells.get("C1").set_style(source)
        plain.worksheets[0].cells.get("C1").set_style(source)
        assert themed.worksheets[0].cells.get("C1").get_style().font.color.to_argb() == OPAQUE | THEME_COLORS[4]
        assert plain.worksheets[0].cells.get("C1").get_style().font.color.to_argb() == plain.get_theme_color(accent.color_type).to_argb()
    row, row_style = themed.worksheets[0].cells.rows[7], tabrix.Style()
    row_style.font.theme_color = accent
    row.set_style(row_style)
    assert row.get_style().font.color.to_argb() == OPAQUE | THEME_COLORS[4]
    assert themed.get_fonts()[0].color.to_argb() == OPAQUE | THEME_COLORS[1]  # the default font, text 1
    styled = tabrix.Style()
    styled.font.theme_color = accent  # a style of no workbook: the default theme
    assert styled.font.color.to_argb() == plain.get_theme_color(accent.color_type).to_argb()
    # A new style starts from the default style, whose font shows text 1.
    made = themed.create_style().font
    assert (made.theme_color.color_type, made.theme_color.tint, made.color.to_argb()) == \
        (tabrix.ThemeColorType.TEXT1, 0.0, OPAQUE | THEME_COLORS[1])


# --- tints ---

@pytest.mark.parametrize("rgb, tint", [
    (0x4472C4, 0.0), (0x4472C4, 0.39997558519241921), (0x4472C4, -0.249977111117893), (0x4472C4, 0.7999816888943144),
    (0xED7D31, -0.499984740745262), (0x808080, 0.5), (0x808080, -0.5), (0x000000, 0.25), (0xFFFFFF, -0.05),
    (0x1D6FA5, 1.0), (0x1D6FA5, -1.0), (0xFF0000, 0.9), (0x00FF80, -0.1), (0x7030A0, 0.6),
], ids=lambda v: f"{v:06X}" if isinstance(v, int) else repr(v))
def test_a_tint_moves_the_lightness_as_hls_does(tabrix, tmp_path, rgb, tint):
    wb = tabrix.Workbook()
    wb.set_theme_color(tabrix.ThemeColorType.ACCENT1, Color.from_argb(OPAQUE | rgb))
    cell = wb.worksheets[0].cells.get("A1")
    style = cell.get_style()
    style.pattern = tabrix.BackgroundType.SOLID
    style.foreground_theme_color = theme_color(tabrix, tabrix.ThemeColorType.ACCENT1, tint)
    cell.set_style(style)
    assert cell.get_style().foreground_color.to_argb() == tinted(rgb, tint)
    stream = io.BytesIO()
    wb.save(stream, tabrix.SaveFormat.XLSX)
    path = tmp_path / "tint.xlsx"
    path.write_bytes(stream.getvalue())
    assert tabrix.Workbook(str(path)).worksheets[0].cells.get("A1").get_style().foreground_color.to_argb() == tinted(rgb, tint)


def test_the_tint_rule_holds_at_its_ends():
    assert (tinted(0x1D6FA5, -1.0), tinted(0x1D6FA5, 1.0), tinted(0x1D6FA5, 0.0)) == (OPAQUE, 0xFFFFFFFF, OPAQUE | 0x1D6FA5)


# --- what no file can carry ---

@pytest.mark.parametrize("kind, tint, refused", [
    ("STYLE_COLOR", 0.0, "The theme colour type 12 of the fill colour of the cell A1 of the sheet 'Sheet1' cannot be saved "
                         "in a file: a file names the 12 colours of a theme"),
    ("ACCENT1", 1.5, "The tint 1.5 of the font colour of the cell A1 of the sheet 'Sheet1' cannot be saved in a file: "
                     "a tint lies from -1 (black) to 1 (white)."),
    ("ACCENT1", float("nan"), "The tint NaN of the font colour of the cell A1"),
])
def test_a_theme_colour_no_file_names_is_refused_at_the_save(tabrix, tmp_path, kind, tint, refused):
    wb = tabrix.Workbook()
    cell = wb.worksheets[0].cells.get("A1")
    style = cell.get_style()
    made = theme_color(tabrix, tabrix.ThemeColorType[kind], tint)
    if kind == "STYLE_COLOR":
        style.pattern = tabrix.BackgroundType.SOLID
        style.foreground_theme_color = made
    else:
        style.font.theme_color = made
    cell.set_style(style)
    path = tmp_path / "refused.xlsx"
    with pytest.raises(RuntimeError) as raised:
        wb.save(str(path))
    assert str(raised.value).startswith("Proxy error(System.NotSupportedException): " + refused)
    assert not path.exists()
