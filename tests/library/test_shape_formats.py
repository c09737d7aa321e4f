"""A user's script over the fills, lines, effects and paths of a shape: a
two-colour gradient fill, a dashed line with an arrowhead and a shadow read
back from the shape, a custom path whose segments come back in order,
32-bit float values narrowed as .NET keeps them, and OLE colour numbers.
The shape is a rectangle a sheet's shape collection adds."""
import math

import pytest

from varnox.kelvash import Color

RED, BLUE = Color.from_argb(0xFFFF0000), Color.from_argb(0xFF0000FF)


@pytest.fixture
def d(tabrix):
    return tabrix.drawing


@pytest.fixture
def shape(tabrix):
    return tabrix.Workbook().worksheets[0].shapes.add_rectangle(1, 0, 1, 0, 40, 120)


def test_a_shape_keeps_its_gradient_fill_dashed_line_and_shadow(d, shape):
    shape.fill.set_two_color_gradient(RED, BLUE, d.GradientStyleType.DIAGONAL_UP, 2)
    line = shape.line
    line.dash_style = d.MsoLineDashStyle.DASH
    line.end_arrowhead_style = d.MsoArrowheadStyle.ARROW_STEALTH
    line.end_arrowhead_width = d.MsoArrowheadWidth.WIDE
    line.end_arrowhead_length = d.MsoArrowheadLength.LONG
    line.weight = 1.5
    shadow = shape.shadow_effect
    shadow.preset_type = d.PresetShadowType.OFFSET_DIAGONAL_BOTTOM_RIGHT
    shadow.blur = 4.0
    shadow.distance = 3.0
    shadow.angle = 45.0
    shadow.transparency = 0.6
    del line, shadow

    fill = shape.fill
    assert (fill.type, fill.fill_type, fill.set_type) == (d.FillType.GRADIENT, d.FillType.GRADIENT,
                                                         d.FormatSetType.IS_GRADIENT_SET)
    assert fill.gradient_color_type is d.GradientColorType.TWO_COLORS
    assert (fill.gradient_color1.to_argb(), fill.gradient_color2.to_argb()) == (0xFFFF0000, 0xFF0000FF)
    assert (fill.gradient_style, fill.gradient_variant) == (d.GradientStyleType.DIAGONAL_UP, 2)
    line = shape.line
    assert (line.dash_style, line.end_arrowhead_style, line.end_arrowhead_width, line.end_arrowhead_length,
            line.weight) == (d.MsoLineDashStyle.DASH, d.MsoArrowheadStyle.ARROW_STEALTH, d.MsoArrowheadWidth.WIDE,
                             d.MsoArrowheadLength.LONG, 1.5)
    assert line.begin_arrowhead_style is d.MsoArrowheadStyle.NONE  # the other end keeps its own
    shadow = shape.shadow_effect
    assert (shadow.preset_type, shadow.blur, shadow.distance, shadow.angle, shadow.transparency) == (
        d.PresetShadowType.OFFSET_DIAGONAL_BOTTOM_RIGHT, 4.0, 3.0, 45.0, 0.6)
    assert shape.fill == fill and shape.line == line and shape.shadow_effect == shadow


# What each gradient of a fill format (a line format too, through its base)
# leaves for the read-only gradient properties.
GRADIENTS = [
    ("set_two_color_gradient", lambda d: (RED, 0.2, BLUE, 0.8, d.GradientStyleType.FROM_CENTER, 1),
     {"gradient_color_type": "TWO_COLORS", "gradient_style": "FROM_CENTER", "gradient_variant": 1}),
    ("set_one_color_gradient", lambda d: (BLUE, 0.25, d.GradientStyleType.VERTICAL, 3),
     {"gradient_color_type": "ONE_COLOR", "gradient_style": "VERTICAL", "gradient_variant": 3,
      "gradient_degree": 0.25}),
    ("set_preset_color_gradient", lambda d: (d.GradientPresetType.OCEAN, d.GradientStyleType.HORIZONTAL, 4),
     {"gradient_color_type": "PRESET_COLORS", "gradient_style": "HORIZONTAL", "gradient_variant": 4,
      "preset_color": "OCEAN"}),
]


