"""The root module's page-setup, filtering, sorting, pane and globalization
types: 28 wrapper classes with their identity (bridge hash, base, interface
sets, collection element, abstractness, constructor) and 26 enumerations
with every member and value. The lists are written out independently of the API description;
the tests hold both the description and the imported module to them."""
import enum
import json

import pytest

MODULE = "varnox.tabrix"
BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_"
LIST = ("_IterableWrapper", "_IColWrapper")
VALUE_LIST = ("_IListWrapper", "_IColWrapper", "_IterableWrapper")

# In the root's readying and registration order:
# (name, bridge hash, Python base, interface sets, collection element).
# A base "charts.X" or "settings.X" lives in that submodule, "_interop.X" is
# an interop base type.
CLASSES = [
    ("AbstractGlobalizationSettings", "ABB6902F", None, (), None),
    ("AdvancedFilter", "1D4AF7FF", None, (), None),
    ("AutoFilter", "5C944889", None, (), None),
    ("AutoFitterOptions", "8CE33C54", None, (), None),
    ("ColorFilter", "DEDACF1B", None, (), None),
    ("CustomFilter", "70B57623", None, (), None),
    ("CustomFilterCollection", "9EA1AA04", None, LIST, "CustomFilter"),
    ("DataSorter", "9E4D900C", None, (), None),
    ("DataSorterKey", "E932A1B5", None, (), None),
    ("DataSorterKeyCollection", "77CC081F", None, LIST, "DataSorterKey"),
    ("DateTimeGroupItem", "C8492D63", None, (), None),
    ("DynamicFilter", "1EB27216", None, (), None),
    ("FilterColumn", "65F8090A", None, (), None),
    ("FilterColumnCollection", "0BD5B56B", None, LIST, "FilterColumn"),
    ("GlobalizationSettings", "B3A4B990", None, (), None),
    ("HeaderFooterCommand", "A66CF538", None, (), None),
    ("HorizontalPageBreak", "5189FE62", None, (), None),
    ("HorizontalPageBreakCollection", "9F7F375B", None, LIST, "HorizontalPageBreak"),
    ("IconFilter", "80F9C55B", None, (), None),
    ("MultipleFilterCollection", "5D335722", "_interop._ColBaseWrapper", VALUE_LIST, None),
    ("PageSetup", "5787BECB", None, (), None),
    ("PaneCollection", "7FAB2FAB", None, (), None),
    ("SettableChartGlobalizationSettings", "5B048FBE", "charts.ChartGlobalizationSettings", (), None),
    ("SettableGlobalizationSettings", "3F59E0A0", "GlobalizationSettings", (), None),
    ("SettablePivotGlobalizationSettings", "A33272B8", "settings.PivotGlobalizationSettings", (), None),
    ("Top10Filter", "0127F4FA", None, (), None),
    ("VerticalPageBreak", "659FB64B", None, (), None),
    ("VerticalPageBreakCollection", "0BACF9B5", None, LIST, "VerticalPageBreak"),
]
CLASS_NAMES = [c[0] for c in CLASSES]
# The only abstract .NET class among them.
ABSTRACT = {"AbstractGlobalizationSettings"}
# The classes with a public constructor (the tenth, PivotGlobalizationSettings,
# is in the settings submodule).
CONSTRUCTIBLE = {"AutoFitterOptions", "CustomFilterCollection", "DataSorterKeyCollection", "DateTimeGroupItem",
                 "GlobalizationSettings", "MultipleFilterCollection", "SettableChartGlobalizationSettings",
                 "SettableGlobalizationSettings", "SettablePivotGlobalizationSettings"}
# The base that lives in a submodule whose types are not described yet.
SETTINGS_BASES = [(c[0], c[2].split(".")[1]) for c in CLASSES if c[2] and c[2].startswith("settings.")]

