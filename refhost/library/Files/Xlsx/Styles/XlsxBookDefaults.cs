// The workbook defaults of an XLSX file: the palette as the indexed colours
// of its styles part (the eight fixed colours, then the 56 of the palette;
// written only when the palette is not the standard one), the default font
// as the styles' first font, and the theme of its theme part (XlsxTheme).
// Palette colours are opaque whatever alpha the file gives them.
using System;
using System.Linq;
using DocumentFormat.OpenXml.Packaging;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxBookDefaults
{
    public static Colors? ColorsOf(BookDefaults defaults)
    {
        if (defaults.HasStandardPalette) return null;
        var indexed = new IndexedColors();
        foreach (int argb in BookDefaults.StandardPalette().Take(BookDefaults.FixedColors).Concat(defaults.Palette))
            indexed.Append(new RgbColor { Rgb = XlsxStyles.Hex(argb) });
        return new Colors(indexed);
    }

    // The defaults a styles part (of the name) and a theme part hold; the
    // standard ones where they hold none.
    public static BookDefaults Read(Stylesheet? styles, string part, ThemePart? theme)
    {
        int[] palette = BookDefaults.StandardPalette();
        RgbColor[] indexed = styles?.Colors?.IndexedColors?.Elements<RgbColor>().ToArray() ?? [];
        for (int i = BookDefaults.FixedColors; i < Math.Min(indexed.Length, BookDefaults.FixedColors + BookDefaults.PaletteSize); ++i)
            if (XlsxStyles.ArgbOf(indexed[i].Rgb?.Value) is int argb) palette[i - BookDefaults.FixedColors] = FileColor.Opaque(argb);
        Font? first = styles?.Fonts?.Elements<Font>().FirstOrDefault();
        CellFormatting font = first is null ? BookDefaults.StandardFont : XlsxStyles.WithFont(CellFormatting.None, first, part);
        return new BookDefaults(palette, font with
        {
            FontName = font.FontName ?? BookDefaults.StandardFont.FontName,
            FontSize = font.FontSize > 0 ? font.FontSize : BookDefaults.StandardFont.FontSize,
        }, XlsxTheme.Read(theme));
    }
}
