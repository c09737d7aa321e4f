"""Fixtures of the reference host tests: the wrapper library driving the real
runtime and the interop assembly in a fresh interpreter, with no module
attached (`host_run`), so that no callback is set unless a test sets it."""
import textwrap

import pytest

# Defines, in a fresh interpreter: the wrapper library with its signatures,
# `start(app_paths)` (ostrane_load and ostrane_initialize with the module's five
# properties), `create(cls, member, assembly)` (ostrane_create_delegate),
# `member(cls, name, restype, *argtypes)` (a bound entry point), `control(...)`
# (a member of the control class) and the codes.
PRELUDE = '''
import ctypes
from ctypes import (CFUNCTYPE, POINTER, byref, c_char_p, c_int, c_int32, c_int64, c_uint,
                    c_uint8, c_uint64, c_void_p, py_object)

WRAPPER, CORECLR, ASSEMBLY, ASSEMBLY_DIR, RUNTIME_DIR = {paths!r}
ASM = b"BdrInterop.Varnox.Tabrix"
EXCHANGE = b"Varnox.Bindrel.Interop.ExchangeHost"
OBJECT = b"Varnox.Bindrel.Interop.ObjectHost"
CONTROL = b"Varnox.Refhost.Control"

def s32(bits):
    return bits - (1 << 32) if bits & 0x80000000 else bits

MISSING_METHOD, TYPE_LOAD, FILE_NOT_FOUND = s32(0x80131513), s32(0x80131522), s32(0x80070002)
E_FAIL, E_UNEXPECTED, E_INVALIDARG, E_POINTER = s32(0x80004005), s32(0x8000FFFF), s32(0x80070057), s32(0x80004003)
HOST_E_INVALIDOPERATION = s32(0x80131022)

def bind(path, sigs):
    lib = ctypes.CDLL(path)
    for name, (res, *args) in sigs.items():
        fn = getattr(lib, name)
        fn.restype, fn.argtypes = res, args
    return lib

def u16(text):
    return ctypes.create_string_buffer(text.encode("utf-16-le") + b"\\0\\0")

def strings(items):
    return (c_char_p * max(len(items), 1))(*[s.encode() for s in items])

wrapper = bind(WRAPPER, {{
    "ostrane_load": (c_int32, c_void_p),
    "ostrane_initialize": (c_int32, c_char_p, c_char_p, c_int32, POINTER(c_char_p), POINTER(c_char_p)),
    "ostrane_create_delegate": (c_int32, c_char_p, c_char_p, c_char_p, POINTER(c_void_p)),
    "ostrane_shutdown": (c_int32,),
    "ostrane_is_domain_initialized": (c_int32,),
    "refhost_wrapper_domain_name": (c_char_p,),
    "refhost_wrapper_exe_path": (c_char_p,),
    "refhost_wrapper_property_count": (c_int32, c_int32),
    "refhost_wrapper_property_key": (c_char_p, c_int32, c_int32),
    "refhost_wrapper_property_value": (c_char_p, c_int32, c_int32),
    "refhost_wrapper_initialize_calls": (c_int32,),
    "refhost_wrapper_shutdown_calls": (c_int32,),
}})

def properties(app_paths):
    return [("TRUSTED_PLATFORM_ASSEMBLIES", ""), ("APP_PATHS", app_paths), ("APP_NI_PATHS", app_paths),
            ("NATIVE_DLL_SEARCH_DIRECTORIES", app_paths),
            ("AppDomainCompatSwitch", "UseLatestBehaviorWhenTFMNotSpecified")]

def start(app_paths=ASSEMBLY_DIR + ";" + RUNTIME_DIR):
    """The runtime started through the wrapper as the module starts it: the result."""
    assert wrapper.ostrane_load(u16(CORECLR)) == 1
    props = properties(app_paths)
    return wrapper.ostrane_initialize(b"/usr/bin/python3", b"VarnoxCLRHostDomain", len(props),
                                      strings([k for k, _ in props]), strings([v for _, v in props]))

def create(cls, member, assembly=ASM):
    """ostrane_create_delegate: (result, slot value); the slot starts as 0x5107."""
    slot = c_void_p(0x5107)
    rc = wrapper.ostrane_create_delegate(assembly, cls, member, byref(slot))
    return rc, slot.value

def member(cls, name, restype, *argtypes):
    rc, address = create(cls, name.encode() if isinstance(name, str) else name)
    assert rc == 0, (cls, name, hex(rc & 0xFFFFFFFF))
    return CFUNCTYPE(restype, *argtypes)(address)

def control(name, restype, *argtypes):
    return member(CONTROL, name, restype, *argtypes)

def journal():
    count, entry = control("refhost_journal_count", c_int64), control("refhost_journal_entry", c_char_p, c_int64)
    return [entry(i).decode() for i in range(count())]
'''


@pytest.fixture
def host_run(stage, run_py):
    """Runs `code` after PRELUDE in a fresh interpreter; fails on a non-zero exit."""
    paths = (str(stage.wrapper), str(stage.coreclr), str(stage.assembly), str(stage.assembly.parent),
             str(stage.runtime_dir))
    prelude = PRELUDE.format(paths=paths)

    def run(code, env=None):
        return run_py(prelude + textwrap.dedent(code), env=env).check()
    return run
