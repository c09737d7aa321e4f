// Varnox.Tabrix.Range: a block of a sheet's store, made by the Cells' range
// members. It covers its cells: they are reached by offset, read and written
// as one value, cleared, and enumerated in row-major order.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

sealed class RangePlace : ObjectState, IEnumerableState
{
    public RangePlace(CellStore store, int firstRow, int firstColumn, int rowCount, int columnCount)
    {
        if (rowCount <= 0 || columnCount <= 0) throw new ArgumentException("A range covers at least one cell.");
        CellStore.CheckCell(firstRow, firstColumn);
        CellStore.CheckCell(firstRow + rowCount - 1, firstColumn + columnCount - 1);
        Store = store;
        FirstRow = firstRow;
        FirstColumn = firstColumn;
        RowCount = rowCount;
        ColumnCount = columnCount;
    }

    public readonly CellStore Store;
    public readonly int FirstRow, FirstColumn, RowCount, ColumnCount;
    public int LastRow => FirstRow + RowCount - 1;
    public int LastColumn => FirstColumn + ColumnCount - 1;

    public override ObjectState Clone() => this;

    public bool Covers(CellSlot e) => e.Row >= FirstRow && e.Row <= LastRow && e.Column >= FirstColumn && e.Column <= LastColumn;

    public string Address =>
        RowCount == 1 && ColumnCount == 1
            ? CellReference.Name(FirstRow, FirstColumn)
            : CellReference.AreaName(FirstRow, FirstColumn, LastRow, LastColumn);

    public RefObject? GetEnumerator(Call call, RefObject self) => ObjectsEnumerator.OverCells(Store, FirstRow, LastRow, Covers);
}

// Enumerates objects of a store (cells, rows) as their wrappers. Cells are
// taken from the store one at a time, each the first stored cell after the
// one given before, as the sheet stands at that step: the enumeration holds
// no cell but the last one given. A cell put behind that place meanwhile is
// reached, one cleared or deleted before it is reached is not, and after
// rows or columns are inserted or deleted the enumeration goes on after the
// place the last cell given has moved to (or, deleted, the place it left).
sealed class ObjectsEnumerator : EnumeratorState
{
    public const string Type = "System.Collections.IEnumerator";

    readonly List<RefObject>? items;
    int position;

    // The cells' store, the rows they lie in, the filter they pass, and the
    // last cell given (with its place, while none is given the place before
    // the first row).
    readonly CellStore? store;
    readonly int lastRow;
    readonly Func<CellSlot, bool>? where;
    CellEntry? last;
    int row, column;

    ObjectsEnumerator(List<RefObject> items, int position = 0) => (this.items, this.position) = (items, position);

    ObjectsEnumerator(CellStore store, int firstRow, int lastRow, Func<CellSlot, bool>? where) =>
        (this.store, this.lastRow, this.where, row, column) = (store, lastRow, where, firstRow, -1);

    public static RefObject Over(IEnumerable<RefObject> items) => new(Type, false, new ObjectsEnumerator(items.ToList()));

    public static RefObject OverCells(CellStore store, int firstRow, int lastRow, Func<CellSlot, bool>? where = null) =>
        new(Type, false, new ObjectsEnumerator(store, firstRow, lastRow, where));

    public override ObjectState Clone() => items is not null ? new ObjectsEnumerator(items, position)
        : new ObjectsEnumerator(store!, row, lastRow, where) { last = last, column = column };

    public override int MoveNext(Call call, out nint item)
    {
        item = 0;
        RefObject next;
        if (items is not null)
        {
            if (position >= items.Count) return MoveNextStatus.End;
            next = items[position++];
        }
        else
        {
            if (last is not null)
                lock (store!)
                    if (!last.Removed) (row, column) = (last.Row, last.Column);
            if (store!.After(row, column, lastRow, where) is not CellEntry cell) return MoveNextStatus.End;
            (last, row, column) = (cell, cell.Row, cell.Column);
            next = CellStore.CellObject(cell);
        }
        item = Variant.BuildObject(next);
        return item == 0 ? MoveNextStatus.Error : MoveNextStatus.Item;
    }
}

static class RangeMembers
{
    const string T = "Varnox.Tabrix.Range";

    internal static RefObject New(CellStore store, int firstRow, int firstColumn, int rowCount, int columnCount) =>
        new(T, false, new RangePlace(store, firstRow, firstColumn, rowCount, columnCount));

    static RangePlace Place(Invocation inv) =>
        inv.This().State as RangePlace ?? throw new InvalidOperationException("The range does not belong to a worksheet.");

