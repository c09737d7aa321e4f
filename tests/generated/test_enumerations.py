"""The workbook enumerations: classes built from the description, the strict
converters, values crossing as signed 32-bit integers, and the seven
plumbing members of their bridge classes."""
import enum
import importlib
import pickle
import sys

import pytest

from generated_support import SHEET_TYPE, WORKBOOK

ACCESS_CACHE_OPTIONS = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_AccessCa_5B60C0B7."
LOAD_FILTER = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_LoadFilt_2D8DA46D."

EIGHT = ["AccessCacheOptions", "ExceptionType", "ExternalLinkType", "ProtectionType", "RenameStrategy",
         "SheetType", "UpdateLinksType", "VisibilityType"]
ENTRIES = ["_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum", "_cast_as",
           "_is_assignable", "get_type"]

# CPython 3.11 rebuilt IntFlag: a value shows as its number, iterates its
# members and has a len(), and a negative value is folded into a positive
# one (which the flag classes undo, to keep the pattern .NET holds). Before,
# IntFlag keeps a negative value itself and names it by its members, and a
# value neither iterates nor has a len(). Where the two differ by design, a
# value is compared with the interpreter's own IntFlag over the same members.
REBUILT_INTFLAG = sys.version_info >= (3, 11)


def own_intflag(cls):
    """The interpreter's own IntFlag of the members of `cls`, under its name."""
    return enum.IntFlag(cls.__name__, [(name, int(m)) for name, m in cls.__members__.items()])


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


# Flag values are the Int32 that .NET holds: every 32-bit pattern, given
# signed or unsigned, or made by the bit operators, is the signed value.
@pytest.mark.parametrize("expr, expected", [
    ("AccessCacheOptions.ALL & ~AccessCacheOptions.GET_FORMULA", -2097153),
    ("~AccessCacheOptions.GET_FORMULA", -2097153),
    ("AccessCacheOptions.ALL ^ AccessCacheOptions.SET_FORMULA", -4194305),
    ("AccessCacheOptions.GET_FORMULA | 0x80000000", -2145386496),
    ("AccessCacheOptions(-2 ** 31)", -2 ** 31),
    ("AccessCacheOptions(0x80000000)", -2 ** 31),
    ("AccessCacheOptions(0xFFDFFFFF)", -2097153),
    ("AccessCacheOptions(-2097153) & AccessCacheOptions.SET_FORMULA", 0x400000),
    ("~AccessCacheOptions(-2 ** 31)", 2 ** 31 - 1),
])
def test_flag_values_are_signed_32_bit_patterns(tabrix, expr, expected):
    value = eval(expr, vars(tabrix))
    assert type(value) is tabrix.AccessCacheOptions and int(value) == expected
    if REBUILT_INTFLAG:
        assert str(value) == str(expected)
    else:  # IntFlag shows its members, and its value in its repr
        assert repr(value) == f"<{value!s}: {expected}>"


@pytest.mark.parametrize("expr, member", [
    ("AccessCacheOptions(0xFFFFFFFF)", "ALL"),
    ("AccessCacheOptions.ALL & 0xFFFFFFFF", "ALL"),
    ("~AccessCacheOptions.ALL", "NONE"),
    ("~AccessCacheOptions.NONE", "ALL"),
    ("AccessCacheOptions.ALL & ~AccessCacheOptions.GET_FORMULA | AccessCacheOptions.GET_FORMULA", "ALL"),
    ("AccessCacheOptions(-2097153) ^ AccessCacheOptions(-2097153)", "NONE"),
])
def test_flag_patterns_of_members_are_the_members(tabrix, expr, member):
    assert eval(expr, vars(tabrix)) is getattr(tabrix.AccessCacheOptions, member)


