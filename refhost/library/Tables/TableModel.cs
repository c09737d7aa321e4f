// The tables (list objects) of a worksheet: its ListObjectCollection stores
// them as the items of its item store, and each table's ListColumnCollection
// its columns the same way (so the generic list members see them too). A
// table covers a block of the sheet's cells; with a header row its columns
// are named by the header cells (an empty or repeated header gets a name of
// its own, written into its cell), without one "Column1", "Column2" ...
// Table names are unique in the workbook regardless of case; tables of a
// sheet never overlap. The sheet's cell store knows its tables
// (TableCells), so that they follow its cells.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

static class TableModel
{
    public const string Namespace = "Varnox.Tabrix.Tables.";
    public const string CollectionType = Namespace + "ListObjectCollection";
    public const string TableType = Namespace + "ListObject";
    public const string ColumnType = Namespace + "ListColumn";
    public const string ColumnsType = Namespace + "ListColumnCollection";
    const string Property = "ListObjects";

    // TotalsCalculation.NONE: a new column has no totals function.
    public const int NoTotals = 0;

    public static RefObject CollectionOf(RefObject sheet) => PivotModel.SheetChild(sheet, Property, CollectionType);

    public static List<RefObject?> Tables(RefObject collection) => Owned.Elements(collection);

    // The items of a sheet's collection child (none when it was never made).
    public static List<RefObject> ItemsOf(RefObject sheet, string property)
    {
        RefObject? collection;
        lock (sheet.Children) sheet.Children.TryGetValue(property, out collection);
        return collection is null ? new List<RefObject>() : Owned.Elements(collection).OfType<RefObject>().ToList();
    }

    // The items of that child of every sheet of the sheet's workbook (of the
    // sheet alone when it is in none).
    public static IEnumerable<RefObject> ItemsOfWorkbook(RefObject sheet, string property)
    {
        List<RefObject?> sheets = Worksheets.Siblings(sheet);
        if (!sheets.Contains(sheet)) sheets.Add(sheet);
        return sheets.OfType<RefObject>().SelectMany(s => ItemsOf(s, property));
    }

    public static List<ListObjectState> OfSheet(RefObject sheet) =>
        ItemsOf(sheet, Property).Select(t => t.State).OfType<ListObjectState>().ToList();

    static IEnumerable<RefObject> OfWorkbook(RefObject sheet) => ItemsOfWorkbook(sheet, Property);

    public static bool SameName(string a, string b) => string.Equals(a, b, StringComparison.OrdinalIgnoreCase);

    public static string Name(RefObject table) => Worksheets.Text(table, "DisplayName");

    // Throws ArgumentException unless no other table of the workbook has the name.
    public static void CheckName(RefObject sheet, string? name, RefObject? self)
    {
        CheckValid(name);
        if (OfWorkbook(sheet).Any(t => !ReferenceEquals(t, self) && SameName(Name(t), name!))) throw Taken(name!);
    }

    // Throws ArgumentException for a name no table can have.
    public static void CheckValid(string? name)
    {
        if (string.IsNullOrEmpty(name) || name.Any(char.IsWhiteSpace))
            throw new ArgumentException($"'{name}' is not a valid table name.", "value");
    }

    // A set of names (of tables, or of a table's columns) told apart as SameName does.
    public static HashSet<string> NameSet() => new(StringComparer.OrdinalIgnoreCase);

    public static ArgumentException Taken(string name) => new($"A table named '{name}' already exists.", "value");

    // The block between two corners, first and last in order; ArgumentException outside the sheet.
    public static (int, int, int, int) Block(int startRow, int startColumn, int endRow, int endColumn)
    {
        CellStore.CheckCell(startRow, startColumn);
        CellStore.CheckCell(endRow, endColumn);
        return (Math.Min(startRow, endRow), Math.Min(startColumn, endColumn), Math.Max(startRow, endRow), Math.Max(startColumn, endColumn));
    }

    // Adds a table over the block; its index.
    public static int Add(RefObject collection, (int, int, int, int) area, bool hasHeaders)
    {
        RefObject sheet = PivotModel.SheetOf(collection);
        var taken = new HashSet<string>(OfWorkbook(sheet).Select(Name), StringComparer.OrdinalIgnoreCase);
        string name = Enumerable.Range(1, int.MaxValue).Select(n => "Table" + n).First(n => !taken.Contains(n));
        ListObjectState table = Place(sheet, name, area, hasHeaders, totals: false);
        table.NameColumns(hasHeaders ? table.HeaderTexts() : null);
        return Append(collection, table);
    }

