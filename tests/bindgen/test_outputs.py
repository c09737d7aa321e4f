"""The generator's two sides agree: for every generated bridge member, the
delegate type the module calls through is the signature the reference host's
bridge member is written with. Checked on the real description and on a
scratch description that uses the kinds and member forms Workbook lacks."""
import re
import subprocess
import sys
from pathlib import Path

import pytest

import apidesc
import bindgen
import emit_module
import emit_refhost
import kinds
import naming

SCRATCH = """namespace Varnox.Tabrix module varnox.tabrix
class Sample 0000000A
  ctor ()
  ctor (name: str, size: int64, ratio: float32, flag: bool)
  method Measure (count: out int32, total: ref double, label: out str) -> bool
  method Stamp (when: DateTime, span: TimeSpan, amount: Decimal, id: Guid) -> DateTime
  method Blob (data: bytes, value: object, letter: char, small: int16, tiny: uint8) -> bytes
  method Pick (kind: Level, peer: IPeer, area: Area) -> IPeer
  method Streams (s: Stream, a: ArrayList, e: IEnumerator, l: IList) -> Stream
  method Area () -> Area
  method Guid () -> Guid
  static method Make (seed: int32) -> Sample
  static method Make (name: str) -> Sample
  prop Level: Level get set
  prop Peer: IPeer get set
  prop Tint: Color get set
  static prop Default: Sample get set
  static prop Count: int32 get
  indexer -> Sample
interface IPeer 0000000B
  method Ping () -> int32
struct Area 0000000C replaces-converter-errors
  ctor (rows: int32)
  prop Rows: int32 get set
enum Level 0000000D
  LOW 0
  HIGH 1
"""


# The neutral C types of the module's delegates as the C# bridges write them.
CS_TYPES = {
    "void": "void", "int32_t": "int", "uint64_t": "ulong", "uint8_t": "byte", "uint16_t": "ushort",
    "int16_t": "short", "int64_t": "long", "double": "double", "float": "float",
    "StringView": "StringView", "InteropArg": "InteropArg", "ByteArrayView": "ByteArrayView",
    "ReturnedRef": "ReturnedRef", "ReturnedValue": "ReturnedValue",
}


def as_csharp(ctype, result=False):
    """A delegate's C type as C# writes it: a Python object (void* in the
    return register, void** as an out slot) is an nint; a record's address
    (const void*, void*) stays void*."""
    t = ctype.replace("const ", "").replace(" ", "")
    if t == "void*" and result:
        return "nint"
    if t == "void**":
        return "nint*"
    base = t.rstrip("*")
    return CS_TYPES.get(base, f"<unknown {base}>") + "*" * (len(t) - len(base))


def refhost_signatures(files):
    """{(bridge class, member): [return type, argument types...]} of the
    [UnmanagedCallersOnly] members of the generated C# bridge classes."""
    out = {}
    for name, text in files.items():
        if not name.startswith("Bridge_"):
            continue
        namespace = re.search(r"^namespace ([\w.]+);$", text, re.M).group(1)
        cls = namespace + "." + re.search(r"^public static unsafe class (\w+)$", text, re.M).group(1)
        for m in re.finditer(r"\[UnmanagedCallersOnly\]\n\s*public static (\w+\*?) (\w+)\((.*?)\)$", text, re.M):
            ret, member, args = m.groups()
            types = [a.strip().rsplit(" ", 1)[0] for a in args.split(",")] if args.strip() else []
            assert (cls, member) not in out, (cls, member)
            out[(cls, member)] = [ret] + types
    return out


def module_signatures(api, files):
    """The same from the delegate types of the generated Python side."""
    out = {}
    for t in api.types:
        if t.is_enum:
            continue
        text = files[f"type_{naming.c_ident(t.full_name)}.cpp"]
        slots = naming.slots(t)
        for m in re.finditer(rf"{t.name}_delegates\(\)\.slot<(.+?) \(\*\)\((.*?)\)>\((\d+)\)", text):
            ret, args, index = m.groups()
            types = [a.strip() for a in args.split(",")] if args.strip() else []
            out[(naming.bridge_class(t), slots[int(index)])] = [ret] + types
    return out


def normalize(types):
    """A delegate signature (return type first) in C#."""
    return [as_csharp(types[0], result=True)] + [as_csharp(t) for t in types[1:]]


@pytest.fixture(params=["description", "scratch"])
def generated(request, api, parse):
    if request.param == "scratch":
        api = parse({"x.api": SCRATCH})
    return api, emit_module.outputs(api), emit_refhost.outputs(api)


