// The elements of a concrete collection (an object of a described collection
// class, such as a WorksheetCollection): a List-kind collection of element
// objects that the object holds as its state, made empty on first use. An
// object whose state is already something else (its property bag, read or
// written before the first list operation) keeps its elements beside it.
// The generic list members and the library's own members of the class work
// on this one store.
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

public sealed partial class VariantCollection
{
    static readonly ConditionalWeakTable<RefObject, VariantCollection> SideElements = new();

    public static VariantCollection OfElements(RefObject obj)
    {
        lock (obj)
        {
            obj.State ??= new VariantCollection(CollectionKind.List, new List<Value>());
            if (obj.State is VariantCollection c) return c;
            return SideElements.GetValue(obj, _ => new VariantCollection(CollectionKind.List, new List<Value>()));
        }
    }

    // The elements an object holds already, or null (nothing is made).
    public static VariantCollection? ElementsIfAny(RefObject obj)
    {
        lock (obj)
        {
            if (obj.State is VariantCollection c) return c;
            return SideElements.TryGetValue(obj, out VariantCollection? side) ? side : null;
        }
    }
}
