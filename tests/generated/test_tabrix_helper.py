"""TabrixHelper, the all-static class: no constructor, static properties read
through class attributes and written through their setter methods, static
methods without a handle, the out-parameter lists of `cell_name_to_index`,
the array and enumeration arguments of `add_add_in_function`, and what an
unbound bridge member does to every static entry point."""
import datetime
import json

import pytest

from generated_support import TABRIX_HELPER

CELL_NAME_TO_INDEX = TABRIX_HELPER + "call_000_CellNameToIndex"
PROPERTIES = ["significant_digits", "dpi", "startup_path", "alt_start_path", "library_path",
              "custom_implementation_factory", "is_cloud_platform"]


@pytest.fixture
def helper(tabrix):
    return tabrix.TabrixHelper


def calls(journal):
    return journal(TABRIX_HELPER)


class ListSub(list):
    pass


def test_the_class_cannot_be_called(helper, journal):
    for args in [(), (1,)]:
        with pytest.raises(TypeError) as info:
            helper(*args)
        assert info.value.args == ("type has no available constructor",)
    assert calls(journal) == []


# Static properties.

def test_static_properties_are_field_descriptors_in_property_order(helper):
    fields = [name for name, value in vars(helper).items() if type(value).__name__ == "_FieldDescrType"]
    assert fields == PROPERTIES


@pytest.mark.parametrize("name, value, shown", [
    ("significant_digits", 17, "17"),
    ("dpi", 2.5, "2.5"),
    ("startup_path", "/opt/start", '"/opt/start"'),
    ("alt_start_path", "/opt/alt", '"/opt/alt"'),
    ("library_path", "/opt/lib", '"/opt/lib"'),
    ("is_cloud_platform", True, "True"),
])
def test_a_setter_method_changes_what_every_read_asks_dotnet_for(helper, journal, name, value, shown):
    member = {"dpi": "DPI"}.get(name, "".join(part.title() for part in name.split("_")))
    assert getattr(helper, f"set_{name}")(value) is None
    first, second = getattr(helper, name), getattr(helper, name)
    assert first == second == value and type(first) is type(value)
    assert calls(journal) == [f"setsa_{member}(value={shown})", f"getsa_{member}()", f"getsa_{member}()"]


def test_dpi_reads_as_a_float(helper):
    helper.set_dpi(96.0)
    assert type(helper.dpi) is float and helper.dpi == 96.0


@pytest.mark.parametrize("setter, value, error, message", [
    ("set_dpi", 1, TypeError, "numeric argument expected, got 'int'"),
    ("set_significant_digits", 1.5, TypeError, "integer argument expected, got 'float'"),
    ("set_significant_digits", 2**31, OverflowError, "Python int too large to convert to C long"),
    ("set_startup_path", 5, TypeError, "can't build String from 'int'"),
    ("set_is_cloud_platform", 1, TypeError, "can't build bool from 'int'"),
    ("set_custom_implementation_factory", 5, TypeError, "can't build CustomImplementationFactory value from 'int'"),
])
def test_setters_convert_strictly_and_call_nothing_on_refusal(helper, journal, setter, value, error, message):
    with pytest.raises(error) as info:
        getattr(helper, setter)(value)
    assert info.value.args == (message,)
    assert [c for c in calls(journal) if c.startswith("setsa_")] == []


@pytest.mark.parametrize("call", [lambda h: h.set_dpi(), lambda h: h.set_dpi(1.0, 2.0),
                                  lambda h: h.set_dpi(value=1.0)])
def test_setters_take_exactly_one_positional_argument(helper, journal, call):
    with pytest.raises(TypeError, match=r"set_dpi\(\) takes"):
        call(helper)
    assert calls(journal) == []


def test_assigning_a_static_property_fails_and_leaves_the_descriptor(helper, journal):
    helper.set_dpi(3.5)
    descriptor = vars(helper)["dpi"]
    try:
        int.dpi = 1
    except TypeError as e:  # the interpreter's own words for an extension type
        expected = str(e).replace("'int'", "'varnox.tabrix.TabrixHelper'")
    journal.clear()
    with pytest.raises(TypeError) as info:
        helper.dpi = 1
    assert str(info.value) == expected
    assert vars(helper)["dpi"] is descriptor and helper.dpi == 3.5
    assert calls(journal) == ["getsa_DPI()"]


