// The A1 references of a formula moved by an offset, as a formula filled
// down or across moves: each relative row and column of a cell, a range of
// cells, whole columns (which move only across) and whole rows (which move
// only down) moves by the offset, and the parts written with '$' stay. A
// reference to another sheet moves like one to the formula's own. Text in
// quotes, function, table and defined names, numbers, TRUE and FALSE, error
// values and structured references (Table1[[#This Row],[qty]]) stay as
// they are. A reference moved past the sheet's edge becomes #REF! (after
// its sheet's name, where it has one), as the spreadsheet application
// writes it.
//
// A hand scanner, one pass over the formula's text, that copies nothing
// where nothing moves: it runs once for each cell of a shared formula, on
// the formula as the file holds it (without '='). Files write formulas in
// A1 style only.
using System;
using System.Text;

namespace Varnox.Refhost;

static class FormulaReferences
{
    public const string Invalid = "#REF!";

    // The builder of moved formulas, one for each thread: a formula filled
    // down a million rows costs a million strings, and no more. It is kept
    // only while it holds no more than the longest formula the spreadsheet
    // application makes.
    [ThreadStatic] static StringBuilder? scratch;
    const int KeptCapacity = 8192;

    enum Kind { None, Cell, Column, Row }

    // One side of a reference: a cell, a column or a row (one-based), with
    // whether its column and row are fixed by '$'.
    readonly record struct Part(Kind Kind, int Column, bool ColumnFixed, int Row, bool RowFixed)
    {
        public Part MovedBy(int rows, int columns) => Kind == Kind.None ? this : this with
        {
            Column = ColumnFixed || Kind == Kind.Row ? Column : Column + columns,
            Row = RowFixed || Kind == Kind.Column ? Row : Row + rows,
        };

        public bool InSheet =>
            (Kind == Kind.Row || Column is >= 1 and <= CellReference.MaxColumns) &&
            (Kind == Kind.Column || Row is >= 1 and <= CellReference.MaxRows);

        public void WriteTo(StringBuilder text)
        {
            if (Kind != Kind.Row)
            {
                if (ColumnFixed) text.Append('$');
                // the letters, at most three (XFD), written last first
                Span<char> letters = stackalloc char[3];
                int first = letters.Length;
                for (int n = Column; n > 0; n = (n - 1) / 26) letters[--first] = (char)('A' + (n - 1) % 26);
                text.Append(letters[first..]);
            }
            if (Kind != Kind.Column)
            {
                if (RowFixed) text.Append('$');
                text.Append(Row);
            }
        }
    }

    // The formula with its references moved `rows` down and `columns` across
    // (up and left where negative).
    public static string Moved(string formula, int rows, int columns)
    {
        if (rows == 0 && columns == 0) return formula;
        StringBuilder? moved = null;  // the text so far, once a reference moves
        int copied = 0;  // formula[..copied] stands in `moved` already
        int i = 0, n = formula.Length;
        while (i < n)
        {
            char c = formula[i];
            if (c is '"' or '\'') i = PastQuoted(formula, i);  // a text, or a sheet's quoted name
            else if (c == '[') i = PastBrackets(formula, i);  // a structured reference, or a book's index
            else if (c == '#') i = PastError(formula, i);
            else if (!IsWordChar(c)) ++i;
            else
            {
                int end = PastWord(formula, i);
                if (NamesSomething(formula, end))
                {
                    i = end;
                    continue;
                }
                Part first = PartOf(formula, i, end), second = default;
                int last = end;
                if (first.Kind != Kind.None && end + 1 < n && formula[end] == ':')
                {
                    int secondEnd = PastWord(formula, end + 1);
                    Part other = PartOf(formula, end + 1, secondEnd);
                    if (other.Kind == first.Kind && !NamesSomething(formula, secondEnd)) (second, last) = (other, secondEnd);
                }
                // A column's letters or a row's number alone are a name or a number.
                if (first.Kind == Kind.Cell || second.Kind != Kind.None)
                {
                    Part a = first.MovedBy(rows, columns), b = second.MovedBy(rows, columns);
                    if (a != first || b != second)
                    {
                        moved ??= (scratch ??= new StringBuilder()).Clear();
                        moved.Append(formula, copied, i - copied);
                        if (!a.InSheet || (second.Kind != Kind.None && !b.InSheet)) moved.Append(Invalid);
                        else
                        {
                            a.WriteTo(moved);
                            if (second.Kind != Kind.None) b.WriteTo(moved.Append(':'));
                        }
                        copied = last;
                    }
                }
                i = last;
            }
        }
        if (moved is null) return formula;
        string text = moved.Append(formula, copied, n - copied).ToString();
        if (moved.Capacity > KeptCapacity) scratch = null;
        return text;
    }

