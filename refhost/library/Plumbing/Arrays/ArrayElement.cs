// One element handed to a member of a generic array class, in its element
// form. Into .NET: a str as a StringView pointer, a color as the address of
// its 8-byte record, an object, a value type, an interface reference and an
// inner array as the address of an InteropArg, everything else by value (a
// bool as one byte, a DateTime as its 64-bit word, handles of wrapped
// elements). Out of .NET: str and object elements as new Python references,
// an interface as a ReturnedRef, a DateTime as its 16-byte record, the others
// in their by-value form.
using System;

namespace Varnox.Refhost;

public enum ElementForm { Str, Int32, Bool, Double, Float, DateTime, Color, Object, Interface, Handle }

public readonly unsafe struct ArrayElement
{
    ArrayElement(Stored value, string text)
    {
        Value = value;
        Text = text;
    }

    public readonly Stored Value;
    public readonly string Text;  // as the journal shows it

    public static ArrayElement Of(StringView* v)
    {
        string? units = Refhost.Text.OfView(v);
        return new(new Stored { Kind = StoredKind.Str, Null = units is null, Text = units ?? "" }, Refhost.Text.Quoted(units));
    }

    public static ArrayElement Of(int v) => new(new Stored { Kind = StoredKind.Int32, Null = false, Integer = v }, v.ToString());

    public static ArrayElement Of(byte v) =>
        new(new Stored { Kind = StoredKind.Bool, Null = false, Integer = v != 0 ? 1 : 0 }, v != 0 ? "True" : "False");

    public static ArrayElement Of(double v) =>
        new(new Stored { Kind = StoredKind.Double, Null = false, Number = v }, Refhost.Text.Number(v));

    public static ArrayElement Of(float v) =>
        new(new Stored { Kind = StoredKind.Float, Null = false, Number = v }, Refhost.Text.Number(v));

    public static ArrayElement OfDateTime(ulong word) =>
        new(new Stored { Kind = StoredKind.DateTime, Null = false, Integer = (long)word },
            "DateTime(ticks=" + (word & ((1ul << 62) - 1)) + ", kind=" + (word >> 62) + ")");

    // A color record; a null pointer reads as the empty color.
    public static ArrayElement Of(void* record8)
    {
        var bytes = new byte[8];
        if (record8 != null) new ReadOnlySpan<byte>(record8, 8).CopyTo(bytes);
        return new(new Stored { Kind = StoredKind.Color, Null = false, Bytes = bytes },
                   record8 != null ? Refhost.Text.Color((byte*)record8) : "null");
    }

    public static ArrayElement Of(ulong h)
    {
        RefObject? obj = h != 0 ? Handles.Live(h) : null;
        return new(new Stored { Kind = StoredKind.Class, Null = obj is null, Object = obj }, Arg.Hex(h));
    }

    // An element passed as an InteropArg: a variant of an object array, the
    // {kind, handle} of a value type or interface reference, or an inner
    // array (a handle, or a Python list or sequence read through the element
    // readers into a new array). Throws for a Python error met on the way.
    public static ArrayElement Of(TypeInfo array, InteropArg* arg)
    {
        if (arg == null) throw new ArgumentNullException("item");
        switch (array.Element)
        {
            case StoredKind.Object:
            {
                Value v = Variant.Decode(arg);
                return new(new Stored { Kind = StoredKind.Object, Null = false, Variant = v }, Variant.Describe(v));
            }
            case StoredKind.Array:
            {
                TypeInfo inner = Catalog.Find(array.ElementType)
                    ?? throw new InvalidOperationException($"No array type '{array.ElementType}'.");
                RefObject? made = ArrayBuilder.FromArg(inner, arg, out string text);
                return new(new Stored { Kind = StoredKind.Array, Null = made is null, Object = made }, text);
            }
            default:
            {
                RefObject? obj = arg->Payload != 0 ? Handles.Live(arg->Payload) : null;
                return new(new Stored { Kind = array.Element, Null = obj is null, Object = obj },
                           "{" + arg->Kind + ", " + Arg.Hex(arg->Payload) + "}");
            }
        }
    }

    // The form of the elements of an array type.
    public static ElementForm FormOf(StoredKind element) => element switch
    {
        StoredKind.Str => ElementForm.Str,
        StoredKind.Int32 or StoredKind.Enum => ElementForm.Int32,
        StoredKind.Bool => ElementForm.Bool,
        StoredKind.Double => ElementForm.Double,
        StoredKind.Float => ElementForm.Float,
        StoredKind.DateTime => ElementForm.DateTime,
        StoredKind.Color => ElementForm.Color,
        StoredKind.Object => ElementForm.Object,
        StoredKind.Interface => ElementForm.Interface,
        _ => ElementForm.Handle,
    };

    // The size of an element returned by value.
    public static int Size(ElementForm form) => form switch
    {
        ElementForm.Int32 or ElementForm.Float => 4,
        ElementForm.Bool => 1,
        _ => 8,
    };

    // Writes the element through `result` in its out form; false when a
    // Python object could not be built (its error pending).
    public static bool Put(ElementForm form, Stored item, void* result)
    {
        switch (form)
        {
            case ElementForm.Str:
            {
                nint str = item.Null ? Callbacks.None() : Callbacks.PyStr(item.Text);
                *(nint*)result = str;
                return str != 0;
            }
            case ElementForm.Object:
            {
                nint obj = Variant.Build(item.Variant ?? new Value());
                *(nint*)result = obj;
                return obj != 0;
            }
            case ElementForm.Int32:
                *(int*)result = (int)item.Integer;
                return true;
            case ElementForm.Bool:
                *(byte*)result = (byte)(item.Integer != 0 ? 1 : 0);
                return true;
            case ElementForm.Double:
                *(double*)result = item.Number;
                return true;
            case ElementForm.Float:
                *(float*)result = (float)item.Number;
                return true;
            case ElementForm.DateTime:
                *(DateTimeRecord*)result = new DateTimeRecord { Value = (ulong)item.Integer };
                return true;
            case ElementForm.Color:
            {
                var record = new Span<byte>(result, 8);
                record.Clear();
                if (item.Bytes.Length == 8) item.Bytes.CopyTo(record);
                return true;
            }
            case ElementForm.Interface:
                *(ReturnedRef*)result = item.Object is null
                    ? default
                    : new ReturnedRef { Handle = Handles.Add(item.Object), TypeKey = RefObject.TypeKey(item.Object.TypeName) };
                return true;
            default:
                *(ulong*)result = Handles.Add(item.Object);
                return true;
        }
    }

    public static bool Equal(ElementForm form, Stored a, Stored b) => form switch
    {
        ElementForm.Str => a.Null == b.Null && a.Text == b.Text,
        ElementForm.Int32 or ElementForm.Bool or ElementForm.DateTime => a.Integer == b.Integer,
        ElementForm.Double or ElementForm.Float => a.Number == b.Number,
        ElementForm.Color => a.Bytes.AsSpan().SequenceEqual(b.Bytes),
        ElementForm.Object => Variant.ValueEquals(a.Variant ?? new Value(), b.Variant ?? new Value()),
        _ => ReferenceEquals(a.Object, b.Object),
    };

    // The order Sort puts elements in: texts by UTF-16 units, numbers and
    // dates by value, colors by their record bytes, variants by their text,
    // objects by creation.
    public static bool Less(ElementForm form, Stored a, Stored b) => form switch
    {
        ElementForm.Str => string.CompareOrdinal(a.Text, b.Text) < 0,
        ElementForm.Int32 or ElementForm.Bool or ElementForm.DateTime => a.Integer < b.Integer,
        ElementForm.Double or ElementForm.Float => a.Number < b.Number,
        ElementForm.Color => a.Bytes.AsSpan().SequenceCompareTo(b.Bytes) < 0,
        ElementForm.Object => string.CompareOrdinal(Variant.Describe(a.Variant ?? new Value()),
                                                    Variant.Describe(b.Variant ?? new Value())) < 0,
        _ => (a.Object?.Serial ?? 0) < (b.Object?.Serial ?? 0),
    };
}
