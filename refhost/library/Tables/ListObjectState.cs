// One table of a sheet: its block of cells (header and totals rows
// included), whether it shows a header row and a totals row, and its
// columns, the items of its ListColumnCollection's item store. Showing the
// totals row adds a row below the data, hiding it takes that row away. With
// a header row, each header cell holds its column's name as text: the
// table writes a name it gives into its cell, and what the store writes
// into the cell names the column (TableCells).
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

sealed class ListObjectState : ObjectState
{
    public ListObjectState(RefObject sheet, (int, int, int, int) area, bool headerRow, bool totalsRow)
    {
        Sheet = sheet;
        (StartRow, StartColumn, EndRow, EndColumn) = area;
        HeaderRow = headerRow;
        TotalsRow = totalsRow;
        Table = new RefObject(TableModel.TableType, false, this);
        ColumnsObject = new RefObject(TableModel.ColumnsType, false, new ListColumnsOwner(this));
    }

    public readonly RefObject Sheet, Table, ColumnsObject;
    public int StartRow, StartColumn, EndRow, EndColumn;
    public bool HeaderRow, TotalsRow;

    public override ObjectState Clone() => this;

    public string Address => CellReference.AreaName(StartRow, StartColumn, EndRow, EndColumn);

    public bool Overlaps(ListObjectState other) =>
        StartRow <= other.EndRow && other.StartRow <= EndRow && StartColumn <= other.EndColumn && other.StartColumn <= EndColumn;

    public bool Covers(int row, int column) => row >= StartRow && row <= EndRow && column >= StartColumn && column <= EndColumn;

    // The rows between the header and totals rows.
    public (int First, int Last) DataRows => (StartRow + (HeaderRow ? 1 : 0), EndRow - (TotalsRow ? 1 : 0));

    CellStore Store => CellStore.Of(WorkbookContent.CellsOf(Sheet));

    public List<RefObject> Columns => ItemStore.Elements(ItemStore.Of(ColumnsObject)).OfType<RefObject>().ToList();

    // The texts of the header cells, read now.
    public List<string> HeaderTexts()
    {
        CellStore store = Store;
        lock (store)
            return Enumerable.Range(StartColumn, EndColumn - StartColumn + 1)
                .Select(c => store.At(StartRow, c)?.DisplayText ?? "").ToList();
    }

    // Names the columns by the texts (null: no header row), as adding a
    // table does; the columns are made when the table has none yet.
    public void NameColumns(List<string>? texts)
    {
        int width = EndColumn - StartColumn + 1;
        List<RefObject> columns = Columns;
        while (columns.Count < width) columns.Add(NewColumn(""));
        if (columns.Count > width) columns.RemoveRange(width, columns.Count - width);
        SetNamedColumns(columns, texts ?? (IReadOnlyList<string?>)new string?[width]);
    }

    // Makes the columns those given and names them in order: column k by
    // texts[k] (its header cell's text, a file's name for it, or the name it
    // keeps), or "Column<k+1>" where that is null or empty; a name another
    // column has already, regardless of case, gets the first free number
    // from 2 appended. The texts are placed first and the made-up names
    // after them, so that no made-up name takes a text's place. With a
    // header row, each header cell is given its column's name.
    public void SetNamedColumns(List<RefObject> columns, IReadOnlyList<string?> texts)
    {
        var names = new string[columns.Count];
        HashSet<string> taken = TableModel.NameSet();
        foreach (bool madeUp in new[] { false, true })
            for (int k = 0; k < columns.Count; ++k)
                if (string.IsNullOrEmpty(texts[k]) == madeUp) taken.Add(names[k] = FreeName(k, texts[k], taken));
        for (int k = 0; k < columns.Count; ++k) Worksheets.Put(columns[k], "Name", Behaviours.Str(names[k]));
        SetColumns(columns);
        if (HeaderRow)
            for (int k = 0; k < columns.Count; ++k) PutName(k, names[k]);
    }

    // The name column k takes from a text beside the names taken: the text,
    // or "Column<k+1>" for none; a name taken already becomes its stem
    // followed by the first free number from 2.
    static string FreeName(int k, string? text, HashSet<string> taken)
    {
        bool none = string.IsNullOrEmpty(text);
        string stem = none ? "Column" : text!;
        string name = none ? stem + (k + 1) : text!;
        for (int n = 2; taken.Contains(name); ++n) name = stem + n;
        return name;
    }

    // The name column k takes from a value written into its header cell
    // (TableCells.Header, under the store's lock): the text the cell shows
    // of it, or a name of its own for an empty cell, unique in the table.
    public string HeaderPut(int k, Value content)
    {
        List<RefObject> columns = Columns;
        string text = CellEntry.DisplayTextOf(content);
        if (k >= columns.Count) return text;
        HashSet<string> taken = TableModel.NameSet();
        for (int i = 0; i < columns.Count; ++i)
            if (i != k) taken.Add(Worksheets.Name(columns[i]));
        string name = FreeName(k, text, taken);
        Worksheets.Put(columns[k], "Name", Behaviours.Str(name));
        return name;
    }

