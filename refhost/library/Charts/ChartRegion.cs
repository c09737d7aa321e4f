// A block of cells that a chart or sparkline range text names: "B2:B5",
// "$B$2:$D$5", "Sheet2!B2:D5", "'My data'!B2", with or without a leading
// '='. A range without a sheet name is on the sheet of its chart. The
// values are read from that sheet's cell store. A text that names a sheet
// can be made to name another (the sheet of a copy).
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

sealed record ChartRegion(string SheetPrefix, string? SheetName, int FirstRow, int FirstColumn, int LastRow, int LastColumn)
{
    public static ChartRegion Parse(string? text, string parameter)
    {
        if (text is null) throw new ArgumentNullException(parameter);
        string address = text.StartsWith('=') ? text[1..] : text;
        int bang = address.LastIndexOf('!');
        string prefix = bang < 0 ? "" : address[..(bang + 1)];
        string? sheet = bang < 0 ? null : Unquoted(address[..bang]);
        try
        {
            var (firstRow, firstColumn, lastRow, lastColumn) = CellReference.ParseArea(address[(bang + 1)..]);
            return new ChartRegion(prefix, sheet, firstRow, firstColumn, lastRow, lastColumn);
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, parameter);
        }
    }

    // The range text naming the sheet `to` where it names `from`; any other
    // text (one on its chart's own sheet, on a third sheet, or no range) as it is.
    public static string? Renamed(string? text, string from, string to)
    {
        if (string.IsNullOrEmpty(text)) return text;
        ChartRegion region;
        try
        {
            region = Parse(text, "area");
        }
        catch (ArgumentException)
        {
            return text;
        }
        if (region.SheetName is null || !SheetNames.Same(region.SheetName, from)) return text;
        string address = text.StartsWith('=') ? text[1..] : text;
        return text[..(text.Length - address.Length)] + Prefix(to) + address[region.SheetPrefix.Length..];
    }

    // Renames the range text the object's property holds.
    public static void RenameIn(RefObject obj, string property, string from, string to)
    {
        if (Bags.Get(obj, property) is not { Null: false } value) return;
        string? renamed = Renamed(value.Text, from, to);
        if (renamed != value.Text) Worksheets.Put(obj, property, Behaviours.Str(renamed));
    }

    // "Name!" for a plain name, "'My data'!" (its quotes doubled) for any other.
    static string Prefix(string sheet) =>
        (System.Text.RegularExpressions.Regex.IsMatch(sheet, @"^[A-Za-z_][A-Za-z0-9_.]*$") ? sheet : "'" + sheet.Replace("'", "''") + "'") + "!";

    static string Unquoted(string name) =>
        name.Length >= 2 && name[0] == '\'' && name[^1] == '\'' ? name[1..^1].Replace("''", "'") : name;

    public int RowCount => LastRow - FirstRow + 1;
    public int ColumnCount => LastColumn - FirstColumn + 1;

    // The text of the block in the form it was named in.
    public string Text
    {
        get
        {
            string first = CellReference.Name(FirstRow, FirstColumn);
            return SheetPrefix + (RowCount == 1 && ColumnCount == 1 ? first : first + ":" + CellReference.Name(LastRow, LastColumn));
        }
    }

    // Its columns (vertical) or its rows, one block each.
    public IEnumerable<ChartRegion> Lines(bool vertical) => vertical
        ? Enumerable.Range(FirstColumn, ColumnCount).Select(c => this with { FirstColumn = c, LastColumn = c })
        : Enumerable.Range(FirstRow, RowCount).Select(r => this with { FirstRow = r, LastRow = r });

    // The block without its first cell (the label that heads a line).
    public ChartRegion? WithoutFirst() =>
        RowCount * ColumnCount <= 1 ? null
        : ColumnCount == 1 ? this with { FirstRow = FirstRow + 1 } : this with { FirstColumn = FirstColumn + 1 };

    public IEnumerable<(int Row, int Column)> Places() =>
        from r in Enumerable.Range(FirstRow, RowCount) from c in Enumerable.Range(FirstColumn, ColumnCount) select (r, c);

    // The sheet the block is on: the named one among `home`'s siblings, else `home`.
    public RefObject SheetFrom(RefObject home)
    {
        if (SheetName is null) return home;
        return Worksheets.Siblings(home).FirstOrDefault(s => s is not null && SheetNames.Same(Worksheets.Name(s), SheetName))
               ?? throw new ArgumentException($"There is no worksheet named '{SheetName}'.");
    }

    // The stored values of its cells, row by row (an empty cell reads as null).
    public List<Value> Values(RefObject home)
    {
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(SheetFrom(home)));
        return Places().Select(p => store.At(p.Row, p.Column)?.Content ?? Value.Null).ToList();
    }
}
