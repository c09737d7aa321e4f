"""The catalogues of the three nested modules of varnox.tabrix.drawing
(activexcontrols, equations, texts): their classes and enumerations in the
order each initializer readies, builds and registers them, each class's
identity (bridge hash, Python base, interface sets, collection element,
indexer) and every enumeration member with its value, aliases included.
The lists are written out independently of the API description; the tests
hold both the description and the imported modules to them."""
import enum
import importlib
import sys
import uuid

import pytest

PARENT = "varnox.tabrix.drawing"
CONSTRUCTIBLE = {"TextTabStopCollection", "AutoNumberedBulletValue", "CharacterBulletValue", "NoneBulletValue",
                 "PictureBulletValue"}
LIST = ("_IterableWrapper", "_IColWrapper")


def counted(names, start=0):
    """Members whose values run up from `start` in declaration order."""
    return [(name, start + i) for i, name in enumerate(names)]


def position(pairs):
    """ControlPicturePositionType: each value packs two numbers, the upper
    and the lower 16 bits."""
    return [(name, upper << 16 | lower) for name, upper, lower in pairs]


# --- varnox.tabrix.drawing.activexcontrols -----------------------------------

# (name, bridge hash, Python base); every list in the ordinal order of the
# names, so ActiveXControl comes before its own base.
ACTIVEX_CLASSES = [
    ("ActiveXControl", "00533AF6", "ActiveXControlBase"),
    ("ActiveXControlBase", "4590C09B", None),
    ("CheckBoxActiveXControl", "FBC346BB", "ActiveXControl"),
    ("ComboBoxActiveXControl", "814E05E3", "ActiveXControl"),
    ("CommandButtonActiveXControl", "C9CB902A", "ActiveXControl"),
    ("ImageActiveXControl", "C7461BC1", "ActiveXControl"),
    ("LabelActiveXControl", "5E23EEB1", "ActiveXControl"),
    ("ListBoxActiveXControl", "F78E0DBE", "ActiveXControl"),
    ("RadioButtonActiveXControl", "BF7EBAC5", "ToggleButtonActiveXControl"),
    ("ScrollBarActiveXControl", "AC5D3DD8", "SpinButtonActiveXControl"),
    ("SpinButtonActiveXControl", "BAF2C26A", "ActiveXControl"),
    ("TextBoxActiveXControl", "000492D6", "ActiveXControl"),
    ("ToggleButtonActiveXControl", "C41F481E", "ActiveXControl"),
    ("UnknownControl", "6C3602B6", "ActiveXControl"),
]
# (name, bridge hash, members in declaration order)
ACTIVEX_ENUMS = [
    ("ActiveXPersistenceType", "300E5937", counted(["PROPERTY_BAG", "STORAGE", "STREAM", "STREAM_INIT"])),
    ("ControlBorderType", "C8BC9BED", counted(["NONE", "SINGLE"])),
    ("ControlCaptionAlignmentType", "85FC0F4E", counted(["LEFT", "RIGHT"])),
    ("ControlListStyle", "91BF6019", counted(["PLAIN", "OPTION"])),
    ("ControlMatchEntryType", "EBB760AC", counted(["FIRST_LETTER", "COMPLETE", "NONE"])),
    # No member for 4 or 5; CUSTOM is 99.
    ("ControlMousePointerType", "6E8E6964",
     counted(["DEFAULT", "ARROW", "CROSS", "I_BEAM"])
     + counted(["SIZE_NESW", "SIZE_NS", "SIZE_NWSE", "SIZE_WE", "UP_ARROW", "HOUR_GLASS", "NO_DROP",
                "APP_STARTING", "HELP", "SIZE_ALL"], 6)
     + [("CUSTOM", 99)]),
    ("ControlPictureAlignmentType", "BF017C13",
     counted(["TOP_LEFT", "TOP_RIGHT", "CENTER", "BOTTOM_LEFT", "BOTTOM_RIGHT"])),
    ("ControlPicturePositionType", "D9A047F5", position([
        ("LEFT_TOP", 2, 0), ("LEFT_CENTER", 5, 3), ("LEFT_BOTTOM", 8, 6), ("RIGHT_TOP", 0, 2),
        ("RIGHT_CENTER", 3, 5), ("RIGHT_BOTTOM", 6, 8), ("ABOVE_LEFT", 6, 0), ("ABOVE_CENTER", 7, 1),
        ("ABOVE_RIGHT", 8, 2), ("BELOW_LEFT", 0, 6), ("BELOW_CENTER", 1, 7), ("BELOW_RIGHT", 2, 8),
        ("CENTER", 4, 4)])),
    ("ControlPictureSizeMode", "A6CD5F8A", [("CLIP", 0), ("STRETCH", 1), ("ZOOM", 3)]),
    ("ControlScrollBarType", "C8FD303C", counted(["NONE", "HORIZONTAL", "BARS_VERTICAL", "BARS_BOTH"])),
    # Declared first with the highest value.
    ("ControlScrollOrientation", "073794D7", [("AUTO", 3), ("VERTICAL", 0), ("HORIZONTAL", 1)]),
    ("ControlSpecialEffectType", "9A865A56", counted(["FLAT", "RAISED", "SUNKEN", "ETCHED"]) + [("BUMP", 6)]),
    ("ControlType", "6C9E0ACC", counted([
        "COMMAND_BUTTON", "COMBO_BOX", "CHECK_BOX", "LIST_BOX", "TEXT_BOX", "SPIN_BUTTON", "RADIO_BUTTON",
        "LABEL", "IMAGE", "TOGGLE_BUTTON", "SCROLL_BAR", "BAR_CODE", "UNKNOWN"])),
    ("DropButtonStyle", "AB22BECC", counted(["PLAIN", "ARROW", "ELLIPSIS", "REDUCE"])),
    ("InputMethodEditorMode", "3059AC7A", counted([
        "NO_CONTROL", "ON", "OFF", "DISABLE", "HIRAGANA", "KATAKANA", "KATAKANA_HALF", "ALPHA_FULL", "ALPHA",
        "HANGUL_FULL", "HANGUL", "HANZI_FULL", "HANZI"])),
    ("ShowDropButtonType", "173C7126", counted(["NEVER", "FOCUS", "ALWAYS"])),
]

