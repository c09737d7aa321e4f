// The workbook defaults of an XLSX styles part: the palette as its indexed
// colours (the eight fixed colours, then the 56 of the palette; written only
// when the palette is not the standard one) and the default font as its
// first font. Palette colours are opaque whatever alpha the file gives them.
using System;
using System.Linq;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxBookDefaults
{
    // Indexed colours 0-7, which no palette changes.
    const int FixedColors = 8;

    // Palette colours are opaque; some writers leave the alpha byte 0.
    const int Opaque = unchecked((int)0xFF000000);

    public static Colors? ColorsOf(BookDefaults defaults)
    {
        if (defaults.HasStandardPalette) return null;
        var indexed = new IndexedColors();
        foreach (int argb in BookDefaults.StandardPalette().Take(FixedColors).Concat(defaults.Palette))
            indexed.Append(new RgbColor { Rgb = XlsxStyles.Hex(argb) });
        return new Colors(indexed);
    }

    // The defaults a styles part (of the name) holds; the standard ones where it holds none.
    public static BookDefaults Read(Stylesheet? styles, string part)
    {
        int[] palette = BookDefaults.StandardPalette();
        RgbColor[] indexed = styles?.Colors?.IndexedColors?.Elements<RgbColor>().ToArray() ?? [];
        for (int i = FixedColors; i < Math.Min(indexed.Length, FixedColors + BookDefaults.PaletteSize); ++i)
            if (XlsxStyles.ArgbOf(indexed[i].Rgb?.Value) is int argb) palette[i - FixedColors] = argb | Opaque;
        Font? first = styles?.Fonts?.Elements<Font>().FirstOrDefault();
        CellFormatting font = first is null ? BookDefaults.StandardFont : XlsxStyles.WithFont(CellFormatting.None, first, part);
        return new BookDefaults(palette, font with
        {
            FontName = font.FontName ?? BookDefaults.StandardFont.FontName,
            FontSize = font.FontSize > 0 ? font.FontSize : BookDefaults.StandardFont.FontSize,
        });
    }
}