def test_both_sides_agree_on_every_signature(generated):
    api, module_files, refhost_files = generated
    python_side = module_signatures(api, module_files)
    dotnet_side = refhost_signatures(refhost_files)
    assert python_side, "no delegate calls found"
    for key, signature in python_side.items():
        assert key in dotnet_side, key
        assert dotnet_side[key] == normalize(signature), key


def test_every_slot_is_registered_and_called(generated):
    api, module_files, refhost_files = generated
    dotnet_side = refhost_signatures(refhost_files)
    called = module_signatures(api, module_files)
    for t in api.types:
        bridge = naming.bridge_class(t)
        for member in naming.slots(t):
            assert (bridge, member) in dotnet_side, (bridge, member)
            if not member.startswith("btp_") and not t.is_enum:
                assert (bridge, member) in called, (bridge, member)


def test_scratch_shapes(parse):
    api = parse({"x.api": SCRATCH})
    text = emit_module.outputs(api)["type_Varnox_Tabrix_Sample.cpp"]
    # Out and ref parameters: the holder converter, then the values written back.
    assert "convert_out_arg, &a0_holder" in text and "shapes::finish_with_outs(res, out_lists, out_values, 3)" in text
    # Static members: the status check first, the static setter, the field descriptor table.
    assert '{"set_default", Sample_set_default_static, METH_O | METH_STATIC, nullptr}' in text
    assert "kSampleStaticFields" in text and "Sample_install_static_properties" in text
    assert "if (Sample_check_init()) return nullptr;" in text
    assert "shapes::WrapperForm::kClass" in text
    files = emit_module.outputs(api)
    assert "shapes::WrapperForm::kInterface" in files["type_Varnox_Tabrix_IPeer.cpp"]
    assert "shapes::WrapperForm::kValue, Area_delegates, Area_check_init, 3, true}" in files["type_Varnox_Tabrix_Area.cpp"]


@pytest.mark.parametrize("side, emitter", [("module", emit_module), ("refhost", emit_refhost)])
def test_outputs_are_stable_and_listed(api, tmp_path, capsys, side, emitter):
    first = emitter.outputs(api)
    assert emitter.outputs(api) == first
    assert bindgen.main(["--api", str(bindgen_api_dir()), "--side", side, "--list"]) == 0
    assert capsys.readouterr().out.strip().split(";") == sorted(first)
    out = tmp_path / "gen"
    assert bindgen.main(["--api", str(bindgen_api_dir()), "--side", side, "--out", str(out)]) == 0
    assert sorted(p.name for p in out.iterdir()) == sorted(first)
    stamp = {p.name: p.stat().st_mtime_ns for p in out.iterdir()}
    assert bindgen.main(["--api", str(bindgen_api_dir()), "--side", side, "--out", str(out)]) == 0
    assert {p.name: p.stat().st_mtime_ns for p in out.iterdir()} == stamp  # unchanged files are not rewritten


def test_generic_array_classes_offer_their_slot_members(api):
    """The module binds the members of each SiApiArray_<hash> class by name."""
    text = emit_refhost.outputs(api)["Arrays.g.cs"]
    classes = re.split(r"^public static unsafe class ", text, flags=re.M)[1:]
    found = {c.split("\n", 1)[0]: re.findall(r"\[UnmanagedCallersOnly\]\n\s*public static [\w*]+ (\w+)\(", c)
             for c in classes}
    assert found == {naming.array_class(a).rsplit(".", 1)[1]: list(naming.array_members(a)) for a in api.arrays}
    assert "namespace Varnox.Bindrel.Generic;" in text


def bindgen_api_dir():
    return Path(__file__).resolve().parents[2] / "api"


def write_description(directory, body):
    (directory / "x.api").write_text("namespace Varnox.Tabrix module varnox.tabrix\n" + body)
    return str(directory)


@pytest.mark.parametrize("args", [["--side", "module", "--list"], ["--side", "refhost", "--out", "gen"],
                                  ["--slots", "A"]])
