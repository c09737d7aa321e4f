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


# Described types the refused bodies below may name, in a file of their own
# so that the body's lines are x.api:2 and on.
SUPPORT = HEADER + """class Book 00000010
interface IPeer 00000011
struct Area 00000012
enum Level 00000013
  LOW 0
"""
# Arrays of int32 (wrapper and converter), Level (converter) and Book (wrapper).
GENERIC = ("readers\n" + "".join(f"  {name}\n" for name in ["Int32", "Level"] + [f"Other{i}" for i in range(98)]) +
           "array Int32 A4A29720 int32 wrapper converter\n"
           "array Level 00000013 Level converter\n"
           "array Book 00000010 Book wrapper\n")
OUT_FORMS = ("bool, int16, int32, int64, uint8, double, float32, char, str, object, Color, an enumeration, a class, "
             "a value type, an array with 'wrapper' and 'converter'")


def problems(parse, files):
    with pytest.raises(apidesc.DescriptionError) as info:
        parse(files)
    return str(info.value).split("\n")


# A type file's body (after the namespace line) and every problem reported.
@pytest.mark.parametrize("body, expected", [
    # lines
    ("clas A 00000001\n  ctor ()\n",
     ["x.api:2: expected a namespace line or a type line starting with class, interface, struct, enum, flags, "
      "found 'clas'"]),
    ("class A 0000000G\n",
     ["x.api:2: expected an ElementHash of eight hex digits (0-9, A-F) or 'provisional', found '0000000G'"]),
    ("enum Level2 provisional\nenum Level3 0000000E\n", ["x.api:3: expected members in the enumeration 'Level3', found none"]),
    ("class A\n", ["x.api:2: expected a type line '<kind> <Name> <ElementHash> [options]', found 'class A'"]),
    ("class 3D 00000001\n",
     ["x.api:2: expected a type name (letters, digits and '_', not starting with a digit), found '3D'"]),
    ("namespace Varnox.Tabrix\n",
     ["x.api:2: expected 'namespace <.NET namespace> module <Python module>', found 'namespace Varnox.Tabrix'"]),
    ("namespace Other.Place module varnox.tabrix.other\nclass A 00000001\n  method M (x: Strng)\n",
     ["x.api:2: expected the namespace Varnox.Tabrix or one below it, found 'Other.Place'"]),
    ("namespace Varnox.Tabrix.Charts module tabrix.charts\n",
     ["x.api:2: expected the module varnox.tabrix or one below it, found 'tabrix.charts'"]),
    ("  prop X: int32 get\n", ["x.api:2: expected a type line before its members, found 'prop X: int32 get'"]),
    # options
    ("class A 00000001 sealed\n",
     ["x.api:2: expected a type option (base=, abstract, disposable, iterable, interfaces=, element=, "
      "replaces-converter-errors), found 'sealed'"]),
    ("class A 00000001 interfaces=_INothing\n",
     ["x.api:2: expected an interop interface (_IterableWrapper, _IColWrapper, _IDisposableWrapper, "
      "_IListWrapper), found '_INothing'"]),
    ("class A 00000001 interfaces=_IColWrapper,_IColWrapper\n",
     ["x.api:2: expected each interop interface once, found '_IColWrapper' again"]),
    ("class A 00000001 disposable base=Book disposable\n", ["x.api:2: expected each option once, found 'disposable' again"]),
    ("class A 00000001 element=\n", ["x.api:2: expected a value after 'element=', found nothing"]),
    ("enum E 00000001 disposable\n  A 1\n", ["x.api:2: expected an enumeration option (uint8) once, found 'disposable'"]),
    ("enum E 00000001 uint8 uint8\n  A 1\n", ["x.api:2: expected an enumeration option (uint8) once, found 'uint8'"]),
    ("class A 00000001 base=Nowhere\n",
     ["x.api:2: expected a described class as the base of 'A', found 'Nowhere', which is not described"]),
    ("class A 00000001 base=Level\n", ["x.api:2: expected a class as the base of 'A', found the enumeration 'Level'"]),
    ("class A 00000001 base=B\nclass B 00000002 base=A\n",
     ["x.api:2: expected a chain of bases that ends, found A -> B -> A"]),
    ("class A 00000001 element=Boook\n",
     ["x.api:2: expected a described type as the element of 'A', found 'Boook', which is not described "
      "(did you mean 'Book'?)"]),
    # members
    ("class A 00000001\n  mthod M ()\n",
     ["x.api:3: expected a member line (ctor, [static] method, [static] prop, indexer), found 'mthod M ()'"]),
    ("class A 00000001\n  method M ( -> int32\n",
     ["x.api:3: expected '[static] method <Name>[=<python_name>] (<parameters>) [-> <kind>]', "
      "found 'method M ( -> int32'"]),
    ("class A 00000001\n  prop X int32 get\n",
     ["x.api:3: expected '[static] prop <Name>[=<python_name>]: <kind> get [set]', found 'prop X int32 get'"]),
    ("class A 00000001\n  method M (x int32)\n",
     ["x.api:3: expected a parameter '<keyword>: [out|ref] <kind>', found 'x int32'"]),
    ("class A 00000001\n  method M (x: int32, x: str)\n", ["x.api:3: expected parameter names used once, found 'x' twice"]),
    ("class A 00000001\n  method M ()\n  method N ()\n  method M (x: int32)\n",
     ["x.api:5: expected the overloads of 'M' together, found one after 'N' (the first at x.api:3)"]),
    ("class A 00000001\n  method M ()\n  static method M (x: int32)\n",
     ["x.api:4: expected the overloads of 'M' all instance methods, as the first (x.api:3), found a static one"]),
    ("class A 00000001\n  method M ()\n  method M=mm (x: int32)\n",
     ["x.api:4: expected the overloads of 'M' all named 'm' in Python, as the first (x.api:3), found 'mm'"]),
    ("class A 00000001\n  prop X: int32 set\n", ["x.api:3: expected a readable property ('get' or 'get set'), found 'set'"]),
    ("class A 00000001\n  prop X: int32 get\n  prop X: str get\n",
     ["x.api:4: expected property names used once in 'A', found 'X' again (first at x.api:3)"]),
    ("class A 00000001\n  prop X: int32 get\n  method X=x ()\n",
     ["x.api:4: expected Python names used once in 'A', found 'x' for the method X and for the property X (x.api:3)"]),
    ("class A 00000001\n  static prop X: int32 get set\n  static method SetX ()\n",
     ["x.api:4: expected Python names used once in 'A', found 'set_x' for the method SetX and for the setter of the "
      "static property X (x.api:3)"]),
    ("class A 00000001\n  method GetType () -> str\n",
     ["x.api:3: expected a Python name that is not one every wrapper class has (get_type, _type_of, _cast_to, "
      "_cast_from, _reinterpret_obj, _cast_as, _is_assignable, __enter__, __exit__), found 'get_type'"]),
    ("class A 00000001\n  indexer -> Book\n  indexer -> Book\n",
     ["x.api:4: expected one indexer, found a second one (the first at x.api:3)"]),
    ("interface I 00000001\n  ctor ()\n", ["x.api:3: expected no constructor in an interface, found 'ctor ()'"]),
    ("enum E 00000001\n  A 1\n  A 2\n", ["x.api:4: expected member names used once in 'E', found 'A' again (first at x.api:3)"]),
    ("enum E 00000001\n  A 4294967296\n",
     ["x.api:3: expected a value within 32 bits (-2147483648 to 2147483647), found 4294967296"]),
    ("enum E 00000001\n  Low 1\n",
     ["x.api:3: expected an enumeration member '<NAME> <value>' (upper-case name, decimal value), found 'Low 1'"]),
    ("enum E 00000001\n", ["x.api:2: expected members in the enumeration 'E', found none"]),
    ("class A 00000001\nclass A 00000002\n",
     ["x.api:3: expected one description of 'Varnox.Tabrix.A', found a second one (the first at x.api:2)"]),
    # kinds: misspelt, undescribed, or where they have no native form
    ("class A 00000001\n  method M (x: Nowhere)\n",
     ["x.api:3: expected a value kind or a described type, found 'Nowhere', which is not described"]),
    ("class A 00000001\n  method M () -> Bok\n",
     ["x.api:3: expected a value kind or a described type, found 'Bok', which is not described (did you mean 'Book'?)"]),
    ("class A 00000001\n  prop P: Int32 get\n",
     ["x.api:3: expected a value kind or a described type, found 'Int32', which is not described "
      "(did you mean 'int32'?)"]),
    ("class A 00000001\n  method M (x: int-32)\n",
     ["x.api:3: expected a kind (a value kind, a described type or '<element kind>[]'), found 'int-32'"]),
    ("class A 00000001\n  method M (x: void)\n", ["x.api:3: expected a parameter kind, found 'void'"]),
    ("class A 00000001\n  method M () -> IList\n", ["x.api:3: expected a kind that can be a result, found 'IList'"]),
    ("class A 00000001\n  prop P: IList get\n", ["x.api:3: expected a kind that can be a property, found 'IList'"]),
    ("class A 00000001\n  method M (x: bool[])\n",
     ["x.api:3: expected an array of an element kind listed in generic.api, found 'bool[]'"]),
    ("class A 00000001\n  method M (x: int32[][])\n",
     ["x.api:3: expected an array of an element kind listed in generic.api, found 'int32[][]'"]),
    ("class A 00000001\n  method M (x: Book[])\n",
     ["x.api:3: expected an array with a converter as a parameter (generic.api:104 has no 'converter'), found 'Book[]'"]),
    ("class A 00000001\n  method M () -> Level[]\n",
     ["x.api:3: expected an array with a wrapper type as a result (generic.api:103 has no 'wrapper'), found 'Level[]'"]),
    ("class A 00000001\n  prop P: Book[] get set\n",
     ["x.api:3: expected an array with a converter as a property (generic.api:104 has no 'converter'), found 'Book[]'"]),
    ("class A 00000001\n  indexer -> int32\n",
     ["x.api:3: expected a described class or object as the indexer's element, found 'int32'"]),
    ("class A 00000001\n  method M (x: out Decimal)\n",
     [f"x.api:3: expected an out parameter of a kind with an out form ({OUT_FORMS}), found 'out Decimal'"]),
    ("class A 00000001\n  ctor (x: ref IPeer)\n",
     [f"x.api:3: expected a ref parameter of a kind with an out form ({OUT_FORMS}), found 'ref IPeer'"]),
    ("class A 00000001\n  static method M (x: ref Level[])\n",
     [f"x.api:3: expected a ref parameter of a kind with an out form ({OUT_FORMS}), found 'ref Level[]'"]),
    # overloads with one signature
    ("class A 00000001\n  method M (x: str, y: out int32)\n  method M (y: int32)\n"
     "  method M (name: str, count: out int32)\n",
     ["x.api:5: expected the overloads of 'M' to differ in their parameter kinds or modes, "
      "found the signature (str, out int32) of x.api:3 again"]),
    ("class A 00000001\n  ctor (x: Book)\n  ctor (y: Varnox.Tabrix.Book)\n",
     ["x.api:4: expected the constructors of 'A' to differ in their parameter kinds or modes, "
      "found the signature (Varnox.Tabrix.Book) of x.api:3 again"]),
])
def test_refused_descriptions(parse, body, expected):
    assert problems(parse, {"support.api": SUPPORT, "generic.api": GENERIC, "x.api": HEADER + body}) == expected


