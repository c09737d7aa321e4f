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
        Copy(inv.Args.Value(0), 0, elements.Count, elements.Count, (target, at) => elements.CopyTo(target, at));
    });

    public static Stored? CopyRun(Invocation inv) => Behaviours.Done(() =>
    {
        List<RefObject?> elements = Elements(inv);
        int index = inv.IntArg(0), arrayIndex = inv.IntArg(2), count = inv.IntArg(3);
        Copy(inv.Args.Value(1), arrayIndex, count, elements.Count, (target, at) => elements.CopyTo(index, target, at, count));
    });

    static List<RefObject?> Elements(Invocation inv) => ItemStore.Elements(ItemStore.Of(inv.This()));

    // Runs the copy of `count` of the `available` elements into the
    // destination from `start` on, where .NET checks every bound (a null
    // destination included), then puts the copied elements into the
    // destination itself. .NET copies into a window of the destination
    // (below), so the copy costs what it copies, however long the
    // destination is.
    static void Copy(Stored destination, int start, int count, int available, Action<RefObject?[], int> copy)
    {
        if (destination.Null)
        {
            copy(null!, start);
            return;
        }
        var array = (ArrayState)destination.Object!.State!;
        bool fromPython = destination.Items is not null;
        if (fromPython && destination.LentList == 0) throw new NotSupportedException("Collection is read-only.");
        int length;
        if (fromPython) length = (int)destination.Integer;
        else lock (array) length = array.Items.Count;
        (RefObject?[] window, int at) = WindowOf(length, start, count, available);
        copy(window, at);
        // The copy has passed every check: the window holds the `count` elements copied to `start`.
        if (fromPython)
        {
            for (int i = 0; i < window.Length; ++i) SetPythonItem(destination.LentList, start + i, window[i]);
            return;
        }
        lock (array)
            for (int i = 0; i < window.Length && start + i < array.Items.Count; ++i) array.Items[start + i] = Behaviours.Object(window[i]);
    }

    // The window .NET copies into in place of a destination of `length`
    // items, and the index in it, chosen so that each of .NET's checks comes
    // out as it would against the whole destination. Only the last check,
    // that the run fits in the destination from `start` on, depends on the
    // destination's length, and it is reached only when `start` and `count`
    // are not negative and the run is within the elements: a run that fits
    // gets a window of its own length, one that does not an empty window it
    // cannot fit in either.
    static (RefObject?[] Window, int At) WindowOf(int length, int start, int count, int available)
    {
        if (start < 0 || count < 0) return ([], start);
        if ((long)start + count <= length && count <= available) return (new RefObject?[count], 0);
        return ([], count > 0 ? 0 : 1);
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