def test_description_errors_name_the_line(tmp_path, capsys, args):
    """Every way of running the generator reads the description first and
    prints its problems, one a line, without writing anything."""
    api_dir = write_description(tmp_path, "class A 00000001\n  method M (x int32)\n  method N (x: out Decimal)\n")
    args = [str(tmp_path / a) if a == "gen" else a for a in args]
    assert bindgen.main(["--api", api_dir] + args) == 1
    assert capsys.readouterr() == ("", "bindgen: x.api:3: expected a parameter '<keyword>: [out|ref] <kind>', "
                                       "found 'x int32'\n"
                                       "bindgen: x.api:4: expected an out parameter of a kind with an out form (bool, "
                                       "int16, int32, int64, uint8, double, float32, char, str, object, Color, an enumeration, "
                                       "a class, a value type, an array with 'wrapper' and 'converter'), "
                                       "found 'out Decimal'\n")
    assert not (tmp_path / "gen").exists()


def failing(*_args, **_kwargs):
    raise ValueError("no finisher for int32")


def failing_for(function, kind_name):
    """`function` (its first argument a kind), failing for one kind."""
    def run(kind, *args, **kwargs):
        if str(kind) == kind_name:
            raise ValueError(f"no finisher for {kind_name}")
        return function(kind, *args, **kwargs)
    return run


WRITTEN = "class A 00000001\n  method M (row: out int32) -> int32\n  prop P: double get set\n"


# A writer function that fails, and where the failure is reported: the line of
# the member, property or type being written.
@pytest.mark.parametrize("side, target, name, kind, expected", [
    ("module", kinds, "out_slot", "int32", "x.api:3: expected a member"),
    ("module", kinds, "wrap_value", "double", "x.api:4: expected a property"),
    ("module", kinds, "local", "double", "x.api:4: expected a property"),
    ("module", emit_module, "table_functions", None, "x.api:2: expected a type"),
    ("refhost", emit_refhost, "decode", None, "x.api:3: expected a member"),
    ("refhost", emit_refhost, "result_code", "double", "x.api:4: expected a property"),
    ("refhost", emit_refhost, "plumbing_functions", None, "x.api:2: expected a type"),
])
def test_a_failure_while_writing_is_reported_at_its_place(tmp_path, capsys, monkeypatch, side, target, name, kind,
                                                          expected):
    api_dir = write_description(tmp_path, WRITTEN)
    monkeypatch.setattr(target, name, failing_for(getattr(target, name), kind) if kind else failing)
    assert bindgen.main(["--api", api_dir, "--side", side, "--out", str(tmp_path / "gen")]) == 1
    assert capsys.readouterr() == ("", f"bindgen: {expected} the generator can write, "
                                       f"found ValueError: no finisher for {kind or 'int32'}\n")
    assert not (tmp_path / "gen").exists()


def test_failures_while_writing_are_all_reported(parse, monkeypatch):
    api = parse({"x.api": "namespace Varnox.Tabrix module varnox.tabrix\nclass A 00000001\n  prop P: double get\n"
                          "class B 00000002\nclass C 00000003\n  static method Q () -> double\n"})
    monkeypatch.setattr(kinds, "wrap_value", failing_for(kinds.wrap_value, "double"))
    with pytest.raises(apidesc.DescriptionError) as info:
        emit_module.outputs(api)
    assert str(info.value).split("\n") == [
        "x.api:3: expected a property the generator can write, found ValueError: no finisher for double",
        "x.api:6: expected a member the generator can write, found ValueError: no finisher for double"]


