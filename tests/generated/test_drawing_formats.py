"""The fills, lines, effects and geometry of the drawing module where they go
beyond the member shapes: 32-bit float values narrowed explicitly (the
nearest float, infinities beyond the range, NaN kept), the colour kinds
kept apart, ColorHelper's status check before its arguments, the overloads
of the two-colour gradients and of a gradient stop, and the converter of
Line that the charts' lines use."""
import json
import math
import re
import struct

import pytest
from generated_support import bridge, namespace_bridges

DRAWING = namespace_bridges("Varnox.Tabrix.Drawing")
GRADIENT_FILL = bridge("Drawing.GradientFill")
FILL_FORMAT = bridge("Drawing.FillFormat")
STOPS = bridge("Drawing.GradientStopCollection")
SHAPE_PATH = bridge("Drawing.ShapePath")
LINE = bridge("Drawing.Line")
COLOR_HELPER = bridge("Drawing.ColorHelper")
FLOOR = bridge("Charts.Floor")
FLT_MAX = struct.unpack("<f", b"\xff\xff\x7f\x7f")[0]


@pytest.fixture
def drawing(tabrix):
    return tabrix.drawing


@pytest.fixture
def kelvash():
    return pytest.importorskip("varnox.kelvash")


@pytest.fixture
def make(tabrix, wrap):
    """make("Drawing.Line"): a wrapper over a new reference object of the class."""
    def build(dotted):
        module = tabrix
        *subs, name = dotted.split(".")
        for sub in subs:
            module = getattr(module, sub.lower())
        return wrap(getattr(module, name), "Varnox.Tabrix." + dotted)
    return build


def entries(journal, prefix):
    """The calls under a bridge class, the handle dropped."""
    return [re.sub(r"h=0x[0-9a-f]+(, )?", "", e) for e in journal(prefix) if not e.startswith("btp_")]


def nearest_float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def same_float(a, b):
    return (math.isnan(a) and math.isnan(b)) or (a == b and math.copysign(1, a) == math.copysign(1, b))


def next_double_towards_zero(value):
    """The double next to a positive finite `value` towards zero (math.nextafter, 3.9)."""
    return struct.unpack("<d", struct.pack("<q", struct.unpack("<q", struct.pack("<d", value))[0] - 1))[0]


# Double to 32-bit float: the nearest float, rounding to FLT_MAX up to half
# a step beyond it, an infinity of the same sign beyond that, NaN kept.
HALF_STEP_BEYOND = FLT_MAX + 2.0 ** 103
NARROWED = [
    (0.1, nearest_float32(0.1)),
    (-2.5, -2.5),
    (FLT_MAX, FLT_MAX),
    (next_double_towards_zero(HALF_STEP_BEYOND), FLT_MAX),
    (HALF_STEP_BEYOND, math.inf),
    (1e39, math.inf),
    (-1e39, -math.inf),
    (math.inf, math.inf),
    (math.nan, math.nan),
    (1e-50, 0.0),
    (-1e-50, -0.0),
]


@pytest.mark.parametrize("value, expected", NARROWED)
def test_a_float32_property_keeps_the_nearest_32_bit_float(make, value, expected):
    fill = make("Drawing.GradientFill")
    fill.angle = value
    assert same_float(fill.angle, expected)


@pytest.mark.parametrize("value, expected", NARROWED)
def test_path_coordinates_reach_dotnet_narrowed(drawing, journal, refhost, value, expected):
    path = drawing.ShapePath()
    journal.clear()
    refhost.returns(SHAPE_PATH + "call_000_LineTo", "0")  # what crosses, not what the path makes of it
    try:
        path.line_to(x=1.5, y=value)
    finally:
        refhost.script_return_clear()
    (entry,) = journal(SHAPE_PATH)
    x, y = re.fullmatch(r"call_000_LineTo\(h=0x[0-9a-f]+, x=(\S+), y=(\S+)\)", entry).groups()
    assert float(x) == 1.5 and same_float(float(y), expected)


@pytest.mark.parametrize("value", [45, True, "45", None])
def test_float32_values_are_floats_only(drawing, make, journal, value):
    fill = make("Drawing.GradientFill")
    path = drawing.ShapePath()
    journal.clear()
    message = f"numeric argument expected, got '{type(value).__name__}'"
    with pytest.raises(TypeError, match=f"^{message}$"):
        fill.angle = value
    with pytest.raises(TypeError, match=f"^{message}$"):
        path.move_to(0.0, value)
    assert journal(DRAWING) == []


