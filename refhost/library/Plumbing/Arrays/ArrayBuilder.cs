// Real arrays built from Python lists and sequences, as .NET builds the array
// of an array argument: the length through the list or sequence length
// callback, then each element through the element reader of the array
// type's entry in the generic callback table (list readers at the entry,
// sequence readers 100 entries later), so that a wrong element fails inside
// the call. Strings and variants are copied at once: the reader lends them
// from an item that Python code may free later in the same call.
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Text;

namespace Varnox.Refhost;

public static unsafe class ArrayBuilder
{
    // Room for one element in its reader's out form (at most 16 bytes: a
    // StringView or an InteropArg).
    [StructLayout(LayoutKind.Sequential)]
    struct ElementSlot
    {
        public ulong Low, High;
    }

    static string HandleText(ulong h) => h != 0 ? Arg.Hex(h) : "null";

    static RefObject? LiveObject(ulong h) => h != 0 ? Handles.Live(h) : null;

    // The array an array-kind InteropArg stands for: the object of a handle
    // (kinds 0 and 1, null for none) or a new array of `array`'s type read
    // from the Python list (kind 2) or sequence (kind 3). Throws the pending
    // Python error when a reader failed.
    public static RefObject? FromArg(TypeInfo array, InteropArg* v, out string text)
    {
        if (v == null || v->Kind == 0 || v->Kind == 1)
        {
            ulong h = v != null ? v->Payload : 0;
            text = HandleText(h);
            return LiveObject(h);
        }
        RefObject made = array.NewObject();
        var state = (ArrayState)made.State!;
        bool read = Read(array, v, state.Items, out string elements);
        text = "[" + elements + "]";
        if (!read) throw PythonErrors.Failed();
        return made;
    }

    // The length of the Python list of a kind 2 InteropArg through the list
    // length callback: -1 with the Python error pending, 0 while the callback
    // tables are not set.
    public static int ListLength(InteropArg* v)
    {
        StaticCallbacks* statics = Callbacks.Statics;
        if (statics == null || statics->Lists == null) return 0;
        return statics->Lists->ListLengthInt32((nint)v->Payload);
    }

    // Reads the elements of a kind 2 or 3 InteropArg into `items`; false when
    // a reader or the length failed (the Python error pending). An inner
    // array whose reader failed throws its error.
    public static bool Read(TypeInfo array, InteropArg* v, List<Stored> items, out string text)
    {
        StaticCallbacks* statics = Callbacks.Statics;
        PyObjApiCallbacks* objects = Callbacks.ObjectApi;
        bool isList = v->Kind == 2;
        nint source = (nint)v->Payload;
        nint fn = array.Reader >= 0 ? Callbacks.GenericReader(isList ? array.Reader : array.Reader + 100) : 0;
        text = "<no element reader>";
        if (statics == null || statics->Lists == null || fn == 0 || objects == null) return true;
        int length = isList ? statics->Lists->ListLengthInt32(source) : statics->Lists->SequenceLengthInt32(source);
        var elements = new StringBuilder();
        bool ok = length >= 0;
        for (int i = 0; i < length && ok; ++i)
        {
            ElementSlot form = default;
            nint item = 0;
            int status = isList
                ? ((delegate* unmanaged<nint, int, void*, int>)fn)(source, i, &form)
                : ((delegate* unmanaged<nint, int, nint*, void*, int>)fn)(source, i, &item, &form);
            if (status != 0)
            {
                ok = false;
                break;
            }
            try
            {
                items.Add(ElementValue(array, &form, out string elementText));
                if (i > 0) elements.Append(", ");
                elements.Append(elementText);
            }
            finally
            {
                if (item != 0) objects->DropReference(item);
            }
        }
        text = elements.ToString();
        return ok;
    }

    static Stored ElementValue(TypeInfo array, ElementSlot* form, out string elementText)
    {
        var s = new Stored { Kind = array.Element, Null = false };
        switch (array.Element)
        {
            case StoredKind.Bool:
            {
                byte b = *(byte*)form;
                s.Integer = b != 0 ? 1 : 0;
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
            case StoredKind.Float:
                s.Number = *(float*)form;
                elementText = Refhost.Text.Number(s.Number);
                break;
            case StoredKind.DateTime:
            {
                ArrayElement e = ArrayElement.OfDateTime(*(ulong*)form);
                elementText = e.Text;
                return e.Value;
            }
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
            case StoredKind.Object:
            case StoredKind.Struct:
            case StoredKind.Interface:
            case StoredKind.Array:
            {
                // A Python object the reader lent (an inner list or sequence, a
                // variant's object) belongs to an item that the Python code run
                // while reading it may take out of the source: it is held until
                // it has been read.
                var arg = (InteropArg*)form;
                bool lent = array.Element switch
                {
                    StoredKind.Array => arg->Kind == 2 || arg->Kind == 3,
                    StoredKind.Object => arg->Kind >= 3,
                    _ => false,
                };
                PyObjApiCallbacks* objects = Callbacks.ObjectApi;
                if (lent) objects->AddReference((nint)arg->Payload);
                try
                {
                    ArrayElement e = ArrayElement.Of(array, arg);
                    elementText = e.Text;
                    return e.Value;
                }
                finally
                {
                    if (lent) objects->DropReference((nint)arg->Payload);
                }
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