# In the root's build order, with their bridge hashes; every one an IntEnum.
ENUMS = [
    ("AutoFitMergedCellsType", "160D61D7"), ("AutoFitWrappedTextType", "6FF42834"),
    ("TabrixUnitType", "28C2E933"), ("CountryCode", "1E6F67B9"), ("DateTimeGroupingType", "05CD93B2"),
    ("DefaultEditLanguage", "8E3FD698"), ("DisplayDrawingObjects", "BF14193A"),
    ("DynamicFilterType", "36148FD8"), ("FilterCategory", "F330D8CC"), ("FilterOperatorType", "6B19C7D7"),
    ("FilterType", "0B7DB0D9"), ("GridlineType", "352E3A4C"), ("HeaderFooterCommandType", "4E8A46EA"),
    ("MergedCellsShrinkType", "07038E5C"), ("PageLayoutAlignmentType", "8D4CFA77"),
    ("PageOrientationType", "36DADE54"), ("PaneStateType", "8EC556E4"), ("PaperSizeType", "B8901689"),
    ("PrintCommentsType", "CA4F919C"), ("PrintErrorsType", "E962B574"), ("PrintOrderType", "547E798B"),
    ("PrintSizeType", "97F7B828"), ("PrintingPageType", "41AF1823"), ("SortOnType", "E00E48FD"),
    ("SortOrder", "A7ED1C2F"), ("ViewType", "DE5B1F3B"),
]
ENUM_NAMES = [e[0] for e in ENUMS]

