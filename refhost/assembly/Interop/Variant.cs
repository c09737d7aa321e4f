// The codec for object-typed arguments and results: an InteropArg of the
// variant kinds 0..16 is read, through the value readers the module handed
// over, into a Value that holds no Python object; and a Value is built back
// into a new Python object through the value builders.
//
// What .NET makes of each kind, and what comes back:
//   0 None              null                      None
//   1, 2 wrappers       the object (a value object is copied, as .NET boxes)
//                                                 a new wrapper of its registered type
//   3 str               String (UTF-16)           str
//   4 bytes-like        Byte[]                    bytearray
//   5 bool              Boolean                   bool
//   6 int               Int32, Int64 or UInt64    int
//   7 float             Double                    float
//   8, 9 Decimal, DecimalTuple  Decimal           decimal.Decimal
//   10 datetime         DateTime (naive: kind 0), DateTimeOffset (aware)
//                                                 datetime.datetime (aware with its offset)
//   11 date             DateTime at midnight      datetime.datetime
//   12 time             DateTime or DateTimeOffset on 0001-01-01
//                                                 datetime.datetime
//   13 timedelta        TimeSpan                  datetime.timedelta
//   14 UUID             Guid                      uuid.UUID
//   15, 16 list, tuple  Object[] of the items     list (no tuple builder exists)
//
// Failures follow .NET: when a reader or builder reports an error, the
// pending Python error is taken with the catch-and-clear callback and a
// PythonCallbackException carrying its text is thrown.
using System;
using System.Text;

namespace Varnox.Refhost;

public static unsafe class Variant
{
    // The exception type name .NET reports for a Python error met during a call.
    public const string PythonCallbackException = "Varnox.Bindrel.Interop.PythonCallbackException";

    // Deeper object graphs (a list holding itself, for one) are refused rather
    // than read until the stack runs out.
    const int MaxNesting = 64;

    const string ListCallbacksMissing = "The Python list callbacks are not set.";
    const string TooDeep = "The object graph nests too deeply.";

    static StaticCallbacks* Tables()
    {
        StaticCallbacks* statics = Callbacks.Statics;
        if (statics == null || Callbacks.ObjectApi == null)
            throw new InvalidOperationException("The Python callback tables are not set.");
        return statics;
    }

    // Reads an object-typed argument as .NET reads an object parameter.
    public static Value Decode(InteropArg* arg)
    {
        if (arg == null) throw new ArgumentNullException("arg");
        StaticCallbacks* t = Tables();
        return Decode(t, *arg, 0);
    }

    // A new reference to the Python object for the value.
    public static nint Build(Value value)
    {
        StaticCallbacks* t = Tables();
        return Build(t, value, 0);
    }

    // A new Python reference for a reference object: a wrapper of its
    // registered type, built by the module's handle-wrapping builder (which
    // takes the new handle over). 0 with the builder's Python error pending.
    public static nint BuildObject(RefObject obj)
    {
        StaticCallbacks* statics = Callbacks.Statics;
        if (statics == null || statics->ValueBuilders == null || statics->ValueBuilders->WrapHandleByTypeKey == null)
            throw new InvalidOperationException("The static callbacks are not set.");
        return Wrap(statics->ValueBuilders, obj);
    }

    static nint Wrap(ValueBuilders* builders, RefObject? obj)
    {
        ulong key = obj is null ? 0 : RefObject.TypeKey(obj.TypeName);
        ulong handle = Handles.Add(obj);
        return builders->WrapHandleByTypeKey(handle, key);
    }

    static bool IsObjectKind(int kind) => kind == 0 || (kind >= 3 && kind <= 16);

