// The non-generic .NET collections of the reference host: objects that store
// object-typed items (Values, see Variant) and that the SiApi list,
// collection and array classes act on.
//
//   kind          .NET type                                         is a
//   List          System.Collections.Generic.List`1[System.Object]  IList
//   ArrayList     System.Collections.ArrayList                      IList
//   Array         System.Object[]                                   Array (IList of a fixed size)
//   Collection    Varnox.Refhost.ObjectCollection                   CollectionBase (IList)
//   ReadOnly      Varnox.Refhost.ReadOnlyObjectCollection           ReadOnlyCollectionBase (ICollection)
//   Queue         System.Collections.Queue                          ICollection
//
// Every collection is enumerable (IEnumerableState); its enumerators fail
// once the collection has changed, as .NET's do. An object of one of these
// types made without items (refhost_new_object) gets an empty collection on
// first use.
//
// The readers of Python sources and the builder of Python lists are in
// VariantCollection.Python.cs, the ordering of items in VariantCollection.Sorting.cs.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public enum CollectionKind { List, ArrayList, Array, Collection, ReadOnly, Queue }

public sealed partial class VariantCollection : ObjectState, IEnumerableState
{
    // name: for the control members; type: the .NET full type name;
    // enumerator: the .NET type of its enumerators.
    readonly record struct KindInfo(CollectionKind Kind, string Name, string Type, string Enumerator);

    const string ArrayListEnumerator = "System.Collections.ArrayList+ArrayListEnumeratorSimple";

    static readonly KindInfo[] Kinds =
    {
        new(CollectionKind.List, "list", "System.Collections.Generic.List`1[System.Object]",
            "System.Collections.Generic.List`1+Enumerator[System.Object]"),
        new(CollectionKind.ArrayList, "arraylist", "System.Collections.ArrayList", ArrayListEnumerator),
        new(CollectionKind.Array, "array", "System.Object[]", "System.ArrayEnumerator"),
        // CollectionBase and ReadOnlyCollectionBase enumerate their inner ArrayList.
        new(CollectionKind.Collection, "collection", "Varnox.Refhost.ObjectCollection", ArrayListEnumerator),
        new(CollectionKind.ReadOnly, "readonly", "Varnox.Refhost.ReadOnlyObjectCollection", ArrayListEnumerator),
        new(CollectionKind.Queue, "queue", "System.Collections.Queue", "System.Collections.Queue+QueueEnumerator"),
    };

    static KindInfo Info(CollectionKind kind)
    {
        foreach (KindInfo k in Kinds)
            if (k.Kind == kind) return k;
        return Kinds[0];
    }

    public VariantCollection(CollectionKind kind, List<Value> items)
    {
        Kind = kind;
        Items = items;
        Capacity = items.Count;
    }

    public readonly CollectionKind Kind;
    // Replaced as a whole by SetItems; enumerators read it afresh at every step.
    public List<Value> Items;
    public ulong Version;
    public int Capacity;  // ArrayList: raised by EnsureCapacity

    // Test controls (refhost_lists_configure).
    public bool TakesBulkSources = true;  // SqInplaceConcat / MpSetItems accept collections
    public int EnumerationSkew;            // enumerators yield this many items more (or fewer)
    public bool NullEnumerator;            // GetEnumerator hands out a null enumerator

    // Values are never changed in place, so a copy of the list is a full copy.
    public override ObjectState Clone() => new VariantCollection(Kind, new List<Value>(Items))
    {
        Version = Version,
        Capacity = Capacity,
        TakesBulkSources = TakesBulkSources,
        EnumerationSkew = EnumerationSkew,
        NullEnumerator = NullEnumerator,
    };

    // Collections are reference objects: identity only (the ObjectState default).

    public RefObject? GetEnumerator(Call call, RefObject self)
    {
        if (NullEnumerator) return null;
        return new RefObject(Info(Kind).Enumerator, false, new CollectionEnumerator(this));
    }

    // Replaces the items (and counts as a change).
    public void SetItems(List<Value> items)
    {
        Items = items;
        Touch();
    }

    // Marks a change: enumerators made before it fail.
    public void Touch() => ++Version;

    public bool FixedSize => Kind == CollectionKind.Array;

    public static string TypeName(CollectionKind kind) => Info(kind).Type;

    // The kind named "list", "arraylist", "array", "collection", "readonly" or
    // "queue"; false for another name.
    public static bool KindByName(string? name, out CollectionKind kind)
    {
        foreach (KindInfo k in Kinds)
        {
            if (k.Name == name)
            {
                kind = k.Kind;
                return true;
            }
        }
        kind = CollectionKind.List;
        return false;
    }

    public static RefObject Make(CollectionKind kind, List<Value> items) =>
        new(Info(kind).Type, false, new VariantCollection(kind, items));