    static (int Row, int Column) Cell(string? name, string parameter)
    {
        try
        {
            return CellReference.Parse((name ?? throw new ArgumentNullException(parameter)).Replace("$", ""));
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, parameter);
        }
    }

    static RefObject Between(CellStore store, (int Row, int Column) a, (int Row, int Column) b) =>
        New(store, Math.Min(a.Row, b.Row), Math.Min(a.Column, b.Column), Math.Abs(a.Row - b.Row) + 1, Math.Abs(a.Column - b.Column) + 1);

    // "A1", "A1:C3" (with or without '$').
    static RefObject OfAddress(CellStore store, string? address)
    {
        try
        {
            var (firstRow, firstColumn, lastRow, lastColumn) =
                CellReference.ParseArea(address ?? throw new ArgumentNullException(nameof(address)));
            return New(store, firstRow, firstColumn, lastRow - firstRow + 1, lastColumn - firstColumn + 1);
        }
        catch (FormatException e)
        {
            throw new ArgumentException(e.Message, nameof(address));
        }
    }

    // The most cells a range reads as one value (a whole column has a million).
    const long MaxValueCells = 1 << 24;

    // The value of the range: a cell's value for one cell, else a list of rows.
    static Value ValueOf(RangePlace p)
    {
        if (p.RowCount == 1 && p.ColumnCount == 1)
            return p.Store.Find(p.FirstRow, p.FirstColumn)?.Content ?? Value.Null;
        if ((long)p.RowCount * p.ColumnCount > MaxValueCells)
            throw new NotSupportedException($"The range {p.Address} is too large to be read as one value.");
        var rows = new Value { Kind = ValueKind.List };
        for (int r = p.FirstRow; r <= p.LastRow; ++r)
        {
            var row = new Value { Kind = ValueKind.List };
            for (int c = p.FirstColumn; c <= p.LastColumn; ++c) row.Items.Add(p.Store.Find(r, c)?.Content ?? Value.Null);
            rows.Items.Add(row);
        }
        return rows;
    }

    // A list of rows fills the block from its first cell; any other value
    // goes into every cell.
    static void Fill(RangePlace p, Value value)
    {
        bool rows = value.Kind is ValueKind.List or ValueKind.Tuple;
        for (int r = 0; r < p.RowCount; ++r)
            for (int c = 0; c < p.ColumnCount; ++c)
            {
                Value v = value;
                if (rows)
                {
                    if (r >= value.Items.Count) return;
                    Value row = value.Items[r];
                    bool nested = row.Kind is ValueKind.List or ValueKind.Tuple;
                    if (nested && c >= row.Items.Count) continue;
                    v = nested ? row.Items[c] : c == 0 ? row : Value.Null;
                    if (!nested && c > 0) continue;
                }
                p.Store.Put(p.FirstRow + r, p.FirstColumn + c, v, null);
            }
    }

    internal static void RegisterCellsMembers(string cells)
    {
        static CellStore Store(Invocation inv) => CellStore.Of(inv.This());
        Behaviours.Add(cells, "call_000_CreateRange", inv =>
            Behaviours.Object(Between(Store(inv), Cell(inv.TextArg(0), "upper_left_cell"), Cell(inv.TextArg(1), "lower_right_cell"))));
        Behaviours.Add(cells, "call_001_CreateRange", inv =>
            Behaviours.Object(New(Store(inv), inv.IntArg(0), inv.IntArg(1), inv.IntArg(2), inv.IntArg(3))));
        Behaviours.Add(cells, "call_002_CreateRange", inv => Behaviours.Object(OfAddress(Store(inv), inv.TextArg(0))));
        Behaviours.Add(cells, "call_003_CreateRange", inv => Behaviours.Object(inv.BoolArg(2)
            ? New(Store(inv), 0, inv.IntArg(0), CellReference.MaxRows, inv.IntArg(1))
            : New(Store(inv), inv.IntArg(0), 0, inv.IntArg(1), CellReference.MaxColumns)));
        Behaviours.Add(cells, "get_MaxDisplayRange", inv =>
        {
            CellStore store = Store(inv);
            int maxRow = store.Extreme(true, true, true), maxColumn = store.Extreme(false, true, true);
            return Behaviours.Object(maxRow < 0 ? null : New(store, 0, 0, maxRow + 1, maxColumn + 1));
        });
    }

    internal static void Register()
    {
        Behaviours.Guard(T, range => range.State is RangePlace);
        Behaviours.Add(T, "get_FirstRow", inv => Behaviours.Integer(Place(inv).FirstRow));
        Behaviours.Add(T, "get_FirstColumn", inv => Behaviours.Integer(Place(inv).FirstColumn));
        Behaviours.Add(T, "get_RowCount", inv => Behaviours.Integer(Place(inv).RowCount));
        Behaviours.Add(T, "get_ColumnCount", inv => Behaviours.Integer(Place(inv).ColumnCount));
        Behaviours.Add(T, "get_Address", inv => Behaviours.Str(Place(inv).Address));
        Behaviours.Add(T, "call_000_Get", inv =>
        {
            RangePlace p = Place(inv);
            return Behaviours.Object(CellStore.CellObject(p.Store.Get(p.FirstRow + inv.IntArg(0), p.FirstColumn + inv.IntArg(1))));
        });
        Behaviours.Add(T, "call_000_GetCellOrNull", inv =>
        {
            RangePlace p = Place(inv);
            CellEntry? e = p.Store.Find(p.FirstRow + inv.IntArg(0), p.FirstColumn + inv.IntArg(1));
            return Behaviours.Object(e is null ? null : CellStore.CellObject(e));
        });
        Behaviours.Add(T, "call_000_GetOffset", inv =>
        {
            RangePlace p = Place(inv);
            return Behaviours.Object(New(p.Store, p.FirstRow + inv.IntArg(0), p.FirstColumn + inv.IntArg(1), p.RowCount, p.ColumnCount));
        });
        Behaviours.Add(T, "get_EntireRow", inv =>
        {
            RangePlace p = Place(inv);
            return Behaviours.Object(New(p.Store, p.FirstRow, 0, p.RowCount, CellReference.MaxColumns));
        });
        Behaviours.Add(T, "get_EntireColumn", inv =>
        {
            RangePlace p = Place(inv);
            return Behaviours.Object(New(p.Store, 0, p.FirstColumn, CellReference.MaxRows, p.ColumnCount));
        });
        Behaviours.Add(T, "get_Value", inv => Behaviours.Variant(ValueOf(Place(inv))));
        Behaviours.Add(T, "set_Value", inv =>
        {
            Fill(Place(inv), inv.ValueArg(0));
            return null;
        });
        Behaviours.Add(T, "call_000_PutValue", inv =>
        {
            Fill(Place(inv), inv.BoolArg(1) ? CellEntry.Converted(inv.TextArg(0)) : CellEntry.OfText(inv.TextArg(0)));
            return null;
        });
        Behaviours.Add(T, "call_000_IsBlank", inv =>
        {
            RangePlace p = Place(inv);
            return Behaviours.Bool(p.Store.Edge(false, p.FirstRow, p.LastRow, e => p.Covers(e) && e.HasData) is null);
        });
        Behaviours.Add(T, inv =>
        {
            RangePlace p = Place(inv);
            p.Store.Clear(p.FirstRow, p.FirstColumn, p.LastRow, p.LastColumn);
            return null;
        }, "call_000_Clear", "call_000_ClearContents");
        Behaviours.Add(T, "call_000_IsIntersect", inv => Behaviours.Bool(Intersection(Place(inv), inv.ObjectArg(0)) is not null));
        Behaviours.Add(T, "call_000_Intersect", inv => Behaviours.Object(Intersection(Place(inv), inv.ObjectArg(0))));
        Behaviours.Add(T, "get_RowHeight", inv => Behaviours.Real(Place(inv).Store.RowHeight(Place(inv).FirstRow)));
        Behaviours.Add(T, "set_RowHeight", inv =>
        {
            RangePlace p = Place(inv);
            for (int r = p.FirstRow; r <= p.LastRow; ++r) p.Store.SetRowHeight(r, inv.RealArg(0));
            return null;
        });
        Behaviours.Add(T, "get_ColumnWidth", inv => Behaviours.Real(Place(inv).Store.ColumnWidth(Place(inv).FirstColumn)));
        Behaviours.Add(T, "set_ColumnWidth", inv =>
        {
            RangePlace p = Place(inv);
            for (int c = p.FirstColumn; c <= p.LastColumn; ++c) p.Store.SetColumnWidth(c, inv.RealArg(0));
            return null;
        });
    }

    // The common block of two ranges of one store; null when they do not meet.
    static RefObject? Intersection(RangePlace a, RefObject? other)
    {
        if (other?.State is not RangePlace b) throw new ArgumentNullException("range");
        if (!ReferenceEquals(a.Store, b.Store)) return null;
        int top = Math.Max(a.FirstRow, b.FirstRow), left = Math.Max(a.FirstColumn, b.FirstColumn);
        int bottom = Math.Min(a.LastRow, b.LastRow), right = Math.Min(a.LastColumn, b.LastColumn);
        return top > bottom || left > right ? null : New(a.Store, top, left, bottom - top + 1, right - left + 1);
    }
}