def test_a_composite_with_bit_31_keeps_its_members(tabrix):
    opts = tabrix.AccessCacheOptions
    value = opts.ALL & ~opts.GET_FORMULA
    assert opts.SET_FORMULA in value and opts.GET_FORMULA not in value
    assert value == opts(-2097153) == opts(0xFFDFFFFF)
    # an int subclass gives its value, a plain int
    assert type(opts(type("Signed", (int,), {})(-0x40000007))._value_) is int
    if not REBUILT_INTFLAG:
        # IntFlag keeps a negative value itself: the class's values are named
        # as its own, and iterate nothing, as its own.
        own = own_intflag(opts)
        for v in (value, opts(-2 ** 31)):
            assert (v.name, repr(v), str(v)) == (own(int(v)).name, repr(own(int(v))), str(own(int(v))))
        with pytest.raises(TypeError, match="not iterable"):
            iter(value)
        return
    assert list(value) == [opts.SET_FORMULA]
    # The name joins the members with the rest of the bits, which OR back to the value.
    assert value.name == "SET_FORMULA|-6291457" and opts.SET_FORMULA | -6291457 == value
    assert repr(value) == "<AccessCacheOptions.SET_FORMULA|-6291457: -2097153>"
    assert opts(-2 ** 31).name is None and repr(opts(-2 ** 31)) == "<AccessCacheOptions: -2147483648>"


@pytest.mark.parametrize("expr, bits", [
    ("AccessCacheOptions.ALL", 32),
    ("AccessCacheOptions.ALL & ~AccessCacheOptions.GET_FORMULA", 31),
    ("AccessCacheOptions(-2 ** 31)", 1),
    ("AccessCacheOptions.NONE", 0),
    ("AccessCacheOptions.GET_FORMULA | AccessCacheOptions.SET_FORMULA", 2),
    ("AccessCacheOptions.CELL_DISPLAY", 4),
])
def test_the_length_of_a_flag_value_counts_the_bits_of_its_pattern(tabrix, expr, bits):
    value = eval(expr, vars(tabrix))
    if REBUILT_INTFLAG:
        assert len(value) == bits
    else:  # IntFlag has no len(), nor has the class
        with pytest.raises(TypeError, match="has no len"):
            len(own_intflag(type(value))(int(value)))
        with pytest.raises(TypeError, match="has no len"):
            len(value)


@pytest.mark.parametrize("expr, net_value", [
    ("AccessCacheOptions.ALL & ~AccessCacheOptions.GET_FORMULA", -2097153),
    ("AccessCacheOptions(-2 ** 31)", -2 ** 31),
    ("AccessCacheOptions(0x80000000)", -2 ** 31),
    ("AccessCacheOptions(0xFFFFFFFF)", -1),
    ("~AccessCacheOptions(-2 ** 31)", 2 ** 31 - 1),
])
def test_flag_patterns_reach_dotnet_and_come_back(tabrix, journal, expr, net_value):
    value = eval(expr, vars(tabrix))
    journal.clear()
    tabrix.Workbook().start_access_cache(value)
    boxed = value._as_uni_enum()
    back = tabrix.AccessCacheOptions._reinterpret_obj(boxed)
    assert [e.partition(", ")[2] for e in journal(WORKBOOK) if "StartAccessCache" in e] == [f"opts={net_value})"]
    assert [e for e in journal(ACCESS_CACHE_OPTIONS) if e.startswith("btp_AsUniEnum")] == [
        f"btp_AsUniEnum(value={net_value})"]
    assert type(back) is tabrix.AccessCacheOptions and back == value and int(back) == net_value
    if value.name in tabrix.AccessCacheOptions.__members__:
        assert back is value


def test_integer_enumerations_refuse_unsigned_patterns(tabrix):
    with pytest.raises(ValueError):
        tabrix.SheetType(0xFFFFFFFF)


def test_enumerations_name_the_module_that_holds_them(tabrix, api):
    for t in api.types:
        if t.is_enum:
            cls = getattr(importlib.import_module(t.module), t.name)
            assert (cls.__module__, cls.__qualname__) == (t.module, t.name)