# --- varnox.tabrix.drawing.equations -----------------------------------------

EQUATION_CLASSES = [
    ("AccentEquationNode", "0E6D6C6B", "EquationNode"),
    ("ArrayEquationNode", "49DF59A6", "EquationNode"),
    ("BarEquationNode", "4180BBD7", "EquationNode"),
    ("BorderBoxEquationNode", "C17D7E14", "EquationNode"),
    ("BoxEquationNode", "85CF8F1B", "EquationNode"),
    ("DelimiterEquationNode", "EBB5C376", "EquationNode"),
    ("EquationComponentNode", "4FF2BA5A", "EquationNode"),
    ("EquationNode", "40AAF1D1", "FontSetting"),
    ("EquationNodeParagraph", "0E944654", "EquationNode"),
    ("FractionEquationNode", "6A0CF113", "EquationNode"),
    ("FunctionEquationNode", "FA653989", "EquationNode"),
    ("GroupCharacterEquationNode", "76A0B297", "EquationNode"),
    ("LimLowUppEquationNode", "F1B04722", "EquationNode"),
    ("MathematicalEquationNode", "E286BEF6", "EquationNode"),
    ("MatrixEquationNode", "53DB4B37", "EquationNode"),
    ("NaryEquationNode", "345CBBC6", "EquationNode"),
    ("RadicalEquationNode", "08D7F606", "EquationNode"),
    ("SubSupEquationNode", "526E1EBB", "EquationNode"),
    ("TextRunEquationNode", "24675B44", "EquationNode"),
    ("UnknowEquationNode", "4E576F43", "EquationNode"),
]
# The short names of the node kinds repeat the values of the long ones:
# (alias, the member whose value it repeats), in declaration order after
# UPPER_LIMIT.
NODE_ALIASES = [
    ("MATHEMATICAL", "MATHEMATICAL_EQUATION"), ("FRACTION", "FRACTION_EQUATION"),
    ("FUNCTION", "FUNCTION_EQUATION"), ("DELIMITER", "DELIMITER_EQUATION"), ("NARY", "NARY_EQUATION"),
    ("RADICAL", "RADICAL_EQUATION"), ("SUP", "SUPERSCRIPT_EQUATION"), ("SUB", "SUBSCRIPT_EQUATION"),
    ("SUB_SUP", "SUB_SUP_EQUATION"), ("PRE_SUB_SUP", "PRE_SUB_SUP_EQUATION"), ("ACCENT", "ACCENT_EQUATION"),
    ("BAR", "BAR_EQUATION"), ("BORDER_BOX", "BORDER_BOX_EQUATION"), ("BOX", "BOX_EQUATION"),
    ("GROUP_CHR", "GROUP_CHARACTER_EQUATION"), ("MATRIX", "MATRIX_EQUATION"),
]
_NODE_KINDS = counted(["UN_KNOW", "TEXT"]) + counted([
    "BASE", "DENOMINATOR", "NUMERATOR", "FUNCTION_NAME", "SUBSCRIPT", "SUPERSCRIPT", "DEGREE", "MATRIX_ROW",
    "LIMIT"], 100) + counted([
    "EQUATION_PARAGRAPH", "MATHEMATICAL_EQUATION", "FRACTION_EQUATION", "FUNCTION_EQUATION",
    "DELIMITER_EQUATION", "NARY_EQUATION", "RADICAL_EQUATION", "SUPERSCRIPT_EQUATION", "SUBSCRIPT_EQUATION",
    "SUB_SUP_EQUATION", "PRE_SUB_SUP_EQUATION", "ACCENT_EQUATION", "BAR_EQUATION", "BORDER_BOX_EQUATION",
    "BOX_EQUATION", "GROUP_CHARACTER_EQUATION", "MATRIX_EQUATION", "LOWER_LIMIT", "UPPER_LIMIT"], 200)