    // Moves the table to the block: a column whose cells stay in the table
    // stays with them, with its settings, and a column the block gains is
    // new. With a header row the header cells name the columns; without
    // one, a column kept keeps its name and a new one is named as a new
    // table's are.
    public void Resize((int, int, int, int) area, bool headerRow)
    {
        int oldStart = StartColumn;
        List<RefObject> old = Columns;
        (StartRow, StartColumn, EndRow, EndColumn) = area;
        HeaderRow = headerRow;
        List<string>? texts = headerRow ? HeaderTexts() : null;
        var columns = new List<RefObject>();
        var named = new List<string?>();
        for (int c = StartColumn; c <= EndColumn; ++c)
        {
            RefObject? kept = c - oldStart >= 0 && c - oldStart < old.Count ? old[c - oldStart] : null;
            columns.Add(kept ?? NewColumn(""));
            named.Add(texts is not null ? texts[c - StartColumn] : kept is null ? null : Worksheets.Name(kept));
        }
        SetNamedColumns(columns, named);
    }

    // `count` new columns at index k (columns inserted into the table's
    // block, which has grown already), named as empty header cells are.
    public void InsertColumns(int k, int count)
    {
        List<RefObject> columns = Columns;
        List<string?> named = columns.Select(c => (string?)Worksheets.Name(c)).ToList();
        for (int i = 0; i < count; ++i)
        {
            columns.Insert(k, NewColumn(""));
            named.Insert(k, null);
        }
        SetNamedColumns(columns, named);
    }

    // Takes out `count` columns from index k (their cells deleted).
    public void RemoveColumns(int k, int count)
    {
        List<RefObject> columns = Columns;
        if (k >= columns.Count) return;
        columns.RemoveRange(k, Math.Min(count, columns.Count - k));
        SetColumns(columns);
    }

    // The cell at the offsets from the table's top left cell; ArgumentException outside the table.
    public CellEntry CellAt(int rowOffset, int columnOffset)
    {
        if (!Covers(StartRow + rowOffset, StartColumn + columnOffset))
            throw new ArgumentException($"The offsets ({rowOffset}, {columnOffset}) lie outside the table {Address}.");
        return Store.Get(StartRow + rowOffset, StartColumn + columnOffset);
    }

    public RefObject NewColumn(string name)
    {
        var column = new RefObject(TableModel.ColumnType, false, new ListColumnState(this));
        Worksheets.Put(column, "Name", Behaviours.Str(name));
        Worksheets.Put(column, "TotalsCalculation", Behaviours.Enum(TableModel.NoTotals));
        return column;
    }

    public void SetColumns(IEnumerable<RefObject> columns) =>
        ItemStore.SetElements(ItemStore.Of(ColumnsObject), columns.Cast<RefObject?>().ToList());

    public RefObject Column(int index)
    {
        List<RefObject> columns = Columns;
        if (index < 0 || index >= columns.Count) throw VariantCollection.IndexOutOfRange("index");
        return columns[index];
    }

    public RefObject OwnColumn(RefObject? column) =>
        column is not null && Columns.Contains(column) ? column
            : throw new ArgumentException("The column is not a column of this table.", "listColumn");

    public RefObject? ColumnNamed(string? name) =>
        name is null ? null : Columns.FirstOrDefault(c => TableModel.SameName(Worksheets.Name(c), name));

    // Renames a column: names are unique in the table; the header cell shows the name.
    public void Rename(RefObject column, string? name)
    {
        if (string.IsNullOrEmpty(name)) throw new ArgumentException("A table column's name can not be empty.", "value");
        if (ColumnNamed(name) is RefObject other && !ReferenceEquals(other, column))
            throw new ArgumentException($"The table already has a column named '{name}'.", "value");
        Worksheets.Put(column, "Name", Behaviours.Str(name));
        if (HeaderRow && Columns.IndexOf(column) is int k and >= 0) PutName(k, name);
    }

    // The header cell of column k holds its name.
    void PutName(int k, string name) => Store.PutName(StartRow, StartColumn + k, name);

    public void ShowTotals(bool show)
    {
        if (show == TotalsRow) return;
        if (show) CellStore.CheckCell(EndRow + 1, EndColumn);
        EndRow += show ? 1 : -1;
        TotalsRow = show;
    }
}

// The table a ListColumnCollection holds the columns of.
sealed class ListColumnsOwner : ObjectState
{
    public ListColumnsOwner(ListObjectState table) => Table = table;

    public readonly ListObjectState Table;

    public override ObjectState Clone() => this;
}

// A column of a table.
sealed class ListColumnState : ObjectState
{
    public ListColumnState(ListObjectState table) => Table = table;

    public readonly ListObjectState Table;

    public override ObjectState Clone() => this;
}
