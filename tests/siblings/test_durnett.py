"""varnox.durnett: Object, Type and Enum over owned handles, through their capsules."""
import ctypes
import shutil
import subprocess

import pytest

CLASSES = ["Object", "Type", "Enum"]


@pytest.fixture(scope="module")
def api(sib, capsule_slot):
    """{class name: (class getter, builder, converter)}"""
    def slots(name):
        capsule = f"varnox.durnett._C_APIT_{name}"
        return (capsule_slot(capsule, 0, ctypes.c_void_p),
                capsule_slot(capsule, 1, ctypes.py_object, ctypes.c_uint64),
                capsule_slot(capsule, 2, ctypes.c_int, ctypes.py_object, ctypes.POINTER(ctypes.c_uint64)))
    return {name: slots(name) for name in CLASSES}


@pytest.mark.parametrize("name", CLASSES)
def test_class_and_builder(sib, api, name):
    cls = getattr(sib.durnett, name)
    get_class, build, _ = api[name]
    assert get_class() == id(cls)
    obj = build(0xABCDEF)
    assert type(obj) is cls and obj.handle == 0xABCDEF
    assert repr(obj) == f"<varnox.durnett.{name} handle=0xabcdef>"
    assert build(0) is None
    with pytest.raises(AttributeError):
        obj.handle = 1
    with pytest.raises(TypeError, match="cannot create"):
        cls()


# (converter, object kind, accepted): Type and Enum are Objects, as in .NET.
CONVERSIONS = [(conv, kind, conv == kind or conv == "Object") for conv in CLASSES for kind in CLASSES]


@pytest.mark.parametrize("converter, kind, accepted", CONVERSIONS)
def test_converter(api, converter, kind, accepted):
    obj = api[kind][1](77)
    handle = ctypes.c_uint64(0)
    assert bool(api[converter][2](obj, handle)) == accepted  # 0 leaves no error (ctypes would raise it)
    assert handle.value == (77 if accepted else 0)


@pytest.mark.parametrize("name", CLASSES)
@pytest.mark.parametrize("value", [None, 77, "x", object()])
def test_converter_refuses_quietly(api, name, value):
    handle = ctypes.c_uint64(0)
    assert api[name][2](value, handle) == 0 and handle.value == 0


def test_equality_by_handle(api):
    build_object, build_type = api["Object"][1], api["Type"][1]
    a, b, c = build_object(5), build_object(5), build_type(6)
    assert a == b and hash(a) == hash(b) and a != c and a != 5


# A wrapper library whose runtime runs and hands out a release member that
# records what it was given, when asked for the reference host's one.
FAKE_WRAPPER = r"""
#include <stdint.h>
#include <string.h>
static uint64_t released[16];
static int count;
static int32_t release(uint64_t handle) { if (count < 16) released[count++] = handle; return 0; }
int32_t ostrane_is_domain_initialized(void) { return 1; }
int32_t ostrane_create_delegate(const char* assembly, const char* type, const char* method, void** slot) {
  if (strcmp(assembly, "BdrInterop.Varnox.Tabrix") || strcmp(type, "Varnox.Refhost.Control") ||
      strcmp(method, "refhost_release")) return -1;
  *slot = (void*)release;
  return 0;
}
int fake_count(void) { return count; }
uint64_t fake_released(int i) { return released[i]; }
"""

RELEASE_SCRIPT = """
import ctypes, os
from varnox import durnett, kelvash  # the capsule import walks attributes of imported modules
capsule_import = ctypes.pythonapi.PyCapsule_Import
capsule_import.restype, capsule_import.argtypes = ctypes.c_void_p, (ctypes.c_char_p, ctypes.c_int)
def builder(capsule):  # slot 1 of each
    address = ctypes.c_void_p.from_address(capsule_import(capsule, 0) + ctypes.sizeof(ctypes.c_void_p)).value
    return ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_uint64)(address)
build_type = builder(b"varnox.durnett._C_APIT_Type")
build_object = builder(b"varnox.durnett._C_APIT_Object")
build_enum = builder(b"varnox.durnett._C_APIT_Enum")
build_image_format = builder(b"varnox.kelvash.imaging._C_APIT_ImageFormat")

build_type(11)                  # dropped at once; no wrapper library is loaded: nothing to call
early = build_object(12)
fake = ctypes.CDLL(os.environ["FAKE_WRAPPER"])  # loaded now: found at the next release
del early
build_enum(13)
build_image_format(14)
build_object(0)                 # None: no handle
fake.fake_released.restype = ctypes.c_uint64
print([fake.fake_released(i) for i in range(fake.fake_count())])
"""


@pytest.fixture
def fake_wrapper(tmp_path):
    cc = shutil.which("cc") or shutil.which("gcc")
    if cc is None:
        pytest.skip("no C compiler for the fake assembly")
    source = tmp_path / "fake.c"
    source.write_text(FAKE_WRAPPER)
    library = tmp_path / "varnox.embed.ostrane.dll"
    subprocess.run([cc, "-shared", "-fPIC", "-o", str(library), str(source)], check=True)
    return library


def test_handles_released_through_the_running_runtime(run_py, fake_wrapper):
    run = run_py(RELEASE_SCRIPT, env={"FAKE_WRAPPER": fake_wrapper}).check()
    assert run.stdout.strip() == "[12, 13, 14]"
