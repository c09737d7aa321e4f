// The sparkline groups of a worksheet: its SparklineGroupCollection child,
// whose item store holds the groups. A group keeps its type and its
// sparklines (its Sparklines and SparklineCollection are one collection);
// a sparkline keeps its data range and the cell it stands in. A group made
// over a data range and a location has one sparkline per location cell, each
// over one column (vertical) or row of the data. A sparkline renders as a
// blank image of its cell's size. A copied sheet's groups are copies of its
// source's, on the copy.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.CompilerServices;

namespace Varnox.Refhost;

static class SparklineModel
{
    const string GroupsType = ChartModel.Namespace + "SparklineGroupCollection";
    const string GroupType = ChartModel.Namespace + "SparklineGroup";
    const string SparklinesType = ChartModel.Namespace + "SparklineCollection";
    const string SparklineType = ChartModel.Namespace + "Sparkline";

    static readonly ConditionalWeakTable<RefObject, RefObject> SheetOfGroups = new();
    static readonly ConditionalWeakTable<RefObject, RefObject> SparklinesOfGroup = new();
    static readonly ConditionalWeakTable<RefObject, RefObject> GroupOfSparklines = new();
    // The sheet of each sparkline collection and sparkline of the model.
    static readonly ConditionalWeakTable<RefObject, RefObject> Sheets = new();

    public static RefObject GroupsOf(RefObject sheet) => ChartModel.Child(sheet, "SparklineGroups", GroupsType, SheetOfGroups);

    // A copy of a group collection, group, sparkline collection or sparkline
    // belongs to the copies of what its source belongs to.
    public static void CopySide(RefObject source, RefObject copy, ObjectCopy copies)
    {
        if (SheetOfGroups.TryGetValue(source, out var sheet)) SheetOfGroups.AddOrUpdate(copy, copies.Ref(sheet)!);
        if (SparklinesOfGroup.TryGetValue(source, out var sparklines)) SparklinesOfGroup.AddOrUpdate(copy, copies.Of(sparklines));
        if (GroupOfSparklines.TryGetValue(source, out var group)) GroupOfSparklines.AddOrUpdate(copy, copies.Of(group));
        if (Sheets.TryGetValue(source, out var on)) Sheets.AddOrUpdate(copy, copies.Ref(on)!);
    }

    // Makes the data ranges of the sheet's sparklines that name the sheet `from` name `to`.
    public static void Rename(RefObject sheet, string from, string to)
    {
        RefObject groups;
        lock (sheet.Children)
            if (!sheet.Children.TryGetValue("SparklineGroups", out groups!)) return;
        foreach (RefObject? group in ItemStore.Elements(ItemStore.Of(groups)))
            if (group is not null && SparklinesOfGroup.TryGetValue(group, out var sparklines))
                foreach (RefObject? sparkline in ItemStore.Elements(ItemStore.Of(sparklines)))
                    if (sparkline is not null) ChartRegion.RenameIn(sparkline, "DataRange", from, to);
    }

    public static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_SparklineGroups", inv => Behaviours.Object(GroupsOf(inv.This())));
        Behaviours.Add(GroupsType, "call_000_Add", inv => Behaviours.Integer(AddGroup(inv.This(), inv.IntArg(0), null)));
        Behaviours.Add(GroupsType, "call_001_Add", inv =>
        {
            var ranges = Ranges(inv.TextArg(1), inv.BoolArg(2), inv.ObjectArg(3));
            return Behaviours.Integer(AddGroup(inv.This(), inv.IntArg(0), ranges));
        });
        Behaviours.Guard(GroupsType, groups => SheetOfGroups.TryGetValue(groups, out _));

        Behaviours.Add(GroupType, "call_000_ResetRanges", inv =>
        {
            var ranges = Ranges(inv.TextArg(0), inv.BoolArg(1), inv.ObjectArg(2));
            SparklinesOfGroup.TryGetValue(inv.This(), out var sparklines);
            Fill(sparklines!, ranges);
            return null;
        });
        Behaviours.Guard(GroupType, group => SparklinesOfGroup.TryGetValue(group, out _));

        Behaviours.Add(SparklinesType, "call_000_Add", inv =>
            Behaviours.Integer(AddSparkline(inv.This(), Checked(inv.TextArg(0)), inv.IntArg(1), inv.IntArg(2))));
        Behaviours.Guard(SparklinesType, sparklines => GroupOfSparklines.TryGetValue(sparklines, out _));

