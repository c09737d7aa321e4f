"""Every member of the fill, line, effect, 3-D, geometry, path, colour-helper,
picture-option and legacy-format classes of the drawing module and of their
five collections reaches its bridge member with the arguments it was given
(calls synthesized from the API description)."""
import pytest

import member_journal

CLASSES = ["Drawing." + name for name in (
    "Fill", "AutomaticFill", "GroupFill", "NoneFill", "SolidFill", "PatternFill", "GradientFill", "TextureFill",
    "FillFormat", "LineFormat", "GradientStop", "Area", "Line", "Bevel", "Format3D", "ThreeDFormat", "GlowEffect",
    "ReflectionEffect", "ShadowEffect", "ShapePropertyCollection", "TextEffectFormat", "Geometry",
    "CustomGeometry", "BaseShapeGuide", "ShapeGuide", "VmlShapeGuide", "ShapePath", "ShapePathPoint",
    "ShapeSegmentPath", "ColorHelper", "PicFormatOption", "TilePicOption", "MsoFormatPicture", "MsoFillFormat",
    "MsoFillFormatHelper", "MsoLineFormat", "MsoLineFormatHelper", "GradientStopCollection",
    "ShapeGuideCollection", "ShapePathCollection", "ShapePathPointCollection", "ShapeSegmentPathCollection")]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
