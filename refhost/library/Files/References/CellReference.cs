// A1-style cell names: column letters A..XFD and a one-based row number,
// from and to zero-based row and column indices; areas between two of them,
// and whole rows or columns named alone ("2:4", "B:D").
using System;
using System.Text;

namespace Varnox.Refhost;

public static class CellReference
{
    public const int MaxRows = 1048576;
    public const int MaxColumns = 16384;

    // The name of a cell of the sheet; a place past its edges has none, so
    // nothing ever names (or writes into a file) a cell the sheet lacks.
    public static string Name(int row, int column)
    {
        if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
            throw new InvalidOperationException($"The row {row} and column {column} (from 0) lie outside the sheet.");
        return ColumnName(column) + (row + 1).ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public static string ColumnName(int column)
    {
        var name = new StringBuilder();
        for (int n = column + 1; n > 0; n = (n - 1) / 26)
            name.Insert(0, (char)('A' + (n - 1) % 26));
        return name.ToString();
    }

    // The zero-based row and column of a name such as "B12" (letters in any
    // case); FormatException for anything else or outside the sheet's bounds.
    public static (int Row, int Column) Parse(string name)
    {
        if (!Spelled(name, out int row, out int column) || row > MaxRows || column > MaxColumns) throw BadName(name);
        return (row - 1, column - 1);
    }

    // The one-based row and column that a name such as "B12" spells (column
    // letters in any case, then a row number from 1), each held at one past
    // the sheet's last where it goes further; false for a text that spells
    // no cell.
    public static bool Spelled(string name, out int row, out int column)
    {
        int letters = Scanned(name, out row, out column);
        return letters > 0 && name.Length > letters && row > 0;
    }

    // The column letters a name starts with, as a one-based column, and the
    // digits after them, as a row number, each held at one past the sheet's
    // last where it goes further; the count of letters, or -1 where anything
    // else follows.
    static int Scanned(string name, out int row, out int column)
    {
        int i = 0;
        (row, column) = (0, 0);
        for (; i < name.Length && char.IsAsciiLetter(name[i]); ++i)
            column = Math.Min(column * 26 + (char.ToUpperInvariant(name[i]) - 'A' + 1), MaxColumns + 1);
        int letters = i;
        for (; i < name.Length && char.IsAsciiDigit(name[i]); ++i)
            row = Math.Min(row * 10 + (name[i] - '0'), MaxRows + 1);
        return i == name.Length ? letters : -1;
    }

    // A cell name argument of a member: ArgumentNullException for null,
    // ArgumentException for a name that is none.
    public static (int Row, int Column) ParseArgument(string? name, string parameter)
    {
        try
        {
            return Parse(name ?? throw new ArgumentNullException(parameter));
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, parameter);
        }
    }

    // The name "A1:C3" of the area between two corners.
    public static string AreaName(int firstRow, int firstColumn, int lastRow, int lastColumn) =>
        Name(firstRow, firstColumn) + ":" + Name(lastRow, lastColumn);

    // The rows and columns of an area "A1" or "A1:C3" (with or without '$'),
    // first and last in order whichever corners are named; FormatException
    // for anything else.
    public static (int FirstRow, int FirstColumn, int LastRow, int LastColumn) ParseArea(string address)
    {
        string[] parts = address.Split(':');
        if (parts.Length > 2) throw new FormatException($"'{address}' is not a valid range address.");
        var a = Parse(parts[0].Replace("$", ""));
        var b = parts.Length == 2 ? Parse(parts[1].Replace("$", "")) : a;
        return (Math.Min(a.Row, b.Row), Math.Min(a.Column, b.Column), Math.Max(a.Row, b.Row), Math.Max(a.Column, b.Column));
    }

    // The rows and columns of an area as ParseArea reads it, or of whole
    // rows ("2:4", the area A2:XFD4) or whole columns ("B:D", B1:D1048576)
    // written alone, as a merge over them is written.
    public static (int FirstRow, int FirstColumn, int LastRow, int LastColumn) ParseAreaOrLines(string address)
    {
        string[] parts = address.Replace("$", "").Split(':');
        if (parts.Length == 2 && Line(parts[0]) is (bool rows, int a) && Line(parts[1]) is (bool alike, int b) && rows == alike)
            return rows ? (Math.Min(a, b), 0, Math.Max(a, b), MaxColumns - 1) : (0, Math.Min(a, b), MaxRows - 1, Math.Max(a, b));
        return ParseArea(address);
    }

    // A whole row ("4") or column ("D") of the sheet, named alone: whether
    // it is a row, and its index from 0; null for any other text.
    static (bool Row, int Index)? Line(string name)
    {
        int letters = Scanned(name, out int row, out int column);
        if (letters == 0 && row is > 0 and <= MaxRows) return (true, row - 1);
        if (letters == name.Length && column is > 0 and <= MaxColumns) return (false, column - 1);
        return null;
    }

    static FormatException BadName(string name) => new($"'{name}' is not a valid cell name.");
}