    static Value Decode(StaticCallbacks* t, InteropArg arg, int depth)
    {
        var value = new Value();
        nint obj = (nint)arg.Payload;
        ValueReaders* read = t->ValueReaders;
        switch (arg.Kind)
        {
            case 0:
                return value;
            case 1:
            case 2:
            {
                RefObject target = Target(arg.Kind == 2, arg.Payload);
                value.Kind = ValueKind.Object;
                value.Object = arg.Kind == 1 ? target : target.CopyValue();  // a struct is boxed as a copy
                return value;
            }
            case 3:
            {
                StringView view = new() { Length = -1 };
                if (read->ReadStrView(obj, &view) == 0) throw PythonErrors.Failed();
                value.Kind = ValueKind.String;
                value.Text = Text.OfView(&view) ?? "";
                return value;
            }
            case 4:
                value.Bytes = ReadBytes(t->Buffers, obj);
                value.Kind = ValueKind.Bytes;
                return value;
            case 5:
                value.Boolean = read->ReadTruth(obj) != 0;
                value.Kind = ValueKind.Bool;
                PythonErrors.ThrowIfPending();
                return value;
            case 6:
            {
                long bits = 0;
                int integerKind = read->ReadInteger(obj, &bits);
                if (integerKind < 1 || integerKind > 3) throw PythonErrors.Failed();
                value.Kind = ValueKind.Integer;
                value.IntegerKind = (IntegerKind)integerKind;
                value.Integer = (ulong)bits;
                return value;
            }
            case 7:
            {
                double number = 0;
                if (read->ReadDouble(obj, &number) == 0) throw PythonErrors.Failed();
                value.Number = number;
                value.Kind = ValueKind.Double;
                return value;
            }
            case 8:
            case 9:
            {
                NetDecimal d = default;
                int ok = arg.Kind == 8 ? read->ReadDecimal(obj, &d) : read->ReadDecimalTuple(obj, &d);
                if (ok == 0) throw PythonErrors.Failed();
                value.Decimal = d;
                value.Kind = ValueKind.Decimal;
                return value;
            }
            case 10:
            case 12:
            {
                DateTimeRecord date = default;
                int status = arg.Kind == 10 ? read->ReadDateTime(obj, &date) : read->ReadTime(obj, &date);
                if (status != 1 && status != 2) throw PythonErrors.Failed();
                value.Date = date;
                value.Kind = status == 1 ? ValueKind.DateTime : ValueKind.DateTimeOffset;
                return value;
            }
            case 11:
            {
                ulong word = 0;
                if (read->ReadDate(obj, &word) == 0) throw PythonErrors.Failed();
                value.Date = new DateTimeRecord { Value = word };
                value.Kind = ValueKind.DateTime;
                return value;
            }
            case 13:
            {
                long ticks = 0;
                if (read->ReadTimeSpan(obj, &ticks) == 0) throw PythonErrors.Failed();
                value.Ticks = ticks;
                value.Kind = ValueKind.TimeSpan;
                return value;
            }
            case 14:
                fixed (byte* guid = value.Guid) read->ReadGuid(obj, guid);
                value.Kind = ValueKind.Guid;
                PythonErrors.ThrowIfPending();
                return value;
            case 15:
            case 16:
                return DecodeItems(t, arg, depth);
            default:
                throw new ArgumentException("Unknown variant kind " + arg.Kind + ".");
        }
    }

    // The live object of a wrapper's handle; for a value wrapper it must be a
    // value object. Throws what .NET throws for a bad handle.
    static RefObject Target(bool mustBeValue, ulong handle)
    {
        HandleStatus status = Handles.Find(handle, out var obj);
        if (status != HandleStatus.Live) throw Call.BadHandle(handle, status);
        if (mustBeValue && !obj!.IsValue)
            throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type 'System.ValueType'.");
        return obj!;
    }

    // The bytes of a bytes-like object, read through the buffer protocol.
    static byte[] ReadBytes(BufferCallbacks* buffers, nint obj)
    {
        int size = buffers->RecordSize();
        // .NET owns the record's memory: 8-byte aligned, of the size the module asks.
        var storage = new ulong[(Math.Max(size, 0) + 7) / 8 + 1];
        fixed (ulong* record = storage)
        {
            buffers->RecordInit(record);
            ByteArrayView view = default;
            int acquired = buffers->Acquire(obj, record, &view);
            byte[] bytes = Array.Empty<byte>();
            if (acquired != 0 && view.Length > 0)
                bytes = new ReadOnlySpan<byte>(view.Data, view.Length).ToArray();
            if (view.Held != 0) buffers->Release(record);
            if (acquired == 0) throw PythonErrors.Failed();
            return bytes;
        }
    }

    // The items of a Python list (kind 15) or tuple (kind 16), one by one.
    static Value DecodeItems(StaticCallbacks* t, InteropArg arg, int depth)
    {
        bool isList = arg.Kind == 15;
        if (t->Lists == null || (isList ? t->ListItems == null : t->Sequences == null))
            throw new NotSupportedException(ListCallbacksMissing);
        if (depth >= MaxNesting) throw new InvalidOperationException(TooDeep);
        nint sequence = (nint)arg.Payload;
        int count = isList ? t->Lists->ListLengthInt32(sequence) : t->Lists->SequenceLengthInt32(sequence);
        if (count < 0) throw PythonErrors.Failed();
        var value = new Value { Kind = isList ? ValueKind.List : ValueKind.Tuple };
        value.Items.Capacity = count;
        PyObjApiCallbacks* objects = Callbacks.ObjectApi;
        for (int i = 0; i < count; ++i)
        {
            InteropArg item = default;
            // A tuple's item comes as a reference of our own; a list's is
            // borrowed and held here while it is read, since reading may run
            // Python code that changes the list. Either is dropped only after
            // the record is read.
            nint held = 0;
            int status = isList ? t->ListItems->ListGetVariant(sequence, i, &item)
                                : t->Sequences->SequenceGetVariant(sequence, i, &held, &item);
            if (status != 0) throw PythonErrors.Failed();
            if (isList && IsObjectKind(item.Kind))
            {
                held = (nint)item.Payload;
                objects->AddReference(held);
            }
            try
            {
                value.Items.Add(Decode(t, item, depth + 1));
            }
            finally
            {
                if (held != 0) objects->DropReference(held);
            }
        }
        return value;
    }

