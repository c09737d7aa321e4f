"""The catalogue of varnox.tabrix.pivot: its 29 wrapper classes and 19
enumerations in the order its initializer readies, registers and builds
them, each class's identity (bridge hash, base, disposability, interface
sets, indexer) and every enumeration member with its value. The lists below
are written out independently of the API description; the tests hold both
the description and the imported module to them."""
import enum

import pytest

MODULE = "varnox.tabrix.pivot"

# Readying and registration order (the ordinal order of the names).
CLASSES = [
    "CustomPiovtFieldGroupItem", "PivotArea", "PivotAreaCollection", "PivotAreaFilter",
    "PivotAreaFilterCollection", "PivotConditionalFormat", "PivotConditionalFormatCollection",
    "PivotDateTimeRangeGroupSettings", "PivotDiscreteGroupSettings", "PivotField", "PivotFieldCollection",
    "PivotFieldGroupSettings", "PivotFieldSortSetting", "PivotFilter", "PivotFilterCollection",
    "PivotFormatCondition", "PivotFormatConditionCollection", "PivotItem", "PivotItemCollection",
    "PivotNumbericRangeGroupSettings", "PivotPageFields", "PivotShowValuesSetting", "PivotTable",
    "PivotTableCalculateOption", "PivotTableCollection", "PivotTableFormat", "PivotTableFormatCollection",
    "PivotTableRefreshOption", "SxRng",
]

LIST = ("_IterableWrapper", "_IColWrapper")
# name: (bridge hash, base, disposable, interface set, indexer element)
IDENTITY = {
    "CustomPiovtFieldGroupItem": ("F6CE60FD", None, False, (), None),
    "PivotArea": ("E2B4E58E", None, False, (), None),
    "PivotAreaCollection": ("ACA96EBB", None, False, LIST, None),
    "PivotAreaFilter": ("FA41ED18", None, False, (), None),
    "PivotAreaFilterCollection": ("846D8A93", None, False, LIST, None),
    "PivotConditionalFormat": ("00028BCE", None, False, (), None),
    "PivotConditionalFormatCollection": ("8E99D767", None, False, LIST, None),
    "PivotDateTimeRangeGroupSettings": ("F9CF2A40", "PivotFieldGroupSettings", False, (), None),
    "PivotDiscreteGroupSettings": ("CCE77658", "PivotFieldGroupSettings", False, (), None),
    "PivotField": ("FF503923", None, False, (), None),
    "PivotFieldCollection": ("A12743AE", None, False, ("_IterableWrapper",), "PivotField"),
    "PivotFieldGroupSettings": ("0D85D347", None, False, (), None),
    "PivotFieldSortSetting": ("7BC01930", None, False, (), None),
    "PivotFilter": ("C502DFC8", None, False, (), None),
    "PivotFilterCollection": ("AB7DC2E9", None, False, LIST, None),
    "PivotFormatCondition": ("65E0958E", None, False, (), None),
    "PivotFormatConditionCollection": ("0B3D8250", None, False, LIST, None),
    "PivotItem": ("2001AEBD", None, False, (), None),
    "PivotItemCollection": ("6E210F05", None, False, ("_IterableWrapper",), "PivotItem"),
    "PivotNumbericRangeGroupSettings": ("81843B43", "PivotFieldGroupSettings", False, (), None),
    "PivotPageFields": ("1F323A3D", None, False, (), None),
    "PivotShowValuesSetting": ("685CF5A1", None, False, (), None),
    "PivotTable": ("1344F7D2", None, True, ("_IDisposableWrapper",), None),
    "PivotTableCalculateOption": ("344CCCA5", None, False, (), None),
    "PivotTableCollection": ("5DF1A988", None, True, LIST + ("_IDisposableWrapper",), None),
    "PivotTableFormat": ("50E28895", None, False, (), None),
    "PivotTableFormatCollection": ("BE05F747", None, False, LIST, None),
    "PivotTableRefreshOption": ("E5691A38", None, False, (), None),
    "SxRng": ("29AA5AFC", None, False, (), None),
}