NODE_TYPE = (_NODE_KINDS + [(alias, dict(_NODE_KINDS)[of]) for alias, of in NODE_ALIASES]
             + [("ARRAY_EQUATION", 317)])
EQUATION_ENUMS = [
    ("EquationCharacterPositionType", "388CA5C8", counted(["TOP", "BOTTOM"])),
    # UNKNOWN is -1 and comes first; the others run up from 0.
    ("EquationCombiningCharacterType", "25E4F469", [("UNKNOWN", -1)] + counted([
        "DOT_ABOVE", "DIAERESIS", "THREE_DOTS_ABOVE", "CIRCUMFLEX_ACCENT", "CARON", "ACUTE_ACCENT",
        "GRAVE_ACCENT", "BREVE", "TILDE", "OVERLINE", "DOUBLE_OVERLINE", "TOP_CURLY_BRACKET",
        "BOTTOM_CURLY_BRACKET", "LEFT_ARROW_ABOVE", "RIGHT_ARROW_ABOVE", "LEFT_RIGHT_ARROW_ABOVE",
        "LEFT_HARPOON_ABOVE", "RIGHT_HARPOON_ABOVE", "LEFTWARDS_ARROW", "RIGHTWARDS_ARROW", "LEFT_RIGHT_ARROW",
        "LEFTWARDS_DOUBLE_ARROW", "RIGHTWARDS_DOUBLE_ARROW", "LEFT_RIGHT_DOUBLE_ARROW"])),
    ("EquationDelimiterShapeType", "AC6C1ADC", counted(["CENTERED", "MATCH"])),
    ("EquationFractionType", "928BFFF7", counted(["BAR", "NO_BAR", "LINEAR", "SKEWED"])),
    ("EquationHorizontalJustificationType", "0618ED71", counted(["CENTER", "CENTER_GROUP", "LEFT", "RIGHT"])),
    ("EquationLimitLocationType", "50738545", counted(["UND_OVR", "SUB_SUP"])),
    ("EquationMathematicalOperatorType", "EADB1BE8", [("UNKNOWN", -1)] + counted([
        "FOR_ALL", "COMPLEMENT", "PARTIAL_DIFFERENTIAL", "EXISTS", "NOT_EXISTS", "EMPTY_SET", "INCREMENT",
        "NABLA", "ELEMENT_OF", "NOT_AN_ELEMENT_OF", "SMALL_ELEMENT_OF", "CONTAIN", "NOT_CONTAIN",
        "SMALL_CONTAIN", "END_OF_PROOF", "NARY_PRODUCT", "NARY_COPRODUCT", "NARY_SUMMATION", "LOGICAL_AND",
        "LOGICAL_OR", "INTERSECTION", "UNION", "INTEGRAL", "DOUBLE_INTEGRAL", "TRIPLE_INTEGRAL",
        "CONTOUR_INTEGRAL", "SURFACE_INTEGRAL", "VOLUME_INTEGRAL", "CLOCKWISE", "CLOCKWISE_CONTOUR_INTEGRAL",
        "ANTICLOCKWISE_CONTOUR_INTEGRAL", "NARY_LOGICAL_AND", "NARY_LOGICAL_OR", "NARY_INTERSECTION",
        "NARY_UNION"])),
    ("EquationNodeType", "C8F91627", NODE_TYPE),
    ("EquationVerticalJustificationType", "12C3CA5A", counted(["TOP", "CENTER", "BOTTOM"])),
]