        // A sparkline renders as a blank image of its cell; the options say
        // nothing of the image type here: a file takes it from its name, a
        // stream is PNG.
        Behaviours.Add(SparklineType, "call_000_ToImage", inv => Image(inv, ChartRendering.OfFileName(inv.TextArg(0))));
        Behaviours.Add(SparklineType, "call_001_ToImage", inv => Image(inv, ChartRendering.Png));
        Behaviours.Guard(SparklineType, sparkline => Sheets.TryGetValue(sparkline, out _));
    }

    static Stored? Image(Invocation inv, int imageType)
    {
        RefObject sparkline = inv.This();
        Sheets.TryGetValue(sparkline, out var sheet);
        CellStore cells = CellStore.Of(WorkbookContent.CellsOf(sheet!));
        int width = CellStore.WidthToPixels(cells.ColumnWidth(Place(sparkline, "Column")));
        int height = CellStore.PointsToPixels(cells.RowHeight(Place(sparkline, "Row")));
        return ChartRendering.Image(inv, imageType, Math.Max(width, 1), Math.Max(height, 1));
    }

    static int Place(RefObject sparkline, string property)
    {
        Bag bag = Bags.Of(sparkline);
        lock (bag) return (int)bag.Values[property].Integer;
    }

    static string Checked(string? dataRange) => ChartRegion.Parse(dataRange, "data_range").Text;

    // The data range of each location cell, in order; checked whole before
    // anything changes.
    static List<(string Data, int Row, int Column)> Ranges(string? dataRange, bool vertical, RefObject? location)
    {
        ChartRegion data = ChartRegion.Parse(dataRange, "data_range");
        var (top, left, bottom, right) = CellAreaMembers.Bounds(location ?? throw new ArgumentNullException("location_range"));
        CellStore.CheckCell(top, left);
        CellStore.CheckCell(bottom, right);
        if (top > bottom || left > right || (top != bottom && left != right))
            throw new ArgumentException("The location range must be one row or one column of cells.", "location_range");
        var cells = new ChartRegion("", null, top, left, bottom, right).Places().ToList();
        var lines = data.Lines(vertical).ToList();
        if (lines.Count != cells.Count)
            throw new ArgumentException($"The data range has {lines.Count} lines for {cells.Count} location cells.", "data_range");
        return lines.Zip(cells, (line, cell) => (line.Text, cell.Row, cell.Column)).ToList();
    }

    static int AddGroup(RefObject groups, int type, List<(string Data, int Row, int Column)>? ranges)
    {
        var group = new RefObject(GroupType, false);
        var sparklines = new RefObject(SparklinesType, false);
        SparklinesOfGroup.Add(group, sparklines);
        GroupOfSparklines.Add(sparklines, group);
        if (SheetOfGroups.TryGetValue(groups, out var sheet)) Sheets.Add(sparklines, sheet);
        lock (group.Children)
        {
            group.Children["Sparklines"] = sparklines;
            group.Children["SparklineCollection"] = sparklines;
        }
        Worksheets.Put(group, "Type", Behaviours.Enum(type));
        if (ranges is not null) Fill(sparklines, ranges);
        VariantCollection store = ItemStore.Of(groups);
        store.Items.Add(ItemStore.Item(group));
        store.Touch();
        return store.Items.Count - 1;
    }

    static void Fill(RefObject sparklines, List<(string Data, int Row, int Column)> ranges)
    {
        ItemStore.SetElements(ItemStore.Of(sparklines), new List<RefObject?>());
        foreach (var (data, row, column) in ranges) AddSparkline(sparklines, data, row, column);
    }

    static int AddSparkline(RefObject sparklines, string dataRange, int row, int column)
    {
        CellStore.CheckCell(row, column);
        var sparkline = new RefObject(SparklineType, false);
        Worksheets.Put(sparkline, "DataRange", Behaviours.Str(dataRange));
        Worksheets.Put(sparkline, "Row", Behaviours.Integer(row));
        Worksheets.Put(sparkline, "Column", Behaviours.Integer(column));
        if (Sheets.TryGetValue(sparklines, out var sheet)) Sheets.Add(sparkline, sheet);
        VariantCollection store = ItemStore.Of(sparklines);
        store.Items.Add(ItemStore.Item(sparkline));
        store.Touch();
        return store.Items.Count - 1;
    }
}
