// The item store of a concrete collection object (a worksheet collection, a
// protected range collection ...): the VariantCollection state that the
// collection's own members and its generic list members act on alike. Each
// item is an object Value holding the element object.
using System.Collections.Generic;

namespace Varnox.Refhost;

public static class ItemStore
{
    // The object's store, made empty on first use: the same one the generic
    // list members of the collection's element reach.
    public static VariantCollection Of(RefObject obj) => VariantCollection.OfElements(obj);

    public static Value Item(RefObject element) => new() { Kind = ValueKind.Object, Object = element };

    // The element objects, in order (an item that holds no object reads as null).
    public static List<RefObject?> Elements(VariantCollection store)
    {
        var elements = new List<RefObject?>(store.Items.Count);
        foreach (Value v in store.Items) elements.Add(v.Kind == ValueKind.Object ? v.Object : null);
        return elements;
    }

    // Replaces the items by the element objects (a change, for enumerators).
    public static void SetElements(VariantCollection store, List<RefObject?> elements)
    {
        var items = new List<Value>(elements.Count);
        foreach (RefObject? e in elements) items.Add(e is null ? new Value() : Item(e));
        store.SetItems(items);
    }
}
