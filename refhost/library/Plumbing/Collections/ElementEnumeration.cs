// The generic enumeration classes Varnox.Bindrel.Generic.SiApiEnumerable_<hash>
// (GetEnumerator) and SiApiEnumerator_<hash> (MoveNext and the plumbing of
// an enumerator type) over real arrays and the collections of the element
// type: an enumerator walks a snapshot of the array's elements or of the
// collection's items and writes each through MoveNext's element pointer in
// the element form of its array type (ArrayElement.Put).
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class ElementEnumeratorState : ObjectState
{
    public ElementEnumeratorState(List<Stored> items) => Items = items;

    public readonly List<Stored> Items;
    public int Position = -1;  // guarded by locking the state

    public override ObjectState Clone() => new ElementEnumeratorState(Items) { Position = Position };
}

public static unsafe class ElementEnumeration
{
    public const int Item = 0, End = 1, Error = 3;

    static string EnumeratorType(TypeInfo array) => array.BridgeClass.Replace("SiApiArray_", "SiApiEnumerator_");

    public static int GetEnumerator(TypeInfo array, string bridgeClass, ulong h, ReturnedRef* result)
    {
        using var call = new Call(bridgeClass, "GetEnumerator", Arg.Handle("h", h));
        try
        {
            RefObject obj = EnumerationMember.Open(call, result, "result", h);
            List<Stored> items = Snapshot(array, obj);
            string type = EnumeratorType(array);
            result->Handle = Handles.Add(new RefObject(type, false, new ElementEnumeratorState(items)));
            result->TypeKey = RefObject.TypeKey(type);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    // The elements of an array, or the items of a collection of the element
    // type from the store its list members act on (none while a collection
    // object holds no items), in their stored form.
    static List<Stored> Snapshot(TypeInfo array, RefObject obj)
    {
        if (obj.State is ArrayState a)
            lock (a) return new List<Stored>(a.Items);
        if (VariantCollection.ElementsIfAny(obj) is VariantCollection c)
            lock (c) return c.Items.ConvertAll(v => StoredOf(array.Element, v));
        if (Catalog.Find(obj.TypeName) is { Shape: TypeShape.Class }) return new List<Stored>();
        throw new InvalidCastException(Plumbing.CastMessage(obj.TypeName, "System.Collections.IEnumerable"));
    }

    // A collection item as an element of the kind.
    static Stored StoredOf(StoredKind element, Value v) => element switch
    {
        StoredKind.Str => new Stored { Kind = element, Null = v.Kind == ValueKind.Null, Text = v.Text },
        StoredKind.Int32 or StoredKind.Enum or StoredKind.Bool =>
            new Stored { Kind = element, Null = false, Integer = v.Kind == ValueKind.Bool ? (v.Boolean ? 1 : 0) : v.AsInt64 },
        StoredKind.Double or StoredKind.Float => new Stored { Kind = element, Null = false, Number = v.Number },
        StoredKind.Object => new Stored { Kind = element, Null = false, Variant = v },
        _ => new Stored { Kind = element, Null = v.Object is null, Object = v.Object },
    };

    public static int MoveNext(TypeInfo array, string bridgeClass, ulong h, void* element)
    {
        using var call = new Call(bridgeClass, "MoveNext", Arg.Handle("h", h));
        try
        {
            RefObject obj = EnumerationMember.Open(call, element, "element", h);
            if (obj.Disposed) throw new ObjectDisposedException(obj.TypeName);
            var state = EnumerationMember.StateAs<ElementEnumeratorState>(obj, "System.Collections.IEnumerator");
            Stored item;
            lock (state)
            {
                if (state.Position + 1 >= state.Items.Count)
                {
                    state.Position = state.Items.Count;
                    return End;
                }
                item = state.Items[++state.Position];
            }
            return ArrayElement.Put(ArrayElement.FormOf(array.Element), item, element) ? Item : Error;
        }
        catch (Exception e) { call.Fail(e); return Error; }
    }
}
