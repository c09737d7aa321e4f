"""The catalogue of varnox.tabrix.charts: its 36 wrapper classes and 32
enumerations in the order its initializer readies, builds and registers
them, each class's identity (bridge hash, Python base, interface sets,
iteration, indexer) and every enumeration member with its value. The lists
are written out independently of the API description; the tests hold both
the description and the imported module to them."""
import enum
import json

import pytest

MODULE = "varnox.tabrix.charts"
BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Charts.BdrCs_"
LIST = ("_IterableWrapper", "_IColWrapper")
ITERABLE = ("_IterableWrapper",)

# Readying and registration order (the ordinal order of the names):
# (name, bridge hash, Python base, interface sets, indexer element).
CLASSES = [
    ("Axis", "29221E69", None, (), None),
    ("AxisBins", "3FCBAB6D", None, (), None),
    ("Chart", "5EC83F3F", None, (), None),
    ("ChartArea", "31529E04", "ChartFrame", (), None),
    ("ChartCalculateOptions", "E23B3825", None, (), None),
    ("ChartCollection", "6041D712", None, LIST, None),
    ("ChartDataTable", "F8F66032", None, (), None),
    ("ChartFrame", "03414B6D", None, (), None),
    ("ChartGlobalizationSettings", "6E61A016", None, (), None),
    ("ChartPoint", "AA3005FD", None, (), None),
    ("ChartPointCollection", "1490A443", None, ITERABLE, "ChartPoint"),
    ("ChartTextFrame", "CEA46C6F", "ChartFrame", (), None),
    ("DataLabels", "8FF2AD88", "ChartTextFrame", (), None),
    ("DisplayUnitLabel", "28C69575", "ChartTextFrame", (), None),
    ("DropBars", "39AD5C9D", None, (), None),
    ("ErrorBar", "13F5FC3C", "drawing.Line", (), None),
    ("Floor", "0225B768", "drawing.Area", (), None),
    ("Legend", "D34180A2", "ChartTextFrame", (), None),
    ("LegendEntry", "DFBE1C46", None, (), None),
    ("LegendEntryCollection", "C1836367", None, LIST, None),
    ("Marker", "90C8122A", None, (), None),
    ("PivotOptions", "4EEAE317", None, (), None),
    ("PlotArea", "8AC81229", "ChartFrame", (), None),
    ("Series", "21546C07", None, (), None),
    ("SeriesCollection", "8F24BC2F", None, LIST, None),
    ("SeriesLayoutProperties", "AAF5CC3B", None, (), None),
    ("Sparkline", "EF9FFDEB", None, (), None),
    ("SparklineCollection", "F1405E9E", None, LIST, None),
    ("SparklineGroup", "C891806D", None, (), None),
    ("SparklineGroupCollection", "363E66A8", None, LIST, None),
    ("TickLabelItem", "942897B5", None, (), None),
    ("TickLabels", "0A529064", None, (), None),
    ("Title", "7AC57DE1", "ChartTextFrame", (), None),
    ("Trendline", "EDDE9AFC", "drawing.Line", (), None),
    ("TrendlineCollection", "B313F0D2", None, LIST, None),
    ("Walls", "D707E4FF", "Floor", (), None),
]
CLASS_NAMES = [c[0] for c in CLASSES]
# The bases in the drawing module.
DRAWING_BASES = [(c[0], c[2].split(".")[1]) for c in CLASSES if c[2] and c[2].startswith("drawing.")]

