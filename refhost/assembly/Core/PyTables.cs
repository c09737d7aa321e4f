// The .NET side's view of the callback tables that the module hands to the
// ExchangeHost setters: records of unmanaged function pointers, in wire order.
// Python objects are opaque pointers (nint) here; every call goes through the
// pointer exactly as the module laid it out.
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

[StructLayout(LayoutKind.Sequential)]
public unsafe struct PyObjApiCallbacks
{
    public delegate* unmanaged<nint> NewNoneReference;
    public delegate* unmanaged<nint, void> AddReference;
    public delegate* unmanaged<nint, void> DropReference;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct ValueReaders
{
    public delegate* unmanaged<nint, StringView*, int> ReadStrView;
    public delegate* unmanaged<nint, byte> ReadTruth;
    public delegate* unmanaged<nint, long*, int> ReadInteger;
    public delegate* unmanaged<nint, double*, int> ReadDouble;
    public delegate* unmanaged<nint, NetDecimal*, int> ReadDecimal;
    public delegate* unmanaged<nint, NetDecimal*, int> ReadDecimalTuple;
    public delegate* unmanaged<nint, DateTimeRecord*, int> ReadDateTime;
    public delegate* unmanaged<nint, ulong*, int> ReadDate;
    public delegate* unmanaged<nint, DateTimeRecord*, int> ReadTime;
    public delegate* unmanaged<nint, long*, int> ReadTimeSpan;
    public delegate* unmanaged<nint, byte*, void> ReadGuid;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct ValueBuilders
{
    public delegate* unmanaged<ulong, ulong, nint> WrapHandleByTypeKey;
    public delegate* unmanaged<uint, nint> BuildBool;
    public delegate* unmanaged<int, nint> BuildInt32;
    public delegate* unmanaged<uint, nint> BuildUInt32;
    public delegate* unmanaged<long, nint> BuildInt64;
    public delegate* unmanaged<ulong, nint> BuildUInt64;
    public delegate* unmanaged<double, nint> BuildDouble;
    public delegate* unmanaged<NetDecimal*, nint> BuildDecimal;
    public delegate* unmanaged<DateTimeRecord*, nint> BuildDateTime;
    public delegate* unmanaged<DateTimeRecord*, nint> BuildDateTimeOffset;
    public delegate* unmanaged<long, nint> BuildTimedelta;
    public delegate* unmanaged<char*, int, long, nint> BuildTimezone;
    public delegate* unmanaged<byte*, nint> BuildGuid;
    public delegate* unmanaged<ushort, nint> BuildChar;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct BufferCallbacks
{
    public delegate* unmanaged<int> RecordSize;
    public delegate* unmanaged<void*, void> RecordInit;
    public delegate* unmanaged<nint, void*, ByteArrayView*, int> Acquire;
    public delegate* unmanaged<void*, void> Release;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct WrapCallbacks
{
    public delegate* unmanaged<ulong, ulong, nint*, int> WrapHandleByTypeKeyStatus;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct IteratorCallbacks
{
    public delegate* unmanaged<nint, nint*, InteropArg*, int> NextVariant;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct ListCallbacks
{
    public delegate* unmanaged<nint, int> ListLengthInt32;
    public delegate* unmanaged<nint, nint> ListLength;
    public delegate* unmanaged<nint, int, int> ListPopAt;
    public delegate* unmanaged<nint, int> CallClear;
    public delegate* unmanaged<nint, int> SequenceLengthInt32;
    public delegate* unmanaged<nint, nint> SequenceLength;
    public delegate* unmanaged<nint, nint> GetIterator;
    public delegate* unmanaged<nint, int> ObjectLengthInt32;
    public delegate* unmanaged<int, nint*, nint*> NewListItems;
    public delegate* unmanaged<long, nint*, nint*> NewListItems64;
    public delegate* unmanaged<nint, nint*, int*, char**, int> UnicodeToUtf16Buffer;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct ListItemCallbacks
{
    public delegate* unmanaged<nint, int, InteropArg*, int> ListGetVariant;
    public delegate* unmanaged<nint, int, nint, int> ListSetItem;
    public delegate* unmanaged<nint, nint, int> ListAppend;
    public delegate* unmanaged<nint, int, nint, int> ListInsert;
    public delegate* unmanaged<nint, nint, int> CallRemove;
    public delegate* unmanaged<nint, nint, int> ContainsByIndex;
    public delegate* unmanaged<nint, nint, int> IndexOfByIndex;
    public delegate* unmanaged<nint*, int, nint, int> StoreItem;
    public delegate* unmanaged<ulong, nint> IListWrapHandle;
    public delegate* unmanaged<ulong, nint> ArrayListWrapHandle;
    public delegate* unmanaged<ulong, nint> ArrayWrapHandle;
}

// A sequence item arrives as a reference of .NET's own in the out item (on
// status 0 only): dropped once the record, which may borrow from it, is read.
[StructLayout(LayoutKind.Sequential)]
public unsafe struct SequenceCallbacks
{
    public delegate* unmanaged<nint, int, nint*, InteropArg*, int> SequenceGetVariant;
    public delegate* unmanaged<nint, nint, int> SequenceContains;
    public delegate* unmanaged<nint, nint, int> SequenceIndexOf;
}

// Group 8 of the static callback table: a Python stream as .NET drives it.
[StructLayout(LayoutKind.Sequential)]
public unsafe struct StreamCallbacks
{
    public delegate* unmanaged<nint, byte*, int, int> Write;
    public delegate* unmanaged<nint, int, int> WriteByte;
    public delegate* unmanaged<nint, byte*, int, int> ReadInto;
    public delegate* unmanaged<nint, int> ReadByte;
    public delegate* unmanaged<nint, long, int, long> Seek;
    public delegate* unmanaged<nint, long, int> SetLength;
    public delegate* unmanaged<nint, int> Flush;
    public delegate* unmanaged<nint, void> Close;
    public delegate* unmanaged<nint, int> Readable;
    public delegate* unmanaged<nint, int> Writable;
    public delegate* unmanaged<nint, int> Seekable;
    public delegate* unmanaged<nint, long> Tell;
    public delegate* unmanaged<nint, long> Length;
}

[StructLayout(LayoutKind.Sequential)]
public unsafe struct StaticCallbacks
{
    public ValueReaders* ValueReaders;
    public ValueBuilders* ValueBuilders;
    public BufferCallbacks* Buffers;
    public WrapCallbacks* Wraps;
    public IteratorCallbacks* Iterators;
    public ListCallbacks* Lists;
    public ListItemCallbacks* ListItems;
    public SequenceCallbacks* Sequences;
    public StreamCallbacks* Streams;
}
