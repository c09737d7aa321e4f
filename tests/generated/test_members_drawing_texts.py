"""Every member of the classes of the drawing submodules (the text options,
paragraphs, tab stops, bullets and the rich text of a shape, the nodes of an
equation tree and the ActiveX controls) reaches its bridge member with the arguments it was given
(calls synthesized from the API description)."""
import pytest

import member_journal

TEXTS = ["Drawing.Texts." + name for name in (
    "FontSettingCollection", "TextParagraphCollection", "TextTabStopCollection", "TextParagraph", "TextTabStop",
    "TextOptions", "TextBoxOptions", "ShapeTextAlignment", "Bullet", "BulletValue", "AutoNumberedBulletValue",
    "CharacterBulletValue", "NoneBulletValue", "PictureBulletValue")]
EQUATIONS = ["Drawing.Equations." + name for name in (
    "EquationNode", "AccentEquationNode", "BarEquationNode", "DelimiterEquationNode", "EquationNodeParagraph",
    "FractionEquationNode", "GroupCharacterEquationNode", "MatrixEquationNode", "NaryEquationNode",
    "RadicalEquationNode", "TextRunEquationNode")]
ACTIVEX = ["Drawing.ActiveXControls." + name for name in (
    "ActiveXControlBase", "ActiveXControl", "UnknownControl", "CommandButtonActiveXControl",
    "ToggleButtonActiveXControl", "RadioButtonActiveXControl", "CheckBoxActiveXControl", "TextBoxActiveXControl",
    "ComboBoxActiveXControl", "ListBoxActiveXControl", "LabelActiveXControl", "ImageActiveXControl",
    "SpinButtonActiveXControl", "ScrollBarActiveXControl")]


@pytest.mark.parametrize("case", member_journal.params(TEXTS + EQUATIONS + ACTIVEX))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
