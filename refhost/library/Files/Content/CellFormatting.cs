// The formatting of a cell as a file carries it: its font (name, size in
// points, bold, italic, colour), its solid fill's colour and background
// colour, its horizontal alignment (the file's own word: "left", "center"
// ...) and its number format (a built-in number, or a format code). Colours
// are as the file names them (FileColor: an ARGB value, a theme or palette
// colour, the automatic colour). Unset parts are null or 0, so two cells
// formatted alike have equal records.
namespace Varnox.Refhost;

public sealed record class CellFormatting(string? FontName = null, double FontSize = 0, bool Bold = false, bool Italic = false,
                                          FileColor? FontColor = null, FileColor? FillColor = null, string? Horizontal = null,
                                          int NumberFormatId = 0, string? NumberFormatCode = null, FileColor? FillBackground = null)
{
    public static readonly CellFormatting None = new();

    public bool HasFont => FontName is not null || FontSize > 0 || Bold || Italic || FontColor is not null;
}