def test_overloads_may_share_kinds_in_another_order_or_mode(parse):
    api = parse({"support.api": SUPPORT, "x.api": HEADER + "class A 00000001\n  method M (x: str, y: int32)\n"
                 "  method M (y: int32, x: str)\n  method M (x: str, y: ref int32)\n  method M ()\n"})
    assert len(api.type("A").methods[0].overloads) == 4


def test_every_out_form_is_accepted(parse):
    body = ("class A 00000001\n  method M (a: out bool, b: ref int16, c: out int32, d: ref int64, e: out uint8, "
            "f: ref double, g: out float32, h: ref char, i: ref str, j: out object, k: ref Level, l: out Book, "
            "m: ref Area, n: out int32[])\n")
    api = parse({"support.api": SUPPORT, "generic.api": GENERIC, "x.api": HEADER + body})
    assert [p.mode for p in api.type("A").methods[0].overloads[0].params] == ["out", "ref"] * 4 + ["ref"] + \
        ["out", "ref"] * 2 + ["out"]


# Module and generic array files: the file's text and every problem reported.
@pytest.mark.parametrize("name, text, expected", [
    ("x.module", "types\n  A\nmodule varnox.tabrix.other\n  B\n",
     ["x.module:1: expected 'module <Python module>' before its lists, found 'types'",
      "x.module:4: expected an item under one of the lists submodules, interop, types, enums, found 'B'"]),
    ("x.module", "module varnox.tabrix.other\nclasses\n  A\n",
     ["x.module:2: expected 'module <Python module>' or a list name (submodules, interop, types, enums), "
      "found 'classes'"]),
    ("x.module", "module varnox.tabrix.other\n  A\n",
     ["x.module:2: expected an item under one of the lists submodules, interop, types, enums, found 'A'"]),
    ("x.module", "module varnox.tabrix.other\ntypes\n  Book\n  Area\n  Book\n",
     ["x.module:5: expected names used once in the types list of 'varnox.tabrix.other', found 'Book' again"]),
    ("x.module", "module varnox.tabrix.other\ntypes\n  Book\ntypes\n  Area\n",
     ["x.module:4: expected one 'types' list in 'varnox.tabrix.other', found a second one (the first at x.module:2)"]),
    ("x.module", "module varnox.tabrix.other\nmodule varnox.tabrix.other\ntypes\n  A\n  A\n",
     ["x.module:2: expected one order for 'varnox.tabrix.other', found a second one (the first at x.module:1)"]),
    ("x.module", "module varnox.tabrix.other\ninterop\n  _IColWrapers\n",
     ["x.module:3: expected an interop type (_IterableWrapper, _IColWrapper, _IDisposableWrapper, _IListWrapper, "
      "_ColBaseWrapper), found '_IColWrapers'"]),
    ("x.module", "module varnox.tabrix\ntypes\n  Book\n  IPeer\nenums\n  Other\n",
     ["support.api:4: expected 'Area' in the types list of varnox.tabrix (x.module:2), "
      "found a described type that is not listed",
      "support.api:5: expected 'Level' in the enums list of varnox.tabrix (x.module:5), "
      "found a described type that is not listed"]),
    ("generic.api", "  Int32\n", ["generic.api:1: expected an item under 'readers' or 'types', found 'Int32'"]),
    ("generic.api", "readers\n  Int32\n", ["generic.api:1: expected 100 reader entries, found 1"]),
    ("generic.api", "reader\n  Int32\n  Level\n",
     ["generic.api:1: expected 'readers' or an array line 'array <stem> <ElementHash> <element kind> [wrapper] "
      "[converter] [iterator]', found 'reader'"]),
    ("generic.api", "arrays Int32 A4A29720 int32 wrapper\n",
     ["generic.api:1: expected 'readers' or an array line 'array <stem> <ElementHash> <element kind> [wrapper] "
      "[converter] [iterator]', found 'arrays Int32 A4A29720 int32 wrapper'"]),
    ("generic.api", "array Int32 A4A29720 int32\n",
     ["generic.api:1: expected 'wrapper', 'converter' or both for the array 'Int32', found neither"]),
    ("generic.api", "array Int32 A4A29720 int32 wraper\n",
     ["generic.api:1: expected the array flags 'wrapper', 'converter' and 'iterator', found 'wraper'"]),
    ("generic.api", "array Int32 A4A29720 int32 iterator\n",
     ["generic.api:1: expected 'wrapper', 'converter' or both for the array 'Int32', found neither"]),
    ("generic.api", "array Int32 A4A29720 int32 wrapper iterator\ntypes\n  _ArrayWrapper_A4A29720\n  _IterWrapper_A4A29721\n",
     ["generic.api:2: expected '_IterWrapper_A4A29720' in the types list of generic.api, found none",
      "generic.api:2: expected the types list to name described generic types only, "
      "found '_IterWrapper_A4A29721', which no array line makes"]),
    ("generic.api", "array Int32 A4A29720 int32 wrapper\ntypes\n  _ArrayWrapper_A4A29720\n  Int32\n",
     ["generic.api:4: expected a generic type name (_ArrayWrapper_<hash> or _IterWrapper_<hash>), found 'Int32'"]),
    ("generic.api", "array Int32 A4A29720 int32 converter\n",
     ["generic.api:1: expected a reader entry for 'Int32' in the readers list, found none"]),
    ("generic.api", "array Int32 A4A29720 int32 wrapper\narray Int32 A4A29721 int32 wrapper\n",
     ["generic.api:2: expected array stems used once, found 'Int32' again (first at generic.api:1)"]),
    ("generic.api", "array Int32 A4A29720 int32 wrapper\narray Number A4A29721 int32 wrapper\n",
     ["generic.api:2: expected one array line per element kind, found a second one for 'int32' "
      "(the first at generic.api:1)"]),
    ("generic.api", "array Paper 00000010 Paper wrapper\n",
     ["generic.api:1: expected a value kind or a described type, found 'Paper', which is not described"]),
])
def test_refused_module_and_array_files(parse, name, text, expected):
    assert problems(parse, {"support.api": SUPPORT, name: text}) == expected


