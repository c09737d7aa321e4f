// Defined names as the library accepts them: 1 to 255 characters, a letter,
// underscore or backslash first, then letters, digits, underscores, periods,
// backslashes and question marks; never a cell reference (B12, R2C3, R, C).
// Names compare regardless of case. A name it refuses raises its own
// TabrixException.
using System;
using System.Text.RegularExpressions;
using Varnox.Tabrix;

namespace Varnox.Refhost;

static class NameText
{
    const int MaxLength = 255;
    static readonly Regex Shape = new(@"^[\p{L}_\\][\p{L}\p{Nd}_.\\?]*$");
    static readonly Regex R1C1Like = new(@"^[Rr]([0-9]+)?([Cc]([0-9]+)?)?$|^[Cc]([0-9]+)?$");

    public static void Validate(string? text)
    {
        if (string.IsNullOrEmpty(text) || text.Length > MaxLength || !Shape.IsMatch(text) || IsCellReference(text))
            throw new TabrixException($"The name '{text}' is not valid.");
    }

    public static bool Same(string? a, string? b) => string.Equals(a, b, StringComparison.OrdinalIgnoreCase);

    static bool IsCellReference(string text)
    {
        if (R1C1Like.IsMatch(text)) return true;
        try
        {
            CellReference.Parse(text);
            return true;
        }
        catch (FormatException)
        {
            return false;
        }
    }
}