# Members in declaration order, the order in which they are handed to IntEnum.
MEMBERS = {
    "AutoFitMergedCellsType": [("NONE", 0), ("FIRST_LINE", 1), ("LAST_LINE", 2), ("EACH_LINE", 3)],
    "AutoFitWrappedTextType": [("DEFAULT", 0), ("PARAGRAPH", 1)],
    "TabrixUnitType": [("PIXEL", 1), ("POINT", 2), ("INCH", 4), ("CM", 6), ("CHARACTER", 7)],
    "CountryCode": [
        ("DEFAULT", 0), ("USA", 1), ("CANADA", 2), ("LATIN_AMERIC", 3), ("RUSSIA", 7), ("EGYPT", 20),
        ("GREECE", 30), ("NETHERLANDS", 31), ("BELGIUM", 32), ("FRANCE", 33), ("SPAIN", 34), ("HUNGARY", 36),
        ("ITALY", 39), ("SWITZERLAND", 41), ("AUSTRIA", 43), ("UNITED_KINGDOM", 44), ("DENMARK", 45),
        ("SWEDEN", 46), ("NORWAY", 47), ("POLAND", 48), ("GERMANY", 49), ("MEXICO", 52), ("BRAZIL", 55),
        ("AUSTRALIA", 61), ("NEW_ZEALAND", 64), ("THAILAND", 66), ("JAPAN", 81), ("SOUTH_KOREA", 82),
        ("VIET_NAM", 84), ("CHINA", 86), ("TURKEY", 90), ("INDIA", 91), ("ALGERIA", 213), ("MOROCCO", 216),
        ("LIBYA", 218), ("PORTUGAL", 351), ("ICELAND", 354), ("FINLAND", 358), ("CZECH", 420),
        ("TAIWAN", 886), ("LEBANON", 961), ("JORDAN", 962), ("SYRIA", 963), ("IRAQ", 964), ("KUWAIT", 965),
        ("SAUDI", 966), ("UNITED_ARAB_EMIRATES", 971), ("ISRAEL", 972), ("QATAR", 974), ("IRAN", 981),
    ],
    "DateTimeGroupingType": [("DAY", 0), ("HOUR", 1), ("MINUTE", 2), ("MONTH", 3), ("SECOND", 4), ("YEAR", 5)],
    "DefaultEditLanguage": [("AUTO", 0), ("ENGLISH", 1), ("CJK", 2)],
    "DisplayDrawingObjects": [("DISPLAY_SHAPES", 0), ("PLACEHOLDERS", 1), ("HIDE", 2)],
    "DynamicFilterType": [
        ("ABOVE_AVERAGE", 0), ("BELOW_AVERAGE", 1), ("LAST_MONTH", 2), ("LAST_QUARTER", 3), ("LAST_WEEK", 4),
        ("LAST_YEAR", 5), ("JANUARY", 6), ("OCTOBER", 7), ("NOVEMBER", 8), ("DECEMBER", 9), ("FEBRUARY", 10),
        ("MARCH", 11), ("APRIL", 12), ("MAY", 13), ("JUNE", 14), ("JULY", 15), ("AUGUST", 16),
        ("SEPTEMBER", 17), ("NEXT_MONTH", 18), ("NEXT_QUARTER", 19), ("NEXT_WEEK", 20), ("NEXT_YEAR", 21),
        ("NONE", 22), ("QUARTER1", 23), ("QUARTER2", 24), ("QUARTER3", 25), ("QUARTER4", 26),
        ("THIS_MONTH", 27), ("THIS_QUARTER", 28), ("THIS_WEEK", 29), ("THIS_YEAR", 30), ("TODAY", 31),
        ("TOMORROW", 32), ("YEAR_TO_DATE", 33), ("YESTERDAY", 34),
    ],
    "FilterCategory": [("NONE", 0), ("LABEL", 1), ("NUMBER_VALUE", 2), ("DATE", 3), ("TOP10", 4)],
    "FilterOperatorType": [
        ("LESS_OR_EQUAL", 0), ("LESS_THAN", 1), ("EQUAL", 2), ("GREATER_THAN", 3), ("NOT_EQUAL", 4),
        ("GREATER_OR_EQUAL", 5), ("NONE", 6), ("BEGINS_WITH", 7), ("ENDS_WITH", 8), ("CONTAINS", 9),
        ("NOT_CONTAINS", 10), ("NOT_BEGINS_WITH", 11), ("NOT_ENDS_WITH", 12),
    ],
    "FilterType": [
        ("COLOR_FILTER", 0), ("CUSTOM_FILTERS", 1), ("DYNAMIC_FILTER", 2), ("MULTIPLE_FILTERS", 3),
        ("ICON_FILTER", 4), ("TOP10", 5), ("NONE", 6),
    ],
    "GridlineType": [("DOTTED", 0), ("HAIR", 1)],
    "HeaderFooterCommandType": [
        ("TEXT", 0), ("CURRENT_PAGE", 1), ("PAGECOUNT", 2), ("CURRENT_DATE", 3), ("CURRENT_TIME", 4),
        ("SHEET_NAME", 5), ("FILE_NAME", 6), ("FILE_PATH", 7), ("PICTURE", 8),
    ],
    "MergedCellsShrinkType": [("NONE", 0), ("SHRINK_TO_FIT", 1), ("KEEP_HEADER_ONLY", 2)],
    "PageLayoutAlignmentType": [("BOTTOM", 0), ("CENTER", 1), ("LEFT", 2), ("RIGHT", 3), ("TOP", 4)],
    "PageOrientationType": [("LANDSCAPE", 0), ("PORTRAIT", 1)],
    "PaneStateType": [("FROZEN", 0), ("FROZEN_SPLIT", 1), ("SPLIT", 2), ("NORMAL", 3)],
    "PaperSizeType": [
        ("PAPER_LETTER", 1), ("PAPER_LETTER_SMALL", 2), ("PAPER_TABLOID", 3), ("PAPER_LEDGER", 4),
        ("PAPER_LEGAL", 5), ("PAPER_STATEMENT", 6), ("PAPER_EXECUTIVE", 7), ("PAPER_A3", 8), ("PAPER_A4", 9),
        ("PAPER_A4_SMALL", 10), ("PAPER_A5", 11), ("PAPER_B4", 12), ("PAPER_B5", 13), ("PAPER_FOLIO", 14),
        ("PAPER_QUARTO", 15), ("PAPER_10X14", 16), ("PAPER_11X17", 17), ("PAPER_NOTE", 18),
        ("PAPER_ENVELOPE9", 19), ("PAPER_ENVELOPE10", 20), ("PAPER_ENVELOPE11", 21), ("PAPER_ENVELOPE12", 22),
        ("PAPER_ENVELOPE14", 23), ("PAPER_C_SHEET", 24), ("PAPER_D_SHEET", 25), ("PAPER_E_SHEET", 26),
        ("PAPER_ENVELOPE_DL", 27), ("PAPER_ENVELOPE_C5", 28), ("PAPER_ENVELOPE_C3", 29),
        ("PAPER_ENVELOPE_C4", 30), ("PAPER_ENVELOPE_C6", 31), ("PAPER_ENVELOPE_C65", 32),
        ("PAPER_ENVELOPE_B4", 33), ("PAPER_ENVELOPE_B5", 34), ("PAPER_ENVELOPE_B6", 35),
        ("PAPER_ENVELOPE_ITALY", 36), ("PAPER_ENVELOPE_MONARCH", 37), ("PAPER_ENVELOPE_PERSONAL", 38),
        ("PAPER_FANFOLD_US", 39), ("PAPER_FANFOLD_STD_GERMAN", 40), ("PAPER_FANFOLD_LEGAL_GERMAN", 41),
        ("PAPER_ISOB4", 42), ("PAPER_JAPANESE_POSTCARD", 43), ("PAPER_9X11", 44), ("PAPER_10X11", 45),
        ("PAPER_15X11", 46), ("PAPER_ENVELOPE_INVITE", 47), ("PAPER_LETTER_EXTRA", 50),
        ("PAPER_LEGAL_EXTRA", 51), ("PAPER_TABLOID_EXTRA", 52), ("PAPER_A4_EXTRA", 53),
        ("PAPER_LETTER_TRANSVERSE", 54), ("PAPER_A4_TRANSVERSE", 55), ("PAPER_LETTER_EXTRA_TRANSVERSE", 56),
        ("PAPER_SUPER_A", 57), ("PAPER_SUPER_B", 58), ("PAPER_LETTER_PLUS", 59), ("PAPER_A4_PLUS", 60),
        ("PAPER_A5_TRANSVERSE", 61), ("PAPER_JISB5_TRANSVERSE", 62), ("PAPER_A3_EXTRA", 63),
        ("PAPER_A5_EXTRA", 64), ("PAPER_ISOB5_EXTRA", 65), ("PAPER_A2", 66), ("PAPER_A3_TRANSVERSE", 67),
        ("PAPER_A3_EXTRA_TRANSVERSE", 68), ("PAPER_JAPANESE_DOUBLE_POSTCARD", 69), ("PAPER_A6", 70),
        ("PAPER_JAPANESE_ENVELOPE_KAKU2", 71), ("PAPER_JAPANESE_ENVELOPE_KAKU3", 72),
        ("PAPER_JAPANESE_ENVELOPE_CHOU3", 73), ("PAPER_JAPANESE_ENVELOPE_CHOU4", 74),
        ("PAPER_LETTER_ROTATED", 75), ("PAPER_A3_ROTATED", 76), ("PAPER_A4_ROTATED", 77),
        ("PAPER_A5_ROTATED", 78), ("PAPER_JISB4_ROTATED", 79), ("PAPER_JISB5_ROTATED", 80),
        ("PAPER_JAPANESE_POSTCARD_ROTATED", 81), ("PAPER_JAPANESE_DOUBLE_POSTCARD_ROTATED", 82),
        ("PAPER_A6_ROTATED", 83), ("PAPER_JAPANESE_ENVELOPE_KAKU_2_ROTATED", 84),
        ("PAPER_JAPANESE_ENVELOPE_KAKU_3_ROTATED", 85), ("PAPER_JAPANESE_ENVELOPE_CHOU_3_ROTATED", 86),
        ("PAPER_JAPANESE_ENVELOPE_CHOU_4_ROTATED", 87), ("PAPER_JISB6", 88), ("PAPER_JISB6_ROTATED", 89),
        ("PAPER_12X11", 90), ("PAPER_JAPANESE_ENVELOPE_YOU4", 91), ("PAPER_JAPANESE_ENVELOPE_YOU_4_ROTATED", 92),
        ("PAPER_PRC16K", 93), ("PAPER_PRC32K", 94), ("PAPER_PRC_BIG_32K", 95), ("PAPER_PRC_ENVELOPE1", 96),
        ("PAPER_PRC_ENVELOPE2", 97), ("PAPER_PRC_ENVELOPE3", 98), ("PAPER_PRC_ENVELOPE4", 99),
        ("PAPER_PRC_ENVELOPE5", 100), ("PAPER_PRC_ENVELOPE6", 101), ("PAPER_PRC_ENVELOPE7", 102),
        ("PAPER_PRC_ENVELOPE8", 103), ("PAPER_PRC_ENVELOPE9", 104), ("PAPER_PRC_ENVELOPE10", 105),
        ("PAPER_PRC16K_ROTATED", 106), ("PAPER_PRC32K_ROTATED", 107), ("PAPER_PRC_BIG_32K_ROTATED", 108),
        ("PAPER_PRC_ENVELOPE_1_ROTATED", 109), ("PAPER_PRC_ENVELOPE_2_ROTATED", 110),
        ("PAPER_PRC_ENVELOPE_3_ROTATED", 111), ("PAPER_PRC_ENVELOPE_4_ROTATED", 112),
        ("PAPER_PRC_ENVELOPE_5_ROTATED", 113), ("PAPER_PRC_ENVELOPE_6_ROTATED", 114),
        ("PAPER_PRC_ENVELOPE_7_ROTATED", 115), ("PAPER_PRC_ENVELOPE_8_ROTATED", 116),
        ("PAPER_PRC_ENVELOPE_9_ROTATED", 117), ("PAPER_PRC_ENVELOPE_10_ROTATED", 118), ("PAPER_B3", 300),
        ("PAPER_BUSINESS_CARD", 301), ("PAPER_THERMAL", 302), ("CUSTOM", 0),
    ],
    "PrintCommentsType": [
        ("PRINT_IN_PLACE", 0), ("PRINT_NO_COMMENTS", 1), ("PRINT_SHEET_END", 2),
        ("PRINT_WITH_THREADED_COMMENTS", 3),
    ],
    "PrintErrorsType": [
        ("PRINT_ERRORS_BLANK", 0), ("PRINT_ERRORS_DASH", 1), ("PRINT_ERRORS_DISPLAYED", 2), ("PRINT_ERRORS_NA", 3),
    ],
    "PrintOrderType": [("DOWN_THEN_OVER", 0), ("OVER_THEN_DOWN", 1)],
    "PrintSizeType": [("FULL", 0), ("FIT", 1), ("CUSTOM", 2)],
    "PrintingPageType": [("DEFAULT", 0), ("IGNORE_BLANK", 1), ("IGNORE_STYLE", 2)],
    "SortOnType": [("VALUE", 0), ("CELL_COLOR", 1), ("FONT_COLOR", 2), ("ICON", 3)],
    "SortOrder": [("ASCENDING", 0), ("DESCENDING", 1), ("NATURAL", 2)],
    "ViewType": [("NORMAL_VIEW", 0), ("PAGE_BREAK_PREVIEW", 1), ("PAGE_LAYOUT_VIEW", 2)],
}
# Member counts stated with the enumerations.
STATED_COUNTS = {
    "PaperSizeType": 120, "PageOrientationType": 2, "PrintCommentsType": 4, "PrintErrorsType": 4,
    "PrintOrderType": 2, "HeaderFooterCommandType": 9, "FilterType": 7, "DynamicFilterType": 35,
    "FilterOperatorType": 13, "DateTimeGroupingType": 6, "FilterCategory": 5, "AutoFitMergedCellsType": 4,
    "AutoFitWrappedTextType": 2, "SortOrder": 3, "SortOnType": 4, "PaneStateType": 4, "ViewType": 3,
    "DisplayDrawingObjects": 3, "MergedCellsShrinkType": 3, "TabrixUnitType": 5, "CountryCode": 50,
    "DefaultEditLanguage": 3, "PrintSizeType": 3, "PrintingPageType": 3, "GridlineType": 2,
    "PageLayoutAlignmentType": 5,
}