# Modules below the root: each is listed by its parent, which is described.
@pytest.mark.parametrize("files, expected", [
    ({"p.module": "module varnox.tabrix.drawing\nsubmodules\n  texts\n",
      "t.api": "namespace Varnox.Tabrix.Drawing.Shapes module varnox.tabrix.drawing.shapes\nclass A 00000001\n"},
     ["t.api:2: expected 'shapes' in the submodules list of varnox.tabrix.drawing (p.module:2), found none"]),
    ({"t.api": "namespace Varnox.Tabrix.Rendering.PdfSecurity module varnox.tabrix.rendering.pdfsecurity\n"
               "class A 00000001\n"},
     ["t.api:2: expected the package 'varnox.tabrix.rendering' described (a type or a module file), found none"]),
    ({"r.module": "module varnox.tabrix\nsubmodules\n  texts\n  drawing\n",
      "d.module": "module varnox.tabrix.drawing\nsubmodules\n  texts\n",
      "t.module": "module varnox.tabrix.texts\n", "u.module": "module varnox.tabrix.drawing.texts\n"},
     ["u.module:1: expected one module named 'texts' (its initializer is texts_module_init), "
      "found 'varnox.tabrix.drawing.texts' and 'varnox.tabrix.texts'"]),
])
def test_refused_module_trees(parse, files, expected):
    assert problems(parse, files) == expected


