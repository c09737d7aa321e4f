// A cell's style as the file formats carry it, and back: the font's name,
// size, bold and italic flags and colour, the colour of a solid fill (the
// foreground colour of a SOLID pattern) and its background colour, the
// horizontal alignment and the number format (a custom format code wins over
// the built-in number). Colours go as the style names them (StyleColors): an
// RGB colour, a theme colour with its tint, a palette or automatic colour.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class StyleFormatting
{
    const int SolidPattern = 1;  // BackgroundType.SOLID

    // TextAlignmentType values and the words a file uses for them
    // horizontally; GENERAL, the default, is written as nothing.
    static readonly Dictionary<int, string> Horizontal = new()
    {
        [257] = "left", [1802] = "center", [259] = "right", [1284] = "fill",
        [1821] = "justify", [1286] = "centerContinuous", [807] = "distributed",
    };

    static Stored? Value(RefObject obj, string property) => StyleObjects.Value(obj, property);

    // The formatting of a style; null for a style that sets none of it.
    public static CellFormatting? Of(RefObject? style)
    {
        if (style is null) return null;
        RefObject font = StyleObjects.Font(style);
        double size = Value(font, "DoubleSize")?.Number ?? Value(font, "Size")?.Integer ?? 0;
        bool solid = Value(style, "Pattern") is { Integer: SolidPattern };
        string? custom = Value(style, "Custom") is { Null: false, Text: { Length: > 0 } code } ? code : null;
        var f = new CellFormatting(
            FontName: Value(font, "Name") is { Null: false } name ? name.Text : null,
            FontSize: size,
            Bold: Value(font, "IsBold") is { Integer: not 0 },
            Italic: Value(font, "IsItalic") is { Integer: not 0 },
            FontColor: StyleColors.Named(font, StyleColors.FontColor),
            FillColor: solid ? StyleColors.Named(style, StyleColors.Foreground) ?? FileColor.Rgb(unchecked((int)0xFFFFFFFF)) : null,
            FillBackground: solid ? StyleColors.Named(style, StyleColors.Background) : null,
            Horizontal: Value(style, "HorizontalAlignment") is Stored h && Horizontal.TryGetValue((int)h.Integer, out string? word) ? word : null,
            NumberFormatId: custom is null ? (int)(Value(style, "Number")?.Integer ?? 0) : 0,
            NumberFormatCode: custom);
        return f == CellFormatting.None ? null : f;
    }

    // The most points of a font size in a file, and the least.
    const double MaxFontSize = 409.55, MinFontSize = 1;

    // The formatting of a style about to be saved, `place` naming where it
    // is ("the cell A1 of the sheet 'Sheet1'", made only for a refusal): NotSupportedException for a
    // setting no file can carry (a font size outside 1 to 409.55 points or
    // not a number, an empty font name, a negative number format), rather
    // than a file that says something else or none can read.
    public static CellFormatting? Savable(RefObject? style, Func<string> place)
    {
        if (style is null) return null;
        RefObject font = StyleObjects.Font(style);
        double? size = Value(font, "DoubleSize")?.Number ?? Value(font, "Size")?.Integer;
        if (size is double points && !(points >= MinFontSize && points <= MaxFontSize))
            throw Unsavable($"The font size {points.ToString(System.Globalization.CultureInfo.InvariantCulture)} of {place()}",
                            $"a file holds sizes from {MinFontSize} to {MaxFontSize.ToString(System.Globalization.CultureInfo.InvariantCulture)} points");
        if (Value(font, "Name") is { Null: false, Text.Length: 0 })
            throw Unsavable($"The empty font name of {place()}", "a font in a file has a name");
        if (Value(style, "Number")?.Integer is long number and < 0 && Value(style, "Custom") is not { Null: false, Text.Length: > 0 })
            throw Unsavable($"The number format {number} of {place()}", "a file numbers its formats from 0");
        CellFormatting? f = Of(style);
        if (f is not null)
        {
            CheckTheme(f.FontColor, "font colour", place);
            CheckTheme(f.FillColor, "fill colour", place);
            CheckTheme(f.FillBackground, "fill background colour", place);
        }
        return f;
    }

    // A theme colour a file can name: one of the twelve of a theme, its tint from -1 to 1.
    static void CheckTheme(FileColor? color, string what, Func<string> place)
    {
        if (color is not { Kind: FileColorKind.Theme } theme) return;
        if (theme.Value is < 0 or >= FileColor.ThemeColors)
            throw Unsavable($"The theme colour type {theme.Value} of the {what} of {place()}",
                            $"a file names the {FileColor.ThemeColors} colours of a theme, BACKGROUND1 (0) to FOLLOWED_HYPERLINK (11)");
        if (!(theme.Tint >= -1 && theme.Tint <= 1))
            throw Unsavable($"The tint {theme.Tint.ToString(System.Globalization.CultureInfo.InvariantCulture)} of the {what} of {place()}",
                            "a tint lies from -1 (black) to 1 (white)");
    }

    static NotSupportedException Unsavable(string subject, string why) => new($"{subject} cannot be saved in a file: {why}.");

    // A new style holding a file's formatting. A formatting without a font
    // of its own shows the workbook's default font (`defaultFont`, the
    // standard one where none is given), and a font that names no name or
    // size takes the default's, as a file's cell formats take its first font.
    public static RefObject StyleOf(CellFormatting f, CellFormatting? defaultFont = null)
    {
        CellFormatting standard = defaultFont ?? BookDefaults.StandardFont, shown = f.HasFont ? f : standard;
        RefObject style = StyleObjects.NewStyle(standard.FontName ?? StyleObjects.DefaultFontName,
                                                standard.FontSize > 0 ? standard.FontSize : StyleObjects.DefaultFontSize);
        RefObject font = StyleObjects.Font(style);
        if (shown.FontName is string name) StyleObjects.Put(font, "Name", Behaviours.Str(name));
        if (shown.FontSize > 0) StyleMembers.PutSize(font, shown.FontSize);
        if (shown.Bold) StyleObjects.Put(font, "IsBold", Behaviours.Bool(true));
        if (shown.Italic) StyleObjects.Put(font, "IsItalic", Behaviours.Bool(true));
        if (shown.FontColor is FileColor color) StyleColors.Put(font, StyleColors.FontColor, color);
        if (f.FillColor is FileColor fill)
        {
            StyleObjects.Put(style, "Pattern", Behaviours.Enum(SolidPattern));
            StyleColors.Put(style, StyleColors.Foreground, fill);
            if (f.FillBackground is FileColor background) StyleColors.Put(style, StyleColors.Background, background);
        }
        if (f.Horizontal is string word && Horizontal.FirstOrDefault(kv => kv.Value == word) is { Value: not null } entry)
            StyleObjects.Put(style, "HorizontalAlignment", Behaviours.Enum(entry.Key));
        if (f.NumberFormatCode is string code) StyleObjects.Put(style, "Custom", Behaviours.Str(code));
        else if (f.NumberFormatId != 0) StyleObjects.Put(style, "Number", Behaviours.Integer(f.NumberFormatId));
        return style;
    }
}
