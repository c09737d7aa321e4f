// The decoded arguments of one bridge member call: each native argument
// becomes a journal text ("name=value") and a Stored value. Arrays handed over
// as Python lists or sequences are read here, element by element, through the
// element readers of the generic callback table, as .NET does when it builds
// the array for the call. A Python error met while reading is left pending
// for the call to raise (ReaderFailed); the remaining arguments are still
// journaled.
using System.Collections.Generic;
using System.Runtime.InteropServices;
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
    // (kind 3) whose items are read through the element readers of entry
    // `reader` of the generic callback table (list readers at `reader`,
    // sequence readers 100 entries later).
    public void Array(string name, InteropArg* v, StoredKind element, int reader)
    {
        var s = new Stored { Kind = StoredKind.Array };
        if (v == null || v->Kind == 0 || v->Kind == 1)
        {
            s.Object = v != null ? LiveObject(v->Payload) : null;
            s.Null = s.Object is null;
            Add(name, v != null ? HandleText(v->Payload) : "null", s);
            return;
        }
        s.Null = false;
        s.Items = new List<Stored>();
        Add(name, "[" + ReadElements(v, element, reader, s.Items) + "]", s);
    }

    // Room for one element in its reader's out form: a bool, an int32, a
    // double, a handle, an 8-byte record or a StringView.
    [StructLayout(LayoutKind.Sequential)]
    struct ElementSlot
    {
        public ulong Low, High;
    }

    string ReadElements(InteropArg* v, StoredKind element, int reader, List<Stored> items)
    {
        StaticCallbacks* statics = Callbacks.Statics;
        PyObjApiCallbacks* objects = Callbacks.ObjectApi;
        bool isList = v->Kind == 2;
        nint source = (nint)v->Payload;
        nint fn = Callbacks.GenericReader(isList ? reader : reader + 100);
        if (statics == null || statics->Lists == null || fn == 0 || objects == null) return "<no element reader>";
        int length = isList ? statics->Lists->ListLengthInt32(source) : statics->Lists->SequenceLengthInt32(source);
        if (length < 0) ReaderFailed = true;
        var elements = new StringBuilder();
        ElementSlot form;
        for (int i = 0; i < length && !ReaderFailed; ++i)
        {
            form = default;
            nint item = 0;
            int status = isList
                ? ((delegate* unmanaged<nint, int, void*, int>)fn)(source, i, &form)
                : ((delegate* unmanaged<nint, int, nint*, void*, int>)fn)(source, i, &item, &form);
            if (status != 0)
            {
                ReaderFailed = true;
                break;
            }
            items.Add(ElementValue(element, &form, out string elementText));
            if (item != 0) objects->DropReference(item);
            if (i > 0) elements.Append(", ");
            elements.Append(elementText);
        }
        return elements.ToString();
    }

    static Stored ElementValue(StoredKind kind, ElementSlot* form, out string elementText)
    {
        var s = new Stored { Kind = kind, Null = false };
        switch (kind)
        {
            case StoredKind.Bool:
            {
                byte b = *(byte*)form;
                s.Integer = b;
                elementText = b != 0 ? "True" : "False";
                break;
            }
            case StoredKind.Int32:
            case StoredKind.Enum:
                s.Integer = *(int*)form;
                elementText = s.Integer.ToString();
                break;
            case StoredKind.Double:
                s.Number = *(double*)form;
                elementText = Refhost.Text.Number(s.Number);
                break;
            case StoredKind.Str:
            {
                var view = (StringView*)form;
                s.Null = view->Length < 0;
                s.Text = Refhost.Text.OfView(view) ?? "";
                elementText = Refhost.Text.Quoted(view);
                break;
            }
            case StoredKind.Color:
                s.Bytes = new System.ReadOnlySpan<byte>(form, 8).ToArray();
                elementText = Refhost.Text.Color((byte*)form);
                break;
            case StoredKind.Object:  // an object element is a variant record
            {
                var record = (InteropArg*)form;
                s.Variant = Refhost.Variant.Decode(record);
                s.Null = record->Kind == 0;
                elementText = Refhost.Variant.Describe(s.Variant);
                break;
            }
            case StoredKind.Array:  // an inner array's record; its items are not read here
            {
                var record = (InteropArg*)form;
                s.Null = record->Kind == 0 && record->Payload == 0;
                elementText = s.Null ? "null" : "<array>";
                break;
            }
            default:  // wrapped objects
            {
                ulong h = *(ulong*)form;
                s.Object = LiveObject(h);
                s.Null = s.Object is null;
                elementText = HandleText(h);
                break;
            }
        }
        return s;
    }
}
