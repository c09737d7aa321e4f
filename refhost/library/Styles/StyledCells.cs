// Styles of cells, rows, columns and ranges: each keeps a copy of the style
// it was given, and hands out a copy of it (a copy of the workbook's default
// style when it has none). A cell without a style of its own shows its
// row's, else its column's, else the workbook's default style.
// Setting the style of a row or a column sets it on the cells it holds; a
// range sets it on every cell it covers (a range of whole columns or rows on
// those lines). A StyleFlag limits what is applied to the parts it selects.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class StyledCells
{
    const string Cell = CellStore.CellType, Cells = "Varnox.Tabrix.Cells", Range = "Varnox.Tabrix.Range";
    const string Row = RowsMembers.Row, Column = "Varnox.Tabrix.Column";

    // The styles of the rows and the columns of a store, by index.
    sealed class LineStyles
    {
        public readonly Dictionary<(bool Rows, int Index), RefObject> Styles = new();
    }

    static readonly ConditionalWeakTable<CellStore, LineStyles> Lines = new();

    static RefObject? LineStyle(CellStore store, bool rows, int index)
    {
        LineStyles lines = Lines.GetOrCreateValue(store);
        lock (lines) return lines.Styles.TryGetValue((rows, index), out RefObject? style) ? style : null;
    }

    static RefObject OwnLineStyle(CellStore store, bool rows, int index)
    {
        LineStyles lines = Lines.GetOrCreateValue(store);
        lock (lines)
            if (lines.Styles.TryGetValue((rows, index), out RefObject? style)) return style;
        RefObject made = NewStyle(store);
        lock (lines)
        {
            if (!lines.Styles.TryGetValue((rows, index), out RefObject? style)) lines.Styles[(rows, index)] = style = made;
            return style;
        }
    }

    // A new style of the workbook whose sheet the store is: a copy of its default style.
    static RefObject NewStyle(CellStore store) =>
        WorkbookLook.NewStyle(SheetCells.SheetOf(store) is RefObject sheet ? DrawingLayer.WorkbookOf(sheet) : null);

    // Copies of the row and column styles of another store, in place of the store's own.
    public static void CopyLines(CellStore store, CellStore source)
    {
        LineStyles from = Lines.GetOrCreateValue(source), to = Lines.GetOrCreateValue(store);
        if (ReferenceEquals(from, to)) return;
        KeyValuePair<(bool, int), RefObject>[] styles;
        lock (from) styles = from.Styles.ToArray();
        var copies = styles.Select(s => (s.Key, Style: StyleObjects.CopyOf(s.Value))).ToList();
        lock (to)
        {
            to.Styles.Clear();
            foreach (var (key, style) in copies) to.Styles[key] = style;
        }
    }

    // The style a cell shows: its own, else its row's, else its column's (null for none).
    public static RefObject? Shown(CellEntry e)
    {
        RefObject? own;
        int row, column;
        lock (e.Store) (own, row, column) = (e.Style, e.Row, e.Column);
        return Shown(e.Store, own, row, column);
    }

    // The same, of a cell read out of its store without an entry.
    public static RefObject? Shown(CellStore store, CellSlot cell) => Shown(store, cell.Style, cell.Row, cell.Column);

    static RefObject? Shown(CellStore store, RefObject? own, int row, int column) =>
        own ?? LineStyle(store, true, row) ?? LineStyle(store, false, column);

    // The style the cell at a place shows, whether or not the place holds a cell yet.
    static RefObject? ShownAt(CellStore store, int row, int column)
    {
        CellStore.CheckCell(row, column);
        return store.At(row, column) is CellSlot e ? Shown(store, e) : LineStyle(store, true, row) ?? LineStyle(store, false, column);
    }

    // The cell's own style object, made from what it shows when it has none.
    static RefObject Own(CellEntry e)
    {
        lock (e.Store)
            if (e.Style is RefObject own) return own;
        RefObject? shown = Shown(e);
        RefObject made = shown is null ? NewStyle(e.Store) : StyleObjects.CopyOf(shown);
        lock (e.Store) return e.Style ??= made;
    }

    // A copy of the style for the caller (of the workbook's default style
    // where there is none), its colours resolved through the store's workbook.
    static Stored CopyOut(CellStore store, RefObject? style) =>
        Behaviours.Object(StyleColors.Linked(style is null ? NewStyle(store) : StyleObjects.CopyOf(style), store));

    static RefObject StyleArg(Invocation inv, int index) => inv.ObjectArg(index) ?? throw new ArgumentNullException("style");

    // Gives the style (all of it, or the parts a flag selects) to `target`.
    static void Give(RefObject target, RefObject style, RefObject? flag)
    {
        if (flag is null) StyleObjects.CopyInto(target, style);
        else StyleObjects.Apply(target, style, flag);
    }

    public static void SetCell(CellEntry e, RefObject style, RefObject? flag = null) => Give(Own(e), style, flag);

    // A row's or column's style, and the cells it holds.
    static void SetLine(CellStore store, bool rows, int index, RefObject style, RefObject? flag)
    {
        Give(OwnLineStyle(store, rows, index), style, flag);
        foreach (CellEntry e in rows ? store.Entries(index, index) : store.Entries(e => e.Column == index)) SetCell(e, style, flag);
    }

    // The most cells a range styles one by one.
    const long MaxStyledCells = 1 << 20;

    // Every cell of a range (made where it holds none yet); a range of whole
    // columns or whole rows styles them as lines.
    static void SetRange(RangePlace p, RefObject style, RefObject? flag)
    {
        if (p.RowCount == CellReference.MaxRows)
        {
            for (int c = p.FirstColumn; c <= p.LastColumn; ++c) SetLine(p.Store, false, c, style, flag);
            return;
        }
        if (p.ColumnCount == CellReference.MaxColumns)
        {
            for (int r = p.FirstRow; r <= p.LastRow; ++r) SetLine(p.Store, true, r, style, flag);
            return;
        }
        if ((long)p.RowCount * p.ColumnCount > MaxStyledCells)
            throw new NotSupportedException($"The range {p.Address} is too large to be styled cell by cell.");
        for (int r = p.FirstRow; r <= p.LastRow; ++r)
            for (int c = p.FirstColumn; c <= p.LastColumn; ++c)
                SetCell(p.Store.Get(r, c), style, flag);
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
        Behaviours.Add(Cell, inv => Behaviours.Bool(Entry(inv).Style is not null), "get_IsStyleSet", "get_HasCustomStyle");

        foreach (var (type, rows) in new[] { (Row, true), (Column, false) })
        {
            Behaviours.Add(type, inv => CopyOut(Line(inv).Store, LineStyle(Line(inv).Store, rows, Line(inv).Index)), "call_000_GetStyle", "get_Style");
            Behaviours.Add(type, "call_000_SetStyle", inv => Behaviours.Done(() => SetLine(Line(inv).Store, rows, Line(inv).Index, StyleArg(inv, 0), null)));
            Behaviours.Add(type, "call_000_ApplyStyle", inv => Behaviours.Done(() =>
                SetLine(Line(inv).Store, rows, Line(inv).Index, StyleArg(inv, 0), inv.ObjectArg(1) ?? throw new ArgumentNullException("flag"))));
            Behaviours.Add(type, "get_HasCustomStyle", inv => Behaviours.Bool(LineStyle(Line(inv).Store, rows, Line(inv).Index) is not null));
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
