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

    // The first free name of the form <stem><n>, n counting from `from`.
    public static string Free(string stem, int from, IEnumerable<RefObject?> sheets)
    {
        HashSet<string> taken = Taken(sheets);
        for (int n = from; ; ++n)
            if (!taken.Contains(stem + n)) return stem + n;
    }

    // The name of a copy of `source`: "<source> (2)", "(3)" ... cut to fit.
    public static string CopyOf(string source, IEnumerable<RefObject?> sheets)
    {
        HashSet<string> taken = Taken(sheets);
        for (int n = 2; ; ++n)
        {
            string suffix = $" ({n})";
            string stem = source.Length + suffix.Length > MaxLength ? source[..(MaxLength - suffix.Length)] : source;
            if (!taken.Contains(stem + suffix)) return stem + suffix;
        }
    }

    static HashSet<string> Taken(IEnumerable<RefObject?> sheets)
    {
        var taken = new HashSet<string>(StringComparer.OrdinalIgnoreCase);
        foreach (RefObject? sheet in sheets)
            if (sheet is not null) taken.Add(Worksheets.Name(sheet));
        return taken;
    }
}
