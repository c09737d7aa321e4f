// The charts of a worksheet: its ChartCollection child, whose item store
// holds the Chart objects in order. A chart of the model knows its sheet
// (its Worksheet child, and the sheet its series read their cells from) and
// its size in pixels: that of the cells it spans, or the one given for a
// floating chart. Its type and name are stored properties; its title,
// legend, axes and the rest are the generic children that keep what is set.
// A copied sheet's charts are copies of its source's, on the copy.
using System;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class ChartModel
{
    public const string Namespace = "Varnox.Tabrix.Charts.";
    public const string ChartType = Namespace + "Chart";
    public const string CollectionType = Namespace + "ChartCollection";

    public sealed record Place(RefObject Sheet, int Width, int Height);

    static readonly ConditionalWeakTable<RefObject, RefObject> SheetOfCollection = new();
    static readonly ConditionalWeakTable<RefObject, Place> Places = new();

    public static Place? PlaceOf(RefObject chart) => Places.TryGetValue(chart, out var place) ? place : null;

    public static bool IsModelCollection(RefObject collection) => SheetOfCollection.TryGetValue(collection, out _);

    // A copy of a sheet's chart collection or chart belongs to the copy of its sheet.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (SheetOfCollection.TryGetValue(source, out var sheet)) SheetOfCollection.AddOrUpdate(copy, copies.Ref(sheet)!);
        if (PlaceOf(source) is Place place) Places.AddOrUpdate(copy, place with { Sheet = copies.Ref(place.Sheet)! });
    }

    // Makes the range texts of the sheet's charts that name the sheet `from`
    // name `to` (the sheet of a copy, whose charts were the source's).
    public static void Rename(RefObject sheet, string from, string to)
    {
        RefObject charts;
        lock (sheet.Children)
            if (!sheet.Children.TryGetValue("Charts", out charts!)) return;
        foreach (RefObject? chart in ItemStore.Elements(ItemStore.Of(charts)))
        {
            if (chart is null) continue;
            ChartRegion.RenameIn(chart, "ChartDataRange", from, to);
            SeriesModel.Rename(chart, from, to);
        }
    }

    // The child of `owner` under `property`, made of the type on first use
    // and remembered in `owners` with its owner.
    public static RefObject Child(RefObject owner, string property, string type,
                                  ConditionalWeakTable<RefObject, RefObject> owners)
    {
        lock (owner.Children)
        {
            if (owner.Children.TryGetValue(property, out var child)) return child;
            owner.Children[property] = child = new RefObject(type, false);
            owners.AddOrUpdate(child, owner);
            return child;
        }
    }

    public static RefObject ChartsOf(RefObject sheet) => Child(sheet, "Charts", CollectionType, SheetOfCollection);

    public static RefObject SheetOf(RefObject collection) =>
        SheetOfCollection.TryGetValue(collection, out var sheet) ? sheet
            : throw new InvalidOperationException("The chart collection does not belong to a worksheet.");

    public static int Add(RefObject collection, int type, int width, int height)
    {
        RefObject sheet = SheetOf(collection);
        VariantCollection store = ItemStore.Of(collection);
        var chart = new RefObject(ChartType, false);
        Worksheets.Put(chart, "Type", Behaviours.Enum(type));
        Worksheets.Put(chart, "Name", Behaviours.Str(FreeName(store)));
        Places.Add(chart, new Place(sheet, width, height));
        lock (chart.Children) chart.Children["Worksheet"] = sheet;
        store.Items.Add(ItemStore.Item(chart));
        store.Touch();
        return store.Items.Count - 1;
    }

    // A chart over the cells from the upper left to the lower right one, both
    // included: its size is theirs.
    public static int AddOverCells(Invocation inv, int type, int firstArgument)
    {
        int top = inv.IntArg(firstArgument), left = inv.IntArg(firstArgument + 1);
        int bottom = inv.IntArg(firstArgument + 2), right = inv.IntArg(firstArgument + 3);
        CellStore.CheckCell(top, left);
        CellStore.CheckCell(bottom, right);
        CellStore cells = CellStore.Of(WorkbookContent.CellsOf(SheetOf(inv.This())));
        int width = Enumerable.Range(Math.Min(left, right), Math.Abs(right - left) + 1)
                              .Sum(c => CellStore.WidthToPixels(cells.ColumnWidth(c)));
        int height = Enumerable.Range(Math.Min(top, bottom), Math.Abs(bottom - top) + 1)
                               .Sum(r => CellStore.PointsToPixels(cells.RowHeight(r)));
        return Add(inv.This(), type, Math.Max(width, 1), Math.Max(height, 1));
    }

    public static int AddFloating(RefObject collection, int type, int width, int height)
    {
        if (width <= 0) throw new ArgumentOutOfRangeException(nameof(width), width, "The width of a chart must be positive.");
        if (height <= 0) throw new ArgumentOutOfRangeException(nameof(height), height, "The height of a chart must be positive.");
        return Add(collection, type, width, height);
    }

    public static RefObject At(RefObject collection, int index)
    {
        var charts = ItemStore.Elements(ItemStore.Of(collection));
        if (index < 0 || index >= charts.Count) throw VariantCollection.IndexOutOfRange("index");
        return charts[index]!;
    }

    // The first chart of the name, regardless of case; null for none.
    public static RefObject? Named(RefObject collection, string? name) =>
        name is null ? null
        : ItemStore.Elements(ItemStore.Of(collection)).FirstOrDefault(c => c is not null && SheetNames.Same(NameOf(c), name));

    static string NameOf(RefObject chart) => Worksheets.Text(chart, "Name");

    // "Chart <n>" with the first n no chart of the collection is named with.
    static string FreeName(VariantCollection store)
    {
        var names = ItemStore.Elements(store).Where(c => c is not null).Select(c => NameOf(c!)).ToList();
        for (int n = 1; ; ++n)
            if (!names.Any(name => SheetNames.Same(name, $"Chart {n}"))) return $"Chart {n}";
    }
}