    // A word followed by '(' names a function (LOG10, ATAN2), by '!' a
    // sheet, by '[' a table: none is a reference, whatever it looks like.
    static bool NamesSomething(string formula, int end) => end < formula.Length && formula[end] is '(' or '!' or '[';

    // The cell, column or row the word formula[start..end) names: a column of
    // one to three letters up to XFD, a row from 1 to 1,048,576, either with
    // '$'; Kind.None for any other word (a name such as R2D2 or ABCD1, a
    // number such as 1E5 or 1.5, TRUE).
    static Part PartOf(string formula, int start, int end)
    {
        if (start == end) return default;
        int p = start;
        bool columnFixed = formula[p] == '$';
        if (columnFixed) ++p;
        int column = 0, letters = 0;
        for (; p < end && char.IsAsciiLetter(formula[p]); ++p, ++letters)
        {
            if (letters == 3) return default;
            column = column * 26 + (char.ToUpperInvariant(formula[p]) - 'A' + 1);
        }
        if (column > CellReference.MaxColumns) return default;
        if (p == end) return letters > 0 ? new Part(Kind.Column, column, columnFixed, 0, false) : default;
        bool rowFixed = formula[p] == '$';
        if (rowFixed)
        {
            if (letters == 0) return default;  // "$$1"
            ++p;
        }
        else if (letters == 0) (rowFixed, columnFixed) = (columnFixed, false);
        int row = 0, digits = 0;
        for (; p < end && char.IsAsciiDigit(formula[p]); ++p, ++digits)
        {
            row = row * 10 + (formula[p] - '0');
            if (row > CellReference.MaxRows) return default;
        }
        if (p != end || digits == 0 || row == 0) return default;
        return new Part(letters > 0 ? Kind.Cell : Kind.Row, column, columnFixed, row, rowFixed);
    }

    // The characters of names, references and numbers, as one word.
    static bool IsWordChar(char c) => char.IsLetterOrDigit(c) || c is '_' or '.' or '\\' or '$' or '?';

    static int PastWord(string formula, int i)
    {
        while (i < formula.Length && IsWordChar(formula[i])) ++i;
        return i;
    }

    // Past the quote that closes the one at i; a doubled quote stands for one.
    static int PastQuoted(string formula, int i)
    {
        char quote = formula[i];
        for (++i; i < formula.Length; ++i)
        {
            if (formula[i] != quote) continue;
            if (i + 1 < formula.Length && formula[i + 1] == quote) ++i;
            else return i + 1;
        }
        return i;
    }

    // Past the bracket that closes the one at i, brackets nesting; inside
    // them a quote escapes the character after it (a column named "a]b" is [a']b]).
    static int PastBrackets(string formula, int i)
    {
        int depth = 0;
        for (; i < formula.Length; ++i)
        {
            switch (formula[i])
            {
                case '\'': ++i; break;
                case '[': ++depth; break;
                case ']':
                    if (--depth == 0) return i + 1;
                    break;
            }
        }
        return i;
    }

    // Past an error value (#REF!, #N/A, #DIV/0!, #NAME?) or a spill's '#'.
    static int PastError(string formula, int i)
    {
        for (++i; i < formula.Length && (char.IsAsciiLetterOrDigit(formula[i]) || formula[i] is '/' or '_'); ++i) { }
        return i < formula.Length && formula[i] is '!' or '?' ? i + 1 : i;
    }
}
