// The decoded arguments of one bridge member call: each native argument
// becomes a journal text ("name=value") and a Stored value. Arrays handed over
// as Python lists or sequences are read here, element by element, through the
// element readers of the generic callback table, as .NET does when it builds
// the array for the call. A Python error met while reading is left pending
// for the call to raise (ReaderFailed); the remaining arguments are still
// journaled.
using System.Collections.Generic;
using System.Text;

namespace Varnox.Refhost;

public sealed unsafe class Args
{
    readonly StringBuilder text = new();
    readonly List<Stored> values = new();
    readonly List<nint> variants = new();  // the InteropArg records of object arguments, by index

    public string Text => text.ToString();
    public int Count => values.Count;
    public Stored Value(int index) => values[index];
    public InteropArg* VariantRecord(int index) => (InteropArg*)variants[index];

    // A Python error met while reading arguments (left pending for the call).
    public bool ReaderFailed { get; private set; }

    static string HandleText(ulong h) => h != 0 ? Arg.Hex(h) : "null";

    static RefObject? LiveObject(ulong h) => h != 0 ? Handles.Live(h) : null;

    // While the journal is off no entry is made, so no argument text is built.
    static bool Journaled => Journal.On;

    void Add(string name, string valueText, Stored value, InteropArg* variant = null)
    {
        if (Journaled)
        {
            if (text.Length > 0) text.Append(", ");
            text.Append(name).Append('=').Append(valueText);
        }
        values.Add(value);
        variants.Add((nint)variant);
    }

    // The handle of an instance member: journaled first, not an argument value.
    public void Instance(ulong h)
    {
        if (Journaled) text.Insert(0, "h=" + HandleText(h) + (text.Length > 0 ? ", " : ""));
    }

    public void Boolean(string name, byte v) =>
        Add(name, v != 0 ? "True" : "False", new Stored { Kind = StoredKind.Bool, Null = false, Integer = v != 0 ? 1 : 0 });

    public void Integer(string name, long v, StoredKind kind = StoredKind.Int32) =>
        Add(name, Journaled ? v.ToString() : "", new Stored { Kind = kind, Null = false, Integer = v });

    public void Enumeration(string name, int v) => Integer(name, v, StoredKind.Enum);

    public void Real(string name, double v, StoredKind kind = StoredKind.Double) =>
        Add(name, Journaled ? Refhost.Text.Number(v) : "", new Stored { Kind = kind, Null = false, Number = v });

    public void Character(string name, ushort v)
    {
        string unit = ((char)v).ToString();
        Add(name, "'" + unit + "'", new Stored { Kind = StoredKind.Char, Null = false, Integer = v, Text = unit });
    }

    public void String(string name, StringView* v)
    {
        string? units = Refhost.Text.OfView(v);
        Add(name, Journaled ? Refhost.Text.Quoted(units) : "", new Stored { Kind = StoredKind.Str, Null = units is null, Text = units ?? "" });
    }

    public void Bytes(string name, ByteArrayView* v)
    {
        var s = new Stored { Kind = StoredKind.Bytes, Null = v == null || v->Length < 0 };
        if (!s.Null && v->Length > 0) s.Bytes = new System.ReadOnlySpan<byte>(v->Data, v->Length).ToArray();
        Add(name, s.Null ? "null" : "bytes[" + s.Bytes.Length + "]", s);
    }

    // An object argument: its journal text now, its value when the call begins.
    public void Variant(string name, InteropArg* v)
    {
        var s = new Stored { Kind = StoredKind.Object };
        string valueText = "null";
        if (v != null)
        {
            if (!VariantText.Describe(v, out valueText)) ReaderFailed = true;
            s.Null = v->Kind == 0;
        }
        Add(name, valueText, s, v);
    }

    public void Handle(string name, ulong h)
    {
        RefObject? obj = LiveObject(h);
        Add(name, Journaled ? HandleText(h) : "", new Stored { Kind = StoredKind.Class, Object = obj, Null = obj is null });
    }