    // A table made over the block, not yet in its collection.
    public static ListObjectState Place(RefObject sheet, string name, (int, int, int, int) area, bool hasHeaders, bool totals)
    {
        CheckRows(area, hasHeaders, totals);
        var table = new ListObjectState(sheet, area, hasHeaders, totals);
        CheckFree(table, null);
        Worksheets.Put(table.Table, "DisplayName", Behaviours.Str(name));
        return table;
    }

    // Throws ArgumentException when the table's block meets another table
    // of its sheet than `self`.
    static void CheckFree(ListObjectState table, ListObjectState? self)
    {
        foreach (ListObjectState other in OfSheet(table.Sheet))
            if (!ReferenceEquals(other, self) && other.Overlaps(table))
                throw new ArgumentException($"The range {table.Address} overlaps the table '{Name(other.Table)}'.");
    }

    // The header and the totals row are two rows: a table of one row cannot
    // show both (a file could not say where its data and its filter lie).
    public static void CheckRows((int StartRow, int, int EndRow, int) area, bool header, bool totals)
    {
        if (header && totals && area.StartRow == area.EndRow)
            throw new ArgumentException(
                $"The table of one row {CellReference.AreaName(area.StartRow, area.Item2, area.EndRow, area.Item4)} cannot show both a header row and a totals row.");
    }

    // Shows the header row, which may not be the totals row: its cells name
    // the columns, as those of a table added with a header row do.
    public static void ShowHeader(ListObjectState table, bool show)
    {
        CheckRows((table.StartRow, table.StartColumn, table.EndRow, table.EndColumn), show, table.TotalsRow);
        bool shown = show && !table.HeaderRow;
        table.HeaderRow = show;
        if (shown) table.NameColumns(table.HeaderTexts());
    }

    // Shows or hides the totals row: a row shown below the data may meet no other table.
    public static void ShowTotals(ListObjectState table, bool show)
    {
        if (!show && table.TotalsRow && table.StartRow == table.EndRow)
            throw new ArgumentException($"The table {table.Address} is its totals row alone: hiding that row would leave it no row.");
        if (show && !table.TotalsRow && table.EndRow + 1 < CellReference.MaxRows)
            CheckFree(new ListObjectState(table.Sheet, (table.EndRow + 1, table.StartColumn, table.EndRow + 1, table.EndColumn), false, false), table);
        table.ShowTotals(show);
    }

    // Moves the table to the block, which may meet no other table of its sheet.
    public static void Resize(ListObjectState table, (int, int, int, int) area, bool hasHeaders)
    {
        CheckRows(area, hasHeaders, table.TotalsRow);
        CheckFree(new ListObjectState(table.Sheet, area, hasHeaders, table.TotalsRow), table);
        table.Resize(area, hasHeaders);
    }

    // Adds the table to its sheet's collection; its index.
    public static int Append(RefObject collection, ListObjectState table)
    {
        int index = Owned.Append(collection, table.Table);
        TableCells.Follow(table.Sheet);
        return index;
    }

    // Makes the tables of `target` copies of those of `source`, over the same
    // blocks with the same settings and columns; a name another table of the
    // target's workbook has becomes the first free "<name>_<n>", the name cut
    // before "_<n>" to fit a file.
    public static void CopyTables(RefObject target, RefObject source)
    {
        RefObject collection = CollectionOf(target);
        Owned.RemoveWhere(collection, _ => true);
        foreach (ListObjectState from in OfSheet(source))
        {
            var taken = new HashSet<string>(OfWorkbook(target).Select(Name), StringComparer.OrdinalIgnoreCase);
            string name = Name(from.Table);
            if (taken.Contains(name)) name = NumberedNames.FirstFree(name, n => $"_{n}", 2, XlsxTables.MaxName, taken);
            ListObjectState table = Place(target, name, (from.StartRow, from.StartColumn, from.EndRow, from.EndColumn), from.HeaderRow, from.TotalsRow);
            Bags.CopyInto(table.Table, from.Table, ["DisplayName"]);
            table.SetColumns(from.Columns.Select(c =>
            {
                RefObject column = table.NewColumn(Worksheets.Name(c));
                Bags.CopyInto(column, c, []);
                return column;
            }));
            Append(collection, table);
        }
        TableCells.Follow(target);
    }

    public static RefObject? At(RefObject collection, int index) => Owned.At(collection, index);

    public static RefObject? Named(RefObject collection, string? name) =>
        name is null ? null : Owned.FirstWhere(collection, t => SameName(Name(t), name));

    public static ListObjectState State(RefObject? table) =>
        table?.State as ListObjectState ?? throw new ArgumentException("The table belongs to no worksheet.", "table");

    // Takes the table out of its sheet's collection; its cells stay as they are.
    public static void Remove(ListObjectState table)
    {
        Owned.RemoveWhere(CollectionOf(table.Sheet), t => ReferenceEquals(t, table.Table));
        TableCells.Follow(table.Sheet);
    }
}
