"""Every member of the chart, series, axis, frame, legend, trend line,
marker, wall, layout, sparkline and option classes reaches its bridge
member with the arguments it was given (calls synthesized from the API
description), inherited overloads on their base type's bridge."""
import pytest

import member_journal

CLASSES = ["Axis", "AxisBins", "Chart", "ChartArea", "ChartCalculateOptions", "ChartCollection",
           "ChartDataTable", "ChartFrame", "ChartGlobalizationSettings", "ChartPoint", "ChartPointCollection",
           "ChartTextFrame", "DataLabels", "DisplayUnitLabel", "DropBars", "ErrorBar", "Floor", "Legend",
           "LegendEntry", "LegendEntryCollection", "Marker", "PivotOptions", "PlotArea", "Series",
           "SeriesCollection", "SeriesLayoutProperties", "Sparkline", "SparklineCollection", "SparklineGroup",
           "SparklineGroupCollection", "TickLabelItem", "TickLabels", "Title", "Trendline",
           "TrendlineCollection", "Walls"]


@pytest.mark.parametrize("case", member_journal.params(["Charts." + name for name in CLASSES]))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