# --- varnox.tabrix.drawing.texts ---------------------------------------------

# (name, bridge hash, Python base, interface sets, list element, indexer element)
TEXT_CLASSES = [
    ("AutoNumberedBulletValue", "DD4FD9D2", "BulletValue", (), None, None),
    ("Bullet", "5B630279", None, (), None, None),
    ("BulletValue", "3038D797", None, (), None, None),
    ("CharacterBulletValue", "914924E5", "BulletValue", (), None, None),
    ("FontSettingCollection", "1E1239CF", None, LIST, "FontSetting", None),
    ("NoneBulletValue", "5A2E377E", "BulletValue", (), None, None),
    ("PictureBulletValue", "ECB80B10", "BulletValue", (), None, None),
    ("ShapeTextAlignment", "700F5940", None, (), None, None),
    ("TextBoxOptions", "E5B5E18F", None, (), None, None),
    ("TextOptions", "985EFAD7", "Font", (), None, None),
    ("TextParagraph", "FE6B3775", "FontSetting", (), None, None),
    ("TextParagraphCollection", "C00C5A58", None, ("_IterableWrapper",), None, "TextParagraph"),
    ("TextTabStop", "6F659A49", None, (), None, None),
    ("TextTabStopCollection", "713EC4AF", None, LIST, "TextTabStop", None),
]
TEXT_ENUMS = [
    ("BulletType", "C311DC0F", counted(["NONE", "CHARACTER", "PICTURE", "AUTO_NUMBERED"])),
    ("LineSpaceSizeType", "C24F0594", counted(["PERCENTAGE", "POINTS"])),
    ("ShapeTextVerticalAlignmentType", "0A603D01", counted([
        "TOP", "MIDDLE", "BOTTOM", "TOP_CENTERED", "MIDDLE_CENTERED", "BOTTOM_CENTERED", "LEFT", "CENTER", "RIGHT",
        "LEFT_MIDDLE", "CENTER_MIDDLE", "RIGHT_MIDDLE"])),
    ("TextAutonumberScheme", "B951B8C3", counted([
        "NONE", "ALPHA_LC_PAREN_BOTH", "ALPHA_LC_PAREN_R", "ALPHA_LC_PERIOD", "ALPHA_UC_PAREN_BOTH",
        "ALPHA_UC_PAREN_R", "ALPHA_UC_PERIOD", "ARABIC_1_MINUS", "ARABIC_2_MINUS", "ARABIC_DB_PERIOD",
        "ARABIC_DB_PLAIN", "ARABIC_PAREN_BOTH", "ARABIC_PAREN_R", "ARABIC_PERIOD", "ARABIC_PLAIN",
        "CIRCLE_NUM_DB_PLAIN", "CIRCLE_NUM_WD_BLACK_PLAIN", "CIRCLE_NUM_WD_WHITE_PLAIN", "EA_1_CHS_PERIOD",
        "EA_1_CHS_PLAIN", "EA_1_CHT_PERIOD", "EA_1_CHT_PLAIN", "EA_1_JPN_CHS_DB_PERIOD", "EA_1_JPN_KOR_PERIOD",
        "EA_1_JPN_KOR_PLAIN", "HEBREW_2_MINUS", "HINDI_ALPHA_1_PERIOD", "HINDI_ALPHA_PERIOD", "HINDI_NUM_PAREN_R",
        "HINDI_NUM_PERIOD", "ROMAN_LC_PAREN_BOTH", "ROMAN_LC_PAREN_R", "ROMAN_LC_PERIOD", "ROMAN_UC_PAREN_BOTH",
        "ROMAN_UC_PAREN_R", "ROMAN_UC_PERIOD", "THAI_ALPHA_PAREN_BOTH", "THAI_ALPHA_PAREN_R", "THAI_ALPHA_PERIOD",
        "THAI_NUM_PAREN_BOTH", "THAI_NUM_PAREN_R", "THAI_NUM_PERIOD"])),
    ("TextFontAlignType", "86B709CF", counted(["AUTOMATIC", "BOTTOM", "BASELINE", "CENTER", "TOP"])),
    ("TextNodeType", "9843B50D", counted(["TEXT_RUN", "TEXT_PARAGRAPH", "EQUATION"])),
    ("TextTabAlignmentType", "60C91FA4", counted(["CENTER", "DECIMAL", "LEFT", "RIGHT"])),
    ("TextVerticalType", "CA276672", counted([
        "VERTICAL", "HORIZONTAL", "VERTICAL_LEFT_TO_RIGHT", "VERTICAL90", "VERTICAL270", "STACKED",
        "STACKED_RIGHT_TO_LEFT"])),
]