def test_the_gradient_angle_argument_is_a_double(make, journal, drawing):
    fill = make("Drawing.GradientFill")
    journal.clear()
    fill.set_gradient(drawing.GradientFillType.PATH, 0.1, drawing.GradientDirectionType.FROM_CENTER)
    assert entries(journal, GRADIENT_FILL) == ["call_000_SetGradient(type=3, angle=0.10000000000000001, direction=4)"]


# --- colours: a kelvash Color, a TabrixColor or a ThemeColor, never one for another

def test_each_colour_property_takes_its_own_kind_only(tabrix, make, kelvash, journal):
    solid = make("Drawing.SolidFill")
    line = make("Drawing.Line")
    tabrix_color = make("TabrixColor")
    journal.clear()
    with pytest.raises(TypeError, match="^can't build Color from 'varnox.tabrix.TabrixColor'$"):
        solid.color = tabrix_color
    with pytest.raises(TypeError, match="^can't build TabrixColor value from 'varnox.kelvash.Color'$"):
        solid.tabrix_color = kelvash.Color.from_argb(1)
    with pytest.raises(TypeError, match="^can't build ThemeColor value from 'varnox.tabrix.TabrixColor'$"):
        line.theme_color = tabrix_color  # .NET does not take it for a theme colour
    assert entries(journal, DRAWING) == []
    solid.color = kelvash.Color.from_argb(0x7F102030)
    solid.tabrix_color = tabrix_color
    line.theme_color = None
    assert solid.color.to_argb() == 0x7F102030
    assert solid.tabrix_color == tabrix_color
    assert line.theme_color is None


# --- ColorHelper: static methods whose status check comes first

def test_color_helper_methods_are_static(drawing, kelvash, journal, refhost):
    refhost.returns(COLOR_HELPER + "call_000_ToOleColor", "-2147483648")
    try:
        assert drawing.ColorHelper.to_ole_color(workbook=None, color=kelvash.Color.from_argb(5)) == -2 ** 31
    finally:
        refhost.script_return_clear()
    assert journal(COLOR_HELPER) == ["call_000_ToOleColor(color=Color(0x00000005), workbook=null)"]
    with pytest.raises(OverflowError):
        drawing.ColorHelper.from_ole_color(2 ** 31)
    with pytest.raises(TypeError, match="^can't build Workbook value from 'int'$"):
        drawing.ColorHelper.to_ole_color(kelvash.Color.from_argb(5), 3)


