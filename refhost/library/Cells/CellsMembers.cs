// Varnox.Tabrix.Cells: a worksheet's cell store. Cells are found (and made)
// by row and column or by name; the extremes follow the stored cells; rows
// and columns report and change their sizes, hide and move.
using System;
using System.Linq;

namespace Varnox.Refhost;

static class CellsMembers
{
    const string T = "Varnox.Tabrix.Cells";

    static CellStore Store(Invocation inv) => CellStore.Of(inv.This());

    static Stored? CellAt(Invocation inv, int row, int column) =>
        Behaviours.Object(CellStore.CellObject(Store(inv).Get(row, column)));

    static Stored? Existing(Invocation inv, int row, int column)
    {
        CellStore.CheckCell(row, column);
        return Store(inv).Find(row, column) is CellEntry e ? Behaviours.Object(CellStore.CellObject(e)) : Behaviours.Object(null);
    }

    static (int Row, int Column) Parse(string? name) => CellReference.ParseArgument(name, "cell_name");

    // A child object of the Cells that belongs to its store (rows, columns).
    static Stored? Child(Invocation inv, string property, Func<CellStore, RefObject> make)
    {
        RefObject self = inv.This();
        lock (self.Children)
        {
            if (!self.Children.TryGetValue(property, out var child)) self.Children[property] = child = make(CellStore.Of(self));
            return Behaviours.Object(child);
        }
    }

    // The data cell at the end of a block: the last one in row-major order.
    static Stored? LastData(Invocation inv, int startRow, int endRow, int startColumn, int endColumn)
    {
        CellEntry? last = Store(inv).Edge(true, startRow, endRow, e => e.HasData && e.Column >= startColumn && e.Column <= endColumn);
        return Behaviours.Object(last is null ? null : CellStore.CellObject(last));
    }

    static Stored? Shift(Invocation inv, bool rows, int at, int count)
    {
        if (count < 0) throw new ArgumentException("The count must not be negative.", rows ? "total_rows" : "total_columns");
        Store(inv).Shift(rows, at, count);
        return null;
    }

    static Stored? Delete(Invocation inv, bool rows, int at, int count)
    {
        if (count < 0) throw new ArgumentException("The count must not be negative.", rows ? "total_rows" : "total_columns");
        Store(inv).Shift(rows, at, -count);
        return Behaviours.Bool(true);
    }

    // A row height or column width in the unit asked (TabrixUnitType: 1
    // pixel, 2 point, 4 inch, 6 centimetre, 7 character).
    static double InUnit(double points, int pixels, int unit) => unit switch
    {
        1 => pixels,
        4 => pixels / CellStore.PixelsPerInch,
        6 => pixels / CellStore.PixelsPerInch * 2.54,
        _ => points,
    };

    internal static void Register()
    {
        Behaviours.Add(T, inv => CellAt(inv, inv.IntArg(0), inv.IntArg(1)), "call_000_Get");
        Behaviours.Add(T, "call_001_Get", inv =>
        {
            var (row, column) = Parse(inv.TextArg(0));
            return CellAt(inv, row, column);
        });
        Behaviours.Add(T, inv => Existing(inv, inv.IntArg(0), inv.IntArg(1)), "call_000_GetCell", "call_000_CheckCell");
        Behaviours.Add(T, inv => Behaviours.Integer(Store(inv).Count), "get_Count", "get_CountLarge");
        Behaviours.Add(T, "get_MinRow", inv => Behaviours.Integer(Store(inv).Extreme(true, false, false)));
        Behaviours.Add(T, "get_MaxRow", inv => Behaviours.Integer(Store(inv).Extreme(true, true, false)));
        Behaviours.Add(T, "get_MinColumn", inv => Behaviours.Integer(Store(inv).Extreme(false, false, false)));
        Behaviours.Add(T, "get_MaxColumn", inv => Behaviours.Integer(Store(inv).Extreme(false, true, false)));
        Behaviours.Add(T, "get_MinDataRow", inv => Behaviours.Integer(Store(inv).Extreme(true, false, true)));
        Behaviours.Add(T, "get_MaxDataRow", inv => Behaviours.Integer(Store(inv).Extreme(true, true, true)));
        Behaviours.Add(T, "get_MinDataColumn", inv => Behaviours.Integer(Store(inv).Extreme(false, false, true)));
        Behaviours.Add(T, "get_MaxDataColumn", inv => Behaviours.Integer(Store(inv).Extreme(false, true, true)));
        Behaviours.Add(T, "call_000_GetFirstDataRow", inv =>
        {
            int column = inv.IntArg(0);
            return Behaviours.Integer(Store(inv).Edge(false, where: e => e.HasData && e.Column == column)?.Row ?? -1);
        });
        Behaviours.Add(T, "call_000_GetLastDataRow", inv =>
        {
            int column = inv.IntArg(0);
            return Behaviours.Integer(Store(inv).Edge(true, where: e => e.HasData && e.Column == column)?.Row ?? -1);
        });
        Behaviours.Add(T, "get_FirstCell", inv => Store(inv).Edge(false) is CellEntry e ? Behaviours.Object(CellStore.CellObject(e)) : Behaviours.Object(null));
        Behaviours.Add(T, "get_LastCell", inv => Store(inv).Edge(true) is CellEntry e ? Behaviours.Object(CellStore.CellObject(e)) : Behaviours.Object(null));
        Behaviours.Add(T, "call_000_EndCellInRow", inv => LastData(inv, inv.IntArg(0), inv.IntArg(0), 0, int.MaxValue));
        Behaviours.Add(T, "call_000_EndCellInColumn", inv => LastData(inv, 0, int.MaxValue, inv.IntArg(0), inv.IntArg(0)));
        Behaviours.Add(T, inv => LastData(inv, inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3)),
                       "call_001_EndCellInRow", "call_001_EndCellInColumn");

