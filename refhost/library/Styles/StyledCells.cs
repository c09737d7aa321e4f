// Styles of cells, rows, columns and ranges: each holds the number of a
// record of its workbook's pool (StylePool), and hands out a copy of the
// record (a copy of the workbook's default style when it has none). A cell
// without a style of its own shows its row's, else its column's, else the
// workbook's default style.
// Setting the style of a row or a column sets it on the cells it holds; a
// range sets it on every cell it covers (a range of whole columns or rows on
// those lines). A StyleFlag limits what is applied to the parts it selects:
// the record given is the one shown with those parts taken from the style.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class StyledCells
{
    const string Cell = CellStore.CellType, Cells = "Varnox.Tabrix.Cells", Range = "Varnox.Tabrix.Range";
    const string Row = RowsMembers.Row, Column = "Varnox.Tabrix.Column";
    const int None = StylePool.None;

    // The style records of the rows and the columns of a store, by index.
    sealed class LineStyles
    {
        public readonly Dictionary<(bool Rows, int Index), int> Styles = new();
    }

    static readonly ConditionalWeakTable<CellStore, LineStyles> Lines = new();

    static int LineStyle(CellStore store, bool rows, int index)
    {
        if (!Lines.TryGetValue(store, out LineStyles? lines)) return None;
        lock (lines) return lines.Styles.TryGetValue((rows, index), out int style) ? style : None;
    }

    static void SetLineStyle(CellStore store, bool rows, int index, int style)
    {
        LineStyles lines = Lines.GetOrCreateValue(store);
        lock (lines) lines.Styles[(rows, index)] = style;
    }

    // A new style of the workbook whose pool the store's is: a copy of its default style.
    static RefObject NewStyle(CellStore store) => WorkbookLook.NewStyle(StylePool.Of(store).Workbook);

    // The row and column styles of another store, in place of the store's own.
    public static void CopyLines(CellStore store, CellStore source)
    {
        LineStyles from = Lines.GetOrCreateValue(source), to = Lines.GetOrCreateValue(store);
        if (ReferenceEquals(from, to)) return;
        KeyValuePair<(bool, int), int>[] styles;
        lock (from) styles = from.Styles.ToArray();
        Func<int, int> mine = StylePool.Of(store).From(StylePool.Of(source));
        var copies = styles.Select(s => (s.Key, Style: mine(s.Value))).ToList();
        lock (to)
        {
            to.Styles.Clear();
            foreach (var (key, style) in copies) to.Styles[key] = style;
        }
    }

    // The record a cell shows: its own, else its row's, else its column's (0 for none).
    public static int Shown(CellStore store, CellSlot cell) => Shown(store, cell.StyleId, cell.Row, cell.Column);

    static int Shown(CellEntry e)
    {
        int own, row, column;
        lock (e.Store) (own, row, column) = (e.StyleId, e.Row, e.Column);
        return Shown(e.Store, own, row, column);
    }

    static int Shown(CellStore store, int own, int row, int column)
    {
        if (own != None) return own;
        int line = LineStyle(store, true, row);
        return line != None ? line : LineStyle(store, false, column);
    }

    // The record the cell at a place shows, whether or not the place holds a cell yet.
    static int ShownAt(CellStore store, int row, int column)
    {
        CellStore.CheckCell(row, column);
        return Shown(store, store.At(row, column) is CellSlot e ? e.StyleId : None, row, column);
    }

    // A copy of the record for the caller (of the workbook's default style
    // where there is none), its colours resolved through the store's workbook.
    static Stored CopyOut(CellStore store, int shown) =>
        Behaviours.Object(StyleColors.Linked(StylePool.Of(store).Style(shown) is RefObject record ? StyleObjects.CopyOf(record) : NewStyle(store), store));

    static RefObject StyleArg(Invocation inv, int index) => inv.ObjectArg(index) ?? throw new ArgumentNullException("style");

    // The records a style gives (all of it, or the parts a flag selects), by
    // the record each place showed before: each worked out once.
    sealed class Giving(CellStore store, RefObject style, RefObject? flag)
    {
        readonly StylePool pool = StylePool.Of(store);
        Dictionary<int, int>? given;  // with a flag only
        int whole = -1;

        public int From(int shown)
        {
            if (flag is null) return whole >= 0 ? whole : whole = pool.IdOf(style);
            given ??= new();
            if (given.TryGetValue(shown, out int id)) return id;
            RefObject target = pool.Style(shown) is RefObject record ? StyleObjects.CopyOf(record) : NewStyle(store);
            StyleObjects.Apply(target, style, flag);
            return given[shown] = pool.IdOf(target);
        }
    }

    public static void SetCell(CellEntry e, RefObject style, RefObject? flag = null)
    {
        int id = new Giving(e.Store, style, flag).From(Shown(e));
        lock (e.Store) e.StyleId = id;
    }

    // The styles of the rows (or columns) from `first` to `last`, and the
    // cells they hold, each given the style over what it showed (its line's
    // own style now, where it has none): the lines first, then their cells
    // in one pass over the store.
    static void SetLines(CellStore store, bool rows, int first, int last, Giving giving)
    {
        for (int index = first; index <= last; ++index) SetLineStyle(store, rows, index, giving.From(LineStyle(store, rows, index)));
        int firstRow = rows ? first : 0, lastRow = rows ? last : CellReference.MaxRows - 1;
        int firstColumn = rows ? 0 : first, lastColumn = rows ? CellReference.MaxColumns - 1 : last;
        store.Restyle(firstRow, lastRow, firstColumn, lastColumn, false, (row, column, own) => giving.From(Shown(store, own, row, column)));
    }

    static void SetLine(CellStore store, bool rows, int index, RefObject style, RefObject? flag) =>
        SetLines(store, rows, index, index, new Giving(store, style, flag));

    // The most cells a range styles one by one.
    const long MaxStyledCells = 1 << 20;

    // Every cell of a range (made where it holds none yet); a range of whole
    // columns or whole rows styles them as lines.
    static void SetRange(RangePlace p, RefObject style, RefObject? flag)
    {
        var giving = new Giving(p.Store, style, flag);
        if (p.RowCount == CellReference.MaxRows)
        {
            SetLines(p.Store, false, p.FirstColumn, p.LastColumn, giving);
            return;
        }
        if (p.ColumnCount == CellReference.MaxColumns)
        {
            SetLines(p.Store, true, p.FirstRow, p.LastRow, giving);
            return;
        }
        if ((long)p.RowCount * p.ColumnCount > MaxStyledCells)
            throw new NotSupportedException($"The range {p.Address} is too large to be styled cell by cell.");
        p.Store.Restyle(p.FirstRow, p.LastRow, p.FirstColumn, p.LastColumn, true, (row, column, own) => giving.From(Shown(p.Store, own, row, column)));
    }

    static CellEntry Entry(Invocation inv) => CellStore.EntryOf(inv.This());
    static StorePlace Line(Invocation inv) => StorePlace.Of(inv.This());
    static RangePlace Block(Invocation inv) => (RangePlace)inv.This().State!;
    static CellStore Store(Invocation inv) => CellStore.Of(inv.This());

    internal static void Register()
    {
        Behaviours.Add(Cell, inv => CopyOut(Entry(inv).Store, Shown(Entry(inv))),
                       "call_000_GetStyle", "call_001_GetStyle",
                       "call_000_GetDisplayStyle", "call_001_GetDisplayStyle", "call_002_GetDisplayStyle");
        Behaviours.Add(Cell, inv => Behaviours.Done(() => SetCell(Entry(inv), StyleArg(inv, 0))), "call_000_SetStyle", "call_001_SetStyle");
        Behaviours.Add(Cell, "call_002_SetStyle", inv => Behaviours.Done(() => SetCell(Entry(inv), StyleArg(inv, 0), inv.ObjectArg(1))));
        Behaviours.Add(Cell, inv => Behaviours.Bool(Entry(inv).StyleId != None), "get_IsStyleSet", "get_HasCustomStyle");

        foreach (var (type, rows) in new[] { (Row, true), (Column, false) })
        {
            Behaviours.Add(type, inv => CopyOut(Line(inv).Store, LineStyle(Line(inv).Store, rows, Line(inv).Index)), "call_000_GetStyle", "get_Style");
            Behaviours.Add(type, "call_000_SetStyle", inv => Behaviours.Done(() => SetLine(Line(inv).Store, rows, Line(inv).Index, StyleArg(inv, 0), null)));
            Behaviours.Add(type, "call_000_ApplyStyle", inv => Behaviours.Done(() =>
                SetLine(Line(inv).Store, rows, Line(inv).Index, StyleArg(inv, 0), inv.ObjectArg(1) ?? throw new ArgumentNullException("flag"))));
            Behaviours.Add(type, "get_HasCustomStyle", inv => Behaviours.Bool(LineStyle(Line(inv).Store, rows, Line(inv).Index) != None));
        }

        Behaviours.Add(Range, inv => Behaviours.Done(() => SetRange(Block(inv), StyleArg(inv, 0), null)), "call_000_SetStyle", "call_001_SetStyle");
        Behaviours.Add(Range, "call_000_ApplyStyle", inv => Behaviours.Done(() =>
            SetRange(Block(inv), StyleArg(inv, 0), inv.ObjectArg(1) ?? throw new ArgumentNullException("flag"))));

        Behaviours.Add(Cells, inv => CopyOut(Store(inv), ShownAt(Store(inv), inv.IntArg(0), inv.IntArg(1))),
                       "call_000_GetCellStyle", "call_000_GetCellDisplayStyle", "call_001_GetCellDisplayStyle");
        Behaviours.Add(Cells, "call_000_ApplyRowStyle", inv => Behaviours.Done(() =>
            SetLine(Store(inv), true, inv.IntArg(0), StyleArg(inv, 1), inv.ObjectArg(2) ?? throw new ArgumentNullException("flag"))));
        Behaviours.Add(Cells, "call_000_ApplyColumnStyle", inv => Behaviours.Done(() =>
            SetLine(Store(inv), false, inv.IntArg(0), StyleArg(inv, 1), inv.ObjectArg(2) ?? throw new ArgumentNullException("flag"))));
    }
}
