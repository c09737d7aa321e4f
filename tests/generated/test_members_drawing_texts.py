"""Every member of the text classes of the drawing submodules (the text
options, paragraphs, tab stops, bullets and the rich text of a shape)
reaches its bridge member with the arguments it was given (calls
synthesized from the API description)."""
import pytest

import member_journal

CLASSES = ["Drawing.Texts." + name for name in (
    "FontSettingCollection", "TextParagraphCollection", "TextTabStopCollection", "TextParagraph", "TextTabStop",
    "TextOptions", "TextBoxOptions", "ShapeTextAlignment", "Bullet", "BulletValue", "AutoNumberedBulletValue",
    "CharacterBulletValue", "NoneBulletValue", "PictureBulletValue")]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)
