// The cell grid of one worksheet, behind its Cells object: the cells by row
// and column, the sizes and hidden flags of rows and columns, and the
// standard sizes. Every access locks the store.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public sealed class CellStore
{
    public const string CellType = "Varnox.Tabrix.Cell";
    // Points per inch, and the screen's pixels per inch.
    public const double PointsPerInch = 72, PixelsPerInch = 96;

    static readonly ConditionalWeakTable<RefObject, CellStore> Stores = new();

    // The store of a Cells object, made on first use. It becomes the object's
    // state, which makes the Cells enumerable; a Cells whose state is already
    // its property bag keeps the store beside it.
    public static CellStore Of(RefObject cells)
    {
        lock (cells)
        {
            cells.State ??= new CellsState(new CellStore());
            if (cells.State is CellsState state) return state.Store;
        }
        return Stores.GetValue(cells, _ => new CellStore());
    }

    sealed class CellsState : ObjectState, IEnumerableState
    {
        public CellsState(CellStore store) => Store = store;

        public readonly CellStore Store;

        public override ObjectState Clone() => this;

        public RefObject? GetEnumerator(Call call, RefObject self) => ObjectsEnumerator.OverCells(Store.Entries());
    }

    readonly SortedDictionary<(int Row, int Column), CellEntry> cells = new();
    readonly Dictionary<int, double> rowHeights = new();
    readonly Dictionary<int, double> columnWidths = new();
    readonly HashSet<int> hiddenRows = new();
    readonly HashSet<int> hiddenColumns = new();

    public const double DefaultStandardHeight = 12.75, DefaultStandardWidth = 8.43;
    public double StandardHeight = DefaultStandardHeight;  // points
    public double StandardWidth = DefaultStandardWidth;    // characters of the default font

    // The most a row is high, in points, and a column wide, in characters.
    public const double MaxRowHeight = 409.5, MaxColumnWidth = 255;

    public static void CheckCell(int row, int column)
    {
        if (row < 0 || row >= CellReference.MaxRows)
            throw new ArgumentException($"Invalid row index: {row}.", nameof(row));
        if (column < 0 || column >= CellReference.MaxColumns)
            throw new ArgumentException($"Invalid column index: {column}.", nameof(column));
    }

    // The entry at the place, made when it does not exist yet.
    public CellEntry Get(int row, int column)
    {
        CheckCell(row, column);
        lock (this)
        {
            if (!cells.TryGetValue((row, column), out var entry))
                cells[(row, column)] = entry = new CellEntry(this, row, column);
            return entry;
        }
    }

    public CellEntry? Find(int row, int column)
    {
        lock (this) return cells.TryGetValue((row, column), out var entry) ? entry : null;
    }

    // The .NET Cell of an entry: one object per entry, so two reads of the
    // same cell compare equal.
    public static RefObject CellObject(CellEntry entry)
    {
        lock (entry.Store) return entry.Object ??= new RefObject(CellType, false, entry);
    }

    public static CellEntry EntryOf(RefObject cell) =>
        cell.State as CellEntry ?? throw new InvalidOperationException("The cell does not belong to a worksheet.");

    public List<CellEntry> Entries(Func<CellEntry, bool>? where = null)
    {
        lock (this) return cells.Values.Where(e => where is null || where(e)).ToList();
    }

    public int Count
    {
        get { lock (this) return cells.Count; }
    }

    // The extremes of the rows or columns of the entries that pass; -1 when none does.
    public int Extreme(bool rows, bool max, bool dataOnly)
    {
        var indices = Entries(e => !dataOnly || e.HasData).Select(e => rows ? e.Row : e.Column).ToList();
        if (indices.Count == 0) return -1;
        return max ? indices.Max() : indices.Min();
    }

    // Makes the store hold what `source` holds: a cell for each of its cells
    // with the same value and formula and a copy of its style, the sizes and
    // hidden flags of its rows and columns and its standard sizes. The cells
    // held before are taken out, as deleted ones are.
    public void CopyFrom(CellStore source)
    {
        if (ReferenceEquals(source, this)) return;
        List<(int Row, int Column, Value Content, string? Formula, RefObject? Style)> copied;
        Dictionary<int, double> heights, widths;
        HashSet<int> rows, columns;
        double standardHeight, standardWidth;
        lock (source)
        {
            copied = source.cells.Values.Select(e => (e.Row, e.Column, e.Content, e.Formula, e.Style)).ToList();
            (heights, widths) = (new(source.rowHeights), new(source.columnWidths));
            (rows, columns) = (new(source.hiddenRows), new(source.hiddenColumns));
            (standardHeight, standardWidth) = (source.StandardHeight, source.StandardWidth);
        }
        var entries = copied.Select(c => new CellEntry(this, c.Row, c.Column)
        {
            Content = c.Content, Formula = c.Formula, Style = c.Style is null ? null : StyleObjects.CopyOf(c.Style),
        }).ToList();
        lock (this)
        {
            foreach (CellEntry e in cells.Values) e.Removed = true;
            cells.Clear();
            foreach (CellEntry e in entries) cells[(e.Row, e.Column)] = e;
            Replace(rowHeights, heights);
            Replace(columnWidths, widths);
            hiddenRows.Clear();
            hiddenRows.UnionWith(rows);
            hiddenColumns.Clear();
            hiddenColumns.UnionWith(columns);
            (StandardHeight, StandardWidth) = (standardHeight, standardWidth);
        }
    }

    static void Replace(Dictionary<int, double> sizes, Dictionary<int, double> by)
    {
        sizes.Clear();
        foreach (var (index, size) in by) sizes[index] = size;
    }

    public void Clear(int startRow, int startColumn, int endRow, int endColumn)
    {
        lock (this)
            foreach (var e in cells.Values)
                if (e.Row >= startRow && e.Row <= endRow && e.Column >= startColumn && e.Column <= endColumn)
                {
                    e.Content = Value.Null;
                    e.Formula = null;
                }
    }

    // Inserts `count` rows (or columns) before `at`, or deletes them when
    // count is negative: the cells, sizes and hidden flags behind move. An
    // insert never pushes anything off the sheet: one that would push a
    // value, a formula or a merged area past the last row (or column) is
    // refused and changes nothing; styles, sizes and hidden flags pushed past
    // it are dropped, as a spreadsheet drops them.
    public void Shift(bool rows, int at, int count)
    {
        if (at < 0 || count == 0) return;
        int limit = rows ? CellReference.MaxRows : CellReference.MaxColumns;
        lock (this)
        {
            if (count > 0) CheckNothingPushedOff(rows, at, count, limit);
            int deletedEnd = count < 0 ? at - count : at;
            var moved = new List<CellEntry>();
            foreach (var e in cells.Values.ToList())
            {
                int index = rows ? e.Row : e.Column;
                if (index < at) continue;
                cells.Remove((e.Row, e.Column));
                if (index < deletedEnd || (long)index + count >= limit)
                {
                    e.Removed = true;
                    continue;
                }
                if (rows) e.Row += count;
                else e.Column += count;
                moved.Add(e);
            }
            foreach (var e in moved) cells[(e.Row, e.Column)] = e;
            ShiftKeys(rows ? rowHeights : columnWidths, at, count, limit);
            ShiftSet(rows ? hiddenRows : hiddenColumns, at, count, limit);
        }
        MergedAreas.Shift(this, rows, at, count);
    }

    // Throws ArgumentException when inserting `count` rows (or columns) at
    // `at` would push a value, a formula or a merged area past `limit`.
    void CheckNothingPushedOff(bool rows, int at, int count, int limit)
    {
        string what = rows ? "row" : "column";
        long first = (long)limit - count;  // the first index pushed off
        foreach (CellEntry e in cells.Values)
            if ((rows ? e.Row : e.Column) is int index && index >= at && index >= first && e.HasData)
                throw new ArgumentException(
                    $"Inserting {count} {what}(s) would push the cell {e.Name} off the sheet, which has {limit} {what}s.");
        foreach (Area a in MergedAreas.Get(this))
            if ((rows ? a.EndRow : a.EndColumn) is int end && end >= at && end >= first)
                throw new ArgumentException(
                    $"Inserting {count} {what}(s) would push the merged area {CellReference.AreaName(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn)} off the sheet, which has {limit} {what}s.");
    }

    static void ShiftKeys(Dictionary<int, double> sizes, int at, int count, int limit)
    {
        var kept = sizes.Where(kv => kv.Key < at || (kv.Key >= at - Math.Min(count, 0) && (long)kv.Key + count < limit))
                        .Select(kv => (Key: kv.Key < at ? kv.Key : kv.Key + count, kv.Value)).ToList();
        sizes.Clear();
        foreach (var (key, value) in kept) sizes[key] = value;
    }

    static void ShiftSet(HashSet<int> set, int at, int count, int limit)
    {
        var kept = set.Where(i => i < at || (i >= at - Math.Min(count, 0) && (long)i + count < limit))
                      .Select(i => i < at ? i : i + count).ToList();
        set.Clear();
        set.UnionWith(kept);
    }

    // Row heights in points, column widths in characters.
    public double RowHeight(int row)
    {
        lock (this) return rowHeights.TryGetValue(row, out double h) ? h : StandardHeight;
    }

    public void SetRowHeight(int row, double points)
    {
        if (!(points >= 0 && points <= MaxRowHeight)) throw new ArgumentException("Row height must be between 0 and 409.5.", "height");
        CheckCell(row, 0);
        lock (this) rowHeights[row] = points;
    }

    public double ColumnWidth(int column)
    {
        lock (this) return columnWidths.TryGetValue(column, out double w) ? w : StandardWidth;
    }

    public void SetColumnWidth(int column, double width)
    {
        if (!(width >= 0 && width <= MaxColumnWidth)) throw new ArgumentException("Column width must be between 0 and 255.", nameof(width));
        CheckCell(0, column);
        lock (this) columnWidths[column] = width;
    }

    public bool IsHidden(bool rows, int index)
    {
        lock (this) return (rows ? hiddenRows : hiddenColumns).Contains(index);
    }

    public void SetHidden(bool rows, int index, int count, bool hidden)
    {
        if (count <= 0) return;
        CheckCell(rows ? index : 0, rows ? 0 : index);
        int last = (int)Math.Min((long)index + count - 1, int.MaxValue);
        CheckCell(rows ? last : 0, rows ? 0 : last);
        lock (this)
            for (int i = index; i < index + count; ++i)
                if (hidden) (rows ? hiddenRows : hiddenColumns).Add(i);
                else (rows ? hiddenRows : hiddenColumns).Remove(i);
    }

    // The heights set on rows (or the widths set on columns), and the rows
    // (or columns) hidden, by index.
    public SortedDictionary<int, double> Sizes(bool rows)
    {
        lock (this) return new(rows ? rowHeights : columnWidths);
    }

    public SortedSet<int> Hidden(bool rows)
    {
        lock (this) return new(rows ? hiddenRows : hiddenColumns);
    }

    // Unit conversions: rows in points, columns in characters of the
    // standard font (7 pixels each plus 5 pixels of padding).
    public static int PointsToPixels(double points) => (int)Math.Round(points * PixelsPerInch / PointsPerInch);
    public static double PixelsToPoints(int pixels) => pixels * PointsPerInch / PixelsPerInch;
    public static int WidthToPixels(double width) => width <= 0 ? 0 : (int)Math.Round(width * 7 + 5);
    public static double PixelsToWidth(int pixels) => pixels <= 5 ? 0 : (pixels - 5) / 7.0;
}
