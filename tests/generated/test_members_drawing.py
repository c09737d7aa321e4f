"""Every member of the shape model of the drawing module (Shape and its
kinds, the text frame, the signature line and the five shape collections)
reaches its bridge member with the arguments it was given (calls synthesized
from the API description)."""
import pytest

import member_journal

CLASSES = ["Drawing." + name for name in (
    "Shape", "ShapeCollection", "TextBox", "TextBoxCollection", "MsoTextFrame", "Picture", "PictureCollection",
    "OleObject", "OleObjectCollection", "SignatureLine", "Button", "CheckBox", "CheckBoxCollection", "ComboBox",
    "DialogBox", "GroupBox", "Label", "ListBox", "RadioButton", "ScrollBar", "Spinner", "ChartShape",
    "CommentShape", "CustomXmlShape", "Oval", "RectangleShape", "SlicerShape", "SmartArtShape", "TabrixDrawing",
    "TimelineShape", "WebExtensionShape", "LineShape", "ArcShape", "GroupShape")]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