def subsequence(order, names):
    """The names of `names` in the order they stand in `order`."""
    wanted = set(names)
    return [n for n in order if n in wanted]


def test_the_lists_have_the_stated_sizes():
    assert len(CLASSES) == 28 and len(set(CLASS_NAMES)) == 28
    assert len(ENUMS) == 26 and len(set(ENUM_NAMES)) == 26
    assert sorted(MEMBERS) == sorted(ENUM_NAMES) == sorted(STATED_COUNTS)
    assert {name: len(members) for name, members in MEMBERS.items()} == STATED_COUNTS
    assert sum(STATED_COUNTS.values()) == 304
    # No enumeration of these areas repeats a value, so none has an alias.
    for name, members in MEMBERS.items():
        assert len({v for _, v in members}) == len(members), name


def test_the_root_orders_hold_these_types_in_list_order(api):
    order = api.orders[MODULE]
    assert subsequence(order.types, CLASS_NAMES) == CLASS_NAMES
    assert subsequence(order.enums, ENUM_NAMES) == ENUM_NAMES


def test_the_description_holds_the_catalogue(api):
    described = api.module_types(MODULE)
    assert subsequence([t.name for t in described if not t.is_enum], CLASS_NAMES) == CLASS_NAMES
    assert subsequence([t.name for t in described if t.is_enum], ENUM_NAMES) == ENUM_NAMES
    for name, hash_, base, interfaces, element in CLASSES:
        t = api.type(name)
        assert (t.kind, t.hash, t.namespace, t.module) == ("class", hash_, "Varnox.Tabrix", MODULE), name
        assert tuple(t.interfaces) == interfaces, name
        assert (t.element.name if t.element else None) == element, name
        assert t.abstract == (name in ABSTRACT), name
        assert not (t.disposable or t.iterable or t.indexer), name
        assert bool(t.ctors) == (name in CONSTRUCTIBLE), name
        if base is None:
            assert t.base is None and t.interop_base is None, name
        elif base.startswith("_interop."):
            assert t.base is None and t.interop_base == base.split(".")[1], name
        else:
            assert t.base is not None and t.base.name == base.split(".")[-1], name
            assert t.base.module == (f"{MODULE}.{base.split('.')[0]}" if "." in base else MODULE), name
    for name, hash_ in ENUMS:
        t = api.type(name)
        assert (t.kind, t.hash, t.module) == ("enum", hash_, MODULE), name
        assert [(m.name, m.value) for m in t.members] == MEMBERS[name], name