def test_nested_modules_and_provisional_types(parse):
    """A module file alone makes a module (it may hold nothing); a parent
    creates the described ones of its submodules list in list order. A
    provisional type's hash is the CRC-32 of its .NET full name."""
    api = parse({"r.module": "module varnox.tabrix\nsubmodules\n  rendering\n  saving\n",
                 "p.module": "module varnox.tabrix.rendering\nsubmodules\n  pdfsecurity\n  absent\ntypes\n  Other\n"
                             "  SheetSet\n",
                 "s.module": "module varnox.tabrix.saving\n",
                 "r.api": "namespace Varnox.Tabrix.Rendering module varnox.tabrix.rendering\n"
                          "class SheetSet provisional base=Other\nclass Other 1234ABCD\n",
                 "q.api": "namespace Varnox.Tabrix.Rendering.PdfSecurity module varnox.tabrix.rendering.pdfsecurity\n"
                          "enum PdfFlags provisional\n"})
    assert api.submodules("varnox.tabrix") == ["varnox.tabrix.rendering", "varnox.tabrix.saving"]
    assert api.submodules("varnox.tabrix.rendering") == ["varnox.tabrix.rendering.pdfsecurity"]
    sheet_set, other = api.type("SheetSet"), api.type("Other")
    assert (sheet_set.provisional, sheet_set.hash, sheet_set.base) == (True, "4645744C", other)
    assert not other.provisional and api.type("PdfFlags").members == []


