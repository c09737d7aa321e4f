// The colours of a workbook's theme, in the order files index them (0
// background 1, 1 text 1, 2 background 2, 3 text 2, 4-9 accents 1 to 6, 10
// the hyperlink, 11 the followed hyperlink: the values of ThemeColorType),
// as opaque ARGB values, with the theme's name. A theme read from a file
// keeps its part as it was, with the colours it gave and the relationships
// of its own (a picture a fill style shows), so that a save writes the part
// back unchanged, or changed in the colours set since only, beside what it
// names. A new workbook has the default theme, a plain colour scheme of
// this library's own.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

// A relationship of a kept theme part, by its id and type: to a part of the
// package (its name, content type and bytes), or to a target outside it
// (Data null; External false for a hyperlink within the package).
public sealed record class ThemeRelationship(string Id, string Type, Uri Target, bool External, string? ContentType = null, byte[]? Data = null);

public sealed record class ColorTheme(string Name, int[] Colors, byte[]? Part = null, int[]? PartColors = null,
                                      IReadOnlyList<ThemeRelationship>? PartRelationships = null)
{
    public const string DefaultName = "Tabrix";

    static readonly int[] DefaultRgb =
    [
        0xFFFFFF, 0x000000, 0xF2F2EC, 0x2B3A55,
        0x3465A4, 0xCE5C00, 0x4E9A06, 0x75507B, 0xC4A000, 0x06989A,
        0x2A5DB0, 0x7A3E9D,
    ];

    public static readonly ColorTheme Default = new(DefaultName, DefaultRgb.Select(FileColor.Opaque).ToArray());

    // The colour of a theme index; null for an index that names none.
    public int? Color(int index) => index >= 0 && index < Colors.Length ? Colors[index] : null;

    // The refusal of a theme colour type that names no colour of a theme.
    public static ArgumentOutOfRangeException NoSuchColor() =>
        new("type", $"The theme colour type must name one of the {FileColor.ThemeColors} colours of a theme (BACKGROUND1 to FOLLOWED_HYPERLINK).");

    // The theme with the colour of an index changed (made opaque).
    public ColorTheme With(int index, int argb)
    {
        if (index < 0 || index >= FileColor.ThemeColors) throw NoSuchColor();
        int[] colors = Colors.ToArray();
        colors[index] = FileColor.Opaque(argb);
        return this with { Colors = colors };
    }

    // The default colour of an index, for a theme that gives none there.
    public static int DefaultColor(int index) => Default.Colors[index];
}
