// Control members of the reference host's typed arrays: a new array of a
// described array type read from a Python list or sequence through its
// element readers (as .NET reads an array argument), a collection object
// given items, and an element reader called as .NET calls it. Tests bind
// the members that run Python callbacks keeping the interpreter lock.
using System;
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    const string ArraysClass = "Varnox.Refhost.Arrays";

    // A new array of the array type ("System.Int32[]") holding the elements
    // of a Python list (kind 2) or sequence (kind 3); 0 after throwing (a
    // reader's Python error then stands as the raised one).
    [UnmanagedCallersOnly]
    public static ulong refhost_arrays_create(byte* arrayType, nint source, int kind)
    {
        string? name = ControlText.Read(arrayType);
        using var call = new Call(ArraysClass, "Create", Arg.Text("type", name), Arg.Int("kind", kind));
        try
        {
            TypeInfo array = Catalog.Find(name) is { Shape: TypeShape.Array } found
                ? found
                : throw new ArgumentException($"Unknown array type '{name ?? ""}'.");
            if (kind != 2 && kind != 3) throw new ArgumentException($"Kind {kind} is no Python source.");
            if (array.Reader < 0) return Handles.Add(FromValues(array, VariantCollection.ReadPythonList(source)));
            var arg = new InteropArg { Kind = kind, Payload = (ulong)source };
            return Handles.Add(ArrayBuilder.FromArg(array, &arg, out _));
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // An array of a type without element readers (its arrays only ever come
    // from .NET), from the values of a Python list: wrapped objects, dates,
    // or lists of numbers for arrays of float arrays.
    static RefObject FromValues(TypeInfo array, System.Collections.Generic.List<Value> values)
    {
        RefObject made = array.NewObject();
        var items = ((ArrayState)made.State!).Items;
        foreach (Value v in values)
        {
            var s = new Stored { Kind = array.Element, Null = v.Kind == ValueKind.Null };
            switch (array.Element)
            {
                case StoredKind.DateTime:
                    s.Integer = (long)v.Date.Value;
                    break;
                case StoredKind.Array:
                    TypeInfo inner = Catalog.Find(array.ElementType)!;
                    s.Object = FromValues(inner, v.Items);
                    s.Null = false;
                    break;
                case StoredKind.Float:
                    s.Number = (float)(v.Kind == ValueKind.Double ? v.Number : (double)v.AsInt64);
                    break;
                default:
                    s.Object = v.Object;
                    break;
            }
            items.Add(s);
        }
        return made;
    }

    // Gives a collection object the items of a Python list (wrappers of its
    // element type, read through the list callbacks); 0, or -1 after throwing.
    [UnmanagedCallersOnly]
    public static int refhost_collection_fill(ulong h, nint items)
    {
        using var call = new Call(ArraysClass, "FillCollection", Arg.Handle("h", h), Arg.Pointer("items", items));
        try
        {
            RefObject obj = call.Object(h);
            var filled = new VariantCollection(CollectionKind.Collection, VariantCollection.ReadPythonList(items));
            lock (obj) obj.State = filled;
            return 0;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // Calls entry `entry` of the generic callback table as .NET calls it: a
    // list reader (entries 0 to 99) with the list, the index and `element`
    // (16 bytes); a sequence reader (100 to 199) also with `item`, which
    // receives the item handed over. The reader's status goes to `status`
    // (int.MinValue when there is no such entry); its Python error stays
    // pending.
    [UnmanagedCallersOnly]
    public static void refhost_call_reader(int entry, nint source, int index, int* status, nint* item, void* element)
    {
        nint fn = Callbacks.GenericReader(entry);
        if (fn == 0)
        {
            *status = int.MinValue;
            return;
        }
        *status = entry < 100
            ? ((delegate* unmanaged<nint, int, void*, int>)fn)(source, index, element)
            : ((delegate* unmanaged<nint, int, nint*, void*, int>)fn)(source, index, item, element);
    }
}
