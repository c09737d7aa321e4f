// The list, collection and array members that several SiApi classes share,
// written once over the class they are registered for (`cls`, the class's
// full name), the .NET type it acts on (`target`) and the form in which its
// items cross (F: variant values of the interop classes, element handles of
// the generic classes of one element type; see CollectionItemForms.cs). Each
// class forwards its members here.
//
// Indices follow Python's list rules where the member is a list operation:
// item access and RemoveAt take indices as given (a negative one is out of
// range: status 2); Insert clamps like list.insert; Pop and IndexBy count a
// negative index from the end.
using System;
using System.Collections.Generic;
using Varnox.Refhost;

namespace Varnox.Bindrel.Interop;

static unsafe partial class CollectionMembers
{
    // Statuses of the indexed members.
    const int Done = 0;
    const int Empty = 1;
    const int OutOfRange = 2;

    static bool InRange(VariantCollection c, long index) => index >= 0 && index < c.Items.Count;

    
    // Fixed-size collections refuse every change of their length.
    static void RefuseResize(VariantCollection c)
    {
        if (c.FixedSize) throw VariantCollection.FixedSizeError();
    }


    static string Args(params string[] args) => string.Join(", ", args);

    // A count a test scripted for the member (refhost_script_return), handed
    // out instead of the real one: how a .NET side that answers out of range
    // looks to the module.
    static bool ScriptedCount(string cls, string member, out int count)
    {
        ScriptedResult? script = ScriptedResults.Find(cls + "." + member);
        count = script is null ? 0 : (int)Math.Clamp(ScriptText.Integer(script.Result), int.MinValue, int.MaxValue);
        return script is not null;
    }

