"""varnox.brivale: CastResult, made through the capsule as varnox.tabrix makes it."""
import ctypes
import gc
import sys
import weakref

import pytest


@pytest.fixture(scope="module")
def make(capsule_slot):
    """make(success, obj_or_None): the capsule constructor; None is passed as NULL."""
    slot = capsule_slot("varnox.brivale._C_APIF", 0, ctypes.py_object, ctypes.c_int32, ctypes.c_void_p)
    return lambda success, obj: slot(success, None if obj is None else id(obj))


class Thing:
    def __repr__(self):
        return "thing"


@pytest.mark.parametrize("success, obj, expected_repr", [
    (1, Thing(), "CastResult(success=True, value=thing)"),
    (7, Thing(), "CastResult(success=True, value=thing)"),
    (0, None, "CastResult(success=False, value=None)"),
    (0, Thing(), "CastResult(success=False, value=thing)"),
    (-1, None, "CastResult(success=True, value=None)"),
])
def test_cast_result(sib, make, success, obj, expected_repr):
    before = sys.getrefcount(obj)
    result = make(success, obj)
    if obj is not None:  # (None's count is shared, and immortal from 3.12)
        assert sys.getrefcount(obj) == before + 1  # its own reference; the caller keeps its own
    assert type(result) is sib.brivale.CastResult
    assert result.success is bool(success) and bool(result) is bool(success)
    assert result.value is obj
    assert repr(result) == expected_repr
    del result
    if obj is not None:
        assert sys.getrefcount(obj) == before


def test_read_only_and_not_creatable(sib, make):
    result = make(1, Thing())
    for attr in ("success", "value"):
        with pytest.raises(AttributeError):
            setattr(result, attr, None)
    with pytest.raises(TypeError, match="cannot create"):
        sib.brivale.CastResult()


def test_cycle_is_collected(make):
    thing = Thing()
    thing.result = make(1, thing)
    alive = weakref.ref(thing)
    del thing
    gc.collect()
    assert alive() is None