def test_a_failed_color_helper_refuses_before_reading_its_arguments(run_py):
    code = """
import json
import varnox.tabrix.drawing as d
out = []
for call in (lambda: d.ColorHelper.from_ole_color("not a number"), lambda: d.ColorHelper.to_ole_color()):
    try:
        call()
    except TypeError as e:
        out.append(str(e))
print(json.dumps(out))
"""
    hidden = COLOR_HELPER + "btp_IsAssignable"
    result = run_py(code, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    texts = json.loads(result.stdout.strip().splitlines()[-1])
    assert len(texts) == 2 and all("Method 'btp_IsAssignable' not found" in t for t in texts), texts


# --- overloads: the two-colour gradients and the stops of a gradient

@pytest.mark.parametrize("owner, bridge", [("Drawing.FillFormat", FILL_FORMAT), ("Drawing.LineFormat", FILL_FORMAT),
                                           ("Drawing.GradientFill", GRADIENT_FILL)])
def test_two_colour_gradients_pick_their_overload(drawing, make, kelvash, journal, owner, bridge):
    fill = make(owner)
    red, blue = kelvash.Color.from_argb(0xFFFF0000), kelvash.Color.from_argb(0xFF0000FF)
    style = drawing.GradientStyleType.HORIZONTAL
    journal.clear()
    fill.set_two_color_gradient(red, blue, style, 1)
    fill.set_two_color_gradient(red, 0.25, blue, 0.75, style, 2)
    fill.set_two_color_gradient(color1=red, color2=blue, style=style, variant=3, transparency1=0.5, transparency2=0.0)
    assert entries(journal, bridge) == [
        "call_000_SetTwoColorGradient(color1=Color(0xffff0000), color2=Color(0xff0000ff), style=4, variant=1)",
        "call_001_SetTwoColorGradient(color1=Color(0xffff0000), transparency1=0.25, color2=Color(0xff0000ff), "
        "transparency2=0.75, style=4, variant=2)",
        "call_001_SetTwoColorGradient(color1=Color(0xffff0000), transparency1=0.5, color2=Color(0xff0000ff), "
        "transparency2=0, style=4, variant=3)",
    ]
    # Every overload refused: one message each, in overload order.
    with pytest.raises(TypeError) as refused:
        fill.set_two_color_gradient(red, 1, blue, 0, style, 1)
    (messages,) = refused.value.args
    assert len(messages) == 2 and messages[1] == "numeric argument expected, got 'int'"
    with pytest.raises(TypeError) as refused:
        fill.set_two_color_gradient(red, blue, 4, 1)
    (messages,) = refused.value.args
    assert len(messages) == 2 and messages[0] == "can't build GradientStyleType value from 'int'"
    assert entries(journal, bridge)[3:] == []


def test_a_stop_colour_of_either_kind_picks_its_add_overload(make, kelvash, journal):
    stops = make("Drawing.GradientStopCollection")
    journal.clear()
    stops.add(0.5, None, 255)
    stops.add(0.75, kelvash.Color.from_argb(0xFF00FF00), 128)
    assert entries(journal, STOPS) == ["call_000_Add(position=0.5, color=null, alpha=255)",
                                       "call_001_Add(position=0.75, color=Color(0xff00ff00), alpha=128)"]
    with pytest.raises(TypeError) as refused:
        stops.add(1, None, 255)
    assert refused.value.args == (["numeric argument expected, got 'int'"] * 2,)


# --- Line's converter, which the charts' lines use (Floor.border)

def test_the_line_converter_takes_lines_and_what_dotnet_calls_a_line(make, journal, refhost):
    floor = make("Charts.Floor")
    error_bar = make("Charts.ErrorBar")
    area = make("Drawing.Area")
    journal.clear()
    floor.border = error_bar  # a Line of its own: no question to .NET
    floor.border = None
    assert journal(LINE) == []
    with pytest.raises(TypeError, match="^can't build Line value from 'varnox.tabrix.drawing.Area'$"):
        floor.border = area
    assert [e.split("(")[0] for e in journal(LINE)] == ["btp_IsAssignable"]
    refhost.throw(LINE + "btp_IsAssignable")
    try:
        with pytest.raises(TypeError, match="^can't build Line value from 'varnox.tabrix.drawing.Area'$"):
            floor.border = area
    finally:
        refhost.script_clear()
    with pytest.raises(TypeError, match="^can't build Line value from 'int'$"):
        floor.border = 1
    assert [e.split("(")[0] for e in journal(FLOOR)] == ["set_Border", "set_Border"]


@pytest.mark.parametrize("hidden, base, derived", [
    (LINE + "get_IsAuto", "Line", ["ErrorBar", "Trendline"]),
    (bridge("Drawing.Area") + "set_Transparency", "Area", ["Floor"]),
])
def test_a_failed_line_or_area_fails_the_chart_classes_derived_from_it(run_py, hidden, base, derived):
    code = f"""
import json
import varnox.tabrix as t
out = []
for cls in [t.drawing.{base}] + [getattr(t.charts, name) for name in {derived!r}]:
    try:
        cls._type_of()
    except TypeError as e:
        out.append([str(e), str(e.__cause__) if e.__cause__ else None])
print(json.dumps(out))
"""
    result = run_py(code, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    own, *chained = json.loads(result.stdout.strip().splitlines()[-1])
    assert f"Method '{hidden.rsplit('.', 1)[1]}' not found" in own[0] and own[1] is None
    assert chained == [["one or more refereced type is not initialized", own[0]]] * len(derived)


# --- constructors: the handle is kept only when the constructor succeeded

@pytest.mark.parametrize("name", ["ShapePath", "PicFormatOption", "TilePicOption", "ShapeGuideCollection",
                                  "ShapePathPointCollection", "ShapeSegmentPathCollection"])
def test_a_failed_constructor_gives_its_new_object_back(drawing, refhost, name):
    cls = getattr(drawing, name)
    refhost.returns(bridge("Drawing." + name) + "ctor_000_" + name, "new | throw System.InvalidOperationException: refused")
    try:
        with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): refused$"):
            cls()
    finally:
        refhost.script_return_clear()
    with pytest.raises(TypeError):
        cls(1)
    assert len(cls()) == 0 if name.endswith("Collection") else cls() is not None