    // An interface, value type, stream ... argument: a reference record.
    public void Reference(string name, InteropArg* v, StoredKind kind)
    {
        var s = new Stored { Kind = kind };
        string valueText = "null";
        if (v != null)
        {
            switch (v->Kind)
            {
                case 0:
                case 1:
                    s.Object = LiveObject(v->Payload);
                    s.Null = s.Object is null;
                    valueText = (v->Kind == 1 ? "value " : "") + HandleText(v->Payload);
                    break;
                case 2:
                    s.Null = false;
                    s.Borrowed = (nint)v->Payload;
                    valueText = "<python object>";
                    break;
                default:
                    s.Null = false;
                    valueText = "<python sequence>";
                    break;
            }
        }
        Add(name, valueText, s);
    }

    public void DateTime(string name, ulong word) =>
        Add(name, "DateTime(ticks=" + (word & ((1ul << 62) - 1)) + ", kind=" + (word >> 62) + ")",
            new Stored { Kind = StoredKind.DateTime, Null = false, Integer = (long)word });

    public void TimeSpan(string name, long ticks) =>
        Add(name, "TimeSpan(ticks=" + ticks + ")", new Stored { Kind = StoredKind.TimeSpan, Null = false, Integer = ticks });

    // A record (Color, Size, Guid, Decimal) behind a pointer.
    public void Record(string name, void* data, int size, StoredKind kind)
    {
        var s = new Stored { Kind = kind, Null = data == null };
        string valueText = "null";
        if (data != null)
        {
            s.Bytes = new System.ReadOnlySpan<byte>(data, size).ToArray();
            valueText = kind == StoredKind.Color ? Refhost.Text.Color((byte*)data) : Refhost.Text.Record((byte*)data, size);
        }
        Add(name, valueText, s);
    }

    // An array argument: a handle, None, or a Python list (kind 2) or sequence
    // (kind 3) read into a new array of the type through its element readers
    // (ArrayBuilder), as .NET builds the array for the call.
    public void Array(string name, InteropArg* v, TypeInfo array)
    {
        if (Handed(name, v, out Stored s)) return;
        RefObject made = array.NewObject();
        var state = (ArrayState)made.State!;
        if (!ArrayBuilder.Read(array, v, state.Items, out string elements)) ReaderFailed = true;
        s.Null = false;
        s.Object = made;
        s.Items = state.Items;
        Add(name, "[" + elements + "]", s);
    }

    // The array CopyTo writes into: a handle or None as for any array. A
    // Python list is lent for the call and only its length is read (kept as
    // the value's Integer), since the copy overwrites its items whatever
    // they are, and nothing is made for its items; a sequence, which .NET
    // cannot write into, stands as an array read from Python that lends no
    // list, and CopyTo refuses it.
    public void Destination(string name, InteropArg* v, TypeInfo array)
    {
        if (Handed(name, v, out Stored s)) return;
        RefObject made = array.NewObject();
        var state = (ArrayState)made.State!;
        s.Null = false;
        s.Object = made;
        s.Items = state.Items;
        if (v->Kind != 2)
        {
            Add(name, "<python sequence>", s);
            return;
        }
        int length = ArrayBuilder.ListLength(v);
        if (length < 0) ReaderFailed = true;
        s.Integer = System.Math.Max(length, 0);
        s.LentList = (nint)v->Payload;
        Add(name, "<python list of " + System.Math.Max(length, 0) + ">", s);
    }

    // An array given by handle or None is added as it stands (true); a
    // Python list or sequence is left to the caller with `s` begun.
    bool Handed(string name, InteropArg* v, out Stored s)
    {
        s = new Stored { Kind = StoredKind.Array };
        if (v != null && v->Kind != 0 && v->Kind != 1) return false;
        s.Object = v != null ? LiveObject(v->Payload) : null;
        s.Null = s.Object is null;
        Add(name, v != null ? HandleText(v->Payload) : "null", s);
        return true;
    }
}