# Build order of the enumerations, with their bridge hashes; all are IntEnum.
ENUMS = [
    ("AxisType", "51168332"), ("BackgroundMode", "07936AD2"), ("Bar3DShapeType", "8B8D92D7"),
    ("BubbleSizeRepresents", "AE190F03"), ("CategoryType", "BAC244C9"), ("ChartLineFormattingType", "6FD39E9B"),
    ("ChartMarkerType", "B40C25EF"), ("ChartSplitType", "BCDFB662"), ("ChartTextDirectionType", "1E4222A6"),
    ("ChartType", "7672AF73"), ("CrossType", "AC939720"), ("DataLabelsSeparatorType", "9A412BE3"),
    ("DisplayUnitType", "7684C734"), ("ErrorBarDisplayType", "E92401A1"), ("ErrorBarType", "2B62FA38"),
    ("FormattingType", "2D097764"), ("LabelPositionType", "2D11E6C3"), ("LegendPositionType", "7AE74BF6"),
    ("MapChartLabelLayout", "663C468F"), ("MapChartProjectionType", "3FF9F7C0"),
    ("MapChartRegionType", "2A57D18C"), ("PlotDataByType", "9EDCE81C"), ("PlotEmptyCellsType", "A5B220C4"),
    ("QuartileCalculationType", "60276582"), ("SparklineAxisMinMaxType", "52AAA6E3"),
    ("SparklinePresetStyleType", "357D5737"), ("SparklineType", "77219C20"),
    ("TickLabelAlignmentType", "9ED641C5"), ("TickLabelPositionType", "F031F592"),
    ("TickMarkType", "6AB151F2"), ("TimeUnit", "21055BF0"), ("TrendlineType", "55500522"),
]
ENUM_NAMES = [e[0] for e in ENUMS]

# Each value of a chart type is its position in this list.
CHART_TYPE = [
    "AREA", "AREA_STACKED", "AREA_100_PERCENT_STACKED", "AREA_3D", "AREA_3D_STACKED",
    "AREA_3D100_PERCENT_STACKED", "BAR", "BAR_STACKED", "BAR_100_PERCENT_STACKED", "BAR_3D_CLUSTERED",
    "BAR_3D_STACKED", "BAR_3D100_PERCENT_STACKED", "BUBBLE", "BUBBLE_3D", "COLUMN", "COLUMN_STACKED",
    "COLUMN_100_PERCENT_STACKED", "COLUMN_3D", "COLUMN_3D_CLUSTERED", "COLUMN_3D_STACKED",
    "COLUMN_3D100_PERCENT_STACKED", "CONE", "CONE_STACKED", "CONE_100_PERCENT_STACKED", "CONICAL_BAR",
    "CONICAL_BAR_STACKED", "CONICAL_BAR_100_PERCENT_STACKED", "CONICAL_COLUMN_3D", "CYLINDER",
    "CYLINDER_STACKED", "CYLINDER_100_PERCENT_STACKED", "CYLINDRICAL_BAR", "CYLINDRICAL_BAR_STACKED",
    "CYLINDRICAL_BAR_100_PERCENT_STACKED", "CYLINDRICAL_COLUMN_3D", "DOUGHNUT", "DOUGHNUT_EXPLODED", "LINE",
    "LINE_STACKED", "LINE_100_PERCENT_STACKED", "LINE_WITH_DATA_MARKERS", "LINE_STACKED_WITH_DATA_MARKERS",
    "LINE_100_PERCENT_STACKED_WITH_DATA_MARKERS", "LINE_3D", "PIE", "PIE_3D", "PIE_PIE", "PIE_EXPLODED",
    "PIE_3D_EXPLODED", "PIE_BAR", "PYRAMID", "PYRAMID_STACKED", "PYRAMID_100_PERCENT_STACKED", "PYRAMID_BAR",
    "PYRAMID_BAR_STACKED", "PYRAMID_BAR_100_PERCENT_STACKED", "PYRAMID_COLUMN_3D", "RADAR",
    "RADAR_WITH_DATA_MARKERS", "RADAR_FILLED", "SCATTER", "SCATTER_CONNECTED_BY_CURVES_WITH_DATA_MARKER",
    "SCATTER_CONNECTED_BY_CURVES_WITHOUT_DATA_MARKER", "SCATTER_CONNECTED_BY_LINES_WITH_DATA_MARKER",
    "SCATTER_CONNECTED_BY_LINES_WITHOUT_DATA_MARKER", "STOCK_HIGH_LOW_CLOSE", "STOCK_OPEN_HIGH_LOW_CLOSE",
    "STOCK_VOLUME_HIGH_LOW_CLOSE", "STOCK_VOLUME_OPEN_HIGH_LOW_CLOSE", "SURFACE_3D", "SURFACE_WIREFRAME_3D",
    "SURFACE_CONTOUR", "SURFACE_CONTOUR_WIREFRAME", "BOX_WHISKER", "FUNNEL", "PARETO_LINE", "SUNBURST",
    "TREEMAP", "WATERFALL", "HISTOGRAM", "MAP", "RADIAL_HISTOGRAM",
]

