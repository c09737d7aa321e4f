// Reading Python sources into collection items through the module's list,
// sequence and iterator callbacks, and building Python lists of items
// through new_list_items and store_item. Every failure is thrown as the
// .NET exception .NET would meet: a Python error as the
// PythonCallbackException that carries its text.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed unsafe partial class VariantCollection
{
    // Reading needs every group: a source read as a list may hold sequences
    // and iterables that the codec reads in turn.
    static StaticCallbacks* PythonTables()
    {
        StaticCallbacks* tables = Callbacks.Statics;
        if (tables == null || tables->Lists == null || tables->ListItems == null || tables->Sequences == null ||
            tables->Iterators == null || Callbacks.ObjectApi == null)
            throw new InvalidOperationException("The Python callback tables are not set.");
        return tables;
    }

    static void AppendDecoded(InteropArg arg, List<Value> items) => items.Add(Variant.Decode(&arg));

    // The items of a Python list, by index.
    public static List<Value> ReadPythonList(nint list)
    {
        StaticCallbacks* tables = PythonTables();
        int count = tables->Lists->ListLengthInt32(list);
        if (count < 0) throw PythonErrors.Failed();
        var items = new List<Value>(count);
        for (int i = 0; i < count; ++i)
        {
            InteropArg arg = default;
            if (tables->ListItems->ListGetVariant(list, i, &arg) != 0) throw PythonErrors.Failed();
            AppendDecoded(arg, items);
        }
        return items;
    }

    // The items of any Python sequence, by index.
    public static List<Value> ReadPythonSequence(nint sequence)
    {
        StaticCallbacks* tables = PythonTables();
        int count = tables->Lists->SequenceLengthInt32(sequence);
        if (count < 0) throw PythonErrors.Failed();
        var items = new List<Value>(count);
        for (int i = 0; i < count; ++i)
        {
            InteropArg arg = default;
            nint item = 0;
            if (tables->Sequences->SequenceGetVariant(sequence, i, &item, &arg) != 0) throw PythonErrors.Failed();
            // The record may borrow from the item: dropped once it is decoded.
            try
            {
                AppendDecoded(arg, items);
            }
            finally
            {
                Callbacks.DropReference(item);
            }
        }
        return items;
    }

    // The items of any Python iterable, in iteration order. The iterator and
    // each item it hands over are new references, released here.
    public static List<Value> ReadPythonIterable(nint iterable)
    {
        StaticCallbacks* tables = PythonTables();
        PyObjApiCallbacks* objects = Callbacks.ObjectApi;
        nint iterator = tables->Lists->GetIterator(iterable);
        if (iterator == 0) throw PythonErrors.Failed();
        var items = new List<Value>();
        try
        {
            for (;;)
            {
                nint item = 0;
                InteropArg arg = default;
                int status = tables->Iterators->NextVariant(iterator, &item, &arg);
                if (status == 1) break;
                if (status != 0) throw PythonErrors.Failed();
                try
                {
                    AppendDecoded(arg, items);
                }
                finally
                {
                    if (item != 0) objects->DropReference(item);
                }
            }
        }
        finally
        {
            objects->DropReference(iterator);
        }
        return items;
    }

    // A new Python list of the items.
    public static nint BuildPythonList(List<Value> items) =>
        Variant.Build(new Value { Kind = ValueKind.List, Items = items });

    // The items as .NET sees them, e.g. Object[Int32(1), String("a")].
    public static string Describe(List<Value> items) =>
        Variant.Describe(new Value { Kind = ValueKind.List, Items = items });
}
