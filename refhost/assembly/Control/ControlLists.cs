// Control members of the reference host's collections. The ones that take or
// return Python objects run Python callbacks, so tests bind them keeping the
// interpreter lock; a .NET exception arrives as the pending Python error of
// the exception callback.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    const string ListsClass = "Varnox.Refhost.Lists";

    // The collection of a live handle, without a journal entry; null otherwise.
    static VariantCollection? LiveCollection(ulong h)
    {
        RefObject? obj = Handles.Live(h);
        return obj is null ? null : VariantCollection.Of(obj);
    }

    // A new collection of the kind ("list", "arraylist", "array", "collection",
    // "readonly" or "queue") holding the items of a Python list, read through
    // the module's list callbacks; 0 after throwing.
    [UnmanagedCallersOnly]
    public static ulong refhost_lists_create(byte* kind, nint items)
    {
        string? kindName = ControlText.Read(kind);
        using var call = new Call(ListsClass, "Create", Arg.Text("kind", kindName), Arg.Pointer("items", items));
        try
        {
            if (!VariantCollection.KindByName(kindName, out CollectionKind collectionKind))
                throw new ArgumentException($"Unknown collection kind '{kindName ?? ""}'.");
            List<Value> values = VariantCollection.ReadPythonList(items);
            return Handles.Add(VariantCollection.Make(collectionKind, values));
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // A new Python list of the collection's items, built through the module's
    // list callbacks; null after throwing.
    [UnmanagedCallersOnly]
    public static nint refhost_lists_items(ulong h)
    {
        using var call = new Call(ListsClass, "Items", Arg.Handle("h", h));
        try
        {
            RefObject obj = call.Object(h);
            VariantCollection collection = VariantCollection.Of(obj)
                ?? throw new InvalidCastException($"'{obj.TypeName}' is no collection.");
            return VariantCollection.BuildPythonList(collection.Items);
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // The items as .NET sees them, e.g. Object[Int32(1), String("a")]; null
    // when the handle is not a live collection.
    [UnmanagedCallersOnly]
    public static nint refhost_lists_describe(ulong h)
    {
        VariantCollection? collection = LiveCollection(h);
        return ControlText.Hand(collection is null ? null : VariantCollection.Describe(collection.Items));
    }

    // Test controls of a collection: "bulk" (0: SqInplaceConcat and MpSetItems
    // decline collections), "skew" (its enumerators yield that many items
    // more, or fewer), "null_enumerator" (1: GetEnumerator hands out null). 0,
    // or -1 for an unknown option or a handle that is not a live collection.
    [UnmanagedCallersOnly]
    public static int refhost_lists_configure(ulong h, byte* option, int value)
    {
        VariantCollection? collection = LiveCollection(h);
        string? name = ControlText.Read(option);
        if (collection is null || name is null) return -1;
        switch (name)
        {
            case "bulk":
                collection.TakesBulkSources = value != 0;
                return 0;
            case "skew":
                collection.EnumerationSkew = value;
                return 0;
            case "null_enumerator":
                collection.NullEnumerator = value != 0;
                return 0;
            default:
                return -1;
        }
    }

    // The capacity of an ArrayList (raised by EnsureCapacity); -1 when the
    // handle is not a live collection.
    [UnmanagedCallersOnly]
    public static int refhost_lists_capacity(ulong h) => LiveCollection(h)?.Capacity ?? -1;

    // A wrapper around a new handle to the object of `h`, made by the module's
    // list-item wrap callback named by `as` ("ilist", "arraylist" or "array"),
    // which takes the handle over; null after throwing or with the callback's
    // Python error pending.
    [UnmanagedCallersOnly]
    public static nint refhost_lists_wrap(ulong h, byte* @as)
    {
        string? name = ControlText.Read(@as);
        using var call = new Call(ListsClass, "Wrap", Arg.Handle("h", h), Arg.Text("as", name));
        try
        {
            RefObject obj = call.Object(h);
            StaticCallbacks* tables = Callbacks.Statics;
            if (tables == null || tables->ListItems == null)
                throw new InvalidOperationException("The Python callback tables are not set.");
            delegate* unmanaged<ulong, nint> wrap = name switch
            {
                "ilist" => tables->ListItems->IListWrapHandle,
                "arraylist" => tables->ListItems->ArrayListWrapHandle,
                "array" => tables->ListItems->ArrayWrapHandle,
                _ => null,
            };
            if (wrap == null) throw new ArgumentException($"Unknown wrapper '{name ?? ""}'.");
            return wrap(Handles.Add(obj));
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
