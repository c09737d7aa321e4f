// Protected ranges: the ranges of a collection are the items of its item
// store; each range keeps its name and password settings in its bag and its
// cell areas (CellArea value objects) in order.
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class ProtectedRanges
{
    public const string CollectionType = "Varnox.Tabrix.ProtectedRangeCollection";
    public const string RangeType = "Varnox.Tabrix.ProtectedRange";
    const string AreaType = "Varnox.Tabrix.CellArea";

    static readonly ConditionalWeakTable<RefObject, List<RefObject>> Areas = new();

    // Adds a range of one area; its index.
    public static int Add(RefObject collection, string? name, int startRow, int startColumn, int endRow, int endColumn)
    {
        var range = new RefObject(RangeType, false);
        Worksheets.Put(range, "Name", Behaviours.Str(name));
        AddArea(range, startRow, startColumn, endRow, endColumn);
        VariantCollection store = ItemStore.Of(collection);
        store.Items.Add(ItemStore.Item(range));
        store.Touch();
        return store.Items.Count - 1;
    }

    public static void AddArea(RefObject range, int startRow, int startColumn, int endRow, int endColumn)
    {
        var area = new RefObject(AreaType, true);
        Worksheets.Put(area, "StartRow", Behaviours.Integer(startRow));
        Worksheets.Put(area, "StartColumn", Behaviours.Integer(startColumn));
        Worksheets.Put(area, "EndRow", Behaviours.Integer(endRow));
        Worksheets.Put(area, "EndColumn", Behaviours.Integer(endColumn));
        List<RefObject> areas = Areas.GetValue(range, _ => new List<RefObject>());
        lock (areas) areas.Add(area);
    }

    // A copy of a range has the same areas.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (!Areas.TryGetValue(source, out List<RefObject>? areas)) return;
        lock (areas) Areas.AddOrUpdate(copy, areas.Select(a => a.CopyValue()).ToList());
    }

    // The areas as a new CellArea[] (copies: CellArea is a value type).
    public static RefObject AreaArray(RefObject range)
    {
        RefObject array = Catalog.Array_FAC80651.NewObject();
        var state = (ArrayState)array.State!;
        List<RefObject> areas = Areas.GetValue(range, _ => new List<RefObject>());
        lock (areas)
            foreach (RefObject area in areas)
                state.Items.Add(new Stored { Kind = StoredKind.Struct, Null = false, Object = area.CopyValue() });
        return array;
    }

    // The first area (a copy), an empty area for a range without one.
    public static RefObject FirstArea(RefObject range)
    {
        List<RefObject> areas = Areas.GetValue(range, _ => new List<RefObject>());
        lock (areas) return areas.Count > 0 ? areas[0].CopyValue() : new RefObject(AreaType, true);
    }
}
