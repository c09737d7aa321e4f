// Rows and columns of a sheet's store: Row and Column objects stand for one
// index of their store and read and change its size and hidden flag; the row
// and column collections hand them out; a row's indexer gives its cells.
using System;
using System.Linq;

namespace Varnox.Refhost;

// The store and index a Row or Column object (or the store a collection) stands for.
sealed class StorePlace : ObjectState, IEnumerableState
{
    public StorePlace(CellStore store, int index)
    {
        Store = store;
        Index = index;
    }

    public readonly CellStore Store;
    public readonly int Index;

    public override ObjectState Clone() => this;

    public override bool StateEquals(ObjectState other) =>
        other is StorePlace p && ReferenceEquals(p.Store, Store) && p.Index == Index;

    // A row enumerates its cells, the row collection the rows that hold cells.
    public RefObject? GetEnumerator(Call call, RefObject self) => self.TypeName switch
    {
        RowsMembers.Row => ObjectsEnumerator.OverCells(Store, Index, Index),
        RowsMembers.Rows => ObjectsEnumerator.Over(RowsMembers.Used(Store, true).Select(row => RowsMembers.RowObject(Store, row))),
        _ => throw new InvalidCastException(
            $"Unable to cast object of type '{self.TypeName}' to type 'System.Collections.IEnumerable'."),
    };

    public static StorePlace Of(RefObject obj) =>
        obj.State as StorePlace ?? throw new InvalidOperationException($"The {obj.TypeName} does not belong to a worksheet.");
}

static class RowsMembers
{
    public const string Row = "Varnox.Tabrix.Row", Rows = "Varnox.Tabrix.RowCollection";
    const string Column = "Varnox.Tabrix.Column", Columns = "Varnox.Tabrix.ColumnCollection";

    public static RefObject RowObject(CellStore store, int row)
    {
        CellStore.CheckCell(row, 0);
        return new RefObject(Row, false, new StorePlace(store, row));
    }

    public static RefObject ColumnObject(CellStore store, int column)
    {
        CellStore.CheckCell(0, column);
        return new RefObject(Column, false, new StorePlace(store, column));
    }

    public static RefObject RowCollection(CellStore store) => new(Rows, false, new StorePlace(store, -1));
    public static RefObject ColumnCollection(CellStore store) => new(Columns, false, new StorePlace(store, -1));

    static StorePlace Place(Invocation inv) => StorePlace.Of(inv.This());

    static Stored CellOf(CellEntry? e) => Behaviours.Object(e is null ? null : CellStore.CellObject(e));

    // The row's cells in column order, all of them or those with data.
    static CellEntry[] RowCells(StorePlace p, bool dataOnly) =>
        p.Store.Entries(p.Index, p.Index, e => !dataOnly || e.HasData).ToArray();

    // The indices that hold cells, in order.
    public static int[] Used(CellStore store, bool rows) => store.Used(rows);

    // The members a Row and a Column share: the index, the size and the hidden flag.
    static void AddLine(string type, bool rows, string size, Func<CellStore, int, double> get, Action<CellStore, int, double> set)
    {
        Behaviours.Add(type, "get_Index", inv => Behaviours.Integer(Place(inv).Index));
        Behaviours.Add(type, "get_" + size, inv => Behaviours.Real(get(Place(inv).Store, Place(inv).Index)));
        Behaviours.Add(type, "set_" + size, inv =>
        {
            set(Place(inv).Store, Place(inv).Index, inv.RealArg(0));
            return null;
        });
        Behaviours.Add(type, "get_IsHidden", inv => Behaviours.Bool(Place(inv).Store.IsHidden(rows, Place(inv).Index)));
        Behaviours.Add(type, "set_IsHidden", inv =>
        {
            Place(inv).Store.SetHidden(rows, Place(inv).Index, 1, inv.BoolArg(0));
            return null;
        });
    }

    internal static void Register()
    {
        foreach (string type in new[] { Row, Rows, Column, Columns }) Behaviours.Guard(type, obj => obj.State is StorePlace);
        AddLine(Row, true, "Height", (store, i) => store.RowHeight(i), (store, i, v) => store.SetRowHeight(i, v));
        Behaviours.Add(Row, "get_IsBlank", inv => Behaviours.Bool(RowCells(Place(inv), true).Length == 0));
        Behaviours.Add(Row, "get_FirstCell", inv => CellOf(RowCells(Place(inv), false).FirstOrDefault()));
        Behaviours.Add(Row, "get_LastCell", inv => CellOf(RowCells(Place(inv), false).LastOrDefault()));
        Behaviours.Add(Row, "get_FirstDataCell", inv => CellOf(RowCells(Place(inv), true).FirstOrDefault()));
        Behaviours.Add(Row, "get_LastDataCell", inv => CellOf(RowCells(Place(inv), true).LastOrDefault()));
        Behaviours.Add(Row, "call_000_GetCellOrNull", inv => CellOf(Place(inv).Store.Find(Place(inv).Index, inv.IntArg(0))));
        Behaviours.Add(Row, "call_000_GetCellByIndex", inv =>
        {
            CellEntry[] cells = RowCells(Place(inv), false);
            int index = inv.IntArg(0);
            return index >= 0 && index < cells.Length ? CellOf(cells[index]) : CellOf(null);
        });
        // row[column]: the cell of that column, made when missing; an index
        // outside the sheet's columns is out of range.
        Behaviours.Add(Row, "btp_SqGetItem", inv =>
        {
            int column = inv.IntArg(0);
            if (column < 0 || column >= CellReference.MaxColumns) return null;
            return CellOf(Place(inv).Store.Get(Place(inv).Index, column));
        });
        Behaviours.Add(Row, "call_000_Equals", inv =>
            Behaviours.Bool(inv.ObjectArg(0)?.State is StorePlace other && other.StateEquals(Place(inv))));

        Behaviours.Add(Rows, "btp_SqGetItem", inv =>
        {
            int row = inv.IntArg(0);
            if (row < 0 || row >= CellReference.MaxRows) return null;
            return Behaviours.Object(RowObject(Place(inv).Store, row));
        });
        Behaviours.Add(Rows, "get_Count", inv => Behaviours.Integer(Used(Place(inv).Store, true).Length));
        Behaviours.Add(Rows, "call_000_GetRowByIndex", inv =>
        {
            int[] used = Used(Place(inv).Store, true);
            int index = inv.IntArg(0);
            if (index < 0 || index >= used.Length) throw new ArgumentOutOfRangeException("index");
            return Behaviours.Object(RowObject(Place(inv).Store, used[index]));
        });

        AddLine(Column, false, "Width", (store, i) => store.ColumnWidth(i), (store, i, v) => store.SetColumnWidth(i, v));

        Behaviours.Add(Columns, "call_000_Get", inv => Behaviours.Object(ColumnObject(Place(inv).Store, inv.IntArg(0))));
        Behaviours.Add(Columns, inv =>
        {
            int[] used = Used(Place(inv).Store, false);
            int index = inv.IntArg(0);
            return index >= 0 && index < used.Length ? Behaviours.Object(ColumnObject(Place(inv).Store, used[index])) : Behaviours.Object(null);
        }, "call_000_GetByIndex", "call_000_GetColumnByIndex");
    }
}