# Members in declaration order: the order in which they are handed to IntEnum.
MEMBERS = {
    "AxisType": [("CATEGORY", 0), ("VALUE", 1), ("SERIES", 2)],
    "BackgroundMode": [("AUTOMATIC", 0), ("OPAQUE", 1), ("TRANSPARENT", 2)],
    "Bar3DShapeType": [
        ("BOX", 0), ("PYRAMID_TO_POINT", 1), ("PYRAMID_TO_MAX", 2), ("CYLINDER", 3), ("CONE_TO_POINT", 4),
        ("CONE_TO_MAX", 5),
    ],
    "BubbleSizeRepresents": [("SIZE_IS_AREA", 0), ("SIZE_IS_WIDTH", 1)],
    "CategoryType": [("AUTOMATIC_SCALE", 0), ("CATEGORY_SCALE", 1), ("TIME_SCALE", 2)],
    "ChartLineFormattingType": [("AUTOMATIC", 0), ("SOLID", 1), ("NONE", 2), ("GRADIENT", 3)],
    "ChartMarkerType": [
        ("AUTOMATIC", 0), ("CIRCLE", 1), ("DASH", 2), ("DIAMOND", 3), ("DOT", 4), ("NONE", 5),
        ("SQUARE_PLUS", 6), ("SQUARE", 7), ("SQUARE_STAR", 8), ("TRIANGLE", 9), ("SQUARE_X", 10),
        ("PICTURE", 11),
    ],
    "ChartSplitType": [("POSITION", 0), ("VALUE", 1), ("PERCENT_VALUE", 2), ("CUSTOM", 3), ("AUTO", 4)],
    "ChartTextDirectionType": [
        ("HORIZONTAL", 0), ("VERTICAL", 1), ("ROTATE90", 2), ("ROTATE270", 3), ("STACKED", 4),
    ],
    "CrossType": [("AUTOMATIC", 0), ("MAXIMUM", 1), ("MINIMUM", 2), ("CUSTOM", 3)],
    "DataLabelsSeparatorType": [
        ("AUTO", 0), ("SPACE", 1), ("COMMA", 2), ("SEMICOLON", 3), ("PERIOD", 4), ("NEW_LINE", 5),
        ("CUSTOM", 6),
    ],
    "DisplayUnitType": [
        ("NONE", 0), ("HUNDREDS", 1), ("THOUSANDS", 2), ("TEN_THOUSANDS", 3), ("HUNDRED_THOUSANDS", 4),
        ("MILLIONS", 5), ("TEN_MILLIONS", 6), ("HUNDRED_MILLIONS", 7), ("BILLIONS", 8), ("TRILLIONS", 9),
        ("PERCENTAGE", 10), ("CUST", 11), ("CUSTOM", 12),
    ],
    "ErrorBarDisplayType": [("BOTH", 0), ("MINUS", 1), ("NONE", 2), ("PLUS", 3)],
    "ErrorBarType": [("CUSTOM", 0), ("FIXED_VALUE", 1), ("PERCENT", 2), ("ST_DEV", 3), ("ST_ERROR", 4)],
    "FormattingType": [("AUTOMATIC", 0), ("CUSTOM", 2), ("NONE", 1)],
    "LabelPositionType": [
        ("CENTER", 0), ("INSIDE_BASE", 1), ("INSIDE_END", 2), ("OUTSIDE_END", 3), ("ABOVE", 4), ("BELOW", 5),
        ("LEFT", 6), ("RIGHT", 7), ("BEST_FIT", 8), ("MOVED", 9),
    ],
    "LegendPositionType": [
        ("BOTTOM", 0), ("CORNER", 1), ("LEFT", 4), ("NOT_DOCKED", 7), ("RIGHT", 3), ("TOP", 2),
    ],
    "MapChartLabelLayout": [("BEST_FIT_ONLY", 0), ("SHOW_ALL", 1), ("NONE", 2)],
    "MapChartProjectionType": [("AUTOMATIC", 0), ("MERCATOR", 1), ("MILLER", 2), ("ALBERS", 3)],
    "MapChartRegionType": [("AUTOMATIC", 0), ("DATA_ONLY", 1), ("COUNTRY_REGION_LIST", 2), ("WORLD", 3)],
    "PlotDataByType": [("ROW", 0), ("COLUMN", 1)],
    "PlotEmptyCellsType": [("NOT_PLOTTED", 0), ("ZERO", 1), ("INTERPOLATED", 2)],
    "QuartileCalculationType": [("EXCLUSIVE", 0), ("INCLUSIVE", 1)],
    "SparklineAxisMinMaxType": [("AUTO_INDIVIDUAL", 0), ("GROUP", 1), ("CUSTOM", 2)],
    "SparklineType": [("LINE", 0), ("COLUMN", 1), ("STACKED", 2)],
    "TickLabelAlignmentType": [("CENTER", 0), ("LEFT", 1), ("RIGHT", 2)],
    "TickLabelPositionType": [("HIGH", 0), ("LOW", 1), ("NEXT_TO_AXIS", 2), ("NONE", 3)],
    "TickMarkType": [("CROSS", 0), ("INSIDE", 1), ("NONE", 2), ("OUTSIDE", 3)],
    "TimeUnit": [("DAYS", 0), ("MONTHS", 1), ("YEARS", 2)],
    "TrendlineType": [
        ("EXPONENTIAL", 0), ("LINEAR", 1), ("LOGARITHMIC", 2), ("MOVING_AVERAGE", 3), ("POLYNOMIAL", 4),
        ("POWER", 5),
    ],
    "ChartType": list(zip(CHART_TYPE, range(len(CHART_TYPE)))),
    "SparklinePresetStyleType": [(f"STYLE{n}", n - 1) for n in range(1, 37)] + [("CUSTOM", 36)],
}
# Member counts stated with the enumerations.
STATED_COUNTS = {"ChartType": 82, "DisplayUnitType": 13, "SparklinePresetStyleType": 37}