        Behaviours.Add(T, "call_000_Clear", inv =>
        {
            Store(inv).Clear(0, 0, int.MaxValue, int.MaxValue);
            return null;
        });
        Behaviours.Add(T, inv =>
        {
            var a = CellAreaMembers.Bounds(inv.ObjectArg(0));
            Store(inv).Clear(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn);
            return null;
        }, "call_000_ClearContents", "call_000_ClearRange");
        Behaviours.Add(T, inv =>
        {
            Store(inv).Clear(inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3));
            return null;
        }, "call_001_ClearContents", "call_001_ClearRange");

        Behaviours.Add(T, inv => Shift(inv, true, inv.IntArg(0), inv.IntArg(1)), "call_000_InsertRows", "call_001_InsertRows", "call_002_InsertRows");
        Behaviours.Add(T, inv => Shift(inv, true, inv.IntArg(0), 1), "call_000_InsertRow");
        Behaviours.Add(T, inv => Shift(inv, false, inv.IntArg(0), inv.IntArg(1)), "call_000_InsertColumns", "call_001_InsertColumns", "call_002_InsertColumns");
        Behaviours.Add(T, inv => Shift(inv, false, inv.IntArg(0), 1), "call_000_InsertColumn", "call_001_InsertColumn");
        Behaviours.Add(T, inv => Delete(inv, true, inv.IntArg(0), inv.IntArg(1)), "call_000_DeleteRows", "call_001_DeleteRows", "call_002_DeleteRows");
        Behaviours.Add(T, inv => Delete(inv, true, inv.IntArg(0), 1), "call_000_DeleteRow", "call_001_DeleteRow");
        Behaviours.Add(T, inv => Delete(inv, false, inv.IntArg(0), inv.IntArg(1)), "call_000_DeleteColumns", "call_001_DeleteColumns");
        Behaviours.Add(T, inv => Delete(inv, false, inv.IntArg(0), 1), "call_000_DeleteColumn", "call_001_DeleteColumn");

        // Rows: heights in points; the view height is 0 for a hidden row.
        Behaviours.Add(T, "call_000_GetRowHeight", inv =>
        {
            double points = Store(inv).RowHeight(inv.IntArg(0));
            return Behaviours.Real(InUnit(points, CellStore.PointsToPixels(points), inv.IntArg(2)));
        });
        Behaviours.Add(T, inv => Behaviours.Real(Store(inv).RowHeight(inv.IntArg(0))), "call_001_GetRowHeight", "call_000_GetRowOriginalHeightPoint");
        Behaviours.Add(T, "call_000_GetViewRowHeight", inv =>
            Behaviours.Real(Store(inv).IsHidden(true, inv.IntArg(0)) ? 0 : Store(inv).RowHeight(inv.IntArg(0))));
        Behaviours.Add(T, "call_000_GetRowHeightInch", inv => Behaviours.Real(Store(inv).RowHeight(inv.IntArg(0)) / CellStore.PointsPerInch));
        Behaviours.Add(T, "call_000_GetViewRowHeightInch", inv =>
            Behaviours.Real(Store(inv).IsHidden(true, inv.IntArg(0)) ? 0 : Store(inv).RowHeight(inv.IntArg(0)) / CellStore.PointsPerInch));
        Behaviours.Add(T, "call_000_GetRowHeightPixel", inv => Behaviours.Integer(CellStore.PointsToPixels(Store(inv).RowHeight(inv.IntArg(0)))));
        Behaviours.Add(T, "call_000_SetRowHeight", inv => SetRow(inv, inv.RealArg(1)));
        Behaviours.Add(T, "call_000_SetRowHeightInch", inv => SetRow(inv, inv.RealArg(1) * CellStore.PointsPerInch));
        Behaviours.Add(T, "call_000_SetRowHeightPixel", inv => SetRow(inv, CellStore.PixelsToPoints(inv.IntArg(1))));

        // Columns: widths in characters of the standard font.
        Behaviours.Add(T, "call_000_GetColumnWidth", inv =>
        {
            double width = Store(inv).ColumnWidth(inv.IntArg(0));
            int unit = inv.IntArg(2);
            return Behaviours.Real(unit == 7 ? width : InUnit(CellStore.PixelsToPoints(CellStore.WidthToPixels(width)), CellStore.WidthToPixels(width), unit));
        });
        Behaviours.Add(T, inv => Behaviours.Real(Store(inv).ColumnWidth(inv.IntArg(0))), "call_001_GetColumnWidth");
        Behaviours.Add(T, "call_000_GetColumnOriginalWidthPoint", inv =>
            Behaviours.Real(CellStore.PixelsToPoints(CellStore.WidthToPixels(Store(inv).ColumnWidth(inv.IntArg(0))))));
        Behaviours.Add(T, inv => Behaviours.Integer(CellStore.WidthToPixels(Store(inv).ColumnWidth(inv.IntArg(0)))),
                       "call_000_GetColumnWidthPixel", "call_001_GetColumnWidthPixel");
        Behaviours.Add(T, "call_000_GetViewColumnWidthPixel", inv =>
            Behaviours.Integer(Store(inv).IsHidden(false, inv.IntArg(0)) ? 0 : CellStore.WidthToPixels(Store(inv).ColumnWidth(inv.IntArg(0)))));
        Behaviours.Add(T, "call_000_GetColumnWidthInch", inv =>
            Behaviours.Real(CellStore.WidthToPixels(Store(inv).ColumnWidth(inv.IntArg(0))) / CellStore.PixelsPerInch));
        Behaviours.Add(T, "call_000_SetColumnWidth", inv => SetColumn(inv, inv.RealArg(1)));
        Behaviours.Add(T, "call_000_SetColumnWidthInch", inv =>
            SetColumn(inv, CellStore.PixelsToWidth((int)Math.Round(inv.RealArg(1) * CellStore.PixelsPerInch))));
        Behaviours.Add(T, inv => SetColumn(inv, CellStore.PixelsToWidth(inv.IntArg(1))), "call_000_SetColumnWidthPixel", "call_000_SetViewColumnWidthPixel");

        // The standard sizes.
        Behaviours.Add(T, "get_StandardHeight", inv => Behaviours.Real(Store(inv).StandardHeight));
        Behaviours.Add(T, "set_StandardHeight", inv => SetStandard(inv, true, inv.RealArg(0)));
        Behaviours.Add(T, "get_StandardHeightInch", inv => Behaviours.Real(Store(inv).StandardHeight / CellStore.PointsPerInch));
        Behaviours.Add(T, "set_StandardHeightInch", inv => SetStandard(inv, true, inv.RealArg(0) * CellStore.PointsPerInch));
        Behaviours.Add(T, "get_StandardHeightPixels", inv => Behaviours.Integer(CellStore.PointsToPixels(Store(inv).StandardHeight)));
        Behaviours.Add(T, "set_StandardHeightPixels", inv => SetStandard(inv, true, CellStore.PixelsToPoints(inv.IntArg(0))));
        Behaviours.Add(T, "get_StandardWidth", inv => Behaviours.Real(Store(inv).StandardWidth));
        Behaviours.Add(T, "set_StandardWidth", inv => SetStandard(inv, false, inv.RealArg(0)));
        Behaviours.Add(T, "get_StandardWidthPixels", inv => Behaviours.Integer(CellStore.WidthToPixels(Store(inv).StandardWidth)));
        Behaviours.Add(T, "set_StandardWidthPixels", inv => SetStandard(inv, false, CellStore.PixelsToWidth(inv.IntArg(0))));
        Behaviours.Add(T, "get_StandardWidthInch", inv => Behaviours.Real(CellStore.WidthToPixels(Store(inv).StandardWidth) / CellStore.PixelsPerInch));
        Behaviours.Add(T, "set_StandardWidthInch", inv =>
            SetStandard(inv, false, CellStore.PixelsToWidth((int)Math.Round(inv.RealArg(0) * CellStore.PixelsPerInch))));

        // Hiding.
        Behaviours.Add(T, inv => Hide(inv, true, 1, true), "call_000_HideRow");
        Behaviours.Add(T, inv => Hide(inv, true, inv.IntArg(1), true), "call_000_HideRows");
        Behaviours.Add(T, inv => Unhide(inv, true, 1, inv.RealArg(1)), "call_000_UnhideRow");
        Behaviours.Add(T, inv => Unhide(inv, true, inv.IntArg(1), inv.RealArg(2)), "call_000_UnhideRows");
        Behaviours.Add(T, inv => Hide(inv, false, 1, true), "call_000_HideColumn");
        Behaviours.Add(T, inv => Hide(inv, false, inv.IntArg(1), true), "call_000_HideColumns");
        Behaviours.Add(T, inv => Unhide(inv, false, 1, inv.RealArg(1)), "call_000_UnhideColumn");
        Behaviours.Add(T, inv => Unhide(inv, false, inv.IntArg(1), inv.RealArg(2)), "call_000_UnhideColumns");
        Behaviours.Add(T, "call_000_IsRowHidden", inv => Behaviours.Bool(Store(inv).IsHidden(true, inv.IntArg(0))));
        Behaviours.Add(T, "call_000_IsColumnHidden", inv => Behaviours.Bool(Store(inv).IsHidden(false, inv.IntArg(0))));

        // Rows, columns and ranges of the store.
        Behaviours.Add(T, inv => Behaviours.Object(RowsMembers.RowObject(Store(inv), inv.IntArg(0))), "call_000_GetRow", "call_000_CheckRow");
        Behaviours.Add(T, "call_000_CheckColumn", inv => Behaviours.Object(RowsMembers.ColumnObject(Store(inv), inv.IntArg(0))));
        Behaviours.Add(T, "get_Rows", inv => Child(inv, "Rows", RowsMembers.RowCollection));
        Behaviours.Add(T, "get_Columns", inv => Child(inv, "Columns", RowsMembers.ColumnCollection));
        RangeMembers.RegisterCellsMembers(T);
    }

    static Stored? SetRow(Invocation inv, double points)
    {
        Store(inv).SetRowHeight(inv.IntArg(0), points);
        return null;
    }

    static Stored? SetColumn(Invocation inv, double width)
    {
        Store(inv).SetColumnWidth(inv.IntArg(0), width);
        return null;
    }

    static Stored? SetStandard(Invocation inv, bool height, double value)
    {
        if (value < 0) throw new ArgumentException("The standard size must not be negative.", "value");
        if (!double.IsFinite(value)) throw new ArgumentException("The standard size must be a finite number.", "value");
        CellStore store = Store(inv);
        lock (store)
            if (height) store.StandardHeight = value;
            else store.StandardWidth = value;
        return null;
    }

    static Stored? Hide(Invocation inv, bool rows, int count, bool hidden)
    {
        Store(inv).SetHidden(rows, inv.IntArg(0), count, hidden);
        return null;
    }

    static Stored? Unhide(Invocation inv, bool rows, int count, double size)
    {
        int index = inv.IntArg(0);
        CellStore store = Store(inv);
        store.SetHidden(rows, index, count, false);
        for (int i = index; i < index + count; ++i)
            if (rows) store.SetRowHeight(i, size);
            else store.SetColumnWidth(i, size);
        return null;
    }
}
