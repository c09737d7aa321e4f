// The state of a .NET array of a described array type: its elements.
using System.Collections.Generic;

namespace Varnox.Refhost;

public sealed class ArrayState : ObjectState
{
    public ArrayState(StoredKind element, string? elementType)
    {
        Element = element;
        ElementType = elementType;
    }

    public readonly StoredKind Element;
    public readonly string? ElementType;  // the element's .NET full name (wrapped elements)
    // Guarded by locking the state.
    public readonly List<Stored> Items = new();

    public override ObjectState Clone()
    {
        var copy = new ArrayState(Element, ElementType);
        lock (this) copy.Items.AddRange(Items);
        return copy;
    }
}
