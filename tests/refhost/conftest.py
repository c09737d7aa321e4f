"""Fixtures of the reference host tests: ctypes bindings of the three libraries,
in this process (`asm`) or in a fresh interpreter per environment (`host_run`)."""
import ctypes
import textwrap

import pytest

# Defines, in a fresh interpreter: the three libraries with their signatures,
# `member(class, name, restype, *argtypes)` (resolved through the assembly),
# `start(app_paths)` (coreclr_initialize with the module's five properties)
# and the codes.
PRELUDE = '''
import ctypes
from ctypes import (CFUNCTYPE, POINTER, byref, c_char_p, c_int, c_int32, c_int64, c_uint,
                    c_uint8, c_uint64, c_void_p, py_object)

WRAPPER, CORECLR, ASSEMBLY, ASSEMBLY_DIR = {paths!r}
ASM = b"BdrInterop.Varnox.Tabrix"
EXCHANGE = b"Varnox.Bindrel.Interop.ExchangeHost"
OBJECT = b"Varnox.Bindrel.Interop.ObjectHost"

def s32(bits):
    return bits - (1 << 32) if bits & 0x80000000 else bits

MISSING_METHOD, TYPE_LOAD, FILE_NOT_FOUND = s32(0x80131513), s32(0x80131522), s32(0x80070002)
E_FAIL, E_UNEXPECTED = s32(0x80004005), s32(0x8000FFFF)

def bind(path, sigs):
    lib = ctypes.CDLL(path)
    for name, (res, *args) in sigs.items():
        fn = getattr(lib, name)
        fn.restype, fn.argtypes = res, args
    return lib

def u16(text):
    return ctypes.create_string_buffer(text.encode("utf-16-le") + b"\\0\\0")

def strings(items):
    return (c_char_p * len(items))(*[s.encode() for s in items])

wrapper = bind(WRAPPER, {{
    "ostrane_load": (c_int32, c_void_p),
    "ostrane_initialize": (c_int32, c_char_p, c_char_p, c_int32, POINTER(c_char_p), POINTER(c_char_p)),
    "ostrane_create_delegate": (c_int32, c_char_p, c_char_p, c_char_p, POINTER(c_void_p)),
    "ostrane_shutdown": (c_int32,),
    "ostrane_is_domain_initialized": (c_int32,),
}})
runtime = bind(CORECLR, {{
    "coreclr_initialize": (c_int, c_char_p, c_char_p, c_int, POINTER(c_char_p), POINTER(c_char_p),
                           POINTER(c_void_p), POINTER(c_uint)),
    "coreclr_create_delegate": (c_int, c_void_p, c_uint, c_char_p, c_char_p, c_char_p, POINTER(c_void_p)),
    "coreclr_shutdown": (c_int, c_void_p, c_uint),
    "refhost_runtime_domain_name": (c_char_p,),
    "refhost_runtime_exe_path": (c_char_p,),
    "refhost_runtime_property_count": (c_int32,),
    "refhost_runtime_property_key": (c_char_p, c_int32),
    "refhost_runtime_property_value": (c_char_p, c_int32),
    "refhost_runtime_initialize_calls": (c_int32,),
    "refhost_runtime_shutdown_calls": (c_int32,),
}})

KEYS = ["TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS", "NATIVE_DLL_SEARCH_DIRECTORIES",
        "AppDomainCompatSwitch"]

def properties(app_paths):
    return [("TRUSTED_PLATFORM_ASSEMBLIES", ""), ("APP_PATHS", app_paths), ("APP_NI_PATHS", app_paths),
            ("NATIVE_DLL_SEARCH_DIRECTORIES", app_paths),
            ("AppDomainCompatSwitch", "UseLatestBehaviorWhenTFMNotSpecified")]

def start(app_paths=ASSEMBLY_DIR):
    """coreclr_initialize directly: (result, host handle, domain id)."""
    props = properties(app_paths)
    handle, domain = c_void_p(), c_uint()
    rc = runtime.coreclr_initialize(b"/usr/bin/python3", b"VarnoxCLRHostDomain", len(props),
                                    strings([k for k, _ in props]), strings([v for _, v in props]),
                                    byref(handle), byref(domain))
    return rc, handle, domain

def create(handle, domain, cls, member, assembly=ASM):
    """coreclr_create_delegate: (result, slot value); the slot starts as 0x5107."""
    slot = c_void_p(0x5107)
    rc = runtime.coreclr_create_delegate(handle, domain, assembly, cls, member, byref(slot))
    return rc, slot.value
'''


@pytest.fixture
def host_run(stage, run_py):
    """Runs `code` after PRELUDE in a fresh interpreter; fails on a non-zero exit."""
    paths = (str(stage.wrapper), str(stage.coreclr), str(stage.assembly), str(stage.assembly.parent))
    prelude = PRELUDE.format(paths=paths)

    def run(code, env=None):
        return run_py(prelude + textwrap.dedent(code), env=env).check()
    return run


class Assembly:
    """The interop assembly stand-in loaded into the test process (no callbacks set)."""
    EXCHANGE = b"Varnox.Bindrel.Interop.ExchangeHost"
    OBJECT = b"Varnox.Bindrel.Interop.ObjectHost"

    def __init__(self, path):
        c = ctypes
        self.lib = lib = c.CDLL(str(path))
        sigs = {
            "bdr_resolve_member": (c.c_int32, c.c_char_p, c.c_char_p, c.POINTER(c.c_void_p)),
            "refhost_live_handles": (c.c_int64,),
            "refhost_new_object": (c.c_uint64, c.c_char_p),
            "refhost_new_value": (c.c_uint64, c.c_char_p),
            "refhost_release": (c.c_int32, c.c_uint64),
            "refhost_handle_type_name": (c.c_char_p, c.c_uint64),
            "refhost_handle_disposed": (c.c_int32, c.c_uint64),
            "refhost_journal_count": (c.c_int64,),
            "refhost_journal_entry": (c.c_char_p, c.c_int64),
            "refhost_journal_clear": (None,),
            "refhost_callback": (c.c_void_p, c.c_char_p),
            "refhost_init_services_calls": (c.c_int32,),
            "refhost_script_throw": (None, c.c_char_p, c.c_char_p, c.c_char_p),
            "refhost_script_clear": (None,),
        }
        for name, (res, *args) in sigs.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args
            setattr(self, name.replace("refhost_", ""), fn)

    def member(self, cls, name, restype, *argtypes):
        slot = ctypes.c_void_p()
        rc = self.lib.bdr_resolve_member(cls, name.encode(), ctypes.byref(slot))
        assert rc == 0, (cls, name, hex(rc & 0xFFFFFFFF))
        return ctypes.CFUNCTYPE(restype, *argtypes)(slot.value)

    def journal(self):
        return [self.journal_entry(i).decode() for i in range(self.journal_count())]


@pytest.fixture
def asm(stage):
    a = Assembly(stage.assembly)
    a.journal_clear()
    a.script_clear()
    yield a
    a.script_clear()
