// The cell grid of one worksheet, behind its Cells object: the cells by row
// and column, the sizes and hidden flags of rows and columns, and the
// standard sizes. Every access locks the store.
//
// The cells sit in compact rows (CellRows, CellRow): a value, a formula and
// the number of a style record (StylePool) in slots of their row's arrays, with no object for each
// cell. A CellEntry, and the Cell object over it, is made when something asks
// for a cell, and lives while something holds it (LiveEntries). Code that
// only reads cells takes them as CellSlot values: the filters of Entries and
// the row-order enumeration StoredCells (for the file writer) see them so;
// Put fills a cell without making its entry, and Remove empties one, for
// the file reader.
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

        public RefObject? GetEnumerator(Call call, RefObject self) => ObjectsEnumerator.OverCells(Store, 0, int.MaxValue);
    }

    readonly CellRows rows = new();
    internal StylePool? Pool;  // the pool its style numbers are of (StylePool.Of)
    readonly LiveEntries live = new();
    readonly Dictionary<int, double> rowHeights = new();
    readonly HashSet<int> hiddenRows = new();
    // A column width or hidden flag comes from a span of columns at once
    // (a file's col element): kept as runs, it costs one whatever the span.
    ColumnRuns columnWidths = new(), hiddenColumns = new();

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

    static bool InSheet(int row, int column) =>
        row >= 0 && row < CellReference.MaxRows && column >= 0 && column < CellReference.MaxColumns;

    // The entry at the place, made when it does not exist yet.
    public CellEntry Get(int row, int column)
    {
        CheckCell(row, column);
        lock (this)
        {
            if (live.Find(row, column) is CellEntry entry) return entry;
            Slot(row, column, make: true);
            return Made(row, column);
        }
    }

    public CellEntry? Find(int row, int column)
    {
        if (!InSheet(row, column)) return null;
        lock (this)
            return live.Find(row, column) ?? (Slot(row, column, make: false).Cells is null ? null : Made(row, column));
    }

    // What the cell at the place holds, read without making its entry; null
    // when the place holds no cell.
    public CellSlot? At(int row, int column)
    {
        if (!InSheet(row, column)) return null;
        lock (this) return Slot(row, column, make: false) is (CellRow r, int i) ? r.Slot(row, i) : null;
    }

    // A new entry for a stored cell that has none (the caller holds the lock).
    CellEntry Made(int row, int column)
    {
        var entry = new CellEntry(this, row, column);
        live.Add(entry);
        return entry;
    }

    // The entry of a stored cell (the caller holds the lock).
    CellEntry EntryAt(int row, int column) => live.Find(row, column) ?? Made(row, column);

    // The slot of a cell: its row and index there; no row when the cell is
    // not stored and `make` is false (the caller holds the lock).
    (CellRow? Cells, int Index) Slot(int row, int column, bool make)
    {
        CellRow? cells = make ? rows.MakeAt(row) : rows.At(row);
        if (cells is null) return (null, -1);
        int i = cells.IndexOf(column);
        if (i >= 0) return (cells, i);
        if (!make) return (null, -1);
        ++rows.Cells;
        return (cells, cells.Insert(~i, column));
    }

    // What the entries of stored cells read and write (the caller holds the lock).
    internal Value ContentAt(int row, int column) => Slot(row, column, false) is (CellRow r, int i) ? r.Content(i) : Value.Null;
    internal string? FormulaAt(int row, int column) => Slot(row, column, false) is (CellRow r, int i) ? r.Formula(i) : null;
    internal int StyleIdAt(int row, int column) => Slot(row, column, false) is (CellRow r, int i) ? r.StyleId(i) : StylePool.None;
    internal bool HasDataAt(int row, int column) => Slot(row, column, false) is (CellRow r, int i) && r.HasData(i);

    internal int ValueTypeAt(int row, int column) =>
        Slot(row, column, false) is (CellRow r, int i) ? CellSlotValues.TypeOf(r.Kinds[i], r.References?[i]) : CellEntry.TypeNull;

    // The sheet's tables, while it has any (null: none, and a write costs a
    // null check more). Every write of a cell's value or formula passes by
    // them: a table's header cell is its column's name (TableCells.Header).
    internal TableCells? Tables;

    internal void PutContent(int row, int column, Value content)
    {
        var (r, i) = Slot(row, column, true);
        Tables?.Header(row, column, ref content);
        r!.SetContent(i, content);
    }

    internal void PutFormula(int row, int column, string? formula)
    {
        var (r, i) = Slot(row, column, true);
        if (Tables is not null && Tables.InHeader(row, column)) formula = null;
        r!.SetFormula(i, formula);
    }

    // A table's header cell holding its column's name: the table's own way
    // in, which names its columns itself (past TableCells.Header).
    internal void PutName(int row, int column, string name)
    {
        lock (this)
        {
            var (r, i) = Slot(row, column, true);
            r!.SetContent(i, CellEntry.OfText(name));
            r.SetFormula(i, null);
        }
    }

    internal void PutStyleId(int row, int column, int id)
    {
        var (r, i) = Slot(row, column, true);
        r!.SetStyleId(i, id);
    }

    // Fills a cell (made when missing) without making its entry: the file
    // reader's way in. Cells put in row order go to the end of their row.
    public void Put(int row, int column, Value content, string? formula, int styleId)
    {
        CheckCell(row, column);
        lock (this)
        {
            var (r, i) = Slot(row, column, true);
            if (Tables is not null && Tables.Header(row, column, ref content)) formula = null;
            r!.SetContent(i, content);
            r.SetFormula(i, formula);
            r.SetStyleId(i, styleId);
        }
    }

    // Empties a place the file reader filled before, where a file lists it
    // again: its cell goes, as though never filled; one that something holds
    // stays, holding nothing.
    public void Remove(int row, int column)
    {
        CheckCell(row, column);
        lock (this)
        {
            if (Slot(row, column, false) is not (CellRow r, int i)) return;
            if (live.Find(row, column) is not null)
            {
                r.SetContent(i, Value.Null);
                r.SetFormula(i, null);
                r.SetStyleId(i, StylePool.None);
                return;
            }
            r.RemoveRange(i, i + 1);
            --rows.Cells;
        }
    }

    // The same as Put, the cell keeping its style.
    public void Put(int row, int column, Value content, string? formula)
    {
        CheckCell(row, column);
        lock (this)
        {
            var (r, i) = Slot(row, column, true);
            if (Tables is not null && Tables.Header(row, column, ref content)) formula = null;
            r!.SetContent(i, content);
            r.SetFormula(i, formula);
        }
    }

    // Gives the cells of the block new style numbers, `restyle` making one of
    // a cell's row, column and own number, without making entries: with
    // `make` every place of the block gets a cell, else only the cells it holds.
    internal void Restyle(int firstRow, int lastRow, int firstColumn, int lastColumn, bool make, Func<int, int, int, int> restyle)
    {
        lock (this)
        {
            if (make)
            {
                for (int row = firstRow; row <= lastRow; ++row)
                    for (int column = firstColumn; column <= lastColumn; ++column)
                    {
                        var (r, i) = Slot(row, column, true);
                        r!.SetStyleId(i, restyle(row, column, r.StyleId(i)));
                    }
                return;
            }
            foreach (var (index, r) in rows.InOrder(firstRow, lastRow))
                for (int i = r.LowerBound(Math.Max(firstColumn, 0)); i < r.Count && r.Columns[i] <= lastColumn; ++i)
                    r.SetStyleId(i, restyle(index, r.Columns[i], r.StyleId(i)));
        }
    }

    // The .NET Cell of an entry: one object per entry, so two reads of the
    // same cell compare equal.
    public static RefObject CellObject(CellEntry entry)
    {
        lock (entry.Store) return entry.Object ??= new RefObject(CellType, false, entry);
    }

    public static CellEntry EntryOf(RefObject cell) =>
        cell.State as CellEntry ?? throw new InvalidOperationException("The cell does not belong to a worksheet.");

    // A Cell object that comes to hold something of its own (a property kept
    // in its bag, a child object) keeps its entry, and so itself, for as
    // long as the store lives: a later read of the cell finds it again.
    public static void Keep(RefObject obj)
    {
        if (obj.State is not CellEntry e) return;
        lock (e.Store)
            if (!e.Removed) e.Store.live.Keep(e);
    }

    // The entries of the cells that pass, in row-major order.
    public List<CellEntry> Entries(Func<CellSlot, bool>? where = null) => Entries(0, int.MaxValue, where);

    // The same, of the rows from `firstRow` to `lastRow`.
    public List<CellEntry> Entries(int firstRow, int lastRow, Func<CellSlot, bool>? where = null)
    {
        var entries = new List<CellEntry>();
        lock (this)
            foreach (var (index, r) in rows.InOrder(firstRow, lastRow))
                for (int i = 0; i < r.Count; ++i)
                    if (where is null || where(r.Slot(index, i))) entries.Add(EntryAt(index, r.Columns[i]));
        return entries;
    }

    // The entry of the first cell after the place in row-major order, in the
    // rows up to `lastRow`, that passes; null when none does. An enumeration
    // takes its cells so, one at a time, holding none but the one in hand.
    public CellEntry? After(int row, int column, int lastRow, Func<CellSlot, bool>? where = null)
    {
        lock (this)
            foreach (var (index, r) in rows.InOrder(row, lastRow))
                for (int i = index == row ? r.LowerBound(column + 1) : 0; i < r.Count; ++i)
                    if (where is null || where(r.Slot(index, i))) return EntryAt(index, r.Columns[i]);
        return null;
    }

    // The entry of the first (or last) cell in row-major order of the rows
    // from `firstRow` to `lastRow` that passes; null when none does.
    public CellEntry? Edge(bool last, int firstRow = 0, int lastRow = int.MaxValue, Func<CellSlot, bool>? where = null)
    {
        lock (this)
            foreach (var (index, r) in last ? rows.InReverse(firstRow, lastRow) : rows.InOrder(firstRow, lastRow))
                for (int k = 0; k < r.Count; ++k)
                {
                    int i = last ? r.Count - 1 - k : k;
                    if (where is null || where(r.Slot(index, i))) return EntryAt(index, r.Columns[i]);
                }
        return null;
    }

    // The cells that pass, in row-major order, without entries: the store is
    // locked while one row is read, not while the caller works on it.
    public IEnumerable<CellSlot> StoredCells(Func<CellSlot, bool>? where = null)
    {
        var row = new List<CellSlot>();
        for (int next = 0; next < CellReference.MaxRows;)
        {
            row.Clear();
            int found = -1;
            lock (this)
                foreach (var (index, r) in rows.InOrder(next))
                {
                    for (int i = 0; i < r.Count; ++i)
                        if (r.Slot(index, i) is var slot && (where is null || where(slot))) row.Add(slot);
                    found = index;
                    break;
                }
            if (found < 0) yield break;
            foreach (CellSlot slot in row) yield return slot;
            next = found + 1;
        }
    }

    public int Count
    {
        get { lock (this) return rows.Cells; }
    }

    // The extremes of the rows or columns of the cells that pass; -1 when none does.
    public int Extreme(bool rows, bool max, bool dataOnly)
    {
        lock (this)
        {
            if (rows)
            {
                foreach (var (index, r) in max ? this.rows.InReverse() : this.rows.InOrder())
                    if (!dataOnly || FirstData(r, !max) >= 0) return index;
                return -1;
            }
            int extreme = -1;
            foreach (var (_, r) in this.rows.InOrder())
            {
                int i = dataOnly ? FirstData(r, !max) : max ? r.Count - 1 : 0;
                if (i < 0) continue;
                int column = r.Columns[i];
                if (extreme < 0 || (max ? column > extreme : column < extreme)) extreme = column;
            }
            return extreme;
        }
    }

    // The index of the row's first (or last) cell with data; -1 for none.
    static int FirstData(CellRow r, bool fromStart)
    {
        for (int k = 0; k < r.Count; ++k)
        {
            int i = fromStart ? k : r.Count - 1 - k;
            if (r.HasData(i)) return i;
        }
        return -1;
    }

    // The rows (or columns) that hold cells, in order.
    public int[] Used(bool rows)
    {
        lock (this)
        {
            if (rows) return this.rows.InOrder().Select(r => r.Index).ToArray();
            var used = new bool[CellReference.MaxColumns];
            foreach (var (_, r) in this.rows.InOrder())
                for (int i = 0; i < r.Count; ++i) used[r.Columns[i]] = true;
            return Enumerable.Range(0, used.Length).Where(c => used[c]).ToArray();
        }
    }

    // Takes the entries of the cells out of the store with what they hold:
    // their wrappers still read it (the caller holds the lock).
    void RemoveEntry(CellEntry e)
    {
        var (r, i) = Slot(e.Row, e.Column, false);
        if (r is null) e.Remove(Value.Null, null, StylePool.None);
        else e.Remove(r.Content(i), r.Formula(i), r.StyleId(i));
    }

    // Makes the store hold what `source` holds: a cell for each of its cells
    // with the same value, formula and style (a record of this store's pool), the sizes and
    // hidden flags of its rows and columns and its standard sizes. The cells
    // held before are taken out, as deleted ones are.
    public void CopyFrom(CellStore source)
    {
        if (ReferenceEquals(source, this)) return;
        List<(int Index, CellRow Cells)> copied;
        Dictionary<int, double> heights;
        ColumnRuns widths, columns;
        HashSet<int> rows;
        double standardHeight, standardWidth;
        lock (source)
        {
            copied = source.rows.InOrder().Select(r => (r.Index, r.Cells.Clone())).ToList();
            (heights, widths) = (new(source.rowHeights), new(source.columnWidths));
            (rows, columns) = (new(source.hiddenRows), new ColumnRuns(source.hiddenColumns));
            (standardHeight, standardWidth) = (source.StandardHeight, source.StandardWidth);
        }
        Func<int, int> mine = StylePool.Of(this).From(StylePool.Of(source));
        foreach (var (_, r) in copied)
            if (r.StyleIds is int[] styles)
                for (int i = 0; i < r.Count; ++i) styles[i] = mine(styles[i]);
        lock (this)
        {
            foreach (var (e, _) in live.All()) RemoveEntry(e);
            live.Clear();
            this.rows.Clear();
            foreach (var (index, r) in copied) this.rows.Set(index, r);
            Replace(rowHeights, heights);
            columnWidths = widths;
            hiddenRows.Clear();
            hiddenRows.UnionWith(rows);
            hiddenColumns = columns;
            (StandardHeight, StandardWidth) = (standardHeight, standardWidth);
        }
    }

    static void Replace(Dictionary<int, double> sizes, Dictionary<int, double> by)
    {
        sizes.Clear();
        foreach (var (index, size) in by) sizes[index] = size;
    }

    // Clears the values and formulas of the block's cells; a table's header
    // cell cleared gets a name of its own (TableCells.Header).
    public void Clear(int startRow, int startColumn, int endRow, int endColumn)
    {
        lock (this)
            foreach (var (index, r) in rows.InOrder(startRow, endRow))
                for (int i = r.LowerBound(Math.Max(startColumn, 0)); i < r.Count && r.Columns[i] <= endColumn; ++i)
                {
                    Value cleared = Value.Null;
                    Tables?.Header(index, r.Columns[i], ref cleared);
                    r.SetContent(i, cleared);
                    r.SetFormula(i, null);
                }
    }

    // Inserts `count` rows (or columns) before `at`, or deletes them when
    // count is negative: the cells, sizes and hidden flags behind move. An
    // insert never pushes anything off the sheet: one that would push a
    // value, a formula or a merged area past the last row (or column) is
    // refused and changes nothing; styles, sizes and hidden flags pushed past
    // it are dropped, as a spreadsheet drops them. The sheet's tables move
    // and resize with their cells (TableCells.Shift), and a shift a table
    // refuses (TableCells.CheckShift) changes nothing either.
    public void Shift(bool rows, int at, int count)
    {
        if (at < 0 || count == 0) return;
        int limit = rows ? CellReference.MaxRows : CellReference.MaxColumns;
        lock (this)
        {
            Tables?.CheckShift(rows, at, count, limit);
            if (count > 0) CheckNothingPushedOff(rows, at, count, limit);
            int deletedEnd = count < 0 ? (int)Math.Min((long)at - count, int.MaxValue) : at;
            // The entries behind `at` move with their cells, or leave the store
            // with those deleted or pushed past the last row (or column).
            var moved = new List<(CellEntry Entry, bool Kept)>();
            foreach (var (e, kept) in live.All())
            {
                int index = rows ? e.Row : e.Column;
                if (index < at) continue;
                live.Remove(e, e.Row, e.Column);
                if (index < deletedEnd || (long)index + count >= limit)
                {
                    RemoveEntry(e);
                    continue;
                }
                if (rows) e.Row += count;
                else e.Column += count;
                moved.Add((e, kept));
            }
            if (rows) ShiftRows(at, count, deletedEnd);
            else ShiftColumns(at, count, deletedEnd);
            foreach (var (e, kept) in moved) live.Put(e, kept);
            if (rows)
            {
                ShiftKeys(rowHeights, at, count, limit);
                ShiftSet(hiddenRows, at, count, limit);
            }
            else
            {
                columnWidths.Shift(at, count, limit);
                hiddenColumns.Shift(at, count, limit);
            }
            Tables?.Shift(rows, at, count);
        }
        MergedAreas.Shift(this, rows, at, count);
    }

    void ShiftRows(int at, int count, int deletedEnd)
    {
        var behind = rows.InOrder(at).ToList();
        foreach (var (index, _) in behind) rows.Set(index, null);
        foreach (var (index, r) in behind)
            if (index >= deletedEnd && (long)index + count < CellReference.MaxRows) rows.Set(index + count, r);
    }

    void ShiftColumns(int at, int count, int deletedEnd)
    {
        foreach (var (_, r) in rows.InOrder())
        {
            int before = r.Count;
            int from = r.LowerBound(at);
            if (count < 0) r.RemoveRange(from, r.LowerBound(deletedEnd));
            for (int i = from; i < r.Count; ++i)
            {
                long column = (long)r.Columns[i] + count;
                if (column >= CellReference.MaxColumns)
                {
                    r.RemoveRange(i, r.Count);
                    break;
                }
                r.Columns[i] = (ushort)column;
            }
            rows.Cells -= before - r.Count;
        }
    }

    // Throws ArgumentException when inserting `count` rows (or columns) at
    // `at` would push a value, a formula or a merged area past `limit`.
    void CheckNothingPushedOff(bool rows, int at, int count, int limit)
    {
        string what = rows ? "row" : "column";
        long first = (long)limit - count;  // the first index pushed off
        int from = (int)Math.Max(at, first);
        foreach (var (index, r) in rows ? this.rows.InOrder(from) : this.rows.InOrder())
            for (int i = rows ? 0 : r.LowerBound(from); i < r.Count; ++i)
                if (r.HasData(i))
                    throw new ArgumentException(
                        $"Inserting {count} {what}(s) would push the cell {CellReference.Name(index, r.Columns[i])} off the sheet, which has {limit} {what}s.");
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
        lock (this) columnWidths.Set(column, column, width);
    }

    public bool IsHidden(bool rows, int index)
    {
        lock (this) return rows ? hiddenRows.Contains(index) : hiddenColumns.Contains(index);
    }

    public void SetHidden(bool rows, int index, int count, bool hidden)
    {
        if (count <= 0) return;
        CheckCell(rows ? index : 0, rows ? 0 : index);
        int last = (int)Math.Min((long)index + count - 1, int.MaxValue);
        CheckCell(rows ? last : 0, rows ? 0 : last);
        lock (this)
        {
            if (!rows)
            {
                if (hidden) hiddenColumns.Set(index, last, ColumnRuns.On);
                else hiddenColumns.Remove(index, last);
                return;
            }
            for (int i = index; i <= last; ++i)
                if (hidden) hiddenRows.Add(i);
                else hiddenRows.Remove(i);
        }
    }

    // The heights set on rows and the rows hidden, by index; the widths set
    // on columns and the columns hidden, as runs. Copies, as the file layer takes them.
    public SortedDictionary<int, double> RowHeights()
    {
        lock (this) return new(rowHeights);
    }

    public SortedSet<int> HiddenRows()
    {
        lock (this) return new(hiddenRows);
    }

    public (ColumnRuns Widths, ColumnRuns Hidden) ColumnSettings()
    {
        lock (this) return (new(columnWidths), new(hiddenColumns));
    }

    // The column widths (within the bounds of a width) and hidden flags of a
    // file, in place of the store's own.
    public void RestoreColumns(ColumnRuns widths, ColumnRuns hidden)
    {
        lock (this) (columnWidths, hiddenColumns) = (new(widths), new(hidden));
    }

    // Unit conversions: rows in points, columns in characters of the
    // standard font (7 pixels each plus 5 pixels of padding); a column
    // narrower than one character (12 pixels) is that many twelfths of one,
    // as the spreadsheet application shows it.
    public const int DigitPixels = 7, PaddingPixels = 5, OneCharacterPixels = DigitPixels + PaddingPixels;
    public static int PointsToPixels(double points) => (int)Math.Round(points * PixelsPerInch / PointsPerInch);
    public static double PixelsToPoints(int pixels) => pixels * PointsPerInch / PixelsPerInch;
    public static int WidthToPixels(double width) =>
        width <= 0 ? 0 : (int)Math.Round(width < 1 ? width * OneCharacterPixels : width * DigitPixels + PaddingPixels);
    public static double PixelsToWidth(int pixels) =>
        pixels <= 0 ? 0 : pixels < OneCharacterPixels ? pixels / (double)OneCharacterPixels : (pixels - PaddingPixels) / (double)DigitPixels;
}
