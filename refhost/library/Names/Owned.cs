// The element lists of the name, comment, hyperlink, author and watch
// collections: the items of each collection object's item store (the store
// the generic list members act on too), each collection's owner (the
// workbook's sheets of a NameCollection, the comment of a thread) and the
// collection each element joined.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class Owned
{
    static readonly ConditionalWeakTable<RefObject, RefObject> Owners = new();

    // The child of `parent` that the property hands out, made on first use
    // and linked back to its parent.
    public static RefObject Child(RefObject parent, string property, string typeName)
    {
        lock (parent.Children)
        {
            if (parent.Children.TryGetValue(property, out var child)) return child;
            child = new RefObject(typeName, false);
            parent.Children[property] = child;
            Owners.AddOrUpdate(child, parent);
            return child;
        }
    }

    // A copy's owner: the copy of its source's, when that was copied too.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (Owners.TryGetValue(source, out RefObject? owner)) Owners.AddOrUpdate(copy, copies.Ref(owner)!);
    }

    // The parent of a child, the collection an element joined; null for none.
    public static RefObject? Owner(RefObject obj) => Owners.TryGetValue(obj, out var owner) ? owner : null;

    public static List<RefObject?> Elements(RefObject collection) => ItemStore.Elements(ItemStore.Of(collection));

    // The collection that holds the element now (the generic list members may
    // have taken it out since it joined).
    public static RefObject? CollectionOf(RefObject element) =>
        Owner(element) is RefObject c && Elements(c).Contains(element) ? c : null;

    // Appends the element; its index.
    public static int Append(RefObject collection, RefObject element)
    {
        Owners.AddOrUpdate(element, collection);
        VariantCollection store = ItemStore.Of(collection);
        store.Items.Add(ItemStore.Item(element));
        store.Touch();
        return store.Items.Count - 1;
    }

    // The element at `index`; ArgumentOutOfRangeException outside the list.
    public static RefObject? At(RefObject collection, int index)
    {
        List<RefObject?> elements = Elements(collection);
        if (index < 0 || index >= elements.Count) throw VariantCollection.IndexOutOfRange("index");
        return elements[index];
    }

    // The index of the first element that matches; -1 for none.
    public static int IndexWhere(RefObject collection, Func<RefObject, bool> match) =>
        Elements(collection).FindIndex(e => e is not null && match(e));

    public static RefObject? FirstWhere(RefObject collection, Func<RefObject, bool> match) =>
        IndexWhere(collection, match) is int i and >= 0 ? Elements(collection)[i] : null;

    // Takes out every element that matches.
    public static void RemoveWhere(RefObject collection, Func<RefObject, bool> match)
    {
        VariantCollection store = ItemStore.Of(collection);
        List<RefObject?> elements = ItemStore.Elements(store);
        if (elements.RemoveAll(e => e is not null && match(e)) > 0) ItemStore.SetElements(store, elements);
    }

    // Properties in the element's bag.
    public static void Put(RefObject obj, string property, Stored value) => Worksheets.Put(obj, property, value);

    public static Stored? Get(RefObject obj, string property)
    {
        Bag bag = Bags.Of(obj);
        lock (bag) return bag.Values.TryGetValue(property, out var v) ? v : null;
    }

    public static int Int(RefObject obj, string property) => (int)(Get(obj, property)?.Integer ?? 0);

    public static string? Text(RefObject obj, string property) => Get(obj, property) is { Null: false } v ? v.Text : null;

    // Whether the element's Name is the name, regardless of case.
    public static bool IsNamed(RefObject element, string? name) =>
        string.Equals(Text(element, "Name"), name, StringComparison.OrdinalIgnoreCase);

    // The element at a cell (its Row and Column properties), -1 for none.
    public static int IndexAt(RefObject collection, int row, int column) =>
        IndexWhere(collection, e => Int(e, "Row") == row && Int(e, "Column") == column);

    // The index of the element at the cell, an element of the type added
    // there when the cell has none.
    public static int AtCellOrAdded(RefObject collection, int row, int column, string typeName)
    {
        CellStore.CheckCell(row, column);
        int index = IndexAt(collection, row, column);
        if (index >= 0) return index;
        var element = new RefObject(typeName, false);
        Put(element, "Row", Behaviours.Integer(row));
        Put(element, "Column", Behaviours.Integer(column));
        return Append(collection, element);
    }
}