def test_a_null_startup_path_crosses_as_a_null_string(helper, journal):
    helper.set_startup_path(None)
    assert helper.startup_path is None
    assert calls(journal) == ["setsa_StartupPath(value=null)", "getsa_StartupPath()"]


# The custom implementation factory: the class-argument rules in the setter.

@pytest.fixture
def factory_book(tabrix, wrap, refhost):
    """A Workbook wrapper whose .NET object is also a CustomImplementationFactory."""
    refhost.declare("Varnox.Tests.FactoryBook", "Varnox.Tabrix.Workbook", "Varnox.Tabrix.CustomImplementationFactory")
    return wrap(tabrix.Workbook, "Varnox.Tests.FactoryBook")


FACTORY_ASKED = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_CustomIm_A6AC0F42.btp_IsAssignable"


@pytest.mark.parametrize("make, asks, installed", [
    (lambda t, book: None, False, False),
    (lambda t, book: t.CustomImplementationFactory(), False, True),
    (lambda t, book: book, True, True),
])
def test_the_factory_setter_takes_none_its_class_and_assignable_wrappers(
        tabrix, helper, journal, refhost, factory_book, make, asks, installed):
    value = make(tabrix, factory_book)
    journal.clear()
    helper.set_custom_implementation_factory(value)
    asked = [e for e in journal("") if e.startswith(FACTORY_ASKED)]
    assert bool(asked) == asks
    read = helper.custom_implementation_factory
    if installed:
        assert type(read) is tabrix.CustomImplementationFactory and read is not value and read == value
    else:
        assert read is None
        assert "setsa_CustomImplementationFactory(value=null)" in calls(journal)
    helper.set_custom_implementation_factory(None)


def test_the_factory_setter_refuses_a_wrapper_dotnet_does_not_accept(tabrix, helper, journal):
    book = tabrix.Workbook()
    journal.clear()
    with pytest.raises(TypeError) as info:
        helper.set_custom_implementation_factory(book)
    assert info.value.args == ("can't build CustomImplementationFactory value from 'varnox.tabrix.Workbook'",)
    assert [e.split("(")[0] for e in journal("")] == [FACTORY_ASKED]


# Static methods: keyword names, what crosses, the result kinds.

