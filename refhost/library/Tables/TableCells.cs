// The tables of a sheet as its cell store sees them. The store holds one
// only while its sheet has a table, so a write on a sheet without tables
// costs a null check and one on a sheet with tables a look at each table.
//
// A table's header cells are its columns' names. Every road that writes a
// cell's value (a put, the value setter, a formula's value, a clear, a copy,
// a sort, an import, a range's values ...) reaches the store's write path,
// which hands what it writes into a header cell to Header: the column takes
// the text the cell shows of it (a number or a boolean as the cell shows
// it; an empty cell a name "Column<n>" of its own; a name another column of
// the table has, the first free number from 2 appended, as the spreadsheet
// application does), and the cell keeps that name as text. A header cell
// holds no formula: the application turns one into the text of its value,
// and a formula put there is not kept (a formula given with its value
// leaves that value's text as the name).
//
// When rows or columns are inserted or deleted, the tables move and resize
// with their cells, as merged areas do (Shift): an insert at or before a
// table's first row (column) moves it, one inside it grows it (columns
// inserted inside add columns, named as an emptied header cell is and
// written into the header row), one after its last row (column) leaves it
// as it is. A delete before it moves it, one of some of its rows shrinks
// it (the totals row deleted, it shows totals no more), one of some of its
// columns takes those columns out, and one of all its rows or all its
// columns removes the table, nothing of it being left. A delete of its
// header row that leaves other rows of it is refused, as is an insert
// that would push a table off the sheet (CheckShift), before anything moves.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

sealed class TableCells
{
    readonly ListObjectState[] tables;

    TableCells(ListObjectState[] tables) => this.tables = tables;

    // Tells the sheet's store the tables the sheet has now: called whenever
    // a table is added to or taken out of the sheet.
    public static void Follow(RefObject sheet)
    {
        List<ListObjectState> tables = TableModel.OfSheet(sheet);
        CellStore store = CellStore.Of(WorkbookContent.CellsOf(sheet));
        lock (store) store.Tables = tables.Count == 0 ? null : new TableCells(tables.ToArray());
    }

    ListObjectState? HeaderAt(int row, int column)
    {
        foreach (ListObjectState t in tables)
            if (t.HeaderRow && row == t.StartRow && column >= t.StartColumn && column <= t.EndColumn) return t;
        return null;
    }

    public bool InHeader(int row, int column) => HeaderAt(row, column) is not null;

    // What a header cell keeps of the value written into it: its column's
    // name, which the value gives it. False, the value as it is, for a cell
    // of no header row. The caller holds the store's lock.
    public bool Header(int row, int column, ref Value content)
    {
        if (HeaderAt(row, column) is not ListObjectState table) return false;
        content = CellEntry.OfText(table.HeaderPut(column - table.StartColumn, content));
        return true;
    }

    static string Name(ListObjectState table) => TableModel.Name(table.Table);

    // Throws ArgumentException when inserting `count` rows (or columns) at
    // `at` (deleting them, for a negative count) is no change a table can
    // follow. The caller holds the store's lock.
    public void CheckShift(bool rows, int at, int count, int limit)
    {
        string what = rows ? "row" : "column";
        long deletedEnd = (long)at - Math.Min(count, 0);
        foreach (ListObjectState t in tables)
        {
            int first = rows ? t.StartRow : t.StartColumn, last = rows ? t.EndRow : t.EndColumn;
            if (count > 0 && last >= at && (long)last + count >= limit)
                throw new ArgumentException(
                    $"Inserting {count} {what}(s) would push the table '{Name(t)}' ({t.Address}) off the sheet, which has {limit} {what}s.");
            if (count < 0 && rows && t.HeaderRow && at <= first && first < deletedEnd && deletedEnd <= last)
                throw new ArgumentException(
                    $"Deleting {-count} row(s) from row {at + 1} would delete the header row of the table '{Name(t)}' ({t.Address}) " +
                    "and keep its other rows: delete all of its rows, or convert it to a range first.");
        }
    }

    // The tables follow `count` rows (or columns) inserted at `at`, or
    // deleted from it for a negative count, once the cells have moved, as
    // merged areas do (MergedAreas.Shifted). The caller holds the store's lock.
    public void Shift(bool rows, int at, int count)
    {
        int deletedEnd = count < 0 ? (int)Math.Min((long)at - count, int.MaxValue) : at;
        var removed = new List<ListObjectState>();
        foreach (ListObjectState t in tables)
        {
            int first = rows ? t.StartRow : t.StartColumn, last = rows ? t.EndRow : t.EndColumn;
            if (at > last) continue;  // behind the table: it stays as it is
            (int newFirst, int newLast) = MergedAreas.Shifted(first, last, at, count);
            if (newLast < newFirst)
            {
                removed.Add(t);  // nothing of it is left
                continue;
            }
            if (count < 0 && rows && t.TotalsRow && last < deletedEnd) t.TotalsRow = false;
            if (count < 0 && !rows && deletedEnd > first)
            {
                int from = Math.Max(at, first);
                t.RemoveColumns(from - first, Math.Min(deletedEnd, last + 1) - from);
            }
            Place(t, rows, newFirst, newLast);
            if (count > 0 && !rows && at > first) t.InsertColumns(at - first, count);
        }
        foreach (ListObjectState t in removed) TableModel.Remove(t);
    }

    static void Place(ListObjectState t, bool rows, int first, int last)
    {
        if (rows) (t.StartRow, t.EndRow) = (first, last);
        else (t.StartColumn, t.EndColumn) = (first, last);
    }
}
