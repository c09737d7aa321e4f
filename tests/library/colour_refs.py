"""Colours as a file names them, as openpyxl reads them, (type, value, tint):
("theme", index, tint), ("indexed", palette index, 0.0), ("auto", True, 0.0),
("rgb", "AARRGGBB", 0.0); and what the module shows of each: a theme colour
under its tint (its HLS lightness L × (1 + tint) below 0, L × (1 − tint) +
tint above, computed with Python's colorsys), a palette index's colour (0-7
the fixed colours, 8-63 the workbook's palette), no colour for the automatic
and system colours."""
import colorsys
import math

OPAQUE = 0xFF000000
# Palette indexes 0-7, which no palette changes.
FIXED_COLOURS = [0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF]


def theme(index, tint=0.0):
    return ("theme", index, tint)


def indexed(index):
    return ("indexed", index, 0.0)


AUTO = ("auto", True, 0.0)


def tinted(rgb, tint):
    """The opaque colour of an RGB value under the tint."""
    if tint == 0:
        return OPAQUE | rgb & 0xFFFFFF
    r, g, b = ((rgb >> s & 0xFF) / 255.0 for s in (16, 8, 0))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    l = l * (1 + tint) if tint < 0 else l * (1 - tint) + tint
    r, g, b = (round(c * 255) for c in colorsys.hls_to_rgb(h, l, s))
    return OPAQUE | r << 16 | g << 8 | b


def shown(ref, theme_colors, palette):
    """The ARGB value (unsigned) the module shows of a colour a file names;
    None for none. A tint outside -1 to 1 counts as the nearest end, and no
    number as no tint."""
    kind, value, tint = ref
    if kind == "rgb":
        return int(value, 16)
    if kind == "theme":
        tint = 0.0 if math.isnan(tint) else max(-1.0, min(1.0, tint))
        return tinted(theme_colors[value], tint) if 0 <= value < len(theme_colors) else None
    if kind == "indexed" and value < 8:
        return OPAQUE | FIXED_COLOURS[value]
    if kind == "indexed" and value < 64:
        return palette[value - 8]
    return None
