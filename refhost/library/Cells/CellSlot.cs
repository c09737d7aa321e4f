// What a stored cell holds, read out of its row without making an entry for
// it: its place, value, formula and own style. The store's filters and its
// row-order enumeration (the file writer's) hand cells out as these; the
// style is the number of its record in the workbook's pool (StylePool).
namespace Varnox.Refhost;

public readonly struct CellSlot
{
    internal CellSlot(int row, int column, SlotKind kind, long payload, object? reference, string? formula, int styleId)
    {
        Row = row;
        Column = column;
        Kind = kind;
        Payload = payload;
        Reference = reference;
        Formula = formula;
        StyleId = styleId;
    }

    public readonly int Row, Column;
    public readonly SlotKind Kind;
    readonly long Payload;
    readonly object? Reference;
    public readonly string? Formula;  // with its leading '='
    public readonly int StyleId;  // the record of the cell's own style; 0 for none

    public Value Content => CellSlotValues.Decode(Kind, Payload, Reference);

    public bool HasData => Kind != SlotKind.Null || Formula is not null;

    public int ValueType => CellSlotValues.TypeOf(Kind, Reference);

    // The number the value stands for, as CellEntry.Number reads it.
    public double Number => Kind == SlotKind.Double ? System.BitConverter.Int64BitsToDouble(Payload) : CellEntry.NumberOf(Content);

    public string DisplayText => CellEntry.DisplayTextOf(Content);

    public string Name => CellReference.Name(Row, Column);
}