PICKLED = [
    "SheetType.WORKSHEET", "ProtectionType.NONE", "SaveFormat.XLSX", "FileFormatType.TSV",
    "AccessCacheOptions.NONE", "AccessCacheOptions.ALL",
    "AccessCacheOptions.GET_FORMULA | AccessCacheOptions.SET_FORMULA",
    "AccessCacheOptions.ALL & ~AccessCacheOptions.GET_FORMULA", "AccessCacheOptions(-2 ** 31)",
    "AccessCacheOptions(2 ** 40)",
]


@pytest.mark.parametrize("expr", PICKLED)
def test_members_pickle_to_themselves(tabrix, expr):
    value = eval(expr, vars(tabrix))
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        back = pickle.loads(pickle.dumps(value, protocol))
        assert type(back) is type(value) and int(back) == int(value) and back.name == value.name
        if value.name in type(value).__members__:
            assert back is value


def test_pickled_members_load_in_a_fresh_interpreter(tabrix, run_py):
    # The other interpreter has not imported the module: unpickling finds it by name.
    data = pickle.dumps([eval(expr, vars(tabrix)) for expr in PICKLED]).hex()
    run_py(f"""
        import pickle, sys
        values = pickle.loads(bytes.fromhex({data!r}))
        assert "varnox.tabrix" in sys.modules
        import varnox.tabrix as t
        expected = [eval(expr, vars(t)) for expr in {PICKLED!r}]
        for value, want in zip(values, expected):
            assert type(value) is type(want) and int(value) == int(want), (value, want)
            if want.name in type(want).__members__:
                assert value is want, (value, want)
    """).check()


def test_repeated_values_become_aliases(tabrix):
    assert tabrix.FileFormatType.TAB_DELIMITED is tabrix.FileFormatType.TSV
    assert tabrix.SaveFormat(11).name == "TSV"
    assert len(list(tabrix.SaveFormat)) == 41 and len(tabrix.SaveFormat.__members__) == 42


def test_an_unknown_value_raises_the_class_error(tabrix):
    with pytest.raises(ValueError):
        tabrix.SheetType(9)


def test_flag_results_are_the_class_s_own_values(tabrix, refhost):
    # A value .NET hands back is the class's own object: a composite the
    # class made after it was built, and one it makes for the result, which
    # is that same object from then on.
    options = tabrix.LoadDataFilterOptions
    loader = tabrix.LoadFilter()
    composite = options.CELL_BLANK | options.CHART
    loader.load_data_filter_options = composite
    assert loader.load_data_filter_options is composite
    refhost.returns(LOAD_FILTER + "get_LoadDataFilterOptions", "258")
    made = loader.load_data_filter_options
    assert made == options.CELL_STRING | options.CHART and made is options(258)
    assert loader.load_data_filter_options is made


@pytest.mark.parametrize("value, type_name", [(3, "int"), (True, "bool"), ("SheetType.CHART", "SheetType")])
def test_converters_refuse_everything_but_members(tabrix, journal, value, type_name):
    value = eval(value, vars(tabrix)) if isinstance(value, str) else value
    wb = tabrix.Workbook()
    with pytest.raises(TypeError) as info:
        wb.start_access_cache(value)
    assert info.value.args == (f"can't build AccessCacheOptions value from '{type_name}'",)


@pytest.mark.parametrize("number", [2 ** 40, 2 ** 32, -2 ** 31 - 1])
@pytest.mark.parametrize("call", [
    lambda t, value: t.Workbook().start_access_cache(value),
    lambda t, value: value._as_uni_enum(),
    lambda t, value: value.get_type(),
])
def test_a_flag_value_beyond_32_bits_is_the_integer_conversion_s_overflow(tabrix, journal, call, number):
    # IntFlag keeps any integer as a pseudo-member; one that is no 32-bit
    # pattern keeps its value (it is not folded into 32 bits) and is refused
    # where it crosses, with CPython's own overflow text.
    value = tabrix.AccessCacheOptions(number)
    assert int(value) == number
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
        assert type(value).__name__ == "FileFormatType" and value.name == "XLSX", value
        wb.file_format = value
    """).check()
