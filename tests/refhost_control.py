"""The reference host's control surface, as the in-process tests reach it:
members of the interop assembly bound by delegate through the wrapper
library (journal, scripted results and exceptions, reference objects and
their handles, garbage collections), `varnox.durnett` Objects over reference
objects, and the fixtures the test folders share."""
import ctypes
import gc
import re
from ctypes import POINTER, c_char_p, c_int32, c_int64, c_uint64, c_void_p

import pytest

from control_binding import CONTROL, ControlLibrary, bind

_capsule_import = ctypes.pythonapi.PyCapsule_Import
_capsule_import.restype = c_void_p
_capsule_import.argtypes = (c_char_p, ctypes.c_int)


def _lazy(name, restype, argtypes):
    """A control member bound on its first call."""
    bound = []

    def call(*args):
        if not bound:
            bound.append(bind(CONTROL, name, restype, *argtypes))
        return bound[0](*args)
    call.__name__ = name
    return call


class RefHost:
    """The interop assembly's control members, as the running runtime hands them out."""

    EXCHANGE = "Varnox.Bindrel.Interop.ExchangeHost."
    OBJECT_HOST = "Varnox.Bindrel.Interop.ObjectHost."
    SIAPI = "Varnox.Bindrel.Interop.SiApi"

    SIGNATURES = {
        "refhost_live_handles": (c_int64,),
        "refhost_new_object": (c_uint64, c_char_p),
        "refhost_new_value": (c_uint64, c_char_p),
        "refhost_release": (c_int32, c_uint64),
        "refhost_handle_type_name": (c_char_p, c_uint64),
        "refhost_handle_disposed": (c_int32, c_uint64),
        "refhost_journal_count": (c_int64,),
        "refhost_journal_entry": (c_char_p, c_int64),
        "refhost_journal_clear": (None,),
        "refhost_script_throw": (None, c_char_p, c_char_p, c_char_p),
        "refhost_script_clear": (None,),
        "refhost_script_return": (None, c_char_p, c_char_p),
        "refhost_script_return_clear": (None,),
        "refhost_new_scripted_object": (c_uint64, c_char_p, c_char_p, c_int32, c_int32),
        "refhost_new_text_enumerable": (c_uint64, c_char_p, POINTER(c_char_p), c_int32),
        "refhost_new_object_enumerable": (c_uint64, c_char_p, POINTER(c_char_p), c_int32),
        "refhost_declare_type": (None, c_char_p, c_char_p),
        "refhost_is_of_type": (c_int32, c_char_p, c_char_p),
        "refhost_type_key": (c_uint64, c_char_p),
        "refhost_described_type": (c_char_p, c_uint64),
        "refhost_collect_garbage": (None,),
        "refhost_files_write": (c_int32, c_char_p, c_char_p, c_char_p),
        "refhost_files_read": (c_char_p, c_char_p, c_char_p),
        "refhost_files_error": (c_char_p,),
        "refhost_files_validate": (c_char_p, c_char_p),
        "refhost_collection_count": (c_int32,),
        "refhost_thread_id": (c_int32,),
    }

    def __init__(self):
        self.lib = ControlLibrary()  # every other control member, by name
        for name, (restype, *argtypes) in self.SIGNATURES.items():
            setattr(self, name[len("refhost_"):], _lazy(name, restype, argtypes))

    def journal(self, prefix=""):
        """Entries since the last clear, those starting with `prefix`, prefix removed."""
        entries = (self.journal_entry(i).decode() for i in range(self.journal_count()))
        return [e[len(prefix):] for e in entries if e.startswith(prefix)]

    def members(self, prefix=""):
        """The member names of the journal entries starting with `prefix`."""
        return [e.split("(")[0] for e in self.journal(prefix)]

    def throw(self, member, exception="System.InvalidOperationException", message="scripted"):
        self.script_throw(member.encode(), exception.encode(), message.encode())

    def returns(self, member, text):
        self.script_return(member.encode(), text.encode())

    def type_name(self, handle):
        name = self.handle_type_name(handle)
        return name.decode() if name else None

    def declare(self, type_name, *supertypes):
        for supertype in supertypes:
            self.declare_type(type_name.encode(), supertype.encode())
        return type_name

    def handles(self, prefix, member):
        """The handles (h=0x...) passed to `member` in the journal entries under `prefix`."""
        return [int(m.group(1), 16) for e in self.journal(prefix) if e.startswith(member + "(")
                for m in [re.search(r"h=(0x[0-9a-f]+)", e)] if m]

    @staticmethod
    def strings(items):
        return (c_char_p * max(len(items), 1))(*[s.encode() for s in items])


@pytest.fixture(scope="session")
def refhost(tabrix):
    """The control members; the module is imported first, so the runtime runs."""
    return RefHost()


@pytest.fixture(scope="session")
def durnett_object(tabrix):
    """durnett_object(handle): a new `varnox.durnett` Object that owns the
    handle (None for 0), built by slot 1 of the capsule `_C_APIT_Object`."""
    table = _capsule_import(b"varnox.durnett._C_APIT_Object", 0)
    assert table, "varnox.durnett._C_APIT_Object is missing"
    address = c_void_p.from_address(table + ctypes.sizeof(c_void_p)).value
    return ctypes.PYFUNCTYPE(ctypes.py_object, c_uint64)(address)


@pytest.fixture(autouse=True)
def handles_given_back(refhost, request):
    """Every test gives back each reference-host handle it took and leaves no
    scripted result behind. The test's own references to fixture values are
    dropped first; wrappers in reference cycles give theirs back only when the
    collector runs, so a count that differs is taken again after a collection.
    That collection may also free the cycles of earlier tests (a traceback kept
    with the frame that holds it), whose handles then go below the count taken
    at the start: only a count above it is this test's leak."""
    live = refhost.live_handles()
    yield
    request.node.funcargs.clear()
    refhost.script_clear()
    refhost.script_return_clear()
    if refhost.live_handles() != live:
        gc.collect()
    assert refhost.live_handles() <= live, "reference-host handles leaked"