    static nint Build(StaticCallbacks* t, Value value, int depth)
    {
        ValueBuilders* b = t->ValueBuilders;
        nint result;
        switch (value.Kind)
        {
            case ValueKind.Null:
                return Callbacks.ObjectApi->NewNoneReference();
            case ValueKind.Object:
                result = Wrap(b, value.Object);
                break;
            case ValueKind.String:
                if (Callbacks.Get(CallbackSlot.PyStrBuilder) == 0)
                    throw new InvalidOperationException("The PyStr builder callback is not set.");
                result = Callbacks.PyStr(value.Text);
                break;
            case ValueKind.Bytes:
                if (Callbacks.Get(CallbackSlot.PyBytesBuilder) == 0)
                    throw new InvalidOperationException("The PyBytes builder callback is not set.");
                result = Callbacks.PyBytes(value.Bytes);
                break;
            case ValueKind.Bool:
                result = b->BuildBool(value.Boolean ? 1u : 0u);
                break;
            case ValueKind.Integer:
                result = value.IntegerKind switch
                {
                    IntegerKind.Int32 => b->BuildInt32(unchecked((int)value.AsInt64)),
                    IntegerKind.Int64 => b->BuildInt64(value.AsInt64),
                    IntegerKind.UInt64 => b->BuildUInt64(value.Integer),
                    _ => 0,
                };
                break;
            case ValueKind.Double:
                result = b->BuildDouble(value.Number);
                break;
            case ValueKind.Decimal:
            {
                NetDecimal d = value.Decimal;
                result = b->BuildDecimal(&d);
                break;
            }
            case ValueKind.DateTime:
            {
                DateTimeRecord date = value.Date;
                result = b->BuildDateTime(&date);
                break;
            }
            case ValueKind.DateTimeOffset:
            {
                DateTimeRecord date = value.Date;
                result = b->BuildDateTimeOffset(&date);
                break;
            }
            case ValueKind.TimeSpan:
                result = b->BuildTimedelta(value.Ticks);
                break;
            case ValueKind.Guid:
                fixed (byte* guid = value.Guid) result = b->BuildGuid(guid);
                break;
            case ValueKind.List:
            case ValueKind.Tuple:
                return BuildItems(t, value, depth);
            default:
                result = 0;
                break;
        }
        if (result == 0) throw PythonErrors.Failed();
        return result;
    }

    static nint BuildItems(StaticCallbacks* t, Value value, int depth)
    {
        if (t->Lists == null || t->ListItems == null) throw new NotSupportedException(ListCallbacksMissing);
        if (depth >= MaxNesting) throw new InvalidOperationException(TooDeep);
        nint list = 0;
        nint* items = t->Lists->NewListItems(value.Items.Count, &list);
        if (items == null) throw PythonErrors.Failed();
        for (int i = 0; i < value.Items.Count; ++i)
        {
            nint item;
            try
            {
                item = Build(t, value.Items[i], depth + 1);
            }
            catch
            {
                // The slots not yet filled are empty; the list drops the filled ones.
                Callbacks.ObjectApi->DropReference(list);
                throw;
            }
            t->ListItems->StoreItem(items, i, item);
        }
        return list;
    }

