// Worksheet names as the library accepts them: 1 to 31 characters, none of
// : \ / ? * [ ], not beginning or ending with an apostrophe, and unique in the
// workbook regardless of case.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class SheetNames
{
    const int MaxLength = 31;
    static readonly char[] Forbidden = { ':', '\\', '/', '?', '*', '[', ']' };

    // Throws ArgumentException for a name no sheet can have.
    public static void Validate(string? name)
    {
        if (string.IsNullOrEmpty(name)) throw new ArgumentException("The worksheet name can not be empty.");
        if (name.Length > MaxLength)
            throw new ArgumentException($"The worksheet name '{name}' is longer than {MaxLength} characters.");
        if (name.IndexOfAny(Forbidden) >= 0 || name[0] == '\'' || name[^1] == '\'')
            throw new ArgumentException($"The worksheet name '{name}' contains invalid characters.");
    }

    public static bool Same(string a, string b) => string.Equals(a, b, StringComparison.OrdinalIgnoreCase);

    // Throws ArgumentException unless `name` is valid and no sheet but `self` has it.
    public static void ValidateAmong(string? name, IEnumerable<RefObject?> sheets, RefObject? self)
    {
        Validate(name);
        foreach (RefObject? sheet in sheets)
            if (sheet is not null && !ReferenceEquals(sheet, self) && Same(Worksheets.Name(sheet), name!))
                throw new ArgumentException($"A worksheet named '{name}' already exists.");
    }

    // The names of sheets added one after another (a file's), each checked
    // as ValidateAmong checks it against those before, in one lookup.
    public sealed class Distinct
    {
        readonly HashSet<string> names = new(StringComparer.OrdinalIgnoreCase);

        public void Add(string? name)
        {
            Validate(name);
            if (!names.Add(name!)) throw new ArgumentException($"A worksheet named '{name}' already exists.");
        }
    }

    // The first free name of the form <stem><n>, n counting from `from`.
    public static string Free(string stem, int from, IEnumerable<RefObject?> sheets) =>
        NumberedNames.FirstFree(stem, n => $"{n}", from, XlsxFormat.MaxSheetName, Taken(sheets));

    // The name of a copy of `source`: "<source> (2)", "(3)" ..., the source's
    // name cut to fit a file (which a valid name also fits).
    public static string CopyOf(string source, IEnumerable<RefObject?> sheets) =>
        NumberedNames.FirstFree(source, n => $" ({n})", 2, XlsxFormat.MaxSheetName, Taken(sheets));

    static HashSet<string> Taken(IEnumerable<RefObject?> sheets)
    {
        var taken = new HashSet<string>(StringComparer.OrdinalIgnoreCase);
        foreach (RefObject? sheet in sheets)
            if (sheet is not null) taken.Add(Worksheets.Name(sheet));
        return taken;
    }
}
