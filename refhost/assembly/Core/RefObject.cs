// The reference object model: .NET objects of the described types as the
// module sees them through handles.
//
// A RefObject has a .NET full type name and is a reference object or a value
// object (an instance of a .NET value type). Class-specific state attaches as
// an ObjectState (properties, collections, streams ...), and the object a
// property hands out is kept among its children, keyed by property name.
// Several handles may refer to one object.
using System.Collections.Generic;
using System.Threading;

namespace Varnox.Refhost;

// Class-specific state. The defaults describe a state-less object.
public abstract class ObjectState
{
    // A copy, for boxing and copying value objects.
    public abstract ObjectState Clone();

    // Value equality (value objects compare by state); identity by default.
    public virtual bool StateEquals(ObjectState other) => ReferenceEquals(this, other);

    public virtual int StateHash() => 0;

    // The object's ToString text when the state defines one.
    public virtual string? Text() => null;

    // A GetHashCode the state fixes (also for reference objects).
    public virtual int? FixedHash() => null;
}

public sealed class RefObject
{
    static long nextSerial;

    public RefObject(string typeName, bool isValue, ObjectState? state = null)
    {
        TypeName = Interned(typeName);
        IsValue = isValue;
        Serial = Interlocked.Increment(ref nextSerial);
        State = state;
    }

    // The interned type name. Objects of one type come in runs (the cells of
    // a walk, the copies of a style), so the last name given, by identity,
    // is answered without a look into the runtime's intern table, which
    // costs more than the rest of making a small object.
    [System.ThreadStatic] static string? lastGiven, lastInterned;

    static string Interned(string typeName)
    {
        if (ReferenceEquals(typeName, lastGiven)) return lastInterned!;
        string interned = string.Intern(typeName);
        (lastGiven, lastInterned) = (typeName, interned);
        return interned;
    }

    // A new object of the type of `like` (whose type name is interned already).
    public RefObject(RefObject like, ObjectState? state)
    {
        TypeName = like.TypeName;
        IsValue = like.IsValue;
        Serial = Interlocked.Increment(ref nextSerial);
        State = state;
    }

    public readonly string TypeName;
    public readonly bool IsValue;
    public readonly long Serial;  // creation order, for identity hashes
    public volatile bool Disposed;
    // Its state has held a Python object (PythonReference): releasing a
    // handle of it may let go of that object.
    public volatile bool KeepsPython;
    public ObjectState? State;
    public readonly Dictionary<string, RefObject> Children = new();

    // A copy of a value object: its state cloned, its children shared
    // (reference fields are copied by reference, as .NET copies a struct).
    public RefObject CopyValue()
    {
        var copy = new RefObject(TypeName, IsValue, State?.Clone()) { Disposed = Disposed };
        lock (Children)
            foreach (var child in Children) copy.Children[child.Key] = child.Value;
        return copy;
    }

    // ToString: the state's text, else the .NET full type name.
    public override string ToString() => State?.Text() ?? TypeName;

    // Object.Equals: identity for reference objects; for value objects the
    // same type, equal state and the same children.
    public bool ValueEquals(RefObject other)
    {
        if (ReferenceEquals(this, other)) return true;
        if (!IsValue || !other.IsValue || !ReferenceEquals(TypeName, other.TypeName)) return false;
        if ((State is null) != (other.State is null)) return false;
        if (State is not null && !State.StateEquals(other.State!)) return false;
        lock (Children)
        lock (other.Children)
        {
            if (Children.Count != other.Children.Count) return false;
            foreach (var child in Children)
                if (!other.Children.TryGetValue(child.Key, out var o) || !ReferenceEquals(o, child.Value)) return false;
        }
        return true;
    }

    // Object.GetHashCode, consistent with ValueEquals.
    public int Hash()
    {
        int? fixedHash = State?.FixedHash();
        if (fixedHash is int h) return h;
        if (!IsValue) return (int)(uint)(((ulong)Serial * 0x9E3779B97F4A7C15ul) >> 32);
        uint hash = Fnv1a32(TypeName);
        if (State is not null) hash ^= (uint)State.StateHash() * 31u;
        return (int)hash;
    }

    static uint Fnv1a32(string text)
    {
        uint h = 2166136261u;
        foreach (byte b in System.Text.Encoding.UTF8.GetBytes(text)) h = (h ^ b) * 16777619u;
        return h;
    }

    // A stable, non-zero 64-bit key of a runtime type (the 64-bit FNV-1a hash
    // of its UTF-8 full name, the same in every process). It accompanies
    // returned handles so that the module can cache the Python type it chose.
    public static ulong TypeKey(string? typeName)
    {
        ulong h = 14695981039346656037ul;
        foreach (byte b in System.Text.Encoding.UTF8.GetBytes(typeName ?? "")) h = (h ^ b) * 1099511628211ul;
        return h != 0 ? h : 1;
    }
}

// The System.Type objects ("System.RuntimeType"): one per described type, as
// in .NET.
public static class TypeObjects
{
    sealed class TypeState : ObjectState
    {
        public TypeState(string described) => Described = described;
        public readonly string Described;
        public override ObjectState Clone() => new TypeState(Described);
        public override bool StateEquals(ObjectState other) => other is TypeState t && t.Described == Described;
        public override string? Text() => Described;
    }

    static readonly Dictionary<string, RefObject> Types = new();

    public static RefObject Of(string typeName)
    {
        lock (Types)
        {
            if (!Types.TryGetValue(typeName, out var type))
                Types[typeName] = type = new RefObject("System.RuntimeType", false, new TypeState(typeName));
            return type;
        }
    }

    // The type name a System.Type object describes; null for other objects.
    public static string? Described(RefObject obj) => (obj.State as TypeState)?.Described;
}