    // Object.Equals of the boxed values: the same kind (and integer kind) and
    // equal contents; objects by RefObject.ValueEquals; lists element by element.
    public static bool ValueEquals(Value a, Value b)
    {
        if (a.Kind != b.Kind) return false;
        switch (a.Kind)
        {
            case ValueKind.Null:
                return true;
            case ValueKind.Object:
                return a.Object is null || b.Object is null
                    ? ReferenceEquals(a.Object, b.Object)
                    : a.Object.ValueEquals(b.Object);
            case ValueKind.String:
                return a.Text == b.Text;
            case ValueKind.Bytes:
                return a.Bytes.AsSpan().SequenceEqual(b.Bytes);
            case ValueKind.Bool:
                return a.Boolean == b.Boolean;
            case ValueKind.Integer:
                return a.IntegerKind == b.IntegerKind && a.Integer == b.Integer;
            case ValueKind.Double:
                return a.Number == b.Number || (double.IsNaN(a.Number) && double.IsNaN(b.Number));  // NaN.Equals(NaN)
            case ValueKind.Decimal:
                // Decimal.Equals compares values: 1.50 equals 1.5, -0 equals 0.
                return Normalised(a.Decimal) == Normalised(b.Decimal);
            case ValueKind.DateTime:
                // DateTime.Equals compares ticks only, whatever the kind.
                return TicksOf(a.Date) == TicksOf(b.Date);
            case ValueKind.DateTimeOffset:
                // DateTimeOffset.Equals compares the UTC instants.
                return TicksOf(a.Date) - a.Date.Offset == TicksOf(b.Date) - b.Date.Offset;
            case ValueKind.TimeSpan:
                return a.Ticks == b.Ticks;
            case ValueKind.Guid:
                return a.Guid.AsSpan().SequenceEqual(b.Guid);
            case ValueKind.List:
            case ValueKind.Tuple:
                // Arrays compare by reference in .NET; values read from two Python
                // lists are equal when their items are.
                if (a.Items.Count != b.Items.Count) return false;
                for (int i = 0; i < a.Items.Count; ++i)
                    if (!ValueEquals(a.Items[i], b.Items[i])) return false;
                return true;
        }
        return false;
    }

    // A stable description of the value, for journals and tests, e.g.
    // Int32(5), String("a"), Decimal(150, scale=2, negative=0),
    // DateTime(ticks=630822816000000000, kind=1), Object[Int32(1), Null].
    public static string Describe(Value value)
    {
        long ticks = TicksOf(value.Date);
        switch (value.Kind)
        {
            case ValueKind.Null:
                return "Null";
            case ValueKind.Object:
                return value.Object is null
                    ? "Null"
                    : "Object(" + value.Object.TypeName + (value.Object.IsValue ? ", value" : "") + ")";
            case ValueKind.String:
                return "String(\"" + value.Text + "\")";
            case ValueKind.Bytes:
                return "Byte[](" + HexBytes(value.Bytes) + ")";
            case ValueKind.Bool:
                return value.Boolean ? "Boolean(True)" : "Boolean(False)";
            case ValueKind.Integer:
                switch (value.IntegerKind)
                {
                    case IntegerKind.Int32: return "Int32(" + value.AsInt64 + ")";
                    case IntegerKind.Int64: return "Int64(" + value.AsInt64 + ")";
                    case IntegerKind.UInt64: return "UInt64(" + value.Integer + ")";
                }
                break;
            case ValueKind.Double:
                return "Double(" + Text.Number(value.Number) + ")";
            case ValueKind.Decimal:
                return "Decimal(" + MantissaOf(value.Decimal) +
                       ", scale=" + ((value.Decimal.Flags >> 16) & 0xFF) +
                       ", negative=" + (value.Decimal.Flags >> 31) + ")";
            case ValueKind.DateTime:
                return "DateTime(ticks=" + ticks + ", kind=" + (value.Date.Value >> 62) + ")";
            case ValueKind.DateTimeOffset:
                return "DateTimeOffset(ticks=" + ticks + ", offset=" + value.Date.Offset + ")";
            case ValueKind.TimeSpan:
                return "TimeSpan(" + value.Ticks + ")";
            case ValueKind.Guid:
                return "Guid(" + HexBytes(value.Guid) + ")";
            case ValueKind.List:
            case ValueKind.Tuple:
            {
                var text = new StringBuilder("Object[");
                for (int i = 0; i < value.Items.Count; ++i)
                {
                    if (i > 0) text.Append(", ");
                    text.Append(Describe(value.Items[i]));
                }
                return text.Append(']').ToString();
            }
        }
        return "?";
    }

    static string HexBytes(byte[] data)
    {
        var text = new StringBuilder(data.Length * 2);
        foreach (byte b in data) text.Append(b.ToString("x2"));
        return text.ToString();
    }

    static UInt128 MantissaOf(NetDecimal d) => ((UInt128)d.Hi << 64) | ((UInt128)d.Mid << 32) | d.Lo;

    static long TicksOf(DateTimeRecord record) => (long)(record.Value & ((1ul << 62) - 1));

    // A decimal without trailing zeros (zero has scale 0 and no sign), for equality.
    static (UInt128 Mantissa, int Scale, bool Negative) Normalised(NetDecimal d)
    {
        UInt128 mantissa = MantissaOf(d);
        int scale = (int)((d.Flags >> 16) & 0xFF);
        bool negative = (d.Flags >> 31) != 0;
        while (scale > 0 && mantissa % 10 == 0)
        {
            mantissa /= 10;
            --scale;
        }
        return mantissa == 0 ? (0, 0, false) : (mantissa, scale, negative);
    }
}
