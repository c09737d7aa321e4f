// The behaviours of charts, their series and points, and sparklines, by
// .NET class and bridge member. Each serves only the objects of the model
// (a worksheet's charts and what they hold); bare objects keep the generic
// behaviour.
using System;

namespace Varnox.Refhost;

static class ChartBehaviours
{
    const string Collection = ChartModel.CollectionType;
    const string Chart = ChartModel.ChartType;

    static NotSupportedException NoTemplates() =>
        new("Chart templates are not supported: this library reads no chart template data.");

    public static void Register()
    {
        Behaviours.Add(Worksheets.SheetType, "get_Charts", inv => Behaviours.Object(ChartModel.ChartsOf(inv.This())));

        Behaviours.Add(Collection, "call_000_Add", inv => Behaviours.Integer(ChartModel.AddOverCells(inv, inv.IntArg(0), 1)));
        Behaviours.Add(Collection, "call_001_Add", inv => AddOverData(inv, null, 2));
        Behaviours.Add(Collection, "call_002_Add", _ => throw NoTemplates());
        Behaviours.Add(Collection, "call_003_Add", inv => AddOverData(inv, inv.BoolArg(2), 3));
        Behaviours.Add(Collection, "call_000_AddFloatingChart", inv =>
            Behaviours.Integer(ChartModel.AddFloating(inv.This(), inv.IntArg(0), inv.IntArg(3), inv.IntArg(4))));
        Behaviours.Add(Collection, "call_000_Get", inv => Behaviours.Object(ChartModel.At(inv.This(), inv.IntArg(0))));
        Behaviours.Add(Collection, "call_001_Get", inv => Behaviours.Object(ChartModel.Named(inv.This(), inv.TextArg(0))));
        Behaviours.Guard(Collection, ChartModel.IsModelCollection);

        Behaviours.Add(Chart, "get_NSeries", inv => Behaviours.Object(SeriesModel.SeriesOf(inv.This())));
        Behaviours.Add(Chart, inv => Behaviours.Done(() => SeriesModel.RefreshAll(inv.This())), "call_000_Calculate", "call_001_Calculate");
        Behaviours.Add(Chart, "call_000_SetChartDataRange", inv =>
            Behaviours.Done(() => SeriesModel.SetDataRange(inv.This(), inv.TextArg(0), inv.BoolArg(1))));
        Behaviours.Add(Chart, "call_000_GetChartDataRange", inv => Behaviours.Str(Worksheets.Text(inv.This(), "ChartDataRange")));
        Behaviours.Add(Chart, "call_000_ChangeTemplate", _ => throw NoTemplates());
        ChartRendering.Register();
        Behaviours.Guard(Chart, chart => ChartModel.PlaceOf(chart) is not null);

        const string Series = SeriesModel.CollectionType;
        Behaviours.Add(Series, "call_000_Add", inv => Behaviours.Integer(SeriesModel.Add(inv.This(), inv.TextArg(0), inv.BoolArg(1), false)));
        Behaviours.Add(Series, "call_001_Add", inv =>
            Behaviours.Integer(SeriesModel.Add(inv.This(), inv.TextArg(0), inv.BoolArg(1), inv.BoolArg(2))));
        Behaviours.Add(Series, "set_CategoryData", inv => Behaviours.Done(() => SeriesModel.SetCategoryData(inv.This(), inv.TextArg(0))));
        Behaviours.Guard(Series, SeriesModel.IsModelCollection);

        Behaviours.Add(SeriesModel.SeriesType, "set_Values", inv => Behaviours.Done(() => SeriesModel.SetValues(inv.This(), inv.TextArg(0))));
        Behaviours.Add(SeriesModel.SeriesType, "get_CountOfDataValues", inv => Behaviours.Integer(SeriesModel.Count(inv.This())));
        Behaviours.Guard(SeriesModel.SeriesType, SeriesModel.IsModelSeries);

        Behaviours.Add(SeriesModel.PointsType, "btp_SqGetItem", inv => Behaviours.Object(SeriesModel.Point(inv.This(), inv.IntArg(0))));
        Behaviours.Add(SeriesModel.PointsType, "get_Count", inv => Behaviours.Integer(SeriesModel.PointCount(inv.This())));
        Behaviours.Guard(SeriesModel.PointsType, SeriesModel.IsModelPoints);

        SparklineModel.Register();
    }

    // A chart over cells whose series are those of the data range; without
    // a direction, one series per column when the range is at least as tall
    // as it is wide. The range is checked before the chart is added.
    static Stored AddOverData(Invocation inv, bool? vertical, int firstCorner)
    {
        string? range = inv.TextArg(1);
        ChartRegion region = ChartRegion.Parse(range, "data_range");
        region.SheetFrom(ChartModel.SheetOf(inv.This()));
        int index = ChartModel.AddOverCells(inv, inv.IntArg(0), firstCorner);
        SeriesModel.SetDataRange(ChartModel.At(inv.This(), index), range, vertical ?? region.RowCount >= region.ColumnCount);
        return Behaviours.Integer(index);
    }
}
