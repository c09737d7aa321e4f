// The formatting of a cell as a file carries it: its font (name, size in
// points, bold, italic, ARGB colour), its solid fill colour, its horizontal
// alignment (the file's own word: "left", "center" ...) and its number
// format (a built-in number, or a format code). Unset parts are null or 0,
// so two cells formatted alike have equal records.
namespace Varnox.Refhost;

public sealed record class CellFormatting(string? FontName = null, double FontSize = 0, bool Bold = false, bool Italic = false,
                                          int? FontArgb = null, int? FillArgb = null, string? Horizontal = null,
                                          int NumberFormatId = 0, string? NumberFormatCode = null)
{
    public static readonly CellFormatting None = new();

    public bool HasFont => FontName is not null || FontSize > 0 || Bold || Italic || FontArgb is not null;
}