def test_the_root_adds_these_enumerations_then_these_classes(tabrix):
    added = [n for n, v in vars(tabrix).items() if isinstance(v, type)]
    assert subsequence(added, ENUM_NAMES + CLASS_NAMES) == ENUM_NAMES + CLASS_NAMES


def python_base(tabrix, base):
    if base is None:
        return object
    if "." not in base:
        return getattr(tabrix, base)
    module, name = base.split(".")
    return getattr(tabrix._bindrel._interop if module == "_interop" else getattr(tabrix, module), name)


def test_classes_carry_their_identity(tabrix):
    interop = tabrix._bindrel._interop
    for name, _, base, interfaces, _ in CLASSES:
        cls = getattr(tabrix, name)
        assert (cls.__module__, cls.__qualname__) == (MODULE, name)
        assert not issubclass(cls, enum.Enum), name
        if base is None or not base.startswith("settings."):
            assert cls.__bases__ == (python_base(tabrix, base),), name
        entries = vars(cls)
        assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None, name
        if interfaces:
            expected = {getattr(interop, i) for i in interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
    # Despite its name the pane collection has no list behaviour.
    panes = vars(tabrix.PaneCollection)
    assert not {"__len__", "__iter__", "__getitem__"} & set(panes)


@pytest.mark.parametrize("name, base", SETTINGS_BASES)
def test_settings_bases(tabrix, name, base):
    assert getattr(tabrix, name).__bases__ == (getattr(tabrix.settings, base),)


@pytest.mark.parametrize("name", ENUM_NAMES)
def test_enumerations_have_their_members(tabrix, name):
    cls = getattr(tabrix, name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert cls.__module__ == MODULE
    assert [(n, int(m)) for n, m in cls.__members__.items()] == MEMBERS[name]
    assert [m.name for m in cls] == [n for n, _ in MEMBERS[name]]
    for member_name, value in MEMBERS[name]:
        assert cls(value) is cls[member_name], member_name
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis


@pytest.mark.parametrize("name, absent", [
    ("PaperSizeType", [48, 49, 119, 299, 303]),
    ("TabrixUnitType", [0, 3, 5]),
    ("CountryCode", [4, 50, 980]),
])
def test_gaps_in_the_values_are_no_members(tabrix, name, absent):
    cls = getattr(tabrix, name)
    for value in absent:
        with pytest.raises(ValueError):
            cls(value)


def test_every_type_calls_its_own_bridge(tabrix, journal):
    # Each bridge class name ends in the first eight characters of the type
    # name and its hash; `_type_of` calls that class's btp_TypeOf.
    for name, hash_ in [(c[0], c[1]) for c in CLASSES] + ENUMS:
        journal.clear()
        getattr(tabrix, name)._type_of()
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

print(json.dumps({name: attempt(getattr(t, name)) for name in NAMES}))
"""


def binding_text(bridge, member):
    return (f"While initializing the host for the '{bridge} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error=-2146233069)")


@pytest.mark.parametrize("hidden, failing, chained", [
    # A failed base table fails the settable class built on it, chained,
    # also where the base lives in a submodule.
    (BRIDGE + "Globaliz_B3A4B990.btp_IsAssignable", ["GlobalizationSettings"],
     ["SettableGlobalizationSettings"]),
    ("BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Charts.BdrCs_ChartGlo_6E61A016.btp_IsAssignable", [],
     ["SettableChartGlobalizationSettings"]),
    ("BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Settings.BdrCs_PivotGlo_B459400F.btp_IsAssignable", [],
     ["SettablePivotGlobalizationSettings"]),
    # The own table of a derived class fails it alone.
    (BRIDGE + "Settable_3F59E0A0.btp_IsAssignable", ["SettableGlobalizationSettings"], []),
])
def test_a_failed_table_fails_the_types_built_on_it(run_py, hidden, failing, chained):
    bridge, member = hidden.rsplit(".", 1)
    names = failing + chained + ["AbstractGlobalizationSettings", "GlobalizationSettings"]
    result = run_py(f"NAMES = {names!r}\n" + PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    out = json.loads(result.stdout.strip().splitlines()[-1])
    text = binding_text(bridge, member)
    assert {n: out[n] for n in failing} == {n: [text, None] for n in failing}
    assert {n: out[n] for n in chained} == {n: ["one or more refereced type is not initialized", text]
                                             for n in chained}
    assert out["AbstractGlobalizationSettings"] is None
    if "GlobalizationSettings" not in failing:
        assert out["GlobalizationSettings"] is None
