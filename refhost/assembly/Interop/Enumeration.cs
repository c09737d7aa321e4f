// How reference objects take part in enumeration through the interop classes
// SiApiEnumerable (GetEnumerator) and SiApiEnumerator (MoveNext).
//
// An enumerable object's state implements IEnumerableState; the enumerator
// object it hands out has an EnumeratorState. Any class of the assembly can
// make its objects enumerable this way.
using System;

namespace Varnox.Refhost;

// MoveNext statuses.
public static class MoveNextStatus
{
    public const int Item = 0;
    public const int End = 1;
    public const int Error = 2;
}

public abstract class EnumeratorState : ObjectState
{
    // Item with `item` a new reference to the Python object built for the
    // current element; End past the last element (every later call too).
    // Throws for a .NET failure; returns Error with the Python error of a
    // failed builder pending.
    public abstract int MoveNext(Call call, out nint item);
}

public interface IEnumerableState
{
    // A new enumerator object over `self` (a reference object whose state is
    // an EnumeratorState); null for "no enumerator" (GetEnumerator hands out a
    // null handle). Throws for a .NET failure.
    RefObject? GetEnumerator(Call call, RefObject self);
}

// What every enumeration member (GetEnumerator, MoveNext) of the interop and
// the generic enumeration classes does first, inside its call.
public static unsafe class EnumerationMember
{
    // A scripted exception, the pointer the member answers through, then the
    // object of the handle.
    public static RefObject Open(Call call, void* answer, string parameter, ulong h)
    {
        call.ThrowIfScripted();
        Call.NotNull(answer, parameter);
        return call.Object(h);
    }

    // The state of an enumerable or enumerator; another object cannot be cast to the interface.
    public static TState StateAs<TState>(RefObject obj, string target) where TState : class =>
        obj.State as TState ?? throw new InvalidCastException(Plumbing.CastMessage(obj.TypeName, target));
}
