// What a stored cell holds, read out of its row without making an entry for
// it: its place, value, formula and own style. The store's filters and its
// row-order enumeration (the file writer's) hand cells out as these.
namespace Varnox.Refhost;

public readonly struct CellSlot
{
    internal CellSlot(int row, int column, SlotKind kind, long payload, object? reference, string? formula, RefObject? style)
    {
        Row = row;
        Column = column;
        Kind = kind;
        Payload = payload;
        Reference = reference;
        Formula = formula;
        Style = style;
    }

    public readonly int Row, Column;
    public readonly SlotKind Kind;
    readonly long Payload;
    readonly object? Reference;
    public readonly string? Formula;  // with its leading '='
    public readonly RefObject? Style;  // the cell's own style; null for none

    public Value Content => CellSlotValues.Decode(Kind, Payload, Reference);

    public bool HasData => Kind != SlotKind.Null || Formula is not null;

    public int ValueType => CellSlotValues.TypeOf(Kind, Reference);

    // The number the value stands for, as CellEntry.Number reads it.
    public double Number => Kind == SlotKind.Double ? System.BitConverter.Int64BitsToDouble(Payload) : CellEntry.NumberOf(Content);

    public string DisplayText => CellEntry.DisplayTextOf(Content);

    public string Name => CellReference.Name(Row, Column);
}
