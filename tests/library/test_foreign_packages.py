"""Packages in the forms other writers give them, beyond a sheet's XML: the
strict form of the format, a theme with relationships of its own (a picture
in a fill style), and relationships that name parts the package does not
hold. Each opens through the module (its cells and theme colours), saves as
a valid file, which opens again through the module and openpyxl, or is
refused naming the relationship and the part it lacks (a table's)."""
import io
import posixpath
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
import pytest

import handmade_xlsx as handmade
from colour_refs import OPAQUE
from handmade_xlsx import DRAWING, PACKAGE_REL, REL, cells_of
from png_images import png

Color = pytest.importorskip("varnox.kelvash").Color

# The theme's scheme, in its order, and its colours by theme index (lt1, dk1, lt2, dk2, ...).
SCHEME = {"dk1": 0x101010, "lt1": 0xFAFAF0, "dk2": 0x1F3864, "lt2": 0xE7E6E6, "accent1": 0x1D6FA5, "accent2": 0xD35400,
          "accent3": 0x27AE60, "accent4": 0x8E44AD, "accent5": 0xF1C40F, "accent6": 0x16A085, "hlink": 0x2980B9,
          "folHlink": 0x7D3C98}
THEME_COLORS = [OPAQUE | SCHEME[n] for n in ("lt1", "dk1", "lt2", "dk2", "accent1", "accent2", "accent3", "accent4",
                                            "accent5", "accent6", "hlink", "folHlink")]
ACCENT1 = 4
PICTURE = png(2, 2, 0x80)
EMBEDDED = '<a:blipFill rotWithShape="1"><a:blip r:embed="rId1"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>'
LINKED = EMBEDDED.replace("r:embed", "r:link")


def theme_part(background="", tint="50000"):
    """A theme of the scheme's colours whose last background fill style is
    `background` (a solid fill where empty), and whose second fill styles
    tint their colour by `tint` (the strict form writes it as a percentage,
    "50%")."""
    scheme = "".join(f'<a:{n}><a:srgbClr val="{rgb:06X}"/></a:{n}>' for n, rgb in SCHEME.items())
    fonts = '<a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface=""/>'
    solid = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    tinted = f'<a:solidFill><a:schemeClr val="phClr"><a:tint val="{tint}"/></a:schemeClr></a:solidFill>'
    line = f'<a:ln w="9525">{solid}</a:ln>'
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<a:theme xmlns:a="{DRAWING}" xmlns:r="{REL}" name="Foreign"><a:themeElements>'
            f'<a:clrScheme name="Foreign">{scheme}</a:clrScheme>'
            f'<a:fontScheme name="Foreign"><a:majorFont>{fonts}</a:majorFont><a:minorFont>{fonts}</a:minorFont></a:fontScheme>'
            f'<a:fmtScheme name="Foreign"><a:fillStyleLst>{solid}{tinted}{solid}</a:fillStyleLst>'
            f'<a:lnStyleLst>{line * 3}</a:lnStyleLst>'
            f'<a:effectStyleLst>{"<a:effectStyle><a:effectLst/></a:effectStyle>" * 3}</a:effectStyleLst>'
            f'<a:bgFillStyleLst>{solid}{tinted}{background or solid}</a:bgFillStyleLst></a:fmtScheme>'
            '</a:themeElements></a:theme>')


THEME_RELS = "xl/theme/_rels/theme1.xml.rels"
# A theme's own relationships: the parts given to handmade_xlsx beside the
# theme, and the background fill style that names them.
PICTURE_PARTS = dict(parts={"xl/media/image1.png": PICTURE,
                            THEME_RELS: handmade.relationships_part([("rId1", f"{REL}/image", "../media/image1.png")])},
                     content_types={"/xl/media/image1.png": "image/png"})
LINKED_PARTS = dict(parts={THEME_RELS: handmade.relationships_part(
    [("rId1", f"{REL}/image", "https://example.com/paper.png", "External")])})