@pytest.mark.parametrize("call, member, script, entry, expected", [
    (lambda h, t: h.get_version(), "call_000_GetVersion", "25.1", "call_000_GetVersion()", "25.1"),
    (lambda h, t: h.get_text_width(text="abc", font=None, scaling=1.5), "call_000_GetTextWidth", "12.25",
     'call_000_GetTextWidth(text="abc", font=null, scaling=1.5)', 12.25),
    (lambda h, t: h.cell_index_to_name(row=2, column=27), "call_000_CellIndexToName", "AB3",
     "call_000_CellIndexToName(row=2, column=27)", "AB3"),
    (lambda h, t: h.column_index_to_name(column=-1), "call_000_ColumnIndexToName", "null",
     "call_000_ColumnIndexToName(column=-1)", None),
    (lambda h, t: h.column_name_to_index(column_name="AB"), "call_000_ColumnNameToIndex", "27",
     'call_000_ColumnNameToIndex(column_name="AB")', 27),
    (lambda h, t: h.row_index_to_name(row=2147483647), "call_000_RowIndexToName", "x",
     "call_000_RowIndexToName(row=2147483647)", "x"),
    (lambda h, t: h.row_name_to_index(row_name="3"), "call_000_RowNameToIndex", "-2147483648",
     'call_000_RowNameToIndex(row_name="3")', -2**31),
    (lambda h, t: h.convert_r1c1_formula_to_a1(r_1c1_formula="=R1C1", row=0, column=1),
     "call_000_ConvertR1C1FormulaToA1", "=B1",
     'call_000_ConvertR1C1FormulaToA1(r_1c1_formula="=R1C1", row=0, column=1)', "=B1"),
    (lambda h, t: h.convert_a1_formula_to_r1c1(formula="=B1", row=0, column=1),
     "call_000_ConvertA1FormulaToR1C1", "=RC",
     'call_000_ConvertA1FormulaToR1C1(formula="=B1", row=0, column=1)', "=RC"),
    (lambda h, t: h.get_double_from_date_time(date_time=datetime.datetime(2020, 1, 1), date1904=False),
     "call_000_GetDoubleFromDateTime", "43831",
     "call_000_GetDoubleFromDateTime(date_time=DateTime(ticks=637134336000000000, kind=0), date1904=False)",
     43831.0),
    (lambda h, t: h.need_quote_in_formula(sheet_name="My Sheet"), "call_000_NeedQuoteInFormula", "True",
     'call_000_NeedQuoteInFormula(sheet_name="My Sheet")', True),
    (lambda h, t: h.merge_files(files=["a.xlsx", "b.xlsx"], cached_file="c", dest_file="d.xlsx"),
     "call_000_MergeFiles", None,
     'call_000_MergeFiles(files=["a.xlsx", "b.xlsx"], cached_file="c", dest_file="d.xlsx")', None),
    (lambda h, t: h.add_add_in_function(
        function="MYFUNC", min_count_of_parameters=1, max_count_of_parameters=3,
        paramers_type=[t.ParameterType.VALUE, t.ParameterType.ARRAY],
        function_value_type=t.ParameterType.REFERENCE), "call_000_AddAddInFunction", None,
     'call_000_AddAddInFunction(function="MYFUNC", min_count_of_parameters=1, max_count_of_parameters=3, '
     "paramers_type=[1, 2], function_value_type=0)", None),
    (lambda h, t: h.init_for_dot_net_core(), "call_000_InitForDotNetCore", None,
     "call_000_InitForDotNetCore()", None),
])
def test_static_methods_cross_without_a_handle(tabrix, helper, journal, refhost, call, member, script, entry,
                                                expected):
    if script is not None:
        refhost.returns(TABRIX_HELPER + member, script)
    result = call(helper, tabrix)
    assert result == expected and type(result) is type(expected)
    assert calls(journal) == [entry]


def test_no_argument_methods_take_no_arguments(helper, journal):
    for method in [helper.get_version, helper.init_for_dot_net_core]:
        with pytest.raises(TypeError, match="takes no arguments"):
            method(1)
    assert calls(journal) == []


def test_get_date_time_from_double_gives_a_naive_datetime_for_an_unspecified_kind(helper, journal):
    value = helper.get_date_time_from_double(double_value=1.5, date1904=True)
    assert value == datetime.datetime(1, 1, 1) and value.tzinfo is None
    assert calls(journal) == ["call_000_GetDateTimeFromDouble(double_value=1.5, date1904=True)"]


