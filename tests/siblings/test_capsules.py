"""Every capsule is where varnox.tabrix looks for it, under its full name."""
import ctypes
import sys

import pytest

CAPSULES = [
    "varnox.kelvash._C_APITV1_Color",
    "varnox.kelvash._C_APITV1_Size",
    "varnox.kelvash.imaging._C_APIT_ImageFormat",
    "varnox.kelvash.text._C_APIT_TextRenderingHint",
    "varnox.kelvash.drawing2d._C_APIT_SmoothingMode",
    "varnox.kelvash.imaging._C_APIT_PixelFormat",
    "varnox.kelvash.imaging._C_APIT_EmfType",
    "varnox.kelvash.printing._C_APIT_PrinterSettings",
    "varnox.kelvash.printing._C_APIT_PrintPageEventArgs",
    "varnox.durnett._C_APIT_Object",
    "varnox.durnett._C_APIT_Type",
    "varnox.durnett._C_APIT_Enum",
    "varnox.brivale._C_APIF",
]

_is_valid = ctypes.pythonapi.PyCapsule_IsValid
_is_valid.restype = ctypes.c_int
_is_valid.argtypes = (ctypes.py_object, ctypes.c_char_p)


@pytest.mark.parametrize("full_name", CAPSULES)
def test_capsule(sib, full_name):
    module, *path = full_name.split(".")[1:]
    obj = getattr(sib, module)
    for attr in path:
        obj = getattr(obj, attr)
    assert type(obj).__name__ == "PyCapsule"
    assert _is_valid(obj, full_name.encode()) == 1


@pytest.mark.parametrize("submodule", ["imaging", "text", "drawing2d", "printing"])
def test_kelvash_submodules(sib, submodule):
    module = getattr(sib.kelvash, submodule)
    assert module.__name__ == f"varnox.kelvash.{submodule}"
    assert sys.modules[module.__name__] is module


def test_tessorn_has_no_capsule(sib):
    assert [k for k in vars(sib.tessorn) if k.startswith("_C_")] == []
