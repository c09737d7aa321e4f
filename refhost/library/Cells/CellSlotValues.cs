// How a cell's value sits in the compact slots of its row: a kind byte, an
// 8-byte payload and at most one object reference, instead of a Value object
// for each cell. The kinds that cells hold most (numbers, booleans, dates,
// texts) take no object of their own but a text's string; any other value
// (an error value, whose mark is the identity of its Value, a decimal, a date
// with an offset, a handle ...) keeps its Value object as it was given.
namespace Varnox.Refhost;

public enum SlotKind : byte { Null, Bool, Int32, Int64, UInt64, Double, DateTime, Text, Other }

public static class CellSlotValues
{
    public static SlotKind Encode(Value v, out long payload, out object? reference)
    {
        payload = 0;
        reference = null;
        switch (v.Kind)
        {
            case ValueKind.Null:
                return SlotKind.Null;
            case ValueKind.Bool:
                payload = v.Boolean ? 1 : 0;
                return SlotKind.Bool;
            case ValueKind.Integer:
                payload = unchecked((long)v.Integer);
                return v.IntegerKind switch
                {
                    IntegerKind.Int32 => SlotKind.Int32,
                    IntegerKind.Int64 => SlotKind.Int64,
                    _ => SlotKind.UInt64,
                };
            case ValueKind.Double:
                payload = System.BitConverter.DoubleToInt64Bits(v.Number);
                return SlotKind.Double;
            case ValueKind.DateTime when v.Date.Offset == 0:
                payload = unchecked((long)v.Date.Value);
                return SlotKind.DateTime;
            case ValueKind.String when !ErrorValues.Is(v):
                reference = v.Text;
                return SlotKind.Text;
            default:
                reference = v;
                return SlotKind.Other;
        }
    }

    // The Value the slot stands for: a new one but for nothing and the kept ones.
    public static Value Decode(SlotKind kind, long payload, object? reference) => kind switch
    {
        SlotKind.Null => Value.Null,
        SlotKind.Bool => CellEntry.OfBool(payload != 0),
        SlotKind.Int32 => new() { Kind = ValueKind.Integer, IntegerKind = IntegerKind.Int32, Integer = unchecked((ulong)payload) },
        SlotKind.Int64 => new() { Kind = ValueKind.Integer, IntegerKind = IntegerKind.Int64, Integer = unchecked((ulong)payload) },
        SlotKind.UInt64 => new() { Kind = ValueKind.Integer, IntegerKind = IntegerKind.UInt64, Integer = unchecked((ulong)payload) },
        SlotKind.Double => CellEntry.OfDouble(System.BitConverter.Int64BitsToDouble(payload)),
        SlotKind.DateTime => CellEntry.OfDateWord(unchecked((ulong)payload)),
        SlotKind.Text => new() { Kind = ValueKind.String, Text = (string)reference! },
        _ => (Value)reference!,
    };

    // The CellValueType of a slot, read without making its Value.
    public static int TypeOf(SlotKind kind, object? reference) => kind switch
    {
        SlotKind.Null => CellEntry.TypeNull,
        SlotKind.Bool => CellEntry.TypeBool,
        SlotKind.DateTime => CellEntry.TypeDateTime,
        SlotKind.Text => CellEntry.TypeString,
        SlotKind.Other => CellEntry.TypeOf((Value)reference!),
        _ => CellEntry.TypeNumeric,
    };
}
