// Varnox.Tabrix.HorizontalPageBreakCollection and VerticalPageBreakCollection:
// the manual page breaks of a worksheet, the items of the collection's item
// store. A horizontal break lies above a row over a run of columns, a
// vertical one left of a column over a run of rows; a break given by a cell
// (its row and column, or its name) runs the whole width or height. Adding a
// break where one already lies gives the index of that one.
using System;

namespace Varnox.Refhost;

static class PageBreakMembers
{
    // A kind of break: its collection and element types and the names of the
    // element's properties.
    sealed record Kind(string Collection, string Element, string At, string Start, string End, int Last);

    static readonly Kind Horizontal = new("Varnox.Tabrix.HorizontalPageBreakCollection", "Varnox.Tabrix.HorizontalPageBreak",
                                          "Row", "StartColumn", "EndColumn", CellReference.MaxColumns - 1);
    static readonly Kind Vertical = new("Varnox.Tabrix.VerticalPageBreakCollection", "Varnox.Tabrix.VerticalPageBreak",
                                        "Column", "StartRow", "EndRow", CellReference.MaxRows - 1);

    public static void Register()
    {
        // HorizontalPageBreakCollection: (row, start_column, end_column), (row), (row, column), (cell_name).
        Behaviours.Add(Horizontal.Collection, "call_000_Add", inv => Add(inv, Horizontal, inv.IntArg(0), inv.IntArg(1), inv.IntArg(2)));
        Behaviours.Add(Horizontal.Collection, "call_001_Add", inv => Add(inv, Horizontal, inv.IntArg(0), 0, Horizontal.Last));
        Behaviours.Add(Horizontal.Collection, "call_002_Add", inv => Add(inv, Horizontal, Cell(inv.IntArg(0), inv.IntArg(1)).Row, 0, Horizontal.Last));
        Behaviours.Add(Horizontal.Collection, "call_003_Add", inv => Add(inv, Horizontal, Cell(inv.TextArg(0)).Row, 0, Horizontal.Last));
        Behaviours.Add(Horizontal.Collection, "call_000_Get", inv => Get(inv, Horizontal, Cell(inv.TextArg(0)).Row));

        // VerticalPageBreakCollection: (start_row, end_row, column), (column), (row, column), (cell_name).
        Behaviours.Add(Vertical.Collection, "call_000_Add", inv => Add(inv, Vertical, inv.IntArg(2), inv.IntArg(0), inv.IntArg(1)));
        Behaviours.Add(Vertical.Collection, "call_001_Add", inv => Add(inv, Vertical, inv.IntArg(0), 0, Vertical.Last));
        Behaviours.Add(Vertical.Collection, "call_002_Add", inv => Add(inv, Vertical, Cell(inv.IntArg(0), inv.IntArg(1)).Column, 0, Vertical.Last));
        Behaviours.Add(Vertical.Collection, "call_003_Add", inv => Add(inv, Vertical, Cell(inv.TextArg(0)).Column, 0, Vertical.Last));
        Behaviours.Add(Vertical.Collection, "call_000_Get", inv => Get(inv, Vertical, Cell(inv.TextArg(0)).Column));
    }

    static (int Row, int Column) Cell(int row, int column)
    {
        CellStore.CheckCell(row, column);
        return (row, column);
    }

    static (int Row, int Column) Cell(string? name)
    {
        try
        {
            return CellReference.Parse(name ?? throw new ArgumentNullException("cell_name"));
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, "cell_name");
        }
    }

    static Stored Add(Invocation inv, Kind kind, int at, int start, int end)
    {
        bool horizontal = kind == Horizontal;
        if (horizontal) CellStore.CheckCell(at, 0);
        else CellStore.CheckCell(0, at);
        if (start < 0 || end > kind.Last || start > end)
            throw new ArgumentException($"Invalid page break extent: {start} to {end}.", horizontal ? "start_column" : "start_row");
        VariantCollection store = ItemStore.Of(inv.This());
        lock (store)
        {
            int existing = IndexAt(store, kind, at);
            if (existing >= 0) return Behaviours.Integer(existing);
            RefObject element = Catalog.Find(kind.Element)!.NewObject();
            Worksheets.Put(element, kind.At, Behaviours.Integer(at));
            Worksheets.Put(element, kind.Start, Behaviours.Integer(start));
            Worksheets.Put(element, kind.End, Behaviours.Integer(end));
            store.Items.Add(ItemStore.Item(element));
            store.Touch();
            return Behaviours.Integer(store.Items.Count - 1);
        }
    }

    static Stored Get(Invocation inv, Kind kind, int at)
    {
        VariantCollection store = ItemStore.Of(inv.This());
        lock (store)
        {
            int index = IndexAt(store, kind, at);
            return Behaviours.Object(index < 0 ? null : store.Items[index].Object);
        }
    }

    // The index of the break at the row (or column); -1 when there is none.
    static int IndexAt(VariantCollection store, Kind kind, int at)
    {
        var elements = ItemStore.Elements(store);
        for (int i = 0; i < elements.Count; ++i)
            if (elements[i] is RefObject e && PagesBehaviours.StoredOf(e, kind.At)?.Integer == at) return i;
        return -1;
    }
}
