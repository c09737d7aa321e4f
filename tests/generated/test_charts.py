"""Charts beyond the member shapes: the overload chains of Chart.to_image,
to_pdf and calculate and of ChartCollection.add, the int16 properties, the
enumeration properties that take members only, the frame types reaching
inherited members on their base types' bridges (Title.characters across two
of them), the Size and ArrayList results and the indexer-only point
collection."""
import io
import re

import pytest
from generated_support import bridge, namespace_bridges

CHARTS = namespace_bridges("Varnox.Tabrix.Charts")
CHART = bridge("Charts.Chart")
COLLECTION = bridge("Charts.ChartCollection")
TEXT_FRAME = bridge("Charts.ChartTextFrame")
POINTS = bridge("Charts.ChartPointCollection")


@pytest.fixture
def charts(tabrix):
    return tabrix.charts


@pytest.fixture
def make(charts, wrap):
    """make(name): a wrapper of the chart class over a new reference object."""
    return lambda name: wrap(getattr(charts, name), "Varnox.Tabrix.Charts." + name)


def members(journal, prefix):
    """The bridge members the calls since the last clear reached under the prefix."""
    return [e.split("(")[0] for e in journal(prefix) if not e.startswith("btp_")]


def args_of(entry):
    return re.sub(r"^\w+\(h=0x[0-9a-f]+(, )?", "(", entry)


# --- overload chains --------------------------------------------------------

@pytest.mark.parametrize("args, member", [
    (("a.png",), "call_000_ToImage"),
    (("a.png", "IMAGE"), "call_001_ToImage"),
    (("a.png", 90), "call_002_ToImage"),  # an int is no ImageType member
    (("STREAM", 90), "call_003_ToImage"),  # the stream forms take the quality first
    (("STREAM", "IMAGE"), "call_004_ToImage"),
    (("a.png", None), "call_005_ToImage"),  # only the options converter takes None
    (("STREAM", None), "call_006_ToImage"),
])
def test_to_image_picks_its_overload_by_the_arguments(tabrix, make, journal, args, member):
    chart = make("Chart")
    image = tabrix.drawing.ImageType.PNG
    journal.clear()
    chart.to_image(*[io.BytesIO() if a == "STREAM" else image if a == "IMAGE" else a for a in args])
    assert members(journal, CHART) == [member]


@pytest.mark.parametrize("call, count", [
    (lambda c: c.to_image(io.BytesIO()), 7),
    (lambda c: c.to_pdf("a.pdf", 10, 20, None, None), 4),  # sizes take float only
    (lambda c: c.calculate(1), 2),
])
def test_a_call_no_overload_takes_lists_every_overloads_message(make, journal, call, count):
    chart = make("Chart")
    journal.clear()
    with pytest.raises(TypeError) as info:
        call(chart)
    assert len(info.value.args[0]) == count
    assert members(journal, CHART) == []


def test_to_pdf_sends_its_page_size_as_32_bit_floats(tabrix, make, journal):
    chart = make("Chart")
    center = tabrix.PageLayoutAlignmentType.CENTER
    journal.clear()
    chart.to_pdf("a.pdf", 0.1, 297.5, center, center)
    entry, = journal(CHART + "call_001_ToPdf")
    assert "desired_page_width=0.10000000149011612, desired_page_height=297.5," in entry, entry


def test_calculate_with_none_takes_the_options_overload_with_a_null_handle(make, journal):
    chart = make("Chart")
    journal.clear()
    chart.calculate(None)
    chart.calculate(calculate_options=None)
    assert [args_of(e) for e in journal(CHART)] == ["(calculate_options=null)"] * 2


@pytest.mark.parametrize("first, member, data", [
    (b"\x01\x02", "call_002_Add", "bytes[2]"),
    (None, "call_002_Add", "null"),  # the byte-array converter takes None
    ("TYPE", "call_003_Add", None),
])
def test_collection_add_with_seven_arguments_is_told_apart_by_its_first(charts, make, journal, first, member,
                                                                         data):
    collection = make("ChartCollection")
    journal.clear()
    collection.add(charts.ChartType.COLUMN if first == "TYPE" else first, "A1:B3", True, 1, 2, 3, 4)
    entries = [e for e in journal(COLLECTION) if not e.startswith("btp_")]
    assert [e.split("(")[0] for e in entries] == [member]
    if data is not None:
        assert f"data={data}," in entries[0]


def test_collection_add_with_a_plain_int_type_lists_four_messages(make, journal):
    collection = make("ChartCollection")
    journal.clear()
    with pytest.raises(TypeError) as info:
        collection.add(14, "A1:B3", True, 1, 2, 3, 4)
    assert len(info.value.args[0]) == 4
    assert members(journal, COLLECTION) == []


# --- value kinds ------------------------------------------------------------

@pytest.mark.parametrize("name, prop", [("Chart", "perspective"), ("Series", "gap_width"),
                                        ("Series", "first_slice_angle")])
def test_int16_properties_keep_to_16_bits(make, journal, name, prop):
    obj = make(name)
    for value in (-32768, 32767):
        setattr(obj, prop, value)
    for value in (32768, -32769, 40000):
        with pytest.raises(OverflowError) as info:
            setattr(obj, prop, value)
        assert str(info.value) == f"value '{value}' is out of the INT16 range"


