// One table of a sheet: its block of cells (header and totals rows
// included), whether it shows a header row and a totals row, and its
// columns, the items of its ListColumnCollection's item store. Showing the
// totals row adds a row below the data, hiding it takes that row away.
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

    // Names the columns by the texts (null: no header row) or "Column<n>".
    // The columns are made when the table has none yet.
    public void NameColumns(List<string>? texts)
    {
        var names = new List<string>();
        for (int k = 0; k <= EndColumn - StartColumn; ++k) names.Add(NameOf(k, texts, names));
        List<RefObject> columns = Columns;
        if (columns.Count == 0) SetColumns(names.Select(NewColumn));
        else
            for (int k = 0; k < columns.Count && k < names.Count; ++k) Worksheets.Put(columns[k], "Name", Behaviours.Str(names[k]));
    }

    // The name of column k: its header text, or "Column<k+1>" for none; a
    // name taken already becomes the text followed by the first free number.
    // A header cell whose text is not its column's name is given the name.
    string NameOf(int k, List<string>? texts, List<string> taken)
    {
        string text = texts?[k] ?? "";
        string stem = text.Length == 0 ? "Column" : text;
        string name = text.Length == 0 ? stem + (k + 1) : text;
        for (int n = 2; taken.Contains(name, StringComparer.OrdinalIgnoreCase); ++n) name = stem + n;
        if (texts is not null && name != text) PutHeader(k, name);
        return name;
    }

    // Moves the table to the block: the columns it keeps keep their names,
    // those it gains are named as a new table's are.
    public void Resize((int, int, int, int) area, bool headerRow)
    {
        (StartRow, StartColumn, EndRow, EndColumn) = area;
        HeaderRow = headerRow;
        List<string>? texts = headerRow ? HeaderTexts() : null;
        List<RefObject> columns = Columns.Take(EndColumn - StartColumn + 1).ToList();
        List<string> names = columns.Select(Worksheets.Name).ToList();
        for (int k = columns.Count; k <= EndColumn - StartColumn; ++k)
        {
            names.Add(NameOf(k, texts, names));
            columns.Add(NewColumn(names[k]));
        }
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
        if (HeaderRow && Columns.IndexOf(column) is int k and >= 0) PutHeader(k, name);
    }

    void PutHeader(int column, string text) => CellMembers.Put(Store.Get(StartRow, StartColumn + column), CellEntry.OfText(text));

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