    // The collection state of an object (attached on first use to an object of
    // a collection type made without one); null for other objects.
    public static VariantCollection? Of(RefObject obj)
    {
        lock (obj)
        {
            if (obj.State is null)
            {
                foreach (KindInfo k in Kinds)
                {
                    if (k.Type == obj.TypeName)
                    {
                        obj.State = new VariantCollection(k.Kind, new List<Value>());
                        break;
                    }
                }
            }
            return obj.State as VariantCollection;
        }
    }

    // The collection behind a handle for a SiApi class acting on `target`.
    // Throws for a bad handle, InvalidCastException for an object that is not
    // a `target`, InvalidOperationException for one without items.
    public static VariantCollection Require(Call call, ulong h, string target)
    {
        RefObject obj = call.Object(h);
        if (!TypeRelations.IsOfType(obj.TypeName, target))
            throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type '{target}'.");
        return Of(obj)
            ?? throw new InvalidOperationException($"The reference host keeps no items for objects of type '{obj.TypeName}'.");
    }

    // The .NET exceptions the collections throw.
    public static NotSupportedException FixedSizeError() => new("Collection was of a fixed size.");

    public static ArgumentOutOfRangeException IndexOutOfRange(string parameter) =>
        new(parameter, "Index was out of range. Must be non-negative and less than the size of the collection.");
}

// An enumerator over a collection: MoveNext walks the items.
sealed class CollectionEnumerator : EnumeratorState
{
    public CollectionEnumerator(VariantCollection collection)
    {
        this.collection = collection;
        version = collection.Version;
    }

    readonly VariantCollection collection;  // keeps the items alive as long as the enumerator
    readonly ulong version;
    long position;

    public override ObjectState Clone() => (CollectionEnumerator)MemberwiseClone();

    public override int MoveNext(Call call, out nint item)
    {
        item = 0;
        // An array's enumerator reads on; the others fail once the collection
        // has changed.
        if (!collection.FixedSize && collection.Version != version)
            throw new InvalidOperationException("Collection was modified; enumeration operation may not execute.");
        List<Value> items = collection.Items;
        long end = (long)items.Count + collection.EnumerationSkew;
        if (position >= end) return MoveNextStatus.End;
        long at = position++;
        // A skewed enumerator repeats the last item (or yields null) past the end.
        Value value = at < items.Count ? items[(int)at]
                    : items.Count == 0 ? new Value()
                                       : items[items.Count - 1];
        item = Variant.Build(value);
        return item != 0 ? MoveNextStatus.Item : MoveNextStatus.Error;
    }
}

// The collection types' relations hold from the moment the assembly is
// loaded: a cast may name a collection type before any collection exists.
static class CollectionTypes
{
    const string IList = "System.Collections.IList";
    const string ICollection = "System.Collections.ICollection";
    const string IEnumerable = "System.Collections.IEnumerable";
    const string IEnumerator = "System.Collections.IEnumerator";
    const string ICloneable = "System.ICloneable";

    // This library is only ever loaded by its own host, which relies on the
    // relations being declared at load time.
#pragma warning disable CA2255
    [ModuleInitializer]
#pragma warning restore CA2255
    internal static void Declare()
    {
        TypeRelations.Declare(ICollection, IEnumerable);
        TypeRelations.Declare(IList, ICollection, IEnumerable);
        TypeRelations.Declare("System.Collections.Generic.List`1[System.Object]", IList, ICollection, IEnumerable);
        TypeRelations.Declare("System.Collections.ArrayList", IList, ICollection, IEnumerable, ICloneable);
        TypeRelations.Declare("System.Array", IList, ICollection, IEnumerable, ICloneable);
        TypeRelations.Declare("System.Object[]", "System.Array");
        TypeRelations.Declare("System.Collections.CollectionBase", IList, ICollection, IEnumerable);
        TypeRelations.Declare("Varnox.Refhost.ObjectCollection", "System.Collections.CollectionBase");
        TypeRelations.Declare("System.Collections.ReadOnlyCollectionBase", ICollection, IEnumerable);
        TypeRelations.Declare("Varnox.Refhost.ReadOnlyObjectCollection", "System.Collections.ReadOnlyCollectionBase");
        TypeRelations.Declare("System.Collections.Queue", ICollection, IEnumerable, ICloneable);
        TypeRelations.Declare("System.Collections.Generic.List`1+Enumerator[System.Object]", IEnumerator);
        TypeRelations.Declare("System.Collections.ArrayList+ArrayListEnumeratorSimple", IEnumerator);
        TypeRelations.Declare("System.ArrayEnumerator", IEnumerator);
        TypeRelations.Declare("System.Collections.Queue+QueueEnumerator", IEnumerator);
    }
}
