// A colour as a file names it: an ARGB value, a colour of the workbook's
// theme (its index in the file's order, 0 background 1 to 11 the followed
// hyperlink, with a tint), a colour of the workbook's palette (its index:
// 0-7 the fixed colours, 8-63 the palette, 64 and 65 the system's
// foreground and background) or the automatic colour. A reference keeps
// what it names as the file names it, so that a workbook saved again names
// the same colour.
namespace Varnox.Refhost;

public enum FileColorKind { Rgb, Theme, Indexed, Automatic }

public readonly record struct FileColor(FileColorKind Kind, int Value, double Tint = 0)
{
    // The theme colours a file names, and the palette indexes.
    public const int ThemeColors = 12, PaletteIndexes = 66;

    // The first palette index that names a system colour, not a colour of the palette.
    public const int SystemForeground = 64;

    public static FileColor Rgb(int argb) => new(FileColorKind.Rgb, argb);

    // The alpha of an opaque colour, and a colour made opaque: palette and
    // theme colours are opaque whatever alpha a file gives them.
    public const int OpaqueAlpha = unchecked((int)0xFF000000);

    public static int Opaque(int argb) => argb | OpaqueAlpha;

    public static FileColor Theme(int index, double tint) => new(FileColorKind.Theme, index, tint);

    public static FileColor Indexed(int index) => new(FileColorKind.Indexed, index);

    public static readonly FileColor Automatic = new(FileColorKind.Automatic, 0);
}
