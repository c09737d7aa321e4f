"""The description parser: what it reads, what it refuses, and the facts of the
worked types that the rest of the generator relies on."""
import pytest

import apidesc

HEADER = "namespace Varnox.Tabrix module varnox.tabrix\n"


@pytest.mark.parametrize("net, py", [
    ("HasExernalLinks", "has_exernal_links"),
    ("RefreshDynamicArrayFormulas", "refresh_dynamic_array_formulas"),
    ("IsWorkbookProtectedWithPassword", "is_workbook_protected_with_password"),
    ("ODSPageBackground", "ods_page_background"),
    ("CreateTabrixColor", "create_tabrix_color"),
    ("BuiltInDocumentProperties", "built_in_document_properties"),
    ("Save", "save"),
])
def test_snake_case(net, py):
    assert apidesc.snake_case(net) == py


@pytest.mark.parametrize("body, message", [
    ("class A 0000000G\n", "bad line"),
    ("class A 00000001 sealed\n", "unknown type option"),
    ("class A 00000001 interfaces=_INothing\n", "unknown interop interface"),
    ("class A 00000001\n  method M (x int32)\n", "bad parameter"),
    ("class A 00000001\n  method M (x: int32, x: str)\n", "repeated parameter"),
    ("class A 00000001\n  method M (x: Nowhere)\n", "unknown type 'Nowhere'"),
    ("class A 00000001\n  method M (x: bool[])\n", "no generic array"),
    ("class A 00000001\n  method M ()\n  method N ()\n  method M (x: int32)\n", "must stand together"),
    ("class A 00000001\n  prop X: int32 set\n", "must be readable"),
    ("class A 00000001\n  prop X: int32 get\n  method X=x ()\n", "Python names used twice"),
    ("enum E 00000001\n  A 1\n  A 2\n", "repeated member"),
    ("enum E 00000001\n  A 4294967296\n", "outside 32 bits"),
    ("enum E 00000001\n", "needs members"),
    ("class A 00000001\nclass A 00000002\n", "described twice"),
    ("  prop X: int32 get\n", "member outside a type"),
])
def test_refused_descriptions(parse, body, message):
    with pytest.raises(apidesc.DescriptionError, match=message):
        parse({"x.api": HEADER + body})


def test_an_array_needs_a_wrapper_or_a_converter(parse):
    with pytest.raises(apidesc.DescriptionError, match="generic.api:1: array 'Int32' needs a wrapper or a converter"):
        parse({"x.api": HEADER, "generic.api": "array Int32 A4A29720 int32\n"})


def test_ambiguous_names_need_the_namespace(parse):
    files = {"a.api": HEADER + "class Chart 00000001\nclass User 00000003\n  prop C: Chart get\n",
             "b.api": "namespace Varnox.Tabrix.Charts module varnox.tabrix.charts\nclass Chart 00000002\n"}
    with pytest.raises(apidesc.DescriptionError, match="ambiguous"):
        parse(files)
    files["a.api"] = HEADER + "class Chart 00000001\nclass User 00000003\n  prop C: Charts.Chart get\n"
    api = parse(files)
    assert api.type("User").props[0].kind.type.module == "varnox.tabrix.charts"


def test_overloads_and_parameters(api):
    wb = api.type("Workbook")
    save = next(m for m in wb.methods if m.py_name == "save")
    assert [[(p.name, str(p.kind)) for p in o.params] for o in save.overloads] == [
        [("file_name", "str"), ("save_format", "SaveFormat")],
        [("file_name", "str")],
        [("file_name", "str"), ("save_options", "SaveOptions")],
        [("stream", "Stream"), ("save_format", "SaveFormat")],
        [("stream", "Stream"), ("save_options", "SaveOptions")],
    ]
    replace = next(m for m in wb.methods if m.py_name == "replace")
    assert len(replace.overloads) == 9
    assert str(replace.overloads[3].params[1].kind) == "str[]"
    assert replace.overloads[3].params[1].kind.array.hash == "CBE911FC"
    assert [len(o.params) for o in wb.ctors] == [0, 1, 1, 1, 2, 2]