@pytest.mark.parametrize("name, prop, enum, other", [
    ("Chart", "plot_empty_cells_type", "PlotEmptyCellsType", None),
    ("Series", "type", "ChartType", ("Bar3DShapeType", "BOX")),
    ("Axis", "major_tick_mark", "TickMarkType", ("CrossType", "MAXIMUM")),
    ("Legend", "position", "LegendPositionType", None),
    ("Marker", "foreground_color_set_type", "FormattingType", ("ChartMarkerType", "DASH")),
    ("TickLabels", "direction_type", "ChartTextDirectionType", None),
    ("ChartFrame", "background", "BackgroundMode", None),
])
def test_enumeration_properties_take_members_of_their_class_only(charts, make, journal, name, prop, enum, other):
    obj = make(name)
    cls = getattr(charts, enum)
    refused = [1, True, None] + ([getattr(getattr(charts, other[0]), other[1])] if other else [])
    journal.clear()
    for value in refused:
        with pytest.raises(TypeError) as info:
            setattr(obj, prop, value)
        assert str(info.value) == f"can't build {enum} value from '{type(value).__name__}'"
    member = list(cls)[-1]
    setattr(obj, prop, member)
    entries = [e for e in journal(CHARTS) if not e.startswith("btp_")]
    assert len(entries) == 1 and entries[0].endswith(f"value={int(member)})"), entries


def test_actual_chart_size_is_a_kelvash_size(make):
    kelvash = pytest.importorskip("varnox.kelvash")
    assert isinstance(make("Chart").actual_chart_size, kelvash.Size)


@pytest.mark.parametrize("name, prop", [("Axis", "axis_labels"), ("Legend", "legend_entries_labels")])
def test_array_list_results_arrive_as_array_list_views(tabrix, make, name, prop):
    result = getattr(make(name), prop)
    assert result is None or type(result).__name__ == "_ArrListWrapper"


# --- frames: inherited members on their base types' bridges -----------------

@pytest.mark.parametrize("name, attr, declarer, member", [
    ("ChartArea", "x", "ChartArea", "get_X"),
    ("ChartArea", "font", "ChartArea", "get_Font"),
    ("ChartArea", "border", "ChartFrame", "get_Border"),
    ("ChartArea", "x_pixel", "ChartFrame", "get_XPixel"),
    ("PlotArea", "is_automatic_size", "PlotArea", "get_IsAutomaticSize"),
    ("Title", "text", "Title", "get_Text"),
    ("Title", "linked_source", "ChartTextFrame", "get_LinkedSource"),
    ("Title", "width_ratio_to_chart", "ChartFrame", "get_WidthRatioToChart"),
    ("DataLabels", "font", "DataLabels", "get_Font"),
    ("DataLabels", "rotation_angle", "ChartTextFrame", "get_RotationAngle"),
    ("Walls", "center_x", "Walls", "get_CenterX"),
    ("Walls", "border", "Floor", "get_Border"),
])
def test_a_frame_member_calls_the_bridge_of_the_type_that_declares_it(make, journal, name, attr, declarer, member):
    obj = make(name)
    journal.clear()
    getattr(obj, attr)
    entries = [CHARTS + e for e in journal(CHARTS) if ".btp_" not in e]
    assert len(entries) == 1 and entries[0].startswith(bridge("Charts." + declarer) + member + "(h="), entries


@pytest.mark.parametrize("name, declarer", [("PlotArea", "PlotArea"), ("ChartArea", "ChartFrame")])
def test_set_position_auto_is_the_plot_areas_own_and_the_frames_elsewhere(make, journal, name, declarer):
    obj = make(name)
    journal.clear()
    obj.set_position_auto()
    assert members(journal, bridge("Charts." + declarer)) == ["call_000_SetPositionAuto"]


def test_title_characters_tries_its_own_overload_then_the_text_frames(make, journal):
    title = make("Title")
    journal.clear()
    title.characters()
    title.characters(0, 5)
    title.characters(start_index=1, length=2)
    assert members(journal, bridge("Charts.Title")) == ["call_000_Characters"]
    assert [args_of(e) for e in journal(TEXT_FRAME) if not e.startswith("btp_")] == [
        "(start_index=0, length=5)", "(start_index=1, length=2)"]
    with pytest.raises(TypeError) as info:
        title.characters(0)
    assert isinstance(info.value.args[0], list) and len(info.value.args[0]) == 2


def test_legend_characters_is_the_text_frames_single_overload(make):
    with pytest.raises(TypeError) as info:
        make("Legend").characters()
    assert isinstance(info.value.args[0], str)


# --- the indexer-only point collection --------------------------------------

def test_point_collection_indexes_through_net_without_a_length(make, journal):
    points = make("ChartPointCollection")
    journal.clear()
    for index in (0, -1):
        try:
            points[index]
        except IndexError as e:
            assert str(e) == "list index out of range"
    assert [re.search(r"index=(-?\d+)", e).group(1) for e in journal(POINTS + "btp_SqGetItem")] == ["0", "-1"]
    with pytest.raises(OverflowError) as info:
        points[2 ** 31]
    assert str(info.value) == "the index (2147483648) is out of the INT32 range"
    for call in (len, lambda p: p[0:1]):
        with pytest.raises(TypeError):
            call(points)
