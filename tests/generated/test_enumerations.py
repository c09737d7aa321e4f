"""The workbook enumerations: classes built from the description, the strict
converters, values crossing as signed 32-bit integers, and the seven
plumbing members of their bridge classes."""
import enum

import pytest

from generated_support import SHEET_TYPE, WORKBOOK

EIGHT = ["AccessCacheOptions", "ExceptionType", "ExternalLinkType", "ProtectionType", "RenameStrategy",
         "SheetType", "UpdateLinksType", "VisibilityType"]
ENTRIES = ["_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum", "_cast_as",
           "_is_assignable", "get_type"]


@pytest.mark.parametrize("name", EIGHT)
def test_classes_follow_the_description(tabrix, api, name):
    described = api.type(name)
    cls = getattr(tabrix, name)
    assert issubclass(cls, enum.IntFlag if described.kind == "flags" else enum.IntEnum)
    assert cls.__name__ == name
    assert [(n, int(m)) for n, m in cls.__members__.items()] == [(m.name, m.value) for m in described.members]
    assert cls.__dict__["_varnox_clr_castable_obj"] is Ellipsis
    assert [k for k in cls.__dict__ if k in ENTRIES] == ENTRIES


@pytest.mark.parametrize("expr, expected", [
    ("SheetType(1)", "SheetType.WORKSHEET"),
    ("int(ProtectionType.NONE)", 6),
    ("int(AccessCacheOptions.ALL)", -1),
    ("int(AccessCacheOptions.GET_FORMULA | AccessCacheOptions.SET_FORMULA)", 0x600000),
    ("len(ExceptionType)", 27),
    ("ExceptionType(25)", "ExceptionType.DEFINED_NAME"),
])
def test_values(tabrix, expr, expected):
    value = eval(expr, vars(tabrix))
    if isinstance(expected, str):
        expected = eval(expected, vars(tabrix))
        assert value is expected
    else:
        assert value == expected


def test_repeated_values_become_aliases(tabrix):
    assert tabrix.FileFormatType.TAB_DELIMITED is tabrix.FileFormatType.TSV
    assert tabrix.SaveFormat(11).name == "TSV"
    assert len(list(tabrix.SaveFormat)) == 41 and len(tabrix.SaveFormat.__members__) == 42


def test_an_unknown_value_raises_the_class_error(tabrix):
    with pytest.raises(ValueError):
        tabrix.SheetType(9)


@pytest.mark.parametrize("value, type_name", [(3, "int"), (True, "bool"), ("SheetType.CHART", "SheetType")])
def test_converters_refuse_everything_but_members(tabrix, journal, value, type_name):
    value = eval(value, vars(tabrix)) if isinstance(value, str) else value
    wb = tabrix.Workbook()
    with pytest.raises(TypeError) as info:
        wb.start_access_cache(value)
    assert info.value.args == (f"can't build AccessCacheOptions value from '{type_name}'",)


@pytest.mark.parametrize("call", [
    lambda t, value: t.Workbook().start_access_cache(value),
    lambda t, value: value._as_uni_enum(),
    lambda t, value: value.get_type(),
])
def test_a_flag_value_beyond_32_bits_is_the_integer_conversion_s_overflow(tabrix, journal, call):
    # IntFlag keeps any integer as a pseudo-member; its value must still fit
    # the signed 32 bits it crosses as, with CPython's own overflow text.
    value = tabrix.AccessCacheOptions(2 ** 40)
    journal.clear()
    with pytest.raises(OverflowError) as info:
        call(tabrix, value)
    assert info.value.args == ("Python int too large to convert to C long",)
    assert [e for e in journal("") if "AccessCa" in e] == []


def test_members_cross_as_their_value(tabrix, journal):
    wb = tabrix.Workbook()
    wb.protect(tabrix.ProtectionType.STRUCTURE, "pw")
    wb.protect(tabrix.ProtectionType.NONE, None)
    assert [e.split(", ", 1)[1] for e in journal(WORKBOOK) if "Protect" in e] == [
        'protection_type=4, password="pw")', "protection_type=6, password=null)"]


def test_type_plumbing_reaches_its_own_bridge_class(tabrix, refhost, journal):
    member = tabrix.SheetType.WORKSHEET
    for name, call in [("btp_GetType(value=1)", lambda: member.get_type()),
                       ("btp_TypeOf()", lambda: tabrix.SheetType._type_of())]:
        journal.clear()
        net_type = call()
        assert type(net_type).__name__ == "Type"
        assert refhost.described_type(net_type.handle) == b"Varnox.Tabrix.SheetType"
        assert journal(SHEET_TYPE) == [name]


def test_a_member_round_trips_as_a_boxed_dotnet_value(tabrix, refhost, journal):
    boxed = tabrix.SheetType.CHART._as_uni_enum()
    assert type(boxed).__name__ == "Enum"
    assert refhost.type_name(boxed.handle) == "Varnox.Tabrix.SheetType"
    assert tabrix.SheetType._reinterpret_obj(boxed) is tabrix.SheetType.CHART
    other = tabrix.VisibilityType.HIDDEN._as_uni_enum()
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        tabrix.SheetType._reinterpret_obj(other)


def test_casts_ask_dotnet_about_wrappers(tabrix, journal):
    wb = tabrix.Workbook()
    journal.clear()
    assert not tabrix.SheetType._cast_to(wb).success
    assert not tabrix.SheetType._cast_as(wb).success
    assert not tabrix.SheetType._cast_to(None).success
    assert tabrix.SheetType._is_assignable(wb) is False
    assert [e.split("(")[0] for e in journal(SHEET_TYPE)] == ["btp_CastTo", "btp_CastAs", "btp_CastTo",
                                                              "btp_IsAssignable"]


@pytest.mark.parametrize("call", [
    lambda t: t.SheetType._cast_to(5),
    lambda t: t.SheetType._cast_as(None),
    lambda t: t.SheetType._cast_as("WORKSHEET"),
    lambda t: t.SheetType.VB._cast_from(t.SheetType.VB),
])
def test_casts_of_unsuitable_arguments_fail_without_raising(tabrix, journal, call):
    result = call(tabrix)
    assert not result.success and result.value is None
    assert [e for e in journal(SHEET_TYPE) if "Cast" in e] == []


def test_is_assignable_of_a_non_wrapper_is_false(tabrix):
    assert tabrix.SheetType._is_assignable(5) is False


def test_reinterpret_obj_needs_a_dotnet_object(tabrix):
    with pytest.raises(TypeError) as info:
        tabrix.SheetType._reinterpret_obj(42)
    assert info.value.args == ("_reinterpret_obj() expects a .Net Object argument, got a int object",)


def test_the_class_slot_holds_its_own_reference(run_py):
    # Deleting the module attribute leaves the slot the only holder; the
    # getter of a FileFormatType property still finds a live class.
    run_py("""
        import gc
        import varnox.tabrix as t
        wb = t.Workbook()
        del t.FileFormatType
        gc.collect()
        value = wb.file_format
        assert type(value).__name__ == "FileFormatType" and value.name == "CSV", value
        wb.file_format = value
    """).check()