def test_the_lists_have_the_stated_sizes():
    assert len(CLASSES) == 36 and len(set(CLASS_NAMES)) == 36
    assert len(ENUMS) == 32 and len(set(ENUM_NAMES)) == 32
    assert sorted(MEMBERS) == sorted(ENUM_NAMES)
    for name, count in STATED_COUNTS.items():
        assert len(MEMBERS[name]) == count, name
    # Both orders are the ordinal order of the names.
    assert CLASS_NAMES == sorted(CLASS_NAMES) and ENUM_NAMES == sorted(ENUM_NAMES)


def test_the_description_holds_the_catalogue(api):
    order = api.orders[MODULE]
    assert order.interop == list(LIST)
    assert order.types == CLASS_NAMES and order.enums == ENUM_NAMES
    described = api.module_types(MODULE)
    assert [t.name for t in described if not t.is_enum] == CLASS_NAMES
    assert [t.name for t in described if t.is_enum] == ENUM_NAMES
    for name, hash_, base, interfaces, indexer in CLASSES:
        t = api.type("Charts." + name)
        assert (t.kind, t.hash, t.namespace) == ("class", hash_, "Varnox.Tabrix.Charts"), name
        assert tuple(t.interfaces) == interfaces, name
        assert t.iterable == (interfaces == ITERABLE), name
        assert (t.indexer.name if t.indexer else None) == indexer, name
        assert not (t.disposable or t.abstract), name
        if base:
            assert t.base is not None and t.base.name == base.split(".")[-1], name
    for name, hash_ in ENUMS:
        t = api.type("Charts." + name)
        assert (t.kind, t.hash) == ("enum", hash_), name
        assert [(m.name, m.value) for m in t.members] == MEMBERS[name], name


