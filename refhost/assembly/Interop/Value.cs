// A value of an object-typed argument or result as .NET holds it (boxed),
// holding no Python object. Variant reads an InteropArg of the variant kinds
// into a Value through the module's value readers and builds a Value back
// into a new Python object through its value builders.
using System.Collections.Generic;

namespace Varnox.Refhost;

public enum ValueKind
{
    Null,
    Object,
    String,
    Bytes,
    Bool,
    Integer,
    Double,
    Decimal,
    DateTime,        // Date.Value with its kind bits; Date.Offset for kinds 2 and 3
    DateTimeOffset,  // Date.Value the clock time, Date.Offset its offset
    TimeSpan,
    Guid,
    List,
    Tuple,
}

// The boxed integer type .NET chose (the read_integer kinds).
public enum IntegerKind { Int32 = 1, Int64 = 2, UInt64 = 3 }

public sealed class Value
{
    public ValueKind Kind = ValueKind.Null;
    public RefObject? Object;
    public string Text = "";
    public byte[] Bytes = System.Array.Empty<byte>();
    public bool Boolean;
    public IntegerKind IntegerKind = IntegerKind.Int32;
    public ulong Integer;  // two's complement bits for the signed kinds
    public double Number;
    public NetDecimal Decimal;
    public DateTimeRecord Date;
    public long Ticks;
    public byte[] Guid = new byte[16];
    public List<Value> Items = new();

    public long AsInt64 => (long)Integer;

    public static readonly Value Null = new();
}