EXTRA = "http://example.com/relationships/extra"  # a type the SDK knows no part of
ALSO_EXTRA = dict(parts={"xl/media/image1.png": PICTURE, "xl/theme/extra.bin": b"\x00\x01extra",
                         THEME_RELS: handmade.relationships_part([("rId1", f"{REL}/image", "../media/image1.png"),
                                                                  ("rId7", EXTRA, "extra.bin")])},
                  content_types={"/xl/media/image1.png": "image/png", "/xl/theme/extra.bin": "application/octet-stream"})
ALSO_HYPERLINK = dict(parts={THEME_RELS: handmade.relationships_part(
    [("rId1", f"{REL}/image", "https://example.com/paper.png", "External"),
     ("rId3", f"{REL}/hyperlink", "https://example.com/", "External")])})

# The sheet: a shared string, a number, and a cell whose font is accent 1.
SHEET = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row><row r="2"><c r="A2" s="1"><v>3</v></c></row>'
VALUES = {"A1": "first", "B1": 2.5, "A2": 3}
STYLES = handmade.colour_styles([(("theme", ACCENT1, 0.0), ("theme", 5, 0.0), ("theme", 0, 0.0))])


def package(tmp_path, theme, name="foreign.xlsx", **given):
    return handmade.write(tmp_path / name, sheets={"Data": SHEET}, shared_strings=["first"], styles=STYLES, theme=theme, **given)


def values_of(book):
    return {name: value for name, (value, _) in cells_of(book.worksheets[0]).items()}


def theme_colors_of(tabrix, book):
    return [book.get_theme_color(t).to_argb() for t in tabrix.ThemeColorType if t != tabrix.ThemeColorType.STYLE_COLOR]


def reading(tabrix, book):
    """What a workbook shows: its cells, its theme's name and colours, and
    A2's font colour (accent 1, through the theme; None for none)."""
    color = book.worksheets[0].cells.get("A2").get_style().font.color
    return values_of(book), book.theme, theme_colors_of(tabrix, book), None if color.is_empty else color.to_argb()


def saved(tabrix, book, tmp_path, schema_errors):
    """Saves the workbook, checks the file is valid and that openpyxl reads
    its cells and the theme it holds; the file and the workbook opened again."""
    path = tmp_path / "again.xlsx"
    book.save(str(path))
    assert schema_errors(path) == []
    theirs = openpyxl.load_workbook(path)
    sheet = theirs.worksheets[0]
    assert {c.coordinate: c.value for row in sheet.iter_rows() for c in row if c.value is not None} == values_of(book)
    assert theirs.loaded_theme == part_of(path, "xl/theme/theme1.xml")
    return path, tabrix.Workbook(str(path))


def part_of(path, name):
    with zipfile.ZipFile(path) as parts:
        return parts.read(name)


def theme_relationships(path):
    """{id: (type, what it names)} of the saved theme's relationships: a
    part's bytes, or an external target."""
    with zipfile.ZipFile(path) as parts:
        if THEME_RELS not in parts.namelist():
            return {}
        out = {}
        for r in ET.fromstring(parts.read(THEME_RELS)).iter(f"{{{PACKAGE_REL}}}Relationship"):
            target = r.get("Target")
            if r.get("TargetMode") != "External":
                target = parts.read(posixpath.normpath(posixpath.join("xl/theme", target)).lstrip("/"))
            out[r.get("Id")] = (r.get("Type"), target)
        return out


def changed(tabrix, book, colors):
    """Sets accent 1 of the workbook's theme; the colours it then has."""
    book.set_theme_color(tabrix.ThemeColorType.ACCENT1, Color.from_argb(0xFF336699))
    colors = list(colors)
    colors[ACCENT1] = 0xFF336699
    return colors


# --- the strict form ---