# Build order of the enumerations.
ENUMS = [
    "PivotAreaType", "PivotConditionFormatRuleType", "PivotConditionFormatScopeType",
    "PivotFieldDataDisplayFormat", "PivotFieldGroupType", "PivotFieldSubtotalType", "PivotFieldType",
    "PivotFilterType", "PivotGroupByType", "PivotItemPosition", "PivotItemPositionType", "PivotLineType",
    "PivotMissingItemLimitType", "PivotRefreshState", "PivotTableAutoFormatType", "PivotTableSelectionType",
    "PivotTableSourceType", "PivotTableStyleType", "ReserveMissingPivotItemType",
]
FLAGS = {"PivotItemPosition"}

# name: (bridge hash, number of names, number of distinct values)
ENUM_IDENTITY = {
    "PivotAreaType": ("4AC30EDE", 7, 7),
    "PivotConditionFormatRuleType": ("ABACBD8B", 4, 4),
    "PivotConditionFormatScopeType": ("0FB136A7", 3, 3),
    "PivotFieldDataDisplayFormat": ("8E6D08B7", 15, 15),
    "PivotFieldGroupType": ("301480AA", 4, 4),
    "PivotFieldSubtotalType": ("09F4EECE", 13, 13),
    "PivotFieldType": ("671D1E26", 5, 5),
    "PivotFilterType": ("1D037C98", 87, 67),
    "PivotGroupByType": ("4124538C", 9, 8),
    "PivotItemPosition": ("F1A9FC6B", 3, 3),
    "PivotItemPositionType": ("A9261093", 3, 3),
    "PivotLineType": ("DBF612F1", 4, 4),
    "PivotMissingItemLimitType": ("B953B006", 3, 3),
    "PivotRefreshState": ("8FC4517B", 2, 2),
    "PivotTableAutoFormatType": ("77F9DB04", 22, 22),
    "PivotTableSelectionType": ("7B1F7661", 3, 3),
    "PivotTableSourceType": ("762BAFC8", 5, 5),
    "PivotTableStyleType": ("8CF09E8B", 86, 86),
    "ReserveMissingPivotItemType": ("6C54A744", 3, 3),
}

