// One element handed to a member of a generic array class, in its element
// form: into .NET a str as a StringView pointer, a color as the address of its
// 8-byte record, int32, double and handles (wrapped elements) by value; out
// of .NET a str as a new Python reference, the others through their out
// pointer.
using System;

namespace Varnox.Refhost;

public enum ElementForm { Str, Int32, Double, Color, Handle }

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

    public static ArrayElement Of(double v) =>
        new(new Stored { Kind = StoredKind.Double, Null = false, Number = v }, Refhost.Text.Number(v));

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

    // The form of the elements of an array type: str, int32, double and
    // Color by value, everything else as wrapped objects.
    public static ElementForm FormOf(StoredKind element) => element switch
    {
        StoredKind.Str => ElementForm.Str,
        StoredKind.Int32 => ElementForm.Int32,
        StoredKind.Double => ElementForm.Double,
        StoredKind.Color => ElementForm.Color,
        _ => ElementForm.Handle,
    };

    // The size of an element in its out form.
    public static int Size(ElementForm form) => form == ElementForm.Int32 ? 4 : 8;

    // Writes the element through `result` in its out form; false when a
    // Python str could not be built.
    public static bool Put(ElementForm form, Stored item, void* result)
    {
        switch (form)
        {
            case ElementForm.Str:
                nint str = item.Null ? Callbacks.None() : Callbacks.PyStr(item.Text);
                *(nint*)result = str;
                return str != 0;
            case ElementForm.Int32:
                *(int*)result = (int)item.Integer;
                return true;
            case ElementForm.Double:
                *(double*)result = item.Number;
                return true;
            case ElementForm.Color:
                var record = new Span<byte>(result, 8);
                record.Clear();
                if (item.Bytes.Length == 8) item.Bytes.CopyTo(record);
                return true;
            default:
                *(ulong*)result = Handles.Add(item.Object);
                return true;
        }
    }

    public static bool Equal(ElementForm form, Stored a, Stored b) => form switch
    {
        ElementForm.Str => a.Null == b.Null && a.Text == b.Text,
        ElementForm.Int32 => (int)a.Integer == (int)b.Integer,
        ElementForm.Double => a.Number == b.Number,
        ElementForm.Color => a.Bytes.AsSpan().SequenceEqual(b.Bytes),
        _ => ReferenceEquals(a.Object, b.Object),
    };

    // The order Sort puts elements in: texts by UTF-16 units, numbers by
    // value, colors by their record bytes, objects by creation.
    public static bool Less(ElementForm form, Stored a, Stored b) => form switch
    {
        ElementForm.Str => string.CompareOrdinal(a.Text, b.Text) < 0,
        ElementForm.Int32 => (int)a.Integer < (int)b.Integer,
        ElementForm.Double => a.Number < b.Number,
        ElementForm.Color => a.Bytes.AsSpan().SequenceCompareTo(b.Bytes) < 0,
        _ => (a.Object?.Serial ?? 0) < (b.Object?.Serial ?? 0),
    };
}
