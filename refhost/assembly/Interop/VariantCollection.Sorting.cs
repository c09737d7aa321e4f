// Comparer.Default of the boxed values, for sorting: nulls first, then values
// of one comparable kind (integers of one .NET type, strings (ordinal),
// booleans, doubles, dates, time spans). Items of two kinds, or of a kind
// that has no order here, cannot be compared, as .NET's IComparable refuses
// an operand of another type.
using System.Collections.Generic;
using System.Linq;

namespace Varnox.Refhost;

public sealed partial class VariantCollection
{
    const ulong TicksMask = 0x3FFFFFFFFFFFFFFFul;  // a DateTime word without its kind bits

    static int Order<T>(T a, T b) where T : System.IComparable<T> => a.CompareTo(b) switch
    {
        < 0 => -1,
        > 0 => 1,
        _ => 0,
    };

    static bool Comparable(Value a, Value b)
    {
        if (a.Kind != b.Kind) return false;
        return a.Kind switch
        {
            ValueKind.Integer => a.IntegerKind == b.IntegerKind,
            ValueKind.String or ValueKind.Bool or ValueKind.Double or ValueKind.DateTime or ValueKind.TimeSpan => true,
            _ => false,
        };
    }

    static int Compare(Value a, Value b)
    {
        if (a.Kind == ValueKind.Null || b.Kind == ValueKind.Null)
            return Order(a.Kind != ValueKind.Null, b.Kind != ValueKind.Null);
        switch (a.Kind)
        {
            case ValueKind.Integer:
                return a.IntegerKind == IntegerKind.UInt64 ? Order(a.Integer, b.Integer) : Order(a.AsInt64, b.AsInt64);
            case ValueKind.String:
                return System.Math.Sign(string.CompareOrdinal(a.Text, b.Text));
            case ValueKind.Bool:
                return Order(a.Boolean, b.Boolean);
            case ValueKind.Double:
                // Double.CompareTo: NaN first, equal to itself.
                if (double.IsNaN(a.Number) || double.IsNaN(b.Number))
                    return Order(!double.IsNaN(a.Number), !double.IsNaN(b.Number));
                return a.Number < b.Number ? -1 : b.Number < a.Number ? 1 : 0;
            case ValueKind.DateTime:
                return Order(a.Date.Value & TicksMask, b.Date.Value & TicksMask);
            case ValueKind.TimeSpan:
                return Order(a.Ticks, b.Ticks);
            default:
                return 0;
        }
    }

    // Sorts the items in place, stably (equal items keep their order);
    // false, leaving them as they were, when two items cannot be compared.
    public static bool SortValues(List<Value> items, bool descending)
    {
        if (items.Count < 2) return true;  // nothing to compare, as in .NET
        Value? first = null;
        foreach (Value v in items)
        {
            if (v.Kind == ValueKind.Null) continue;
            if (first is null)
            {
                if (!Comparable(v, v)) return false;
                first = v;
            }
            else if (!Comparable(first, v))
            {
                return false;
            }
        }
        var comparer = Comparer<Value>.Create(descending ? (a, b) => Compare(b, a) : Compare);
        // OrderBy is a stable sort.
        List<Value> sorted = items.OrderBy(v => v, comparer).ToList();
        items.Clear();
        items.AddRange(sorted);
        return true;
    }
}