def test_the_module_adds_its_enumerations_then_its_classes(tabrix):
    charts = tabrix.charts
    assert [n for n in vars(charts) if not n.startswith("_")] == ENUM_NAMES + CLASS_NAMES
    assert charts.__package__ == "varnox.tabrix" and not hasattr(charts, "__path__")


def test_classes_carry_their_identity(tabrix):
    charts, interop = tabrix.charts, tabrix._bindrel._interop
    for name, _, base, interfaces, _ in CLASSES:
        cls = getattr(charts, name)
        assert (cls.__module__, cls.__qualname__) == (MODULE, name)
        if base is None:
            assert cls.__bases__ == (object,), name
        elif not base.startswith("drawing."):
            assert cls.__bases__ == (getattr(charts, base),), name
        entries = vars(cls)
        assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None, name
        if interfaces:
            expected = {getattr(interop, i) for i in interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
    assert [c.__name__ for c in charts.Title.__mro__] == ["Title", "ChartTextFrame", "ChartFrame", "object"]
    points = vars(charts.ChartPointCollection)
    assert "__iter__" in points and "__len__" not in points


@pytest.mark.parametrize("name, base", DRAWING_BASES)
def test_drawing_bases(tabrix, name, base):
    assert getattr(tabrix.charts, name).__bases__ == (getattr(tabrix.drawing, base),)


@pytest.mark.parametrize("name", ENUM_NAMES)
def test_enumerations_have_their_members(tabrix, name):
    cls = getattr(tabrix.charts, name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert [(n, int(m)) for n, m in cls.__members__.items()] == MEMBERS[name]
    assert [m.name for m in cls] == [n for n, _ in MEMBERS[name]]
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis


def test_every_type_calls_its_own_bridge(tabrix, journal):
    # Each bridge class name ends in the first eight characters of the type
    # name and its hash; `_type_of` calls that class's btp_TypeOf.
    for name, hash_ in [(c[0], c[1]) for c in CLASSES] + ENUMS:
        journal.clear()
        getattr(tabrix.charts, name)._type_of()
        assert journal(f"{BRIDGE}{name[:8]}_{hash_}.btp_TypeOf"), name


PROBE = """
import json
import varnox.tabrix as t

def attempt(cls):
    try:
        cls._type_of()
        return None
    except TypeError as e:
        return [str(e), str(e.__cause__) if e.__cause__ else None]

print(json.dumps({name: attempt(getattr(t.charts, name)) for name in NAMES}))
"""


def binding_text(bridge, member):
    return (f"While initializing the host for the '{bridge} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error=-2146233069)")


@pytest.mark.parametrize("hidden, failing, chained", [
    # A frame's table fails the frame alone and every type derived from it, chained.
    (BRIDGE + "ChartFra_03414B6D.btp_IsAssignable", ["ChartFrame"],
     ["ChartArea", "PlotArea", "ChartTextFrame", "Title", "Legend", "DataLabels", "DisplayUnitLabel"]),
    (BRIDGE + "ChartTex_CEA46C6F.btp_IsAssignable", ["ChartTextFrame"],
     ["Title", "Legend", "DataLabels", "DisplayUnitLabel"]),
    (BRIDGE + "Floor_0225B768.btp_IsAssignable", ["Floor"], ["Walls"]),
    # The point collection iterates through the interop enumerable.
    ("Varnox.Bindrel.Interop.SiApiEnumerable.GetEnumerator", [], ["ChartPointCollection"]),
])
def test_a_failed_table_fails_the_types_built_on_it(run_py, hidden, failing, chained):
    bridge, member = hidden.rsplit(".", 1)
    names = failing + chained + ["ChartPoint", "Chart"]
    result = run_py(f"NAMES = {names!r}\n" + PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    out = json.loads(result.stdout.strip().splitlines()[-1])
    text = binding_text(bridge, member)
    assert {n: out[n] for n in failing} == {n: [text, None] for n in failing}
    assert {n: out[n] for n in chained} == {n: ["one or more refereced type is not initialized", text]
                                             for n in chained}
    assert out["ChartPoint"] is None and out["Chart"] is None
