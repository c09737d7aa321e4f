// CopyTo of every concrete collection: the elements, or a run of them, into
// a .NET array or a Python list from a given place, under List<T>.CopyTo's
// own rules (a null destination, a negative index or count, a run longer than
// the collection or than the room left in the destination each raise its
// ArgumentException). A Python list handed over as the destination is written
// item by item through the list callbacks, so the caller finds the elements
// in its own list; any other Python sequence cannot be written from .NET and
// is refused before anything is copied.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public static unsafe class CollectionCopy
{
    // The bridge members of the two overloads: CopyTo(array) and
    // CopyTo(index, array, arrayIndex, count).
    public const string Whole = "call_000_CopyTo";
    public const string Run = "call_001_CopyTo";

    public static Stored? CopyWhole(Invocation inv) => Behaviours.Done(() =>
    {
        List<RefObject?> elements = Elements(inv);
        Copy(inv.Args.Value(0), 0, elements.Count, target => elements.CopyTo(target));
    });

    public static Stored? CopyRun(Invocation inv) => Behaviours.Done(() =>
    {
        List<RefObject?> elements = Elements(inv);
        int index = inv.IntArg(0), arrayIndex = inv.IntArg(2), count = inv.IntArg(3);
        Copy(inv.Args.Value(1), arrayIndex, count, target => elements.CopyTo(index, target, arrayIndex, count));
    });

    static List<RefObject?> Elements(Invocation inv) => ItemStore.Elements(ItemStore.Of(inv.This()));

    // Runs the copy into a .NET array as long as the destination, where .NET
    // checks every bound (a null destination included), then puts the
    // `count` elements from `start` on into the destination itself.
    static void Copy(Stored destination, int start, int count, Action<RefObject?[]> copy)
    {
        if (destination.Null)
        {
            copy(null!);
            return;
        }
        var array = (ArrayState)destination.Object!.State!;
        bool fromPython = destination.Items is not null;
        if (fromPython && destination.LentList == 0) throw new NotSupportedException("Collection is read-only.");
        RefObject?[] target;
        lock (array) target = new RefObject?[array.Items.Count];
        copy(target);
        if (fromPython)
        {
            for (int i = start; i < start + count; ++i) SetPythonItem(destination.LentList, i, target[i]);
            return;
        }
        lock (array)
            for (int i = start; i < start + count && i < array.Items.Count; ++i) array.Items[i] = Behaviours.Object(target[i]);
    }

    // list[index] = a new wrapper of the element (None for null); the
    // callback takes the new reference over, on failure too.
    static void SetPythonItem(nint list, int index, RefObject? element)
    {
        StaticCallbacks* tables = Callbacks.Statics;
        if (tables == null || tables->ListItems == null) throw new InvalidOperationException("The Python callback tables are not set.");
        nint item = element is null ? Callbacks.None() : Variant.BuildObject(element);
        if (item == 0) throw PythonErrors.Failed();
        if (tables->ListItems->ListSetItem(list, index, item) != 0) throw PythonErrors.Failed();
    }
}