MEMBERS = {
    "PivotAreaType": [
        ("NONE", 0), ("NORMAL", 1), ("DATA", 2), ("ALL", 3), ("ORIGIN", 4), ("BUTTON", 5), ("TOP_RIGHT", 6)],
    "PivotConditionFormatRuleType": [("NONE", 0), ("ALL", 1), ("ROW", 2), ("COLUMN", 3)],
    "PivotConditionFormatScopeType": [("DATA", 0), ("FIELD", 1), ("SELECTION", 2)],
    "PivotFieldDataDisplayFormat": [
        ("NORMAL", 0), ("DIFFERENCE_FROM", 1), ("PERCENTAGE_OF", 2), ("PERCENTAGE_DIFFERENCE_FROM", 3),
        ("RUNNING_TOTAL_IN", 4), ("PERCENTAGE_OF_ROW", 5), ("PERCENTAGE_OF_COLUMN", 6),
        ("PERCENTAGE_OF_TOTAL", 7), ("INDEX", 8), ("PERCENTAGE_OF_PARENT_ROW_TOTAL", 9),
        ("PERCENTAGE_OF_PARENT_COLUMN_TOTAL", 10), ("PERCENTAGE_OF_PARENT_TOTAL", 11),
        ("PERCENTAGE_OF_RUNNING_TOTAL_IN", 12), ("RANK_SMALLEST_TO_LARGEST", 13),
        ("RANK_LARGEST_TO_SMALLEST", 14)],
    "PivotFieldGroupType": [("NONE", 0), ("DATE_TIME_RANGE", 1), ("NUMBERIC_RANGE", 2), ("DISCRETE", 3)],
    "PivotFieldSubtotalType": [
        ("NONE", 0), ("AUTOMATIC", 1), ("SUM", 2), ("COUNT", 4), ("AVERAGE", 8), ("MAX", 16), ("MIN", 32),
        ("PRODUCT", 64), ("COUNT_NUMS", 128), ("STDEV", 256), ("STDEVP", 512), ("VAR", 1024), ("VARP", 2048)],
    "PivotFieldType": [("UNDEFINED", 0), ("ROW", 1), ("COLUMN", 2), ("PAGE", 4), ("DATA", 8)],
    "PivotFilterType": [
        ("CAPTION_BEGINS_WITH", 0), ("CAPTION_BETWEEN", 1), ("CAPTION_CONTAINS", 2), ("CAPTION_ENDS_WITH", 3),
        ("CAPTION_EQUAL", 4), ("CAPTION_GREATER_THAN", 5), ("CAPTION_GREATER_THAN_OR_EQUAL", 6),
        ("CAPTION_LESS_THAN", 7), ("CAPTION_LESS_THAN_OR_EQUAL", 8), ("CAPTION_NOT_BEGINS_WITH", 9),
        ("CAPTION_NOT_BETWEEN", 10), ("CAPTION_NOT_CONTAINS", 11), ("CAPTION_NOT_ENDS_WITH", 12),
        ("CAPTION_NOT_EQUAL", 13), ("COUNT", 14), ("DATE_BETWEEN", 15), ("DATE_EQUAL", 16),
        ("DATE_NEWER_THAN", 17), ("DATE_AFTER", 17), ("DATE_NEWER_THAN_OR_EQUAL", 18),
        ("DATE_AFTER_OR_EQUAL", 18), ("DATE_NOT_BETWEEN", 19), ("DATE_NOT_EQUAL", 20),
        ("DATE_OLDER_THAN", 21), ("DATE_BEFORE", 21), ("DATE_OLDER_THAN_OR_EQUAL", 22),
        ("DATE_BEFORE_OR_EQUAL", 22), ("LAST_MONTH", 23), ("LAST_QUARTER", 24), ("LAST_WEEK", 25),
        ("LAST_YEAR", 26), ("M1", 27), ("JANUARY", 27), ("M2", 28), ("FEBRUARY", 28), ("M3", 29),
        ("MARCH", 29), ("M4", 30), ("APRIL", 30), ("M5", 31), ("MAY", 31), ("M6", 32), ("JUNE", 32),
        ("M7", 33), ("JULY", 33), ("M8", 34), ("AUGUST", 34), ("M9", 35), ("SEPTEMBER", 35), ("M10", 36),
        ("OCTOBER", 36), ("M11", 37), ("NOVEMBER", 37), ("M12", 38), ("DECEMBER", 38), ("NEXT_MONTH", 39),
        ("NEXT_QUARTER", 40), ("NEXT_WEEK", 41), ("NEXT_YEAR", 42), ("PERCENT", 43), ("Q1", 44),
        ("QUARTER1", 44), ("Q2", 45), ("QUARTER2", 45), ("Q3", 46), ("QUARTER3", 46), ("Q4", 47),
        ("QUARTER4", 47), ("SUM", 48), ("THIS_MONTH", 49), ("THIS_QUARTER", 50), ("THIS_WEEK", 51),
        ("THIS_YEAR", 52), ("TODAY", 53), ("TOMORROW", 54), ("UNKNOWN", 55), ("VALUE_BETWEEN", 56),
        ("VALUE_EQUAL", 57), ("VALUE_GREATER_THAN", 58), ("VALUE_GREATER_THAN_OR_EQUAL", 59),
        ("VALUE_LESS_THAN", 60), ("VALUE_LESS_THAN_OR_EQUAL", 61), ("VALUE_NOT_BETWEEN", 62),
        ("VALUE_NOT_EQUAL", 63), ("YEAR_TO_DATE", 64), ("YESTERDAY", 65), ("NONE", 255)],
    "PivotGroupByType": [
        ("RANGE_OF_VALUES", 0), ("NUMBERS", 0), ("SECONDS", 1), ("MINUTES", 2), ("HOURS", 3), ("DAYS", 4),
        ("MONTHS", 5), ("QUARTERS", 6), ("YEARS", 7)],
    "PivotItemPosition": [("PREVIOUS", 0), ("NEXT", 1), ("CUSTOM", 2)],
    "PivotItemPositionType": [("PREVIOUS", 0), ("NEXT", 1), ("CUSTOM", 2)],
    "PivotLineType": [("REGULAR", 0), ("SUBTOTAL", 1), ("GRAND_TOTAL", 2), ("BLANK", 3)],
    "PivotMissingItemLimitType": [("AUTOMATIC", 0), ("MAX", 1), ("NONE", 2)],
    "PivotRefreshState": [("SUCCESS", 0), ("UNSUPPORTED_EXTERNAL_DATA_SOURCE", 1)],
    "PivotTableAutoFormatType": [
        ("NONE", 0), ("CLASSIC", 1), ("REPORT1", 2), ("REPORT2", 3), ("REPORT3", 4), ("REPORT4", 5),
        ("REPORT5", 6), ("REPORT6", 7), ("REPORT7", 8), ("REPORT8", 9), ("REPORT9", 10), ("REPORT10", 11),
        ("TABLE1", 12), ("TABLE2", 13), ("TABLE3", 14), ("TABLE4", 15), ("TABLE5", 16), ("TABLE6", 17),
        ("TABLE7", 18), ("TABLE8", 19), ("TABLE9", 20), ("TABLE10", 21)],
    "PivotTableSelectionType": [("DATA_AND_LABEL", 0), ("DATA_ONLY", 2), ("LABEL_ONLY", 1)],
    "PivotTableSourceType": [("SHEET", 1), ("EXTERNAL", 2), ("CONSOLIDATION", 4), ("SCENARIO", 8), ("UNKNOWN", 9)],
    "PivotTableStyleType": [
        ("NONE", 0),
        ("PIVOT_TABLE_STYLE_LIGHT1", 1), ("PIVOT_TABLE_STYLE_LIGHT2", 2), ("PIVOT_TABLE_STYLE_LIGHT3", 3),
        ("PIVOT_TABLE_STYLE_LIGHT4", 4), ("PIVOT_TABLE_STYLE_LIGHT5", 5), ("PIVOT_TABLE_STYLE_LIGHT6", 6),
        ("PIVOT_TABLE_STYLE_LIGHT7", 7), ("PIVOT_TABLE_STYLE_LIGHT8", 8), ("PIVOT_TABLE_STYLE_LIGHT9", 9),
        ("PIVOT_TABLE_STYLE_LIGHT10", 10), ("PIVOT_TABLE_STYLE_LIGHT11", 11), ("PIVOT_TABLE_STYLE_LIGHT12", 12),
        ("PIVOT_TABLE_STYLE_LIGHT13", 13), ("PIVOT_TABLE_STYLE_LIGHT14", 14), ("PIVOT_TABLE_STYLE_LIGHT15", 15),
        ("PIVOT_TABLE_STYLE_LIGHT16", 16), ("PIVOT_TABLE_STYLE_LIGHT17", 17), ("PIVOT_TABLE_STYLE_LIGHT18", 18),
        ("PIVOT_TABLE_STYLE_LIGHT19", 19), ("PIVOT_TABLE_STYLE_LIGHT20", 20), ("PIVOT_TABLE_STYLE_LIGHT21", 21),
        ("PIVOT_TABLE_STYLE_LIGHT22", 22), ("PIVOT_TABLE_STYLE_LIGHT23", 23), ("PIVOT_TABLE_STYLE_LIGHT24", 24),
        ("PIVOT_TABLE_STYLE_LIGHT25", 25), ("PIVOT_TABLE_STYLE_LIGHT26", 26), ("PIVOT_TABLE_STYLE_LIGHT27", 27),
        ("PIVOT_TABLE_STYLE_LIGHT28", 28),
        ("PIVOT_TABLE_STYLE_MEDIUM1", 29), ("PIVOT_TABLE_STYLE_MEDIUM2", 30), ("PIVOT_TABLE_STYLE_MEDIUM3", 31),
        ("PIVOT_TABLE_STYLE_MEDIUM4", 32), ("PIVOT_TABLE_STYLE_MEDIUM5", 33), ("PIVOT_TABLE_STYLE_MEDIUM6", 34),
        ("PIVOT_TABLE_STYLE_MEDIUM7", 35), ("PIVOT_TABLE_STYLE_MEDIUM8", 36), ("PIVOT_TABLE_STYLE_MEDIUM9", 37),
        ("PIVOT_TABLE_STYLE_MEDIUM10", 38), ("PIVOT_TABLE_STYLE_MEDIUM11", 39),
        ("PIVOT_TABLE_STYLE_MEDIUM12", 40), ("PIVOT_TABLE_STYLE_MEDIUM13", 41),
        ("PIVOT_TABLE_STYLE_MEDIUM14", 42), ("PIVOT_TABLE_STYLE_MEDIUM15", 43),
        ("PIVOT_TABLE_STYLE_MEDIUM16", 44), ("PIVOT_TABLE_STYLE_MEDIUM17", 45),
        ("PIVOT_TABLE_STYLE_MEDIUM18", 46), ("PIVOT_TABLE_STYLE_MEDIUM19", 47),
        ("PIVOT_TABLE_STYLE_MEDIUM20", 48), ("PIVOT_TABLE_STYLE_MEDIUM21", 49),
        ("PIVOT_TABLE_STYLE_MEDIUM22", 50), ("PIVOT_TABLE_STYLE_MEDIUM23", 51),
        ("PIVOT_TABLE_STYLE_MEDIUM24", 52), ("PIVOT_TABLE_STYLE_MEDIUM25", 53),
        ("PIVOT_TABLE_STYLE_MEDIUM26", 54), ("PIVOT_TABLE_STYLE_MEDIUM27", 55),
        ("PIVOT_TABLE_STYLE_MEDIUM28", 56),
        ("PIVOT_TABLE_STYLE_DARK1", 57), ("PIVOT_TABLE_STYLE_DARK2", 58), ("PIVOT_TABLE_STYLE_DARK3", 59),
        ("PIVOT_TABLE_STYLE_DARK4", 60), ("PIVOT_TABLE_STYLE_DARK5", 61), ("PIVOT_TABLE_STYLE_DARK6", 62),
        ("PIVOT_TABLE_STYLE_DARK7", 63), ("PIVOT_TABLE_STYLE_DARK8", 64), ("PIVOT_TABLE_STYLE_DARK9", 65),
        ("PIVOT_TABLE_STYLE_DARK10", 66), ("PIVOT_TABLE_STYLE_DARK11", 67), ("PIVOT_TABLE_STYLE_DARK12", 68),
        ("PIVOT_TABLE_STYLE_DARK13", 69), ("PIVOT_TABLE_STYLE_DARK14", 70), ("PIVOT_TABLE_STYLE_DARK15", 71),
        ("PIVOT_TABLE_STYLE_DARK16", 72), ("PIVOT_TABLE_STYLE_DARK17", 73), ("PIVOT_TABLE_STYLE_DARK18", 74),
        ("PIVOT_TABLE_STYLE_DARK19", 75), ("PIVOT_TABLE_STYLE_DARK20", 76), ("PIVOT_TABLE_STYLE_DARK21", 77),
        ("PIVOT_TABLE_STYLE_DARK22", 78), ("PIVOT_TABLE_STYLE_DARK23", 79), ("PIVOT_TABLE_STYLE_DARK24", 80),
        ("PIVOT_TABLE_STYLE_DARK25", 81), ("PIVOT_TABLE_STYLE_DARK26", 82), ("PIVOT_TABLE_STYLE_DARK27", 83),
        ("PIVOT_TABLE_STYLE_DARK28", 84),
        ("CUSTOM", 85)],
    "ReserveMissingPivotItemType": [("DEFAULT", 0), ("ALL", 1), ("NONE", 2)],
}