def test_every_problem_is_reported_in_file_and_line_order(parse):
    """Reading goes on past a problem: one run names them all, and a line left
    out (a type line that cannot be read takes its members along) does not
    make more of them."""
    files = {"support.api": SUPPORT,
             "b.api": HEADER + "class B 00000001\n  method M (x: Strng)\n  prop P: int32 set\n",
             "a.api": HEADER + "clas A 00000001\n  method M (x: Nowhere)\nclass C 0000000c\n  ctor (x: Book)\n"
                               "  ctor (y: Book)\n"}
    assert problems(parse, files) == [
        "a.api:2: expected a namespace line or a type line starting with class, interface, struct, enum, flags, "
        "found 'clas'",
        "a.api:4: expected an ElementHash of eight hex digits (0-9, A-F) or 'provisional', found '0000000c'",
        "a.api:6: expected the constructors of 'C' to differ in their parameter kinds or modes, "
        "found the signature (Book) of a.api:5 again",
        "b.api:3: expected a value kind or a described type, found 'Strng', which is not described",
        "b.api:4: expected a readable property ('get' or 'get set'), found 'set'",
    ]


def test_ambiguous_names_need_the_namespace(parse):
    files = {"a.api": HEADER + "class Chart 00000001\nclass User 00000003\n  prop C: Chart get\n",
             "b.api": "namespace Varnox.Tabrix.Charts module varnox.tabrix.charts\nclass Chart 00000002\n"}
    assert problems(parse, files) == [
        "a.api:4: expected a value kind or a described type, named by one of 'Varnox.Tabrix.Chart', 'Charts.Chart', "
        "found the ambiguous name 'Chart'"]
    files["a.api"] = HEADER + "class Chart 00000001\nclass User 00000003\n  prop C: Charts.Chart get\n"
    api = parse(files)
    assert api.type("User").props[0].kind.type.module == "varnox.tabrix.charts"


def test_a_concrete_collection_carries_its_element_type(parse):
    files = {"support.api": SUPPORT,
             "x.api": HEADER + "class Books 00000020 element=Varnox.Tabrix.Book interfaces=_IterableWrapper,_IColWrapper\n"
                               "class Peers 00000021 element=IPeer\n",
             "y.api": "namespace Varnox.Tabrix.Charts module varnox.tabrix.charts\nclass Book 00000030\n"
                      "class Shelf 00000031 element=Charts.Book\n"}
    api = parse(files)
    assert api.type("Books").element is api.type("Varnox.Tabrix.Book")
    assert api.type("Peers").element is api.type("IPeer")
    assert api.type("Shelf").element is api.type("Charts.Book")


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
