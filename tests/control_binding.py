"""Binding members of the managed interop assembly from Python, the way the
module binds its bridges: a delegate by assembly, class and member name,
created through the wrapper library the process has loaded (so the runtime
must already run: import varnox.tabrix first, or start it through the
wrapper). No pytest here: fresh interpreters import it too.

`ControlLibrary` stands where a ctypes library of plain C exports stood:
`lib.refhost_live_handles.restype = c_int64; lib.refhost_live_handles()`
binds `Varnox.Refhost.Control.refhost_live_handles` on its first call.
"""
import ctypes
import os
from ctypes import POINTER, byref, c_char_p, c_int32, c_void_p

ASSEMBLY = b"BdrInterop.Varnox.Tabrix"
CONTROL = "Varnox.Refhost.Control"


def wrapper_path():
    """The wrapper library of the stage tree the environment names."""
    root = os.environ["NETCORE_WRAPPER_NETCORE_DIR_varnox"]
    dirs = sorted((d for d in os.listdir(root) if d.startswith("netcore")),
                  key=lambda d: tuple(int(p) for p in d[len("netcore"):].split(".")))
    return os.path.join(root, dirs[-1], "varnox.embed.ostrane.dll")


_wrapper = None


def _create_delegate():
    global _wrapper
    if _wrapper is None:
        _wrapper = ctypes.CDLL(wrapper_path())
        _wrapper.ostrane_create_delegate.restype = c_int32
        _wrapper.ostrane_create_delegate.argtypes = (c_char_p, c_char_p, c_char_p, POINTER(c_void_p))
    return _wrapper.ostrane_create_delegate


def delegate_address(class_name, member, assembly=ASSEMBLY):
    """The entry point of a member of the assembly; raises OSError with the HRESULT."""
    slot = c_void_p()
    rc = _create_delegate()(assembly, class_name.encode(), member.encode(), byref(slot))
    if rc != 0:
        raise OSError(f"cannot bind {class_name}.{member}: 0x{rc & 0xFFFFFFFF:08x}")
    return slot.value


def bind(class_name, member, restype, *argtypes, keep_gil=False):
    """A callable for the member. keep_gil: the call holds the interpreter lock
    and raises a Python error left pending (PyDLL semantics), for members that
    call back into Python."""
    factory = ctypes.PYFUNCTYPE if keep_gil else ctypes.CFUNCTYPE
    return factory(restype, *argtypes)(delegate_address(class_name, member))


class _Member:
    def __init__(self, library, name):
        self._library, self._name, self._bound = library, name, None
        self.restype, self.argtypes = c_int32, ()

    def __setattr__(self, key, value):
        if key in ("restype", "argtypes"):
            self.__dict__["_bound"] = None
        object.__setattr__(self, key, value)

    def __call__(self, *args):
        if self._bound is None:
            lib = self._library
            self._bound = bind(lib.class_name, self._name, self.restype, *self.argtypes, keep_gil=lib.keep_gil)
        return self._bound(*args)


class ControlLibrary:
    """The control members as attributes, like a ctypes library's exports."""

    def __init__(self, keep_gil=False, class_name=CONTROL):
        self.keep_gil, self.class_name = keep_gil, class_name

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        member = _Member(self, name)
        setattr(self, name, member)
        return member
