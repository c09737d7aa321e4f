// The generic enumeration classes Varnox.Bindrel.Generic.SiApiEnumerable_<hash>
// (GetEnumerator) and SiApiEnumerator_<hash> (MoveNext and the plumbing of
// an enumerator type) over real arrays: an enumerator walks a snapshot of
// the array's elements and writes each through MoveNext's element pointer
// in the element form of its array type (ArrayElement.Put).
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
            call.ThrowIfScripted();
            Call.NotNull(result, "result");
            RefObject obj = call.Object(h);
            if (obj.State is not ArrayState a)
                throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type 'System.Collections.IEnumerable'.");
            List<Stored> items;
            lock (a) items = new List<Stored>(a.Items);
            string type = EnumeratorType(array);
            result->Handle = Handles.Add(new RefObject(type, false, new ElementEnumeratorState(items)));
            result->TypeKey = RefObject.TypeKey(type);
            return 0;
        }
        catch (Exception e) { call.Fail(e); return -1; }
    }

    public static int MoveNext(TypeInfo array, string bridgeClass, ulong h, void* element)
    {
        using var call = new Call(bridgeClass, "MoveNext", Arg.Handle("h", h));
        try
        {
            call.ThrowIfScripted();
            Call.NotNull(element, "element");
            RefObject obj = call.Object(h);
            if (obj.Disposed) throw new ObjectDisposedException(obj.TypeName);
            if (obj.State is not ElementEnumeratorState state)
                throw new InvalidCastException($"Unable to cast object of type '{obj.TypeName}' to type 'System.Collections.IEnumerator'.");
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