def with_defaults(classes):
    """Widens (name, hash, base) to the text classes' six fields."""
    return [c if len(c) == 6 else c + ((), None, None) for c in classes]


# short name -> (.NET namespace segment, classes, enumerations, interop base
# types readied first, stated counts: classes, enumerations, members, aliases)
MODULES = {
    "activexcontrols": ("ActiveXControls", with_defaults(ACTIVEX_CLASSES), ACTIVEX_ENUMS, (), (14, 16, 94, 0)),
    "equations": ("Equations", with_defaults(EQUATION_CLASSES), EQUATION_ENUMS, (), (20, 9, 125, 16)),
    "texts": ("Texts", TEXT_CLASSES, TEXT_ENUMS, LIST, (14, 8, 79, 0)),
}
# Bases in the root module.
ROOT_BASES = {"FontSetting", "Font"}
EXTERNAL_ELEMENTS = {"FontSetting"}


def namespace(short):
    return "Varnox.Tabrix.Drawing." + MODULES[short][0]


def module_name(short):
    return f"{PARENT}.{short}"


def test_the_lists_have_the_stated_sizes():
    for short, (_, classes, enums, _, (n_classes, n_enums, n_members, n_aliases)) in MODULES.items():
        names = [c[0] for c in classes] + [e[0] for e in enums]
        assert len(set(names)) == len(names), short
        assert (len(classes), len(enums)) == (n_classes, n_enums), short
        assert sum(len(e[2]) for e in enums) == n_members, short
        assert sum(len(e[2]) - len({v for _, v in e[2]}) for e in enums) == n_aliases, short
        # Both lists stand in the ordinal order of the names.
        assert [c[0] for c in classes] == sorted(c[0] for c in classes), short
        assert [e[0] for e in enums] == sorted(e[0] for e in enums), short
    assert dict((n, v) for n, v in NODE_TYPE)["ARRAY_EQUATION"] == 317 and len(NODE_ALIASES) == 16
    # Two packed positions written out in the same table as decimals.
    positions = dict(dict((e[0], e[2]) for e in ACTIVEX_ENUMS)["ControlPicturePositionType"])
    assert (positions["LEFT_TOP"], positions["ABOVE_RIGHT"], positions["BELOW_CENTER"]) == (131072, 524290, 65543)


def test_the_description_holds_the_catalogues(api):
    import naming  # tools/bindgen, on the path since the conftest imported generated_support
    assert api.orders[PARENT].submodules == list(MODULES)
    for short, (segment, classes, enums, interop, _) in MODULES.items():
        module = module_name(short)
        order = api.orders[module]
        assert order.types == [c[0] for c in classes] and order.enums == [e[0] for e in enums], short
        assert order.interop == list(interop) and order.submodules == [], short
        described = api.module_types(module)
        assert sorted(t.name for t in described) == sorted([c[0] for c in classes] + [e[0] for e in enums])
        for name, hash_, base, interfaces, element, indexer in classes:
            t = api.type(f"Drawing.{segment}.{name}")
            assert (t.kind, t.hash, t.namespace) == ("class", hash_, namespace(short)), name
            assert naming.bridge_class(t) == (f"BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Drawing.BdrNs_{segment}."
                                              f"BdrCs_{name[:8]}_{hash_}"), name
            expected_base = None if base is None else (
                f"Varnox.Tabrix.{base}" if base in ROOT_BASES else f"{namespace(short)}.{base}")
            assert (t.base.full_name if t.base else None) == expected_base, name
            assert tuple(t.interfaces) == interfaces, name
            expected_element = None if element is None else (
                f"Varnox.Tabrix.{element}" if element in EXTERNAL_ELEMENTS else f"{namespace(short)}.{element}")
            assert (t.element.full_name if t.element else None) == expected_element, name
            assert (t.indexer.type.name if t.indexer else None) == indexer, name
            # Enumerable without a generic element: the indexed paragraphs only.
            assert t.iterable == (indexer is not None), name
            assert not (t.disposable or t.abstract), name
            # Only the tab stop collection and the four bullet value kinds are
            # made from Python, each with one constructor of no arguments.
            assert [len(o.params) for o in t.ctors] == ([0] if name in CONSTRUCTIBLE else []), name
        for name, hash_, members in enums:
            t = api.type(f"Drawing.{segment}.{name}")
            assert (t.kind, t.hash, t.namespace) == ("enum", hash_, namespace(short)), name
            assert [(m.name, m.value) for m in t.members] == members, name