# Strict files: the theme's last background fill style, and the parts given
# beside it (a picture it names, through a relationship of the strict form).
STRICT = {
    "a plain theme": ("", {}),
    "a theme with a picture": (EMBEDDED, PICTURE_PARTS),
}


@pytest.mark.parametrize("change", [False, True], ids=["as read", "a colour set since"])
@pytest.mark.parametrize("background, parts", STRICT.values(), ids=STRICT.keys())
def test_a_strict_files_theme_is_saved_in_the_transitional_form(tabrix, tmp_path, schema_errors, background, parts, change):
    path = package(tmp_path, theme_part(background, tint="50%"), strict=True, **parts)
    assert b"purl.oclc.org/ooxml/drawingml/main" in part_of(path, "xl/theme/theme1.xml")
    book = tabrix.Workbook(str(path))
    colors = changed(tabrix, book, THEME_COLORS) if change else THEME_COLORS
    expected = (VALUES, "Foreign", colors, colors[ACCENT1])
    assert reading(tabrix, book) == expected
    again_path, again = saved(tabrix, book, tmp_path, schema_errors)
    written = ET.fromstring(part_of(again_path, "xl/theme/theme1.xml"))
    assert (written.tag, written.get("name")) == (f"{{{DRAWING}}}theme", "Foreign")
    assert theme_relationships(again_path) == {}  # written anew from its colours: it names no picture
    assert reading(tabrix, again) == expected


# --- a theme's own relationships ---

# A theme's relationships: its last background fill style, the parts given
# beside it, and the relationships the saved theme has.
OWN_PARTS = {
    "a picture": (EMBEDDED, PICTURE_PARTS, {"rId1": (f"{REL}/image", PICTURE)}),
    "a linked picture": (LINKED, LINKED_PARTS, {"rId1": (f"{REL}/image", "https://example.com/paper.png")}),
    "a picture and a part of a kind of its own": (EMBEDDED, ALSO_EXTRA, {"rId1": (f"{REL}/image", PICTURE),
                                                                       "rId7": (EXTRA, b"\x00\x01extra")}),
    "a linked picture and a hyperlink": (LINKED, ALSO_HYPERLINK, {"rId1": (f"{REL}/image", "https://example.com/paper.png"),
                                                                  "rId3": (f"{REL}/hyperlink", "https://example.com/")}),
}


@pytest.mark.parametrize("change", [False, True], ids=["as read", "a colour set since"])
@pytest.mark.parametrize("background, parts, relationships", OWN_PARTS.values(), ids=OWN_PARTS.keys())
def test_a_theme_is_saved_with_what_its_own_relationships_name(tabrix, tmp_path, schema_errors, background, parts,
                                                                relationships, change):
    theme = theme_part(background)
    book = tabrix.Workbook(str(package(tmp_path, theme, **parts)))
    colors = changed(tabrix, book, THEME_COLORS) if change else THEME_COLORS
    expected = (VALUES, "Foreign", colors, colors[ACCENT1])
    assert reading(tabrix, book) == expected
    again_path, again = saved(tabrix, book, tmp_path, schema_errors)
    assert theme_relationships(again_path) == relationships
    if not change:
        assert part_of(again_path, "xl/theme/theme1.xml") == theme.encode()  # kept as it was
    assert reading(tabrix, again) == expected
    again.save(str(tmp_path / "third.xlsx"))
    assert theme_relationships(tmp_path / "third.xlsx") == relationships


# --- relationships to parts the package does not hold ---

INLINE = SHEET.replace('t="s"><v>0</v>', 't="inlineStr"><is><t>first</t></is>')
UNSTYLED = SHEET.replace(' s="1"', "")
CORE = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"
# Optional parts the package's or the workbook's relationships name and the
# package lacks: what handmade_xlsx is given for it, the sheet, and whether
# the workbook then shows the file's theme and A2's style.
OPTIONAL = {
    "the styles": (dict(missing=("xl/styles.xml",)), UNSTYLED, True, False),
    "the theme": (dict(missing=("xl/theme/theme1.xml",)), SHEET, False, True),
    "the shared strings": (dict(missing=("xl/sharedStrings.xml",)), INLINE, True, True),
    "the document properties": (dict(package_rels={"docProps/core.xml": CORE}), SHEET, True, True),
}


