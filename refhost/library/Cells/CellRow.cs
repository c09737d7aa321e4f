// The cells of one row of a sheet's store, in column order, as parallel
// arrays: the column, the value's slot kind and 8-byte payload, and the
// references only a few cells need (a text or another value, a formula),
// and the number of a style record of the workbook's pool (StylePool), each
// array of those made for the first cell that needs it. A cell costs 11
// bytes (15 with a style) and its share of the arrays' spare room, no
// object of its own. The store's lock guards every row.
using System;

namespace Varnox.Refhost;

sealed class CellRow
{
    const int FirstCapacity = 4;

    public int Count;
    public ushort[] Columns = new ushort[FirstCapacity];
    public SlotKind[] Kinds = new SlotKind[FirstCapacity];
    public long[] Payloads = new long[FirstCapacity];
    public object?[]? References;  // texts and kept values
    public string?[]? Formulas;    // with their leading '='
    public int[]? StyleIds;        // the records of the cells' own styles (0: none)

    public CellRow Clone()
    {
        var copy = new CellRow
        {
            Count = Count, Columns = (ushort[])Columns.Clone(), Kinds = (SlotKind[])Kinds.Clone(),
            Payloads = (long[])Payloads.Clone(), References = (object?[]?)References?.Clone(),
            Formulas = (string?[]?)Formulas?.Clone(), StyleIds = (int[]?)StyleIds?.Clone(),
        };
        return copy;
    }

    // The slot of the column, or the complement of where it would go.
    public int IndexOf(int column)
    {
        if (Count == 0 || Columns[Count - 1] < column) return ~Count;  // past the last: appending in order
        return Array.BinarySearch(Columns, 0, Count, (ushort)column);
    }

    // The first slot at or after the column.
    public int LowerBound(int column)
    {
        int i = IndexOf(column);
        return i >= 0 ? i : ~i;
    }

    // A new empty slot for the column at `at` (from IndexOf's complement).
    public int Insert(int at, int column)
    {
        if (Count == Columns.Length) Grow();
        if (at < Count)
        {
            Array.Copy(Columns, at, Columns, at + 1, Count - at);
            Array.Copy(Kinds, at, Kinds, at + 1, Count - at);
            Array.Copy(Payloads, at, Payloads, at + 1, Count - at);
            if (References is not null) Array.Copy(References, at, References, at + 1, Count - at);
            if (Formulas is not null) Array.Copy(Formulas, at, Formulas, at + 1, Count - at);
            if (StyleIds is not null) Array.Copy(StyleIds, at, StyleIds, at + 1, Count - at);
        }
        Columns[at] = (ushort)column;
        Kinds[at] = SlotKind.Null;
        Payloads[at] = 0;
        if (References is not null) References[at] = null;
        if (Formulas is not null) Formulas[at] = null;
        if (StyleIds is not null) StyleIds[at] = 0;
        ++Count;
        return at;
    }

    // Takes out the slots from `from` up to `to` (excluded).
    public void RemoveRange(int from, int to)
    {
        int removed = to - from;
        if (removed <= 0) return;
        int tail = Count - to;
        Array.Copy(Columns, to, Columns, from, tail);
        Array.Copy(Kinds, to, Kinds, from, tail);
        Array.Copy(Payloads, to, Payloads, from, tail);
        if (References is not null) Array.Copy(References, to, References, from, tail);
        if (Formulas is not null) Array.Copy(Formulas, to, Formulas, from, tail);
        if (StyleIds is not null) Array.Copy(StyleIds, to, StyleIds, from, tail);
        Count -= removed;
        // Let go of what the freed slots referred to.
        if (References is not null) Array.Clear(References, Count, removed);
        if (Formulas is not null) Array.Clear(Formulas, Count, removed);
        if (StyleIds is not null) Array.Clear(StyleIds, Count, removed);
    }

    // Growth by half again (at least 4): a row of n cells wastes a third at most.
    void Grow()
    {
        int capacity = Math.Max(FirstCapacity, Columns.Length + Columns.Length / 2);
        Array.Resize(ref Columns, capacity);
        Array.Resize(ref Kinds, capacity);
        Array.Resize(ref Payloads, capacity);
        if (References is not null) Array.Resize(ref References, capacity);
        if (Formulas is not null) Array.Resize(ref Formulas, capacity);
        if (StyleIds is not null) Array.Resize(ref StyleIds, capacity);
    }

    public Value Content(int i) => CellSlotValues.Decode(Kinds[i], Payloads[i], References?[i]);

    public void SetContent(int i, Value value)
    {
        Kinds[i] = CellSlotValues.Encode(value, out Payloads[i], out object? reference);
        if (reference is not null) (References ??= new object?[Columns.Length])[i] = reference;
        else if (References is not null) References[i] = null;
    }

    public string? Formula(int i) => Formulas?[i];

    public void SetFormula(int i, string? formula)
    {
        if (formula is not null) (Formulas ??= new string?[Columns.Length])[i] = formula;
        else if (Formulas is not null) Formulas[i] = null;
    }

    public int StyleId(int i) => StyleIds is null ? StylePool.None : StyleIds[i];

    public void SetStyleId(int i, int id)
    {
        if (id != StylePool.None) (StyleIds ??= new int[Columns.Length])[i] = id;
        else if (StyleIds is not null) StyleIds[i] = StylePool.None;
    }

    public bool HasData(int i) => Kinds[i] != SlotKind.Null || Formulas?[i] is not null;

    public CellSlot Slot(int row, int i) =>
        new(row, Columns[i], Kinds[i], Payloads[i], References?[i], Formulas?[i], StyleId(i));
}