def test_the_drawing_module_holds_the_three_modules(tabrix):
    drawing = tabrix.drawing
    for short, (_, classes, enums, _, _) in MODULES.items():
        module = getattr(drawing, short)
        assert sys.modules[module_name(short)] is module is importlib.import_module(module_name(short))
        assert module.__name__ == module_name(short)
        # Plain modules inside the drawing package.
        assert module.__package__ == PARENT and not hasattr(module, "__path__"), short
        # Nothing but the types (no function of its own); each initializer
        # adds its enumerations, then registers its classes.
        public = [n for n in vars(module) if not n.startswith("_")]
        assert len(public) == len(classes) + len(enums), short
        assert public == [e[0] for e in enums] + [c[0] for c in classes], short


def test_classes_carry_their_identity(tabrix):
    interop = tabrix._bindrel._interop
    for short, (_, classes, _, _, _) in MODULES.items():
        module = getattr(tabrix.drawing, short)
        for name, _, base, interfaces, _, _ in classes:
            cls = getattr(module, name)
            assert (cls.__module__, cls.__qualname__) == (module_name(short), name)
            expected = getattr(tabrix, base) if base in ROOT_BASES else getattr(module, base) if base else object
            assert cls.__bases__ == (expected,), name
            entries = vars(cls)
            assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None, name
            if interfaces:
                sets = {getattr(interop, i) for i in interfaces}
                assert entries["_additional_interfaces"] == sets == entries["_implicit_interfaces"], name
            else:
                assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
    texts, equations = tabrix.drawing.texts, tabrix.drawing.equations
    assert [c.__name__ for c in equations.AccentEquationNode.__mro__] == [
        "AccentEquationNode", "EquationNode", "FontSetting", "object"]
    assert [c.__name__ for c in tabrix.drawing.activexcontrols.RadioButtonActiveXControl.__mro__] == [
        "RadioButtonActiveXControl", "ToggleButtonActiveXControl", "ActiveXControl", "ActiveXControlBase", "object"]
    assert issubclass(texts.TextOptions, tabrix.Font) and issubclass(texts.TextParagraph, tabrix.FontSetting)
    # The paragraphs have no length.
    assert "__len__" not in vars(texts.TextParagraphCollection)


ALL_ENUMS = [(short, e) for short, m in MODULES.items() for e in m[2]]


@pytest.mark.parametrize("short, name, members", [(s, e[0], e[2]) for s, e in ALL_ENUMS],
                         ids=[e[0] for _, e in ALL_ENUMS])
