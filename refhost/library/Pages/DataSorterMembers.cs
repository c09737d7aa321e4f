// Varnox.Tabrix.DataSorter: its keys (the DataSorterKey items of its key
// collection, added by add_key, add_color_key and emptied by clear; when it
// has none, key1 to key3 as far as they were set) and the sort of a block of
// stored cells by them (CellBlockSorter).
using System;
using System.Collections.Generic;

namespace Varnox.Refhost;

static class DataSorterMembers
{
    const string T = "Varnox.Tabrix.DataSorter";
    const int ValueKey = 0;  // SortOnType.VALUE

    public static void Register()
    {
        // add_key: (key, order), (key, order, custom_list: str), (key, type, order, custom_list), (key, order, custom_list: str[]).
        Behaviours.Add(T, "call_000_AddKey", inv => AddKey(inv, ValueKey, inv.IntArg(1)));
        Behaviours.Add(T, "call_001_AddKey", inv => AddKey(inv, ValueKey, inv.IntArg(1)));
        Behaviours.Add(T, "call_002_AddKey", inv => AddKey(inv, inv.IntArg(1), inv.IntArg(2)));
        Behaviours.Add(T, "call_003_AddKey", inv => AddKey(inv, ValueKey, inv.IntArg(1)));
        Behaviours.Add(T, "call_000_AddColorKey", inv => AddKey(inv, inv.IntArg(1), inv.IntArg(2)));
        Behaviours.Add(T, "call_000_Clear", inv =>
        {
            VariantCollection store = ItemStore.Of(KeysOf(inv.This()));
            lock (store) store.SetItems(new List<Value>());
            return null;
        });

        Behaviours.Add(T, "call_000_Sort", inv =>
            Sort(inv, inv.ObjectArg(0), (inv.IntArg(1), inv.IntArg(2), inv.IntArg(3), inv.IntArg(4))));
        Behaviours.Add(T, "call_001_Sort", inv =>
            Sort(inv, inv.ObjectArg(0), CellAreaMembers.Bounds(inv.ObjectArg(1) ?? throw new ArgumentNullException("area"))));
        Behaviours.Add(T, "call_002_Sort", _ =>
            throw new InvalidOperationException("The sorter was given no cells to sort."));
    }

    // The sorter's key collection: the same child its property hands out.
    static RefObject KeysOf(RefObject sorter)
    {
        lock (sorter.Children)
        {
            if (!sorter.Children.TryGetValue("Keys", out var keys))
                sorter.Children["Keys"] = keys = Catalog.Find("Varnox.Tabrix.DataSorterKeyCollection")!.NewObject();
            return keys;
        }
    }

    static Stored? AddKey(Invocation inv, int sortOn, int order)
    {
        int index = inv.IntArg(0);
        if (index < 0) throw new ArgumentException($"Invalid key: {index}.", "key");
        RefObject key = Catalog.Find("Varnox.Tabrix.DataSorterKey")!.NewObject();
        Worksheets.Put(key, "Index", Behaviours.Integer(index));
        Worksheets.Put(key, "Order", Behaviours.Enum(order));
        Worksheets.Put(key, "Type", Behaviours.Enum(sortOn));
        VariantCollection store = ItemStore.Of(KeysOf(inv.This()));
        lock (store)
        {
            store.Items.Add(ItemStore.Item(key));
            store.Touch();
        }
        return null;
    }

    // The keys a sort uses: (row or column index, SortOrder value).
    static List<(int Index, int Order)> Keys(RefObject sorter)
    {
        var keys = new List<(int, int)>();
        VariantCollection store = ItemStore.Of(KeysOf(sorter));
        List<RefObject?> elements;
        lock (store) elements = ItemStore.Elements(store);
        foreach (RefObject? key in elements)
            if (key is not null)
                keys.Add(((int)(PagesBehaviours.StoredOf(key, "Index")?.Integer ?? 0), (int)(PagesBehaviours.StoredOf(key, "Order")?.Integer ?? 0)));
        if (keys.Count > 0) return keys;
        for (int n = 1; n <= 3; ++n)
            if (PagesBehaviours.StoredOf(sorter, "Key" + n) is Stored index)
                keys.Add(((int)index.Integer, (int)(PagesBehaviours.StoredOf(sorter, "Order" + n)?.Integer ?? 0)));
        return keys;
    }

    static bool Flag(RefObject sorter, string property) => PagesBehaviours.StoredOf(sorter, property) is { Integer: not 0 };

    static Stored Sort(Invocation inv, RefObject? cells, (int StartRow, int StartColumn, int EndRow, int EndColumn) area)
    {
        if (cells is null) throw new ArgumentNullException("cells");
        RefObject sorter = inv.This();
        var (startRow, startColumn, endRow, endColumn) = area;
        CellStore.CheckCell(startRow, startColumn);
        CellStore.CheckCell(endRow, endColumn);
        if (startRow > endRow || startColumn > endColumn)
            throw new ArgumentException("The area to sort ends before it starts.", "area");
        var sorting = new CellBlockSorter(CellStore.Of(cells), area, Flag(sorter, "SortLeftToRight"),
                                          Flag(sorter, "HasHeaders"), Flag(sorter, "CaseSensitive"), Flag(sorter, "SortAsNumber"));
        int[] moved = sorting.Sort(Keys(sorter));

        RefObject array = Catalog.Array_A4A29720.NewObject();
        var state = (ArrayState)array.State!;
        lock (state)
            foreach (int line in moved) state.Items.Add(Behaviours.Integer(line));
        return Behaviours.Object(array);
    }
}
