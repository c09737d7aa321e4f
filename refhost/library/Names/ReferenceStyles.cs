// The two styles of cell references in a formula: A1 ("=Sheet1!$A$1:B2") and
// R1C1 ("=Sheet1!R1C1:R[1]C[1]"). A relative reference counts from a base
// cell (A1 for a defined name); an absolute one ($A$1, R1C1) does not.
// Quoted texts and sheet names are left as they are; a relative reference
// that would leave the sheet becomes #REF!.
using System;
using System.Globalization;
using System.Text;
using System.Text.RegularExpressions;

namespace Varnox.Refhost;

static class ReferenceStyles
{
    // A cell reference that is no part of a longer word or a function name.
    static readonly Regex A1 = new(@"(?<![\w.$])(\$?)([A-Za-z]{1,3})(\$?)([0-9]{1,7})(?![\w.(!])");
    static readonly Regex R1C1 = new(@"(?<![\w.$])[Rr](\[-?[0-9]+\]|[0-9]+)?[Cc](\[-?[0-9]+\]|[0-9]+)?(?![\w.(!])");

    public static string ToR1C1(string formula, int baseRow, int baseColumn) =>
        Unquoted(formula, part => A1.Replace(part, m =>
        {
            int column = ColumnNumber(m.Groups[2].Value), row = int.Parse(m.Groups[4].Value, CultureInfo.InvariantCulture);
            if (column > CellReference.MaxColumns || row < 1 || row > CellReference.MaxRows) return m.Value;
            return "R" + Part(row - 1, baseRow, m.Groups[3].Value == "$") + "C" + Part(column - 1, baseColumn, m.Groups[1].Value == "$");
        }));

    public static string ToA1(string formula, int baseRow, int baseColumn) =>
        Unquoted(formula, part => R1C1.Replace(part, m =>
        {
            var (row, rowAbsolute) = Index(m.Groups[1].Value, baseRow);
            var (column, columnAbsolute) = Index(m.Groups[2].Value, baseColumn);
            if (row < 0 || row >= CellReference.MaxRows || column < 0 || column >= CellReference.MaxColumns) return "#REF!";
            return (columnAbsolute ? "$" : "") + CellReference.ColumnName(column) + (rowAbsolute ? "$" : "") +
                   (row + 1).ToString(CultureInfo.InvariantCulture);
        }));

    // The formula as seen from another base cell: its relative references moved.
    public static string Moved(string formula, int row, int column) => ToA1(ToR1C1(formula, 0, 0), row, column);

    // "5" for an absolute index 4, "[2]" two after the base, "" at the base.
    static string Part(int index, int baseIndex, bool absolute)
    {
        if (absolute) return (index + 1).ToString(CultureInfo.InvariantCulture);
        int offset = index - baseIndex;
        return offset == 0 ? "" : "[" + offset.ToString(CultureInfo.InvariantCulture) + "]";
    }

    static (int Index, bool Absolute) Index(string part, int baseIndex)
    {
        if (part.Length == 0) return (baseIndex, false);
        if (part[0] == '[') return (baseIndex + int.Parse(part[1..^1], CultureInfo.InvariantCulture), false);
        return (int.Parse(part, CultureInfo.InvariantCulture) - 1, true);
    }

    static int ColumnNumber(string letters)
    {
        int n = 0;
        foreach (char c in letters) n = n * 26 + (char.ToUpperInvariant(c) - 'A' + 1);
        return n;
    }

    // Applies `convert` to the parts of the formula outside "texts" and 'sheet names'.
    static string Unquoted(string formula, Func<string, string> convert)
    {
        var result = new StringBuilder(formula.Length);
        int start = 0;
        while (start < formula.Length)
        {
            int quote = formula.IndexOfAny(new[] { '"', '\'' }, start);
            if (quote < 0) quote = formula.Length;
            result.Append(convert(formula[start..quote]));
            if (quote == formula.Length) break;
            int close = formula.IndexOf(formula[quote], quote + 1);
            int end = close < 0 ? formula.Length : close + 1;
            result.Append(formula, quote, end - quote);
            start = end;
        }
        return result.ToString();
    }
}
