// Control members for the interop tests: reference objects with a fixed text
// or hash, enumerable objects whose enumerators yield texts or fresh objects,
// type relations and type keys.
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Varnox.Refhost;

public static unsafe partial class Control
{
    // A new reference object whose ToString gives `text` (null: the type name)
    // and whose GetHashCode gives `hash` when `hasHash` is non-zero.
    [UnmanagedCallersOnly]
    public static ulong refhost_new_scripted_object(byte* typeName, byte* text, int hasHash, int hash)
    {
        string? type = ControlText.Read(typeName);
        if (string.IsNullOrEmpty(type)) return 0;
        var state = new ScriptedObjectState(ControlText.Read(text), hasHash != 0, hash);
        return Handles.Add(new RefObject(type, false, state));
    }

    // A new enumerable object of the type (declared an IEnumerable); each
    // enumerator it hands out (type "<type>+Enumerator", an IEnumerator)
    // yields the `count` texts as str. A negative count makes GetEnumerator
    // hand out a null enumerator.
    [UnmanagedCallersOnly]
    public static ulong refhost_new_text_enumerable(byte* typeName, byte** texts, int count) =>
        NewItemsEnumerable(typeName, texts, count, false);

    // The same, yielding a new reference object of each of the `count` type
    // names, wrapped by the module as its registered type.
    [UnmanagedCallersOnly]
    public static ulong refhost_new_object_enumerable(byte* typeName, byte** itemTypes, int count) =>
        NewItemsEnumerable(typeName, itemTypes, count, true);

    // Declares that `type` derives from or implements `supertype`.
    [UnmanagedCallersOnly]
    public static void refhost_declare_type(byte* type, byte* supertype)
    {
        string? name = ControlText.Read(type);
        string? super = ControlText.Read(supertype);
        if (name is null || super is null) return;
        TypeRelations.Declare(name, super);
    }

    // Whether an object of `type` is of `target` (1) or not (0).
    [UnmanagedCallersOnly]
    public static int refhost_is_of_type(byte* type, byte* target) =>
        TypeRelations.IsOfType(ControlText.Read(type), ControlText.Read(target)) ? 1 : 0;

    // The type key that accompanies returned handles of the type.
    [UnmanagedCallersOnly]
    public static ulong refhost_type_key(byte* typeName) => RefObject.TypeKey(ControlText.Read(typeName));

    // The type name that a System.Type object describes; null when the handle
    // is not live or not of a System.Type.
    [UnmanagedCallersOnly]
    public static nint refhost_described_type(ulong h)
    {
        RefObject? obj = Handles.Live(h);
        return ControlText.Hand(obj is null ? null : TypeObjects.Described(obj));
    }

    static ulong NewItemsEnumerable(byte* typeName, byte** values, int count, bool objects)
    {
        string? type = ControlText.Read(typeName);
        if (string.IsNullOrEmpty(type)) return 0;
        EnumerableItems? items = null;
        if (count >= 0)
        {
            items = new EnumerableItems(objects);
            for (int i = 0; i < count; ++i)
                items.Values.Add((values == null ? null : ControlText.Read(values[i])) ?? "");
        }
        string enumeratorType = type + "+Enumerator";
        TypeRelations.Declare(type, "System.Collections.IEnumerable");
        TypeRelations.Declare(enumeratorType, "System.Collections.IEnumerator");
        return Handles.Add(new RefObject(type, false, new EnumerableItemsState(enumeratorType, items)));
    }

    // ToString and GetHashCode as the test fixes them.
    sealed class ScriptedObjectState : ObjectState
    {
        readonly string? text;
        readonly bool hasHash;
        readonly int hash;

        public ScriptedObjectState(string? text, bool hasHash, int hash)
        {
            this.text = text;
            this.hasHash = hasHash;
            this.hash = hash;
        }

        public override ObjectState Clone() => new ScriptedObjectState(text, hasHash, hash);
        public override int StateHash() => hash;
        public override string? Text() => text;
        public override int? FixedHash() => hasHash ? hash : null;
    }

    // What an enumerator yields: texts as Python str, or fresh reference
    // objects of the given type names as wrappers of their registered types.
    sealed class EnumerableItems
    {
        public EnumerableItems(bool objects) => Objects = objects;
        public readonly bool Objects;
        public readonly List<string> Values = new();
    }

    sealed class EnumerableItemsEnumerator : EnumeratorState
    {
        readonly EnumerableItems items;
        int position;

        public EnumerableItemsEnumerator(EnumerableItems items, int position = 0)
        {
            this.items = items;
            this.position = position;
        }

        public override ObjectState Clone() => new EnumerableItemsEnumerator(items, position);

        public override int MoveNext(Call call, out nint item)
        {
            item = 0;
            if (position >= items.Values.Count) return MoveNextStatus.End;
            string value = items.Values[position++];
            nint built;
            if (items.Objects)
            {
                built = Variant.BuildObject(new RefObject(value, false));
            }
            else
            {
                if (Callbacks.Get(CallbackSlot.PyStrBuilder) == 0)
                    throw new System.InvalidOperationException("The PyStr builder callback is not set.");
                built = Callbacks.PyStr(value);
            }
            if (built == 0) return MoveNextStatus.Error;  // the builder's Python error is pending
            item = built;
            return MoveNextStatus.Item;
        }
    }

    sealed class EnumerableItemsState : ObjectState, IEnumerableState
    {
        readonly string enumeratorType;
        readonly EnumerableItems? items;  // null: no enumerator

        public EnumerableItemsState(string enumeratorType, EnumerableItems? items)
        {
            this.enumeratorType = enumeratorType;
            this.items = items;
        }

        public override ObjectState Clone() => new EnumerableItemsState(enumeratorType, items);

        public RefObject? GetEnumerator(Call call, RefObject self) =>
            items is null ? null : new RefObject(enumeratorType, false, new EnumerableItemsEnumerator(items));
    }
}