TICKS_2020 = (datetime.datetime(2020, 1, 1, 12, 30) - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10


@pytest.mark.parametrize("kind, expected", [
    (0, datetime.datetime(2020, 1, 1, 12, 30)),
    (1, datetime.datetime(2020, 1, 1, 12, 30, tzinfo=datetime.timezone.utc)),
])
def test_get_date_time_from_double_is_aware_when_dotnet_gives_a_kind(helper, refhost, kind, expected):
    refhost.returns(TABRIX_HELPER + "call_000_GetDateTimeFromDouble", hex(TICKS_2020 | kind << 62))
    value = helper.get_date_time_from_double(43831.52, False)
    assert value == expected and (value.tzinfo is None) == (kind == 0)
    if kind:
        assert value.utcoffset() == datetime.timedelta(0)


def test_get_used_colors_passes_the_workbook_handle_or_null(tabrix, helper, journal, refhost):
    assert helper.get_used_colors(workbook=None) is None
    refhost.returns(TABRIX_HELPER + "call_000_GetUsedColors", "new")
    book = tabrix.Workbook()
    colors = helper.get_used_colors(book)
    assert type(colors).__name__ == "_ArrayWrapper_ADFCB9C9"
    entries = calls(journal)
    assert entries[0] == "call_000_GetUsedColors(workbook=null)"
    assert entries[1].startswith("call_000_GetUsedColors(workbook=0x") and "null" not in entries[1]


@pytest.mark.parametrize("args, expected", [
    (("Sheet",), 'call_000_CreateSafeSheetName(name_proposal="Sheet")'),
    ((None,), "call_000_CreateSafeSheetName(name_proposal=null)"),
    (("Sheet", "_"), "call_001_CreateSafeSheetName(name_proposal=\"Sheet\", replace_char='_')"),
    (("Sheet", "\u00e9"), "call_001_CreateSafeSheetName(name_proposal=\"Sheet\", replace_char='\u00e9')"),
])
def test_create_safe_sheet_name_picks_its_overload_by_argument_count(helper, journal, refhost, args, expected):
    refhost.returns(TABRIX_HELPER + "call_000_CreateSafeSheetName", "Sheet1")
    refhost.returns(TABRIX_HELPER + "call_001_CreateSafeSheetName", "Sheet2")
    assert helper.create_safe_sheet_name(*args) == ("Sheet1" if len(args) == 1 else "Sheet2")
    assert calls(journal) == [expected]


@pytest.mark.parametrize("replace_char", ["ab", "\U0001F600", ""])
def test_create_safe_sheet_name_with_a_bad_replace_char_fails_both_overloads(helper, journal, replace_char):
    with pytest.raises(TypeError) as info:
        helper.create_safe_sheet_name("x", replace_char)
    assert info.value.args == (["function takes at most 1 argument (2 given)",
                                "string must contain one UTF-16 code unit"],)
    assert calls(journal) == []


# add_add_in_function: the enumeration and the ParameterType array.

def test_parameter_type_members(tabrix):
    parameter_type = tabrix.ParameterType
    assert [(m.name, int(m)) for m in parameter_type] == [("REFERENCE", 0), ("VALUE", 1), ("ARRAY", 2)]
    assert parameter_type(0) is parameter_type.REFERENCE


def add_in(helper, t, paramers_type, function_value_type=None):
    value_type = t.ParameterType.VALUE if function_value_type is None else function_value_type
    return helper.add_add_in_function("F", 0, 1, paramers_type, value_type)


@pytest.fixture
def assignable_array(tabrix, wrap, refhost):
    """A Workbook wrapper whose .NET object is also a ParameterType[]."""
    refhost.declare("Varnox.Tests.ParameterTypeBook", "Varnox.Tabrix.Workbook", "Varnox.Tabrix.ParameterType[]")
    return wrap(tabrix.Workbook, "Varnox.Tests.ParameterTypeBook")


ARRAY_ASKED = "Varnox.Bindrel.Generic.SiApiArray_7AD42B63.btp_IsAssignable"


@pytest.mark.parametrize("make, shown", [
    (lambda t, a: None, "null"),
    (lambda t, a: [], "[]"),
    (lambda t, a: (t.ParameterType.ARRAY,), "[2]"),
    (lambda t, a: a, "HANDLE"),
])
def test_the_array_argument_takes_none_lists_sequences_and_assignable_wrappers(
        tabrix, helper, journal, assignable_array, make, shown):
    value = make(tabrix, assignable_array)
    journal.clear()
    add_in(helper, tabrix, value)
    entry, = calls(journal)
    asked = [e for e in journal("") if e.startswith(ARRAY_ASKED)]
    if shown == "HANDLE":
        assert len(asked) == 1 and "paramers_type=0x" in entry
    else:
        assert not asked and f"paramers_type={shown}," in entry


@pytest.mark.parametrize("make, function_value_type, error, asks", [
    (lambda t: 5, None, "can't build Array value from 'int'", False),
    (lambda t: {1: 2}, None, "can't build Array value from 'dict'", False),
    (lambda t: t.Workbook(), None, "can't build Array value from 'varnox.tabrix.Workbook'", True),
    (lambda t: [], 1, "can't build ParameterType value from 'int'", False),
    (lambda t: [], "SheetType.CHART", "can't build ParameterType value from 'SheetType'", False),
])
def test_add_add_in_function_refuses_before_calling(tabrix, helper, journal, make, function_value_type, error,
                                                    asks):
    value = make(tabrix)
    if function_value_type == "SheetType.CHART":
        function_value_type = tabrix.SheetType.CHART
    journal.clear()
    with pytest.raises(TypeError) as info:
        add_in(helper, tabrix, value, function_value_type)
    assert info.value.args == (error,)
    assert calls(journal) == []
    assert bool([e for e in journal("") if e.startswith(ARRAY_ASKED)]) == asks


def test_an_element_that_is_no_parameter_type_fails_while_dotnet_reads_it(tabrix, helper, journal):
    with pytest.raises(RuntimeError, match="can't build ParameterType value from 'int'"):
        add_in(helper, tabrix, [tabrix.ParameterType.VALUE, 1])
    assert [c.split("(")[0] for c in calls(journal)] == ["call_000_AddAddInFunction"]


# cell_name_to_index: the row and column come back in the two lists.

@pytest.mark.parametrize("row, column, handed_in, row_after, column_after", [
    ([], [], "row=0, column=0", [4], [28]),
    ([7], [9], "row=7, column=9", [4], [28]),
    ([None], [None, "kept"], "row=0, column=0", [4], [28, "kept"]),
    ([-2**31, 1, 2], [2**31 - 1], "row=-2147483648, column=2147483647", [4, 1, 2], [28]),
])
def test_cell_name_to_index_writes_the_out_values_into_the_lists(helper, journal, refhost, row, column, handed_in,
                                                                  row_after, column_after):
    refhost.returns(CELL_NAME_TO_INDEX, "| out row=4 | out column=28")
    row, column = list(row), list(column)  # fresh lists: the parameters are shared by every run
    row_list, column_list = row, column
    assert helper.cell_name_to_index("AC5", row, column) is None
    assert row is row_list and column is column_list
    assert (row, column) == (row_after, column_after)
    assert all(type(v) is int for v in (row[0], column[0]))
    assert calls(journal) == [f'call_000_CellNameToIndex(cell_name="AC5", {handed_in})']


def test_an_out_list_item_only_the_list_holds_lives_until_the_call_is_over(helper, journal, refhost):
    """The value handed in may point into item 0 (a ref str's characters), so
    the item stays referenced after its list lets it go: it goes only when
    the call has returned and every new value is written back."""
    class Finalized(int):
        def __del__(self):
            seen.append(list(column))

    seen = []
    row, column = [Finalized(7)], [9]  # the lists hold the only reference to each item
    refhost.returns(CELL_NAME_TO_INDEX, "| out row=4 | out column=28")
    assert helper.cell_name_to_index("A1", row, column) is None
    assert (row, column) == ([4], [28])
    assert seen == [[28]]  # column was written back before row's old item went
    assert calls(journal) == ['call_000_CellNameToIndex(cell_name="A1", row=7, column=9)']


def test_unscripted_out_values_are_the_kinds_default(helper):
    row, column = [], [5]
    helper.cell_name_to_index(cell_name="A1", row=row, column=column)
    assert (row, column) == ([0], [0])


@pytest.mark.parametrize("row, column, error, message", [
    ((), [], TypeError, "argument should be empty list or list contains default value, not 'tuple'"),
    (ListSub(), [], TypeError, "argument should be empty list or list contains default value, not 'ListSub'"),
    ([], None, TypeError, "argument should be empty list or list contains default value, not 'NoneType'"),
    ([], 0, TypeError, "argument should be empty list or list contains default value, not 'int'"),
    (["1"], [], TypeError, "integer argument expected, got 'str'"),
    ([], [1.0], TypeError, "integer argument expected, got 'float'"),
    ([2**31], [], OverflowError, "Python int too large to convert to C long"),
])
def test_cell_name_to_index_refuses_other_holders_and_values(helper, journal, row, column, error, message):
    before = (list(row) if isinstance(row, list) else row, list(column) if isinstance(column, list) else column)
    with pytest.raises(error) as info:
        helper.cell_name_to_index("A1", row, column)
    assert info.value.args == (message,)
    assert calls(journal) == []
    assert (row, column) == before


@pytest.mark.parametrize("script", [
    lambda refhost: refhost.throw(CELL_NAME_TO_INDEX, "System.ArgumentException", "bad cell name"),
    # The out values are written, then the exception raised: nothing reaches the lists.
    lambda refhost: refhost.returns(CELL_NAME_TO_INDEX,
                                    "| out row=4 | out column=28 | throw System.ArgumentException: bad cell name"),
])
def test_a_dotnet_exception_leaves_both_lists_unchanged(helper, refhost, script):
    script(refhost)
    row, column = [3], []
    with pytest.raises(RuntimeError) as info:
        helper.cell_name_to_index("??", row, column)
    assert info.value.args == ("Proxy error(System.ArgumentException): bad cell name",)
    assert (row, column) == ([3], [])


# Static members on instances: an instance cannot normally exist, but one made
# through the plumbing reaches the same static members.

def test_static_members_through_an_instance(tabrix, helper, wrap, journal):
    instance = wrap(helper)
    helper.set_significant_digits(15)
    journal.clear()
    assert instance.significant_digits == 15 and instance.get_version() is None
    assert calls(journal) == ["getsa_SignificantDigits()", "call_000_GetVersion()"]


# A bridge member that cannot be bound, in a fresh interpreter.

BRIDGE = TABRIX_HELPER[:-1]
MISSING = "-2146233069"  # COR_E_MISSINGMETHOD


def binding_text(cls, member):
    return (f"While initializing the host for the '{cls} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error={MISSING})")


PROBE = """
import ctypes, json, os
import varnox.tabrix as t
H = t.TabrixHelper
from control_binding import ControlLibrary
host = ControlLibrary()
host.refhost_live_handles.restype = ctypes.c_int64

def attempt(call):
    try:
        call()
        return None
    except TypeError as e:
        return [str(e), e.__cause__ is None]
"""


def run_json(run_py, stage, hidden, code):
    env = {"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}
    result = run_py(PROBE + code, env=env).check()
    return json.loads(result.stdout.strip().splitlines()[-1])


def test_an_unbound_member_makes_every_static_entry_point_raise(run_py, stage):
    hidden = f"{BRIDGE}.getsa_DPI;{BRIDGE}.btp_CastAs"
    out = run_json(run_py, stage, hidden, """
row = []
print(json.dumps({
    "fields": [n for n, v in vars(H).items() if type(v).__name__ == "_FieldDescrType"],
    "create": attempt(H), "version": attempt(H.get_version), "dpi": attempt(lambda: H.dpi),
    "other property": attempt(lambda: H.library_path), "setter": attempt(lambda: H.set_dpi(1.0)),
    "setter, bad argument": attempt(lambda: H.set_dpi(1)),
    "overloads": attempt(lambda: H.create_safe_sheet_name("x", "ab")),
    "out lists": attempt(lambda: H.cell_name_to_index("A1", row, [])), "row": row,
    "type_of": attempt(H._type_of), "again": attempt(H.get_version),
}))
""")
    text = [binding_text(BRIDGE, "getsa_DPI"), True]
    assert out.pop("fields") == PROPERTIES and out.pop("row") == []
    assert out == {key: text for key in out}


def test_an_unbound_factory_class_fails_the_setter_for_foreign_wrappers_and_the_read(run_py, stage):
    factory_bridge = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_CustomIm_A6AC0F42"
    out = run_json(run_py, stage, f"{factory_bridge}.btp_IsAssignable", """
book = t.Workbook()
before = host.refhost_live_handles()
print(json.dumps({
    "read": attempt(lambda: H.custom_implementation_factory),
    "handles kept": host.refhost_live_handles() - before,
    "none": attempt(lambda: H.set_custom_implementation_factory(None)),
    "foreign": attempt(lambda: H.set_custom_implementation_factory(book)),
    "helper works": H.get_version() is None,
}))
""")
    text = [binding_text(factory_bridge, "btp_IsAssignable"), True]
    assert out == {"read": text, "handles kept": 0, "none": None, "foreign": text, "helper works": True}


def test_an_unbound_parameter_type_array_table_refuses_only_wrappers(run_py, stage):
    array_class = ARRAY_ASKED.rsplit(".", 1)[0]
    out = run_json(run_py, stage, ARRAY_ASKED, """
P = t.ParameterType
print(json.dumps({
    "list": attempt(lambda: H.add_add_in_function("F", 0, 1, [P.VALUE], P.VALUE)),
    "wrapper": attempt(lambda: H.add_add_in_function("F", 0, 1, t.Workbook(), P.VALUE)),
}))
""")
    assert out == {"list": None, "wrapper": [binding_text(array_class, "btp_IsAssignable"), True]}
