"""The generator's two sides agree: for every generated bridge member, the
delegate type the module calls through is the signature the reference host's
bridge member is written with. Checked on the real description and on a
scratch description that uses the kinds and member forms Workbook lacks."""
import re
from pathlib import Path

import pytest

import bindgen
import emit_module
import emit_refhost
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


def refhost_signatures(files):
    """{(bridge class, member): [return type, argument types...]} of the generated bridges."""
    out = {}
    for name, text in files.items():
        if not name.startswith("bridge_"):
            continue
        cls = re.search(r'const refhost::ClassRegistration kRegistration\{\n    "([^"]+)"', text).group(1)
        for m in re.finditer(r"^(\w[\w:]*\*?) (\w+)\((.*?)\) \{", text, re.M):
            ret, member, args = m.groups()
            types = [re.sub(r"\s*\b\w+$", "", a.strip()) for a in args.split(",")] if args.strip() else []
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
    return [t.replace("ByteArrayView", "ByteArrayView") for t in types]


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
        assert normalize(dotnet_side[key]) == normalize(signature), key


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


def test_outputs_are_stable_and_listed(api, tmp_path):
    first = emit_module.outputs(api)
    assert emit_module.outputs(api) == first
    out = tmp_path / "gen"
    assert bindgen.main(["--api", str(bindgen_api_dir()), "--side", "module", "--out", str(out)]) == 0
    assert sorted(p.name for p in out.iterdir()) == sorted(first)
    stamp = {p.name: p.stat().st_mtime_ns for p in out.iterdir()}
    assert bindgen.main(["--api", str(bindgen_api_dir()), "--side", "module", "--out", str(out)]) == 0
    assert {p.name: p.stat().st_mtime_ns for p in out.iterdir()} == stamp  # unchanged files are not rewritten


def bindgen_api_dir():
    return Path(__file__).resolve().parents[2] / "api"


def test_description_errors_name_the_line(tmp_path, capsys):
    (tmp_path / "x.api").write_text("namespace Varnox.Tabrix module varnox.tabrix\nclass A 00000001\n  method M (x int32)\n")
    assert bindgen.main(["--api", str(tmp_path), "--side", "module", "--list"]) == 1
    assert "x.api:3: bad parameter 'x int32'" in capsys.readouterr().err
