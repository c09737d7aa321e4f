// Colours in the styles part of XLSX files (a font's color, a fill's
// fgColor and bgColor): an rgb value, a theme index with its tint, a
// palette index or auto="1", read into a FileColor and written back as the
// same attributes. Where an element names a colour several ways the theme
// wins, then the rgb value, then the palette index; an index no theme or
// palette has, or an element naming nothing, is no colour.
using System;
using System.Globalization;
using DocumentFormat.OpenXml;
using DocumentFormat.OpenXml.Spreadsheet;

namespace Varnox.Refhost;

static class XlsxColors
{
    public static FileColor? Read(ColorType? color)
    {
        if (color is null) return null;
        if (Whole(color.Theme) is uint theme and < FileColor.ThemeColors) return FileColor.Theme((int)theme, TintOf(color.Tint));
        if (XlsxStyles.ArgbOf(color.Rgb?.Value) is int argb) return FileColor.Rgb(argb);
        if (Whole(color.Indexed) is uint index and < FileColor.PaletteIndexes) return FileColor.Indexed((int)index);
        if (color.Auto?.InnerText is "1" or "true") return FileColor.Automatic;
        return null;
    }

    static uint? Whole(UInt32Value? value) =>
        uint.TryParse(value?.InnerText, NumberStyles.None, CultureInfo.InvariantCulture, out uint v) ? v : null;

    // A tint within -1 to 1 (where the file's lies outside, the nearest end).
    static double TintOf(DoubleValue? value) =>
        double.TryParse(value?.InnerText, NumberStyles.Float, CultureInfo.InvariantCulture, out double tint) && !double.IsNaN(tint)
            ? Math.Clamp(tint, -1, 1) : 0;

    // The element naming the colour.
    public static T Written<T>(T element, FileColor color) where T : ColorType
    {
        switch (color.Kind)
        {
            case FileColorKind.Rgb:
                element.Rgb = XlsxStyles.Hex(color.Value);
                break;
            case FileColorKind.Theme:
                element.Theme = (uint)color.Value;
                if (color.Tint != 0) element.Tint = color.Tint;
                break;
            case FileColorKind.Indexed:
                element.Indexed = (uint)color.Value;
                break;
            default:
                element.Auto = true;
                break;
        }
        return element;
    }
}
