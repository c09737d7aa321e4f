// The series of a chart: its SeriesCollection child (NSeries), whose item
// store holds the Series objects. A series of the model keeps the range text
// of its values; its points stand for the cells of that range: their y
// values are read from the cells when the series is made, when its values
// are set and when the chart is calculated, their x values from the cells
// of the collection's category data. Between those the points keep what
// they read, as a chart keeps its cache. A copied chart's series are copies
// with copies of their points.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class SeriesModel
{
    public const string SeriesType = ChartModel.Namespace + "Series";
    public const string CollectionType = ChartModel.Namespace + "SeriesCollection";
    public const string PointsType = ChartModel.Namespace + "ChartPointCollection";
    const string PointType = ChartModel.Namespace + "ChartPoint";

    // The points of one series, behind its ChartPointCollection: its state,
    // which makes the collection enumerable.
    sealed class Points : ObjectState, IEnumerableState
    {
        public readonly List<RefObject> Items = new();

        public override ObjectState Clone() => this;

        public RefObject? GetEnumerator(Call call, RefObject self)
        {
            lock (this) return ObjectsEnumerator.Over(Items);
        }
    }

    sealed record SeriesData(RefObject Chart, RefObject Collection, Points Points);

    static readonly ConditionalWeakTable<RefObject, RefObject> ChartOfCollection = new();
    static readonly ConditionalWeakTable<RefObject, SeriesData> Data = new();

    public static bool IsModelCollection(RefObject collection) => ChartOfCollection.TryGetValue(collection, out _);

    // A copy of a chart's series collection belongs to the copy of its
    // chart; a copy of a series to the copies of its chart and collection,
    // with its own points, copies of its source's.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (ChartOfCollection.TryGetValue(source, out var chart)) ChartOfCollection.AddOrUpdate(copy, copies.Ref(chart)!);
        if (!Data.TryGetValue(source, out var data)) return;
        var points = new Points();
        lock (data.Points) points.Items.AddRange(data.Points.Items.Select(copies.Of));
        Data.AddOrUpdate(copy, new SeriesData(copies.Ref(data.Chart)!, copies.Ref(data.Collection)!, points));
        lock (copy.Children) copy.Children["Points"] = new RefObject(PointsType, false, points);
    }

    // Makes the range texts of the chart's series that name the sheet `from` name `to`.
    public static void Rename(RefObject chart, string from, string to)
    {
        RefObject collection = SeriesOf(chart);
        ChartRegion.RenameIn(collection, "CategoryData", from, to);
        foreach (RefObject? series in ItemStore.Elements(ItemStore.Of(collection)))
            if (series is not null) ChartRegion.RenameIn(series, "Values", from, to);
    }
    public static bool IsModelSeries(RefObject series) => Data.TryGetValue(series, out _);
    public static bool IsModelPoints(RefObject points) => points.State is Points;

    public static RefObject SeriesOf(RefObject chart) => ChartModel.Child(chart, "NSeries", CollectionType, ChartOfCollection);

    static RefObject ChartOf(RefObject collection) =>
        ChartOfCollection.TryGetValue(collection, out var chart) ? chart
            : throw new InvalidOperationException("The series collection does not belong to a chart.");

    static SeriesData DataOf(RefObject series) =>
        Data.TryGetValue(series, out var data) ? data : throw new InvalidOperationException("The series does not belong to a chart.");

    static RefObject SheetOf(RefObject chart) =>
        ChartModel.PlaceOf(chart)?.Sheet ?? throw new InvalidOperationException("The chart does not belong to a worksheet.");

    // Series over the area, one per column (vertical) or row; with labels
    // checked, a line that starts with a text takes it as its name. The index
    // of the first series added.
    public static int Add(RefObject collection, string? area, bool vertical, bool checkLabels)
    {
        RefObject chart = ChartOf(collection);
        ChartRegion region = ChartRegion.Parse(area, "area");
        RefObject sheet = SheetOf(chart);
        region.SheetFrom(sheet);
        int first = -1;
        foreach (ChartRegion line in region.Lines(vertical))
        {
            ChartRegion? values = line;
            string? name = null;
            if (checkLabels && line.Values(sheet)[0] is { Kind: ValueKind.String } label)
            {
                name = label.Text;
                values = line.WithoutFirst();
            }
            if (values is null) continue;
            int index = AddSeries(chart, collection, values.Text, name);
            if (first < 0) first = index;
        }
        if (first < 0) throw new ArgumentException($"The area '{area}' holds labels but no values.", nameof(area));
        return first;
    }

    static int AddSeries(RefObject chart, RefObject collection, string values, string? name)
    {
        VariantCollection store = ItemStore.Of(collection);
        var series = new RefObject(SeriesType, false);
        var points = new Points();
        Data.Add(series, new SeriesData(chart, collection, points));
        lock (series.Children) series.Children["Points"] = new RefObject(PointsType, false, points);
        Worksheets.Put(series, "Values", Behaviours.Str(values));
        Bag chartBag = Bags.Of(chart);
        Stored? type;
        lock (chartBag) type = chartBag.Values.GetValueOrDefault("Type");
        Worksheets.Put(series, "Type", type ?? Behaviours.Enum(0));
        if (name is not null) Worksheets.Put(series, "Name", Behaviours.Str(name));
        Refresh(series);
        store.Items.Add(ItemStore.Item(series));
        store.Touch();
        return store.Items.Count - 1;
    }

    // Replaces every series of the chart by those over the area.
    public static void SetDataRange(RefObject chart, string? area, bool vertical)
    {
        RefObject collection = SeriesOf(chart);
        ChartRegion.Parse(area, "area").SheetFrom(SheetOf(chart));
        ItemStore.SetElements(ItemStore.Of(collection), new List<RefObject?>());
        Add(collection, area, vertical, false);
        Worksheets.Put(chart, "ChartDataRange", Behaviours.Str(area));
    }

    public static void SetValues(RefObject series, string? values)
    {
        if (values is not null) ChartRegion.Parse(values, "value").SheetFrom(SheetOf(DataOf(series).Chart));
        Worksheets.Put(series, "Values", Behaviours.Str(values));
        Refresh(series);
    }

    public static void SetCategoryData(RefObject collection, string? area)
    {
        if (area is not null) ChartRegion.Parse(area, "value").SheetFrom(SheetOf(ChartOf(collection)));
        Worksheets.Put(collection, "CategoryData", Behaviours.Str(area));
        RefreshAll(ChartOf(collection));
    }

    // Every series of the chart reads its cells again.
    public static void RefreshAll(RefObject chart)
    {
        foreach (RefObject? series in ItemStore.Elements(ItemStore.Of(SeriesOf(chart))))
            if (series is not null && IsModelSeries(series)) Refresh(series);
    }

    static void Refresh(RefObject series)
    {
        SeriesData data = DataOf(series);
        RefObject sheet = SheetOf(data.Chart);
        List<Value> ys = Cells(Worksheets.Text(series, "Values"), sheet);
        List<Value> xs = Cells(Worksheets.Text(data.Collection, "CategoryData"), sheet);
        lock (data.Points)
        {
            List<RefObject> points = data.Points.Items;
            if (points.Count > ys.Count) points.RemoveRange(ys.Count, points.Count - ys.Count);
            while (points.Count < ys.Count) points.Add(new RefObject(PointType, false));
            for (int i = 0; i < ys.Count; ++i)
            {
                Value x = i < xs.Count ? xs[i] : Value.Null;
                Worksheets.Put(points[i], "YValue", Behaviours.Variant(ys[i]));
                Worksheets.Put(points[i], "YValueType", Behaviours.Enum(CellEntry.TypeOf(ys[i])));
                Worksheets.Put(points[i], "XValue", Behaviours.Variant(x));
                Worksheets.Put(points[i], "XValueType", Behaviours.Enum(CellEntry.TypeOf(x)));
            }
        }
    }

    // The values of the cells a range text names; none for no text.
    static List<Value> Cells(string area, RefObject sheet) =>
        area.Length == 0 ? new List<Value>() : ChartRegion.Parse(area, "area").Values(sheet);

    public static int Count(RefObject series) => CountOf(DataOf(series).Points);

    // The point at the index; null (an index out of range) outside them.
    public static RefObject? Point(RefObject pointCollection, int index)
    {
        var points = (Points)pointCollection.State!;
        lock (points) return index >= 0 && index < points.Items.Count ? points.Items[index] : null;
    }

    public static int PointCount(RefObject pointCollection) => CountOf((Points)pointCollection.State!);

    static int CountOf(Points points)
    {
        lock (points) return points.Items.Count;
    }
}