@pytest.fixture
def pivot(tabrix):
    return tabrix.pivot


def test_the_lists_hold_the_stated_counts():
    assert len(CLASSES) == len(set(CLASSES)) == len(IDENTITY) == 29
    assert CLASSES == sorted(CLASSES)
    assert len(ENUMS) == len(set(ENUMS)) == len(ENUM_IDENTITY) == len(MEMBERS) == 19
    assert ENUMS == sorted(ENUMS)
    for name, (_, names, values) in ENUM_IDENTITY.items():
        members = MEMBERS[name]
        assert len(members) == len({n for n, _ in members}) == names, name
        assert len({v for _, v in members}) == values, name


def test_the_description_gives_the_initializer_orders(api):
    order = api.orders[MODULE]
    assert order.types == CLASSES and order.enums == ENUMS
    assert order.interop == ["_IterableWrapper", "_IColWrapper", "_IDisposableWrapper"]
    described = api.module_types(MODULE)
    assert [t.name for t in described if not t.is_enum] == CLASSES
    assert [t.name for t in described if t.is_enum] == ENUMS


def test_the_description_gives_each_class_its_identity(api):
    for name in CLASSES:
        t = api.type(f"Pivot.{name}")
        expected_hash, base, disposable, interfaces, indexer = IDENTITY[name]
        assert (t.kind, t.namespace, t.hash) == ("class", "Varnox.Tabrix.Pivot", expected_hash), name
        assert (t.base.name if t.base else None) == base, name
        assert t.disposable == disposable and not t.abstract and t.interop_base is None, name
        assert tuple(t.interfaces) == interfaces, name
        assert (t.indexer.name if t.indexer else None) == indexer, name
        # only the two indexed collections enumerate without an element type
        assert t.iterable == (indexer is not None), name