@pytest.mark.parametrize("lacking, sheet, themed, styled", OPTIONAL.values(), ids=OPTIONAL.keys())
def test_a_relationship_to_an_optional_part_the_package_lacks_reads_as_no_such_part(tabrix, tmp_path, schema_errors,
                                                                                     lacking, sheet, themed, styled):
    path = handmade.write(tmp_path / "lacking.xlsx", sheets={"Data": sheet}, shared_strings=["first"], styles=STYLES,
                          theme=theme_part(), **lacking)
    colors = THEME_COLORS if themed else theme_colors_of(tabrix, tabrix.Workbook())
    expected = (VALUES, "Foreign" if themed else "Tabrix", colors, colors[ACCENT1] if styled else None)
    book = tabrix.Workbook(str(path))
    assert reading(tabrix, book) == expected
    theirs = openpyxl.load_workbook(path).worksheets[0]
    assert {c.coordinate: c.value for row in theirs.iter_rows() for c in row if c.value is not None} == VALUES
    _, again = saved(tabrix, book, tmp_path, schema_errors)
    assert reading(tabrix, again) == expected


TABLE = (f'<table xmlns="{handmade.MAIN}" id="1" name="T" displayName="T" ref="A1:B2">'
         '<tableColumns count="2"><tableColumn id="1" name="first"/><tableColumn id="2" name="2.5"/></tableColumns></table>')
LACKING = "whose relationship names the part '{}', which the package does not hold."
# Parts a sheet cannot go without: the package's parts (those given to
# handmade_xlsx) and the refusal, naming the relationship and the part. (A
# sheet whose own part is missing reads as an empty sheet.)
REQUIRED = {
    "a sheet's table": (
        dict(sheets={"Data": handmade.worksheet(SHEET, after='<tableParts count="1"><tablePart r:id="rId1"/></tableParts>')},
             shared_strings=["first"], missing=("xl/tables/table1.xml",),
             parts={"xl/tables/table1.xml": TABLE, "xl/worksheets/_rels/sheet1.xml.rels":
                    handmade.relationships_part([("rId1", f"{REL}/table", "../tables/table1.xml")])},
             content_types={"/xl/tables/table1.xml": handmade.CT + "spreadsheetml.table+xml"}),
        "The part 'xl/worksheets/sheet1.xml' lists a table with r:id=\"rId1\", " + LACKING.format("xl/tables/table1.xml")),
}


@pytest.mark.parametrize("given, message", REQUIRED.values(), ids=REQUIRED.keys())
def test_a_table_whose_part_the_package_lacks_is_refused_naming_both(tabrix, given, message):
    data = handmade.packed(handmade.parts_of(**given))
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(io.BytesIO(data))
    assert str(raised.value) == ("Proxy error(System.NotSupportedException): The file is not a readable XLSX workbook: "
                                 + message)


def test_a_theme_naming_a_picture_the_package_lacks_is_saved_anew(tabrix, tmp_path, schema_errors):
    path = package(tmp_path, theme_part(EMBEDDED), missing=("xl/media/image1.png",), **PICTURE_PARTS)
    book = tabrix.Workbook(str(path))
    expected = (VALUES, "Foreign", THEME_COLORS, THEME_COLORS[ACCENT1])
    assert reading(tabrix, book) == expected
    again_path, again = saved(tabrix, book, tmp_path, schema_errors)
    assert b"r:embed" not in part_of(again_path, "xl/theme/theme1.xml")  # written anew from its colours
    assert theme_relationships(again_path) == {}
    assert reading(tabrix, again) == expected