def test_the_command_reports_problems_without_a_traceback(tmp_path):
    api_dir = write_description(tmp_path, "class A 00000001\n  method M (x: out Decimal, y: Strng)\n")
    run = subprocess.run([sys.executable, str(Path(bindgen.__file__)), "--api", api_dir, "--side", "module",
                          "--out", str(tmp_path / "gen")],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
    assert (run.returncode, run.stdout) == (1, "")
    assert run.stderr.splitlines() == [
        "bindgen: x.api:3: expected an out parameter of a kind with an out form (bool, int16, int32, int64, uint8, "
        "double, float32, char, str, object, Color, an enumeration, a class, a value type, an array with 'wrapper' and "
        "'converter'), found 'out Decimal'",
        "bindgen: x.api:3: expected a value kind or a described type, found 'Strng', which is not described"]


def readme_type_options():
    """The type options api/README.md documents (the list after "The options:")."""
    text = (bindgen_api_dir() / "README.md").read_text()
    section = text[text.index("  The options:"):text.index("- Members")]
    return re.findall(r"`([a-z][a-z-]*=?)[^`]*`", section)


def test_every_documented_type_option_is_accepted_and_written(parse):
    assert sorted(readme_type_options()) == sorted(apidesc.TYPE_OPTIONS)
    files = {"x.api": "namespace Varnox.Tabrix module varnox.tabrix\n"
                      "class Item 00000001\nclass ItemBase 00000002\n"
                      "class Items 00000003 base=ItemBase abstract disposable iterable "
                      "interfaces=_IterableWrapper,_IDisposableWrapper element=Item replaces-converter-errors\n"
                      "  method First () -> Item\n"}
    api = parse(files)
    items = api.type("Items")
    assert (items.base, items.abstract, items.disposable, items.iterable, items.interfaces, items.element,
            items.replaces_converter_errors) == (api.type("ItemBase"), True, True, True,
                                                 ["_IterableWrapper", "_IDisposableWrapper"], api.type("Item"), True)
    module_files, refhost_files = emit_module.outputs(api), emit_refhost.outputs(api)
    # The element type makes the class a concrete collection, and nothing else changes.
    files["x.api"] = files["x.api"].replace(" element=Item", "")
    plain = parse(files)
    assert "VARNOX_ELEMENT_LIST_METHODS" in module_files["type_Varnox_Tabrix_Items.cpp"]
    assert "VARNOX_ELEMENT_LIST_METHODS" not in emit_module.outputs(plain)["type_Varnox_Tabrix_Items.cpp"]
    assert "SiApiCntList_00000001" in module_files["generated_lists.cpp"]
    assert "SiApiCntList_00000001" not in emit_module.outputs(plain)["generated_lists.cpp"]


COLLECTIONS = """namespace Varnox.Tabrix module varnox.tabrix
class Item 0000000A
class Items 0000000B element=Item
class MoreItems 0000000C base=Items
class Other 0000000D element=Item
"""


def test_concrete_collections_share_the_tables_of_their_element(parse):
    api = parse({"x.api": COLLECTIONS})
    module, refhost = emit_module.outputs(api), emit_refhost.outputs(api)
    lists = module["generated_lists.cpp"]
    # one pair of generic tables per element type, one pair of probes per collection class
    assert re.findall(r'"(Varnox\.Bindrel\.Generic\.\w+)"', lists) == [
        "Varnox.Bindrel.Generic.SiApiCntList_0000000A", "Varnox.Bindrel.Generic.SiApiCntCollection_0000000A"]
    assert re.findall(r"bool (\w+_init_failed)\(", lists) == [
        f"{n}_{t}_init_failed" for n in ("Items", "MoreItems", "Other") for t in ("list", "collection")]
    for name in ("Items", "MoreItems", "Other"):  # a derived collection carries the list of its base
        source = module[f"type_Varnox_Tabrix_{name}.cpp"]
        assert "VARNOX_ELEMENT_LIST_METHODS(kItemListShape)" in source
        assert f"{name}_list_init_failed, {name}_collection_init_failed}})" in source
    members = re.findall(r"public static \w+ (\w+)\(ulong h", refhost["Lists.g.cs"])
    assert members == [
        "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop",
        "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf",
        "SqLength", "Add", "Remove", "Clear", "SqInplaceConcat", "SqInplaceRepeat", "SqContains", "CountOf"]


SUBMODULE_ENUM = """namespace Varnox.Tabrix.Vba module varnox.tabrix.vba
enum VbaLevel 0000000E
  LOW 0
  HIGH 1
"""


@pytest.mark.parametrize("files", [None, {"x.api": SCRATCH, "vba.api": SUBMODULE_ENUM}], ids=["description", "scratch"])
def test_each_enumeration_names_the_module_that_builds_it(api, parse, files):
    """The module an enumeration class reports (for pickle) is the module
    whose registration list builds and adds it."""
    if files:
        api = parse(files)
    generated = emit_module.outputs(api)
    registration = generated["generated_registration.cpp"]
    builder_of = {}
    for key, entries in re.findall(r"const shapes::EnumEntry k(\w+)_enums\[\] = \{(.*?)\};", registration, re.S):
        module = re.search(rf'ModuleSpec \w+\{{"([\w.]+)", k{key}_interop', registration).group(1)
        for name in re.findall(r'\{"(\w+)", \w+_build_enum\}', entries):
            builder_of[name] = module
    enums = [t for t in api.types if t.is_enum]
    assert sorted(builder_of) == sorted(t.name for t in enums)
    for t in enums:
        text = generated[f"type_{naming.c_ident(t.full_name)}.cpp"]
        shape = re.search(rf'EnumShape k{t.name}Shape\{{"{t.name}", "([\w.]+)"', text).group(1)
        assert shape == builder_of[t.name] == t.module
