// A value as the reference object model keeps it: a decoded argument, the
// value of a property, an element of an array.
using System.Collections.Generic;

namespace Varnox.Refhost;

// Value kinds, as the API description names them.
public enum StoredKind : byte
{
    Void, Bool, Int16, Int32, Int64, UInt8, Double, Float, Char, Str, Object, Bytes,
    DateTime, TimeSpan, Decimal, Guid, Color, Size, Enum, Class, Interface, Struct,
    Array, Stream, ArrayList, Enumerator, List,
}

// Once stored (in a bag or an array) a Stored is not changed: a new value
// replaces it, so copies of bags and arrays may share their Stored values.
public sealed class Stored
{
    public StoredKind Kind;
    public bool Null = true;      // str, bytes, object and every reference kind: no value
    public long Integer;          // bool, integers, char, enumeration, DateTime word, TimeSpan ticks
    public double Number;         // double, float32
    public string Text = "";      // str, char
    public byte[] Bytes = System.Array.Empty<byte>();  // bytes; the records of Color (8), Size (8), Guid (16), Decimal (16)
    public RefObject? Object;     // class, value type, interface, array, stream ...
    public List<Stored>? Items;   // an array read from a Python list or sequence
    public Value? Variant;        // object
    public nint Borrowed;         // a Python object argument (kind 2), lent for the call
    public nint LentList;         // the Python list CopyTo writes into, lent for the call (its length in Integer)
    public PythonReference? Python;  // a Python object .NET keeps (a stored stream)

    // The same value naming another object.
    public Stored WithObject(RefObject? obj)
    {
        var copy = (Stored)MemberwiseClone();
        copy.Object = obj;
        return copy;
    }
}