@pytest.mark.parametrize("part", ["fill", "line"])
@pytest.mark.parametrize("method, args, expected", GRADIENTS, ids=[g[0] for g in GRADIENTS])
def test_each_gradient_sets_what_the_format_reports(d, shape, part, method, args, expected):
    fmt = getattr(shape, part)
    getattr(fmt, method)(*args(d))
    assert fmt.type is d.FillType.GRADIENT
    for name, value in expected.items():
        got = getattr(fmt, name)
        assert (got.name if hasattr(got, "name") else got) == value, name
    if method == "set_two_color_gradient":
        assert fmt.gradient_color2.to_argb() == 0xFF0000FF


def test_type_and_fill_type_are_one_setting(d, shape):
    fill = shape.fill
    assert fill.type is fill.fill_type is d.FillType.AUTOMATIC
    fill.fill_type = d.FillType.PATTERN
    assert fill.type is d.FillType.PATTERN
    fill.type = d.FillType.SOLID
    assert fill.fill_type is d.FillType.SOLID


def test_a_custom_path_gives_back_its_segments_in_order(d):
    path = d.ShapePath()
    path.move_to(10.0, 20.0)
    path.line_to(110.0, 20.0)
    path.line_to(x=110.0, y=70.4)
    path.close()
    segments = path.path_segement_list
    assert len(segments) == 4
    assert [s.type for s in segments] == [d.ShapePathType.MOVE_TO, d.ShapePathType.LINE_TO, d.ShapePathType.LINE_TO,
                                         d.ShapePathType.CLOSE]
    assert [[(p.x, p.y) for p in s.points] for s in segments] == [[(10, 20)], [(110, 20)], [(110, 70)], []]
    assert path.path_segement_list == segments  # the path's own collection, not a copy


def test_curves_and_arcs_keep_their_points(d):
    path = d.ShapePath()
    path.cubic_bezier_to(1.0, 2.0, 3.0, 4.0, 5.5, 6.49)
    path.arc_to(w_r=50.0, h_r=25.0, st_ang=-90.0, sw_ang=180.0)
    curve, arc = path.path_segement_list
    assert (curve.type, arc.type) == (d.ShapePathType.CUBIC_BEZIER_CURVE_TO, d.ShapePathType.ARC_TO)
    assert [(p.x, p.y) for p in curve.points] == [(1, 2), (3, 4), (6, 6)]
    assert [(p.x, p.y) for p in arc.points] == [(50, 25), (-90, 180)]


@pytest.mark.parametrize("value", [1e39, -math.inf, math.nan])
def test_a_coordinate_no_point_can_hold_is_refused(d, value):
    path = d.ShapePath()
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentOutOfRangeException\)"):
        path.line_to(0.0, value)
    assert len(path.path_segement_list) == 0


@pytest.mark.parametrize("value, expected", [(1e39, math.inf), (-1e39, -math.inf), (0.1, 0.10000000149011612)])
def test_a_float32_property_reads_back_as_dotnet_keeps_it(shape, value, expected):
    shape.fill.gradient_fill.angle = value
    assert shape.fill.gradient_fill.angle == expected


def test_a_float32_property_keeps_nan(shape):
    shape.fill.gradient_fill.angle = math.nan
    assert math.isnan(shape.fill.gradient_fill.angle)


# OLE colour numbers: red in the low byte, then green, then blue.
OLE = [(0xFF102030, 0x302010), (0xFF0000FF, 0xFF0000), (0xFFFFFFFF, 0xFFFFFF), (0xFF000000, 0)]


@pytest.mark.parametrize("argb, ole", OLE)
def test_ole_colours_convert_both_ways(d, argb, ole):
    assert d.ColorHelper.to_ole_color(Color.from_argb(argb), None) == ole
    assert d.ColorHelper.from_ole_color(ole_color=ole).to_argb() == argb


def test_ole_colours_leave_alpha_and_the_top_byte_out(d):
    assert d.ColorHelper.to_ole_color(Color.from_argb(0x40102030), None) == 0x302010
    assert d.ColorHelper.from_ole_color(-0x80000000 | 0x302010).to_argb() == 0xFF102030
    assert d.ColorHelper.to_ole_color(Color(), None) == 0