def test_enumeration_members_keep_declaration_order_and_aliases(api):
    access = api.type("AccessCacheOptions")
    assert access.kind == "flags"
    assert [(m.name, m.value) for m in access.members[:3]] == [("NONE", 0), ("ALL", -1),
                                                             ("POSITION_AND_SIZE", 3)]
    save_format = api.type("SaveFormat")
    assert len(save_format.members) == 42
    assert len({m.value for m in save_format.members}) == 41
    assert [m.name for m in api.type("ProtectionType").members][-1] == "NONE"


def test_readers_and_arrays(api):
    assert len(api.readers) == 100
    by_stem = {a.stem: a for a in api.arrays}
    assert {s: by_stem[s].reader_index for s in ("Workbook", "Double", "Color", "Int32", "String")} == \
        {"Workbook": 89, "Double": 93, "Color": 94, "Int32": 95, "String": 99}
    assert by_stem["Font"].wrapper and not by_stem["Font"].converter
    parameter_type = by_stem["ParameterType"]
    assert (parameter_type.hash, parameter_type.reader_index, parameter_type.wrapper, parameter_type.converter) == \
        ("7AD42B63", 45, False, True)
    assert parameter_type.element.type is api.type("ParameterType")


# TabrixHelper's static methods as published: Python name, then per overload
# the keywords with their kinds and the result kind.
TABRIX_HELPER_METHODS = [
    ("create_safe_sheet_name", [("name_proposal:str", "str"), ("name_proposal:str replace_char:char", "str")]),
    ("get_text_width", [("text:str font:Font scaling:double", "double")]),
    ("get_version", [("", "str")]),
    ("cell_name_to_index", [("cell_name:str row:out int32 column:out int32", "void")]),
    ("cell_index_to_name", [("row:int32 column:int32", "str")]),
    ("column_index_to_name", [("column:int32", "str")]),
    ("column_name_to_index", [("column_name:str", "int32")]),
    ("row_index_to_name", [("row:int32", "str")]),
    ("row_name_to_index", [("row_name:str", "int32")]),
    ("convert_r1c1_formula_to_a1", [("r_1c1_formula:str row:int32 column:int32", "str")]),
    ("convert_a1_formula_to_r1c1", [("formula:str row:int32 column:int32", "str")]),
    ("get_date_time_from_double", [("double_value:double date1904:bool", "DateTime")]),
    ("get_double_from_date_time", [("date_time:DateTime date1904:bool", "double")]),
    ("get_used_colors", [("workbook:Workbook", "Color[]")]),
    ("add_add_in_function", [("function:str min_count_of_parameters:int32 max_count_of_parameters:int32 "
                              "paramers_type:ParameterType[] function_value_type:ParameterType", "void")]),
    ("merge_files", [("files:str[] cached_file:str dest_file:str", "void")]),
    ("need_quote_in_formula", [("sheet_name:str", "bool")]),
    ("init_for_dot_net_core", [("", "void")]),
]


def test_tabrix_helper_is_static_as_published(api):
    helper = api.type("TabrixHelper")
    assert not helper.ctors and all(m.static for m in helper.methods) and all(p.static for p in helper.props)
    described = [(m.py_name, [(" ".join(f"{p.name}:{'' if p.mode == 'in' else p.mode + ' '}{p.kind}"
                                        for p in o.params), str(o.result)) for o in m.overloads])
                 for m in helper.methods]
    assert described == TABRIX_HELPER_METHODS
    assert [(p.py_name, str(p.kind), p.writable) for p in helper.props] == [
        ("significant_digits", "int32", True), ("dpi", "double", True), ("startup_path", "str", True),
        ("alt_start_path", "str", True), ("library_path", "str", True),
        ("custom_implementation_factory", "CustomImplementationFactory", True),
        ("is_cloud_platform", "bool", True)]


def test_root_orders(api):
    order = api.orders["varnox.tabrix"]
    assert (len(order.submodules), len(order.types), len(order.enums)) == (28, 186, 103)
    described = {t.name for t in api.module_types("varnox.tabrix")}
    assert described <= set(order.types) | set(order.enums)