def test_the_description_gives_each_enumeration_its_members(api):
    for name in ENUMS:
        t = api.type(f"Pivot.{name}")
        assert t.kind == ("flags" if name in FLAGS else "enum"), name
        assert t.hash == ENUM_IDENTITY[name][0], name
        assert [(m.name, m.value) for m in t.members] == MEMBERS[name], name


def test_the_module_holds_every_class(pivot):
    assert sorted(n for n in vars(pivot) if not n.startswith("_")) == sorted(CLASSES + ENUMS)
    for name in CLASSES:
        cls = getattr(pivot, name)
        assert isinstance(cls, type) and cls.__module__ == MODULE and cls.__name__ == name
        base = IDENTITY[name][1]
        if base is not None:
            assert cls.__bases__ == (getattr(pivot, base),)
        assert ("__enter__" in vars(cls)) == IDENTITY[name][2], name


def test_the_interface_sets_are_stored_where_listed(tabrix, pivot):
    interop = tabrix._bindrel._interop
    for name in CLASSES:
        entries = vars(getattr(pivot, name))
        interfaces = IDENTITY[name][3]
        if interfaces:
            expected = {getattr(interop, i) for i in interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name


@pytest.mark.parametrize("name", ENUMS)
def test_the_module_builds_every_enumeration(pivot, name):
    cls = getattr(pivot, name)
    if name in FLAGS:
        assert issubclass(cls, enum.IntFlag)
    else:
        assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert [(n, int(m)) for n, m in cls.__members__.items()] == MEMBERS[name]
    # one member per distinct value, the other names being aliases (iterating
    # a flag enumeration skips its zero member, so count the mapping's values)
    assert len(set(cls.__members__.values())) == ENUM_IDENTITY[name][2]
    if name not in FLAGS:
        assert len(list(cls)) == ENUM_IDENTITY[name][2]


def test_repeated_values_are_aliases_of_the_first_name(pivot):
    assert pivot.PivotGroupByType.NUMBERS is pivot.PivotGroupByType.RANGE_OF_VALUES
    assert pivot.PivotGroupByType(0).name == "RANGE_OF_VALUES"
    f = pivot.PivotFilterType
    for member, alias in [("DATE_NEWER_THAN", "DATE_AFTER"), ("M1", "JANUARY"), ("M12", "DECEMBER"),
                          ("Q4", "QUARTER4")]:
        assert f[alias] is f[member] and f(int(f[member])).name == member
    assert f(255) is f.NONE
    with pytest.raises(ValueError):
        f(66)


def test_declaration_order_is_kept_where_values_are_not_ascending(pivot):
    assert [m.name for m in pivot.PivotTableSelectionType] == ["DATA_AND_LABEL", "DATA_ONLY", "LABEL_ONLY"]
    assert [m.name for m in pivot.PivotFilterType][-2:] == ["YESTERDAY", "NONE"]


def test_flag_members_combine_only_in_the_flag_enumeration(pivot):
    combined = pivot.PivotItemPosition.NEXT | pivot.PivotItemPosition.CUSTOM
    assert isinstance(combined, pivot.PivotItemPosition) and int(combined) == 3
    plain = pivot.PivotItemPositionType.NEXT | pivot.PivotItemPositionType.CUSTOM
    assert type(plain) is int and plain == 3
