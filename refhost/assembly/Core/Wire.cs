// The records exchanged with the module, laid out exactly as the module lays
// them out. Nothing here is marshalled: the module passes pointers to these
// records and reads what the assembly writes into them.
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

// An argument record: a kind and a 64-bit payload (a handle, a Python object
// pointer or a value, by kind).
[StructLayout(LayoutKind.Sequential)]
public struct InteropArg
{
    public int Kind;
    public ulong Payload;
}

// A returned object whose Python type the module chooses: its handle (0 for
// null) and the key of its runtime type.
[StructLayout(LayoutKind.Sequential)]
public struct ReturnedRef
{
    public ulong Handle;
    public ulong TypeKey;
}

// Kind 0 a reference object, 1 a value object, 2 a Python object handed back
// (Ref.Handle then holds a new reference to it).
[StructLayout(LayoutKind.Sequential)]
public struct ReturnedValue
{
    public int Kind;
    public ReturnedRef Ref;
}

// A Python str as the module lends it: its length (-1 for null), the bytes
// per character (1, 2 or 4) and the characters.
[StructLayout(LayoutKind.Sequential)]
public unsafe struct StringView
{
    public int Length;
    public int Width;
    public void* Data;
}

// A bytes-like object as the module lends it.
[StructLayout(LayoutKind.Sequential)]
public unsafe struct ByteArrayView
{
    public int Held;
    public int Length;
    public void* Data;
}

// System.Decimal's four words: scale in bits 16..23 of Flags, sign in bit 31.
[StructLayout(LayoutKind.Sequential)]
public struct NetDecimal
{
    public uint Lo, Mid, Hi, Flags;
}

// A DateTime word (ticks in bits 0..61, kind in bits 62..63) and an offset in
// ticks from UTC.
[StructLayout(LayoutKind.Sequential)]
public struct DateTimeRecord
{
    public ulong Value;
    public long Offset;
}

// HRESULTs of the hosting API the reference host answers with.
public static class HResult
{
    public const int Ok = 0;
    public const int Fail = unchecked((int)0x80004005);
    public const int Unexpected = unchecked((int)0x8000FFFF);
    public const int Pointer = unchecked((int)0x80004003);
    public const int InvalidArg = unchecked((int)0x80070057);
    public const int MissingMethod = unchecked((int)0x80131513);
}
