// What a file holds of a workbook's look beyond its cells: its palette of
// 56 colours (ARGB values, in palette order), its default font (the font
// fields of a formatting) and its theme. A new workbook has the standard
// palette, the standard font and the default theme.
using System.Linq;

namespace Varnox.Refhost;

public sealed record class BookDefaults(int[] Palette, CellFormatting Font, ColorTheme Theme)
{
    public const int PaletteSize = 56;

    public static readonly CellFormatting StandardFont = new(FontName: StyleObjects.DefaultFontName, FontSize: StyleObjects.DefaultFontSize);

    // The standard palette, as RGB values.
    static readonly int[] StandardRgb =
    {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };

    public static int[] StandardPalette() => StandardRgb.Select(FileColor.Opaque).ToArray();

    // Palette indexes 0-7, which no palette changes.
    public const int FixedColors = 8;

    // The colour a file's palette index names: 0-7 the fixed colours, 8-63
    // the palette's; none for the system colours (64 and 65).
    public static int? Indexed(int[] palette, int index) =>
        index < 0 ? null : index < FixedColors ? FileColor.Opaque(StandardRgb[index])
        : index < FixedColors + PaletteSize ? palette[index - FixedColors] : null;

    public static BookDefaults Standard() => new(StandardPalette(), StandardFont, ColorTheme.Default);

    public bool HasStandardPalette => Palette.SequenceEqual(StandardPalette());
}
