// The members of the generic array classes Varnox.Bindrel.Generic.SiApiArray_<hash>
// over real arrays (ArrayState), for each described array type (its
// TypeInfo: the array type's .NET name and its class). The generated classes
// hand each native argument over in its element form (ArrayElement).
//
// Statuses: SqGetItem and SqSetItem 0, 2 for an index out of range, 1 after
// an exception; the ...NoCheck(k) members raise IndexOutOfRangeException.
// MpSetItems takes a source array of the same type.
// The casts take objects of exactly the array type.
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public static unsafe class ArrayMembers
{
    const string OutOfBounds = "Index was outside the bounds of the array.";

    static ElementForm Form(TypeInfo array) => ArrayElement.FormOf(array.Element);

    static ArrayState State(Call call, ulong h)
    {
        RefObject obj = call.Object(h);
        return obj.State as ArrayState
            ?? throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type 'System.Array'.");
    }

    static string Item(ArrayElement item) => "item=" + item.Text;

    public static int SqLength(TypeInfo array, ulong h)
    {
        using var call = new Call(array.BridgeClass, "SqLength", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            lock (a) return a.Items.Count;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int SqContains(TypeInfo array, ulong h, ArrayElement item)
    {
        using var call = new Call(array.BridgeClass, "SqContains", Arg.Handle("h", h), Item(item));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            ElementForm form = Form(array);
            lock (a)
                foreach (Stored s in a.Items)
                    if (ArrayElement.Equal(form, s, item.Value)) return 1;
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int SqGetItem(TypeInfo array, ulong h, int index, void* result)
    {
        using var call = new Call(array.BridgeClass, "SqGetItem", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            Call.NotNull(result, "item");
            Stored item;
            lock (a)
            {
                if (index < 0 || index >= a.Items.Count) return 2;
                item = a.Items[index];
            }
            return ArrayElement.Put(Form(array), item, result) ? 0 : 1;
        }
        catch (Exception e) { call.Fail(e); return 1; }
    }

    // By-value element forms: the element itself (default after an exception).
    public static T SqGetItemNoCheck<T>(TypeInfo array, ulong h, int index) where T : unmanaged
    {
        using var call = new Call(array.BridgeClass, "SqGetItemNoCheck", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            Stored item = ItemNoCheck(State(call, h), index);
            if (sizeof(T) != ArrayElement.Size(Form(array)))
                throw new InvalidOperationException($"{array.BridgeClass} elements are not {typeof(T).Name} values.");
            T result = default;
            ArrayElement.Put(Form(array), item, &result);
            return result;
        }
        catch (Exception e) { call.Fail(e); return default; }
    }

    // Record element forms (colors): the element written through `result`.
    public static int SqGetItemNoCheck(TypeInfo array, ulong h, int index, void* result)
    {
        using var call = new Call(array.BridgeClass, "SqGetItemNoCheck", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(result, "item");
            ArrayElement.Put(Form(array), ItemNoCheck(State(call, h), index), result);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    static Stored ItemNoCheck(ArrayState a, int index)
    {
        lock (a)
        {
            if (index < 0 || index >= a.Items.Count) throw new IndexOutOfRangeException(OutOfBounds);
            return a.Items[index];
        }
    }

    public static int SqSetItem(TypeInfo array, ulong h, int index, ArrayElement item)
    {
        using var call = new Call(array.BridgeClass, "SqSetItem", Arg.Handle("h", h), Arg.Int("index", index), Item(item));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            lock (a)
            {
                if (index < 0 || index >= a.Items.Count) return 2;
                a.Items[index] = item.Value;
            }
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 1; }
    }

    public static int SqSetItemNoChek(TypeInfo array, ulong h, int index, ArrayElement item)
    {
        using var call = new Call(array.BridgeClass, "SqSetItemNoChek", Arg.Handle("h", h), Arg.Int("index", index), Item(item));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            lock (a)
            {
                if (index < 0 || index >= a.Items.Count) throw new IndexOutOfRangeException(OutOfBounds);
                a.Items[index] = item.Value;
            }
        }
        catch (Exception e) { call.Fail(e); }
        return 0;
    }

    // Slice assignment from another array of the same type, of exactly
    // `count` elements, in one call (1); any other source is left to the
    // caller, which assigns element by element (0).
    public static int MpSetItems(TypeInfo array, ulong h, InteropArg* source, int start, int count, int step)
    {
        string args = Arg.Handle("h", h) + ", " + Arg.Record("source", source) + ", " + Arg.Int("start", start) + ", " +
                      Arg.Int("count", count) + ", " + Arg.Int("step", step);
        using var call = new Call(array.BridgeClass, "MpSetItems", args);
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            if (source == null || source->Payload == 0) return 0;
            RefObject from = call.Object(source->Payload);
            if (from.TypeName != array.FullName || from.State is not ArrayState b) return 0;
            Stored[] items;
            lock (b) items = b.Items.ToArray();  // a snapshot: the source may be the target itself
            if (items.Length != count) return 0;
            lock (a)
            {
                for (int k = 0; k < count; ++k)
                {
                    long at = start + (long)k * step;
                    if (at < 0 || at >= a.Items.Count) throw new IndexOutOfRangeException(OutOfBounds);
                    a.Items[(int)at] = items[k];
                }
            }
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int Reverse(TypeInfo array, ulong h)
    {
        using var call = new Call(array.BridgeClass, "Reverse", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            lock (a) a.Items.Reverse();
        }
        catch (Exception e) { call.Fail(e); }
        return 0;
    }

    // A stable sort (equal elements keep their order), reversed afterwards
    // when asked.
    public static int Sort(TypeInfo array, ulong h, int reverse)
    {
        using var call = new Call(array.BridgeClass, "Sort", Arg.Handle("h", h), Arg.Int("reverse", reverse));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            ElementForm form = Form(array);
            lock (a)
            {
                StableSort(a.Items, (x, y) => ArrayElement.Less(form, x, y));
                if (reverse != 0) a.Items.Reverse();
            }
        }
        catch (Exception e) { call.Fail(e); }
        return 0;
    }

    // A merge sort: List.Sort is not stable.
    static void StableSort(List<Stored> items, Func<Stored, Stored, bool> less)
    {
        if (items.Count < 2) return;
        Stored[] source = items.ToArray();
        var target = new Stored[source.Length];
        for (int width = 1; width < source.Length; width *= 2)
        {
            for (int low = 0; low < source.Length; low += 2 * width)
            {
                int mid = Math.Min(low + width, source.Length);
                int high = Math.Min(low + 2 * width, source.Length);
                int i = low, j = mid, k = low;
                while (i < mid && j < high) target[k++] = less(source[j], source[i]) ? source[j++] : source[i++];
                while (i < mid) target[k++] = source[i++];
                while (j < high) target[k++] = source[j++];
            }
            (source, target) = (target, source);
        }
        for (int n = 0; n < source.Length; ++n) items[n] = source[n];
    }

    // The first index in [start, stop) of an equal element, or -1.
    public static int IndexBy(TypeInfo array, ulong h, int hasStart, int start, int hasStop, int stop, ArrayElement item)
    {
        string args = Arg.Handle("h", h) + ", " + Arg.Int("has_start", hasStart) + ", " + Arg.Int("start", start) + ", " +
                      Arg.Int("has_stop", hasStop) + ", " + Arg.Int("stop", stop) + ", " + Item(item);
        using var call = new Call(array.BridgeClass, "IndexBy", args);
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            ElementForm form = Form(array);
            lock (a)
            {
                int n = a.Items.Count;
                int first = hasStart != 0 ? Math.Max(0, start) : 0;
                int last = hasStop != 0 ? Math.Min(n, stop) : n;
                for (int i = first; i < last; ++i)
                    if (ArrayElement.Equal(form, a.Items[i], item.Value)) return i;
            }
            return -1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int CountOf(TypeInfo array, ulong h, ArrayElement item)
    {
        using var call = new Call(array.BridgeClass, "CountOf", Arg.Handle("h", h), Item(item));
        try
        {
            call.ThrowIfScripted();
            ArrayState a = State(call, h);
            ElementForm form = Form(array);
            int count = 0;
            lock (a)
                foreach (Stored s in a.Items)
                    if (ArrayElement.Equal(form, s, item.Value)) ++count;
            return count;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int TypeOf(TypeInfo array, ulong* result) => TypePlumbing.TypeOf(array, result);

    public static int IsAssignable(TypeInfo array, ulong h) => TypePlumbing.IsAssignable(array, h);

    static int Cast(TypeInfo array, in CastRule rule, AskedObject asked, ulong* result) =>
        Plumbing.Cast(array.BridgeClass, array.FullName, CastTarget.Array, rule, asked, result);

    public static int CastTo(TypeInfo array, InteropArg* reference, ulong* result) =>
        Cast(array, TypePlumbing.CastToRule, AskedObject.ByRecord(reference), result);

    // The handle crosses bare but is journaled, and answered, as a reference record.
    public static int CastAs(TypeInfo array, ulong h, ulong* result)
    {
        var reference = new InteropArg { Kind = 0, Payload = h };
        return Cast(array, TypePlumbing.CastAsRule, AskedObject.ByRecord(&reference), result);
    }

    public static int ReInterpretObj(TypeInfo array, ulong h, ulong* result) =>
        Cast(array, TypePlumbing.ReInterpretRule, AskedObject.ByHandle("obj", h), result);
}