def test_enumerations_have_their_members(tabrix, short, name, members):
    cls = getattr(getattr(tabrix.drawing, short), name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert (cls.__module__, cls.__qualname__) == (module_name(short), name)
    assert [(n, int(m)) for n, m in cls.__members__.items()] == members
    # A repeated value is an alias of the first name that has it; iteration
    # yields each distinct member once, in declaration order.
    first = {}
    for n, v in members:
        first.setdefault(v, n)
    for n, v in members:
        assert cls[n] is cls(v) and cls(v).name == first[v], n
    assert [m.name for m in cls] == list(first.values())
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis
    assert "_varnox_clr_host" not in vars(cls)


@pytest.mark.parametrize("short, name, value, member", [
    ("activexcontrols", "ControlScrollOrientation", 3, "AUTO"),
    ("activexcontrols", "ControlMousePointerType", 99, "CUSTOM"),
    ("activexcontrols", "ControlMousePointerType", 4, None),
    ("activexcontrols", "ControlMousePointerType", 5, None),
    ("activexcontrols", "ControlPicturePositionType", 65543, "BELOW_CENTER"),
    ("activexcontrols", "ControlPicturePositionType", 0, None),
    ("activexcontrols", "ControlSpecialEffectType", 4, None),
    ("activexcontrols", "ControlPictureSizeMode", 2, None),
    ("activexcontrols", "ControlMatchEntryType", 2, "NONE"),
    ("equations", "EquationNodeType", 208, "SUBSCRIPT_EQUATION"),
    ("equations", "EquationNodeType", 104, "SUBSCRIPT"),
    ("equations", "EquationNodeType", 203, "FUNCTION_EQUATION"),
    ("equations", "EquationNodeType", 216, "MATRIX_EQUATION"),
    ("equations", "EquationNodeType", 317, "ARRAY_EQUATION"),
    ("equations", "EquationNodeType", 219, None),
    ("equations", "EquationMathematicalOperatorType", -1, "UNKNOWN"),
    ("equations", "EquationCombiningCharacterType", 23, "LEFT_RIGHT_DOUBLE_ARROW"),
    ("equations", "EquationCombiningCharacterType", 24, None),
    ("texts", "TextAutonumberScheme", 41, "THAI_NUM_PERIOD"),
    ("texts", "TextAutonumberScheme", 42, None),
    ("texts", "TextTabAlignmentType", 2, "LEFT"),
    ("texts", "TextVerticalType", 0, "VERTICAL"),
])
def test_values_and_gaps(tabrix, short, name, value, member):
    cls = getattr(getattr(tabrix.drawing, short), name)
    if member is None:
        with pytest.raises(ValueError):
            cls(value)
    else:
        assert cls(value) is cls[member]


def test_aliases_and_namesakes(tabrix):
    equations, activex = tabrix.drawing.equations, tabrix.drawing.activexcontrols
    node = equations.EquationNodeType
    assert node.MATHEMATICAL is node.MATHEMATICAL_EQUATION and node.SUB is node.SUBSCRIPT_EQUATION
    assert len(node) == 31 and len(node.__members__) == 47
    # Namesakes of different classes are different members.
    assert equations.EquationLimitLocationType.SUB_SUP != node.SUB_SUP
    assert activex.ControlBorderType.NONE == activex.ControlScrollBarType.NONE == 0
    assert activex.ControlBorderType.NONE is not activex.ControlScrollBarType.NONE
    assert activex.ControlMatchEntryType.NONE == 2


def test_every_type_calls_its_own_bridge(tabrix, journal):
    # Several bridge class names share their first eight characters (the
    # nine equation enumerations with EquationNode, EquationNodeParagraph and
    # EquationComponentNode; ActiveXControl and ActiveXControlBase; the two
    # ShapeTex and the TextPara and TextTabS pairs): the hash tells them apart.
    for short, (segment, classes, enums, _, _) in MODULES.items():
        module = getattr(tabrix.drawing, short)
        for name, hash_ in [(c[0], c[1]) for c in classes] + [(e[0], e[1]) for e in enums]:
            journal.clear()
            getattr(module, name)._type_of()
            bridge = f"BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Drawing.BdrNs_{segment}.BdrCs_{name[:8]}_{hash_}"
            assert [e.split("(")[0] for e in journal(bridge + ".")] == ["btp_TypeOf"], name


def test_objects_of_the_net_types_come_back_as_the_classes(tabrix, refhost, durnett_object):
    # A .NET enumerable that yields one object of each class's .NET type: the
    # type registry finds each class under its full .NET name, the misspelt
    # UnknowEquationNode and the base ActiveXControlBase among them.
    interop = tabrix._bindrel._interop
    classes = [(short, c[0]) for short, m in MODULES.items() for c in m[1]]
    net_names = [f"{namespace(short)}.{name}" for short, name in classes]
    assert "Varnox.Tabrix.Drawing.ActiveXControls.ActiveXControlBase" in net_names
    assert "Varnox.Tabrix.Drawing.Equations.UnknowEquationNode" in net_names
    holder = f"Varnox.Tests.DrawingItems{uuid.uuid4().hex[:12]}"
    handle = refhost.new_object_enumerable(holder.encode(), refhost.strings(net_names), len(net_names))
    refhost.declare(holder, "System.IO.Stream")
    items = interop._IterableWrapper._cast_to(interop._StreamWrapper._reinterpret_obj(durnett_object(handle))).value
    assert [type(item) for item in items] == [getattr(getattr(tabrix.drawing, s), n) for s, n in classes]
