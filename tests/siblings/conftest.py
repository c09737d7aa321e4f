"""Fixtures for the sibling stand-ins: the modules imported in-process from the
stage tree, and their capsule functions called through ctypes."""
import ctypes
import importlib
import sys
import types

import pytest

_capsule_import = ctypes.pythonapi.PyCapsule_Import
_capsule_import.restype = ctypes.c_void_p
_capsule_import.argtypes = (ctypes.c_char_p, ctypes.c_int)


@pytest.fixture(scope="session")
def sib(stage):
    """The four modules, by short name (sib.kelvash ...)."""
    path = str(stage.py_dir)
    if path not in sys.path:
        sys.path.insert(0, path)
    names = ("kelvash", "durnett", "brivale", "tessorn")
    return types.SimpleNamespace(**{n: importlib.import_module("varnox." + n) for n in names})


@pytest.fixture(scope="session")
def capsule_slot(sib):
    """capsule_slot(full_name, index, restype, *argtypes): slot `index` of the
    capsule, found by the interpreter's capsule import as varnox.tabrix finds
    it, as a callable that holds the interpreter lock and raises the Python
    error the function leaves pending."""
    def slot(full_name, index, restype, *argtypes):
        table = _capsule_import(full_name.encode(), 0)
        address = ctypes.c_void_p.from_address(table + index * ctypes.sizeof(ctypes.c_void_p)).value
        return ctypes.PYFUNCTYPE(restype, *argtypes)(address)
    return slot