    public static int SqLength<F>(string cls, string target, ulong h) where F : IItemForm
    {
        using var call = new Call(cls, "SqLength", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            return ScriptedCount(cls, "SqLength", out int scripted) ? scripted : c.Items.Count;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int SqContains<F>(string cls, string target, ulong h, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "SqContains", Arg.Handle("h", h), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            Value value = F.Decode(call, item, target);
            if (ScriptedCount(cls, "SqContains", out int scripted)) return scripted;
            foreach (Value v in c.Items)
                if (Variant.ValueEquals(v, value)) return 1;
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int CountOf<F>(string cls, string target, ulong h, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "CountOf", Arg.Handle("h", h), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            Value value = F.Decode(call, item, target);
            int n = 0;
            foreach (Value v in c.Items)
                if (Variant.ValueEquals(v, value)) ++n;
            return n;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int SqGetItem<F>(string cls, string target, ulong h, int index, ulong* item) where F : IItemForm
    {
        using var call = new Call(cls, "SqGetItem", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            Call.NotNull(item, "item");
            if (!InRange(c, index)) return OutOfRange;
            bool built = F.Build(c.Items[index], out *item);
            return built ? Done : -1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static ulong SqGetItemNoCheck<F>(string cls, string target, ulong h, int index) where F : IItemForm
    {
        using var call = new Call(cls, "SqGetItemNoCheck", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            if (!InRange(c, index)) throw VariantCollection.IndexOutOfRange("index");
            F.Build(c.Items[index], out ulong built);
            return built;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int SqSetItem<F>(string cls, string target, ulong h, int index, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "SqSetItem", Arg.Handle("h", h), Arg.Int("index", index), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            if (!InRange(c, index)) return OutOfRange;
            c.Items[index] = F.Decode(call, item, target);
            c.Touch();
            return Done;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // SqSetItemNoCheck of SiApiCntList, SqSetItemNoChek of SiApiArray and
    // SiApiArrayList: the same member under two names.
    public static int SetItemNoCheck<F>(string cls, string target, string member, ulong h, int index, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, member, Arg.Handle("h", h), Arg.Int("index", index), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            if (!InRange(c, index)) throw VariantCollection.IndexOutOfRange("index");
            c.Items[index] = F.Decode(call, item, target);
            c.Touch();
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // IList.Add: the index of the new item.
    public static int Add<F>(string cls, string target, ulong h, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "Add", Arg.Handle("h", h), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            c.Items.Add(F.Decode(call, item, target));
            c.Touch();
            return c.Items.Count - 1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // The index the item went to.
    public static int Insert<F>(string cls, string target, ulong h, int index, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "Insert", Arg.Handle("h", h), Arg.Int("index", index), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            Value value = F.Decode(call, item, target);
            long n = c.Items.Count;
            long at = index;
            if (at < 0) at = Math.Max(at + n, 0);
            if (at > n) at = n;
            c.Items.Insert((int)at, value);
            c.Touch();
            return (int)at;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // 1 when the item was found and removed, 0 when not found.
    public static int Remove<F>(string cls, string target, ulong h, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "Remove", Arg.Handle("h", h), F.Arg("item", item));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            Value value = F.Decode(call, item, target);
            for (int i = 0; i < c.Items.Count; ++i)
            {
                if (Variant.ValueEquals(c.Items[i], value))
                {
                    c.Items.RemoveAt(i);
                    c.Touch();
                    return 1;
                }
            }
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int RemoveAt<F>(string cls, string target, ulong h, int index) where F : IItemForm
    {
        using var call = new Call(cls, "RemoveAt", Arg.Handle("h", h), Arg.Int("index", index));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            if (!InRange(c, index)) return OutOfRange;
            c.Items.RemoveAt(index);
            c.Touch();
            return Done;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // The item is built before it is removed, so that a failed build leaves
    // the collection as it was.
    public static int Pop<F>(string cls, string target, ulong h, int hasIndex, int index, ulong* item) where F : IItemForm
    {
        using var call = new Call(cls, "Pop",
            Args(Arg.Handle("h", h), Arg.Int("has_index", hasIndex), Arg.Int("index", index)));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            Call.NotNull(item, "item");
            if (c.Items.Count == 0) return Empty;
            long n = c.Items.Count;
            long at = hasIndex != 0 ? index : n - 1;
            if (at < 0) at += n;
            if (at < 0 || at >= n) return OutOfRange;
            if (!F.Build(c.Items[(int)at], out *item)) return -1;
            c.Items.RemoveAt((int)at);
            c.Touch();
            return Done;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int Clear<F>(string cls, string target, ulong h) where F : IItemForm
    {
        using var call = new Call(cls, "Clear", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            if (c.FixedSize)
            {
                // Array's IList.Clear sets every element to its default.
                for (int i = 0; i < c.Items.Count; ++i) c.Items[i] = new Value();
            }
            else
            {
                c.Items.Clear();
            }
            c.Touch();
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // 1 when the whole source was taken, 0 when .NET declines it.
    public static int SqInplaceConcat<F>(string cls, string target, ulong h, InteropArg* source) where F : IItemForm
    {
        using var call = new Call(cls, "SqInplaceConcat", Arg.Handle("h", h), Arg.Record("source", source));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            List<Value>? items = BulkItems<F>(call, c, source, target, false);
            if (items is null) return 0;
            c.Items.AddRange(items);
            c.Touch();
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int SqInplaceRepeat<F>(string cls, string target, ulong h, int count) where F : IItemForm
    {
        using var call = new Call(cls, "SqInplaceRepeat", Arg.Handle("h", h), Arg.Int("count", count));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            var repeated = new List<Value>();
            for (int r = 0; r < count; ++r) repeated.AddRange(c.Items);
            c.SetItems(repeated);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // 1 when the slice was assigned from the whole source, 0 when declined.
    public static int MpSetItems<F>(string cls, string target, ulong h, InteropArg* source, int start, int count, int step) where F : IItemForm
    {
        using var call = new Call(cls, "MpSetItems", Args(Arg.Handle("h", h), Arg.Record("source", source),
            Arg.Int("start", start), Arg.Int("count", count), Arg.Int("step", step)));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            for (long k = 0; k < count; ++k)
                if (!InRange(c, start + k * step)) throw VariantCollection.IndexOutOfRange("start");
            List<Value>? items = BulkItems<F>(call, c, source, target, true);
            if (items is null) return 0;
            if (items.Count != count)
                throw new ArgumentException($"The source holds {items.Count} items for a slice of {count}.");
            for (int k = 0; k < count; ++k) c.Items[(int)(start + (long)k * step)] = items[k];
            c.Touch();
            return 1;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // lowestFirstForUnitStep: a removal with the step -1 names the run by its
    // lowest index (ArrayList.RemoveRange) rather than its highest.
    public static int MpRemoveItems<F>(string cls, string target, bool lowestFirstForUnitStep, ulong h, int start, int count, int step) where F : IItemForm
    {
        using var call = new Call(cls, "MpRemoveItems",
            Args(Arg.Handle("h", h), Arg.Int("start", start), Arg.Int("count", count), Arg.Int("step", step)));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            RefuseResize(c);
            RemoveItems(c, start, count, step, lowestFirstForUnitStep && step == -1);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int Reverse<F>(string cls, string target, ulong h) where F : IItemForm
    {
        using var call = new Call(cls, "Reverse", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            c.Items.Reverse();
            c.Touch();
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    public static int Sort<F>(string cls, string target, ulong h, int reverse) where F : IItemForm
    {
        using var call = new Call(cls, "Sort", Arg.Handle("h", h), Arg.Int("reverse", reverse));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            var sorted = new List<Value>(c.Items);
            if (!VariantCollection.SortValues(sorted, reverse != 0))
                throw new InvalidOperationException("Failed to compare two elements in the array.");
            c.SetItems(sorted);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }

    // The index of the first equal item in [start, stop), both clamped like
    // list.index's; -1 when there is none.
    public static int IndexBy<F>(string cls, string target, ulong h, int hasStart, int start, int hasStop, int stop, ulong item) where F : IItemForm
    {
        using var call = new Call(cls, "IndexBy", Args(Arg.Handle("h", h), Arg.Int("has_start", hasStart),
            Arg.Int("start", start), Arg.Int("has_stop", hasStop), Arg.Int("stop", stop), F.Arg("item", item)));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            Value value = F.Decode(call, item, target);
            long n = c.Items.Count;
            long Clamp(long i) => i < 0 ? Math.Max(i + n, 0) : Math.Min(i, n);
            long first = hasStart != 0 ? Clamp(start) : 0;
            long end = hasStop != 0 ? Clamp(stop) : n;
            for (long i = first; i < end; ++i)
                if (Variant.ValueEquals(c.Items[(int)i], value)) return (int)i;
            return -1;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // ArrayList.EnsureCapacity: the capacity after making room for `count`
    // more items.
    public static int EnsureCapacity<F>(string cls, string target, ulong h, int count) where F : IItemForm
    {
        using var call = new Call(cls, "EnsureCapacity", Arg.Handle("h", h), Arg.Int("count", count));
        try
        {
            call.ThrowIfScripted();
            VariantCollection c = F.Collection(call, h, target);
            if (count < 0) throw new ArgumentOutOfRangeException("count", "Non-negative number required.");
            long needed = (long)c.Items.Count + count;
            if (needed > c.Capacity) c.Capacity = (int)Math.Min(needed, int.MaxValue);
            return c.Capacity;
        }
        catch (Exception e) { call.Fail(e); return 0; }
    }
}
