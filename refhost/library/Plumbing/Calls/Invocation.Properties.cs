// Properties of the object (or of the type, for static ones): a property
// holds what was set and starts from its kind's default, an enumeration at
// its first declared member; an object-typed property of a concrete class
// hands out one child, created on its first read. A scripted result wins over
// the stored value.
using System;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public sealed unsafe partial class Invocation
{
    Bag Bag => self is not null ? Bags.Of(self) : Bags.Static(type.FullName);

    Stored? StoredValue(string property)
    {
        Bag bag = Bag;
        lock (bag) return bag.Values.TryGetValue(property, out var value) ? value : null;
    }

    public byte GetBool(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultBool();
        return StoredValue(property) is { Integer: not 0 } ? (byte)1 : (byte)0;
    }

    public long GetInteger(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultInteger();
        return StoredValue(property)?.Integer ?? 0;
    }

    public int GetEnum(string property, TypeInfo enumeration)
    {
        if (produced is not null || Scripted() is not null) return ResultEnum(enumeration);
        return StoredValue(property) is Stored v ? (int)v.Integer : enumeration.FirstMember;
    }

    public double GetDouble(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultDouble();
        return StoredValue(property)?.Number ?? 0.0;
    }

    public ushort GetChar(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultChar();
        return StoredValue(property) is Stored v ? (ushort)v.Integer : (ushort)0;
    }

    public nint GetStr(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultStr();
        Stored? v = StoredValue(property);
        return v is null || v.Null ? Callbacks.None() : Callbacks.PyStr(v.Text);
    }

    public nint GetBytes(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultBytes();
        Stored? v = StoredValue(property);
        return v is null || v.Null ? Callbacks.None() : Callbacks.PyBytes(v.Bytes);
    }

    public nint GetObject(string property)
    {
        if (produced is not null || Scripted() is not null) return ResultObject();
        Stored? v = StoredValue(property);
        return v?.Variant is Value value ? Variant.Build(value) : Callbacks.None();
    }

    // A new handle to the stored object, else to the property's own child
    // (concrete declared types only), else 0.
    public ulong GetHandle(string property, TypeInfo? declared)
    {
        if (produced is not null || Scripted() is not null) return ResultHandle(declared);
        if (StoredValue(property) is Stored v) return Handles.Add(v.Object);
        if (declared is null || !declared.Concrete) return 0;
        RefObject? child;
        if (self is null)
        {
            // A static property: the child lives in the type's bag.
            Bag bag = Bag;
            lock (bag)
            {
                if (!bag.Values.TryGetValue(property, out var slot) || slot.Object is null)
                    bag.Values[property] = slot = new Stored { Kind = StoredKind.Class, Null = false, Object = declared.NewObject() };
                child = slot.Object;
            }
        }
        else
        {
            lock (self.Children)
            {
                if (!self.Children.TryGetValue(property, out child))
                    self.Children[property] = child = declared.NewObject();
            }
            CellStore.Keep(self);  // a cell's children live with its Cell object, which must stay the cell's
        }
        return Handles.Add(child);
    }

    // A record property: the stored record, or the stored 64-bit word (a
    // DateTime or TimeSpan), zeros when unset.
    public void GetRecord(string property, void* result, int size)
    {
        if (produced is not null || Scripted() is not null)
        {
            ResultRecord(result, size);
            return;
        }
        if (result == null) return;
        var target = new Span<byte>(result, size);
        target.Clear();
        Stored? v = StoredValue(property);
        if (v is null) return;
        if (v.Bytes.Length > 0)
        {
            v.Bytes.AsSpan(0, Math.Min(v.Bytes.Length, size)).CopyTo(target);
        }
        else if (size >= 8)
        {
            long word = v.Integer;
            new ReadOnlySpan<byte>(&word, 8).CopyTo(target);
        }
    }

    public void GetReturned(string property, ReturnedRef* result, TypeInfo? declared)
    {
        if (produced is not null || Scripted() is not null)
        {
            ResultReturned(result, declared);
            return;
        }
        if (result == null) return;
        *result = ReturnRef(StoredValue(property)?.Object);
    }

    public void GetReturnedValue(string property, ReturnedValue* result, TypeInfo? declared)
    {
        if (produced is not null || Scripted() is not null)
        {
            ResultReturnedValue(result, declared);
            return;
        }
        if (result == null) return;
        ReturnValue(result, StoredValue(property));
    }

    // A Python object lent for the call is kept with a reference of its own.
    static Stored Kept(Stored value) =>
        value.Borrowed == 0 ? value : new Stored { Kind = value.Kind, Null = false, Python = new PythonReference(value.Borrowed) };

    // Stores argument 0 (of a property setter, or of a method that writes
    // what a reader answers), unless a behaviour did the member's work. A
    // Python object the value replaces is let go of at once.
    public void Set(string property)
    {
        if (behaved || Args.Count == 0) return;
        if (Store(Bag, self, property, Kept(Args.Value(0)))) PythonReference.CollectReleased();
    }

    // A new object keeps the arguments of its constructor that the
    // properties named by `kept` (by argument) report.
    void Keep(RefObject made, string?[] kept)
    {
        Bag bag = Bags.Of(made);
        for (int i = 0; i < kept.Length && i < Args.Count; ++i)
            if (kept[i] is string property) Store(bag, made, property, Kept(Args.Value(i)));
    }

    // True when the value replaced held a Python object. Not inlined, so that
    // nothing keeps the replaced value alive while the caller collects.
    [MethodImpl(MethodImplOptions.NoInlining)]
    static bool Store(Bag bag, RefObject? owner, string property, Stored value)
    {
        if (value.Python is not null && owner is not null) owner.KeepsPython = true;
        lock (bag)
        {
            bool replacesPython = bag.Values.TryGetValue(property, out Stored? old) && old.Python is not null;
            bag.Values[property] = value;
            return replacesPython;
        }
    }

    // The indexer over the scripted items, "<handle>,<handle>,..." (a live
    // object's handle or "null" each): status 0 with *result set to a new
    // handle of item `index` (0 for "null"), 2 (index out of range) for an
    // index outside them.
    public int GetItem(int index, ulong* result)
    {
        if (result == null) return 2;
        *result = 0;
        if (Produced(out var p))  // a behaviour's item; none is an index out of range
        {
            if (p.Object is null) return 2;
            *result = Handles.Add(p.Object);
            return 0;
        }
        string[] items = ScriptedItems();
        if (index < 0 || index >= items.Length) return 2;
        *result = Handles.Add(ScriptedObject(items[index], null));
        return 0;
    }

    // The indexer of `object` elements over scripted items in the forms of
    // ResultObject ("str:a,int:3,null"): status 0 with *result set to a new
    // Python object, 2 for an index outside them.
    public int GetItemObject(int index, nint* result)
    {
        if (result == null) return 2;
        *result = 0;
        if (Produced(out var p))
        {
            if (p.Variant is not Value item) return 2;
            *result = Variant.Build(item);
            return 0;
        }
        string[] items = ScriptedItems();
        if (index < 0 || index >= items.Length) return 2;
        *result = ObjectOf(items[index]);
        return 0;
    }

    string[] ScriptedItems() => Scripted()?.Split(',', StringSplitOptions.TrimEntries) ?? [];
}
