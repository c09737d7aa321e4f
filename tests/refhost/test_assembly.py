"""The interop assembly stand-in in this process: registry, handle table, members, journal.
No callbacks are set here, so every .NET exception is journaled as undelivered."""
import ctypes
from ctypes import POINTER, Structure, byref, c_int32, c_uint8, c_uint64, c_void_p

import pytest

EXCHANGE_MEMBERS = ["GetTypeName", "SetExceptionCallback", "SetCatchAndClearErrorCallback",
                    "SetU16StrBuilderCallback", "SetPyStrBuilderCallback", "SetPyUnraisableStrBuilderCallback",
                    "SetPyBytesBuilderCallback", "SetPyObjApiCallbacks", "SetPyStaticCallbacks",
                    "SetPyGenericCallbacks", "FreePendingArgs", "FreeInstance", "InitServices", "BoxStcTarget"]
OBJECT_MEMBERS = ["ToStringOfObj", "ToStringOfStc", "GetHashOfObj", "GetHashOfStc", "IsEqualsOfObj",
                  "IsEqualsOfStc", "IsTypeOf", "GetTypeName", "GetObjType", "GetStcType", "Dispose"]
EH = "Varnox.Bindrel.Interop.ExchangeHost."
OH = "Varnox.Bindrel.Interop.ObjectHost."


class InteropArg(Structure):
    _fields_ = [("kind", c_int32), ("payload", c_uint64)]


def s32(bits):
    return bits - (1 << 32) if bits & 0x80000000 else bits


def test_registry(asm):
    slot = c_void_p()
    for cls, names in [(asm.EXCHANGE, EXCHANGE_MEMBERS), (asm.OBJECT, OBJECT_MEMBERS)]:
        for name in names:
            assert asm.lib.bdr_resolve_member(cls, name.encode(), byref(slot)) == 0, name
    assert asm.lib.bdr_resolve_member(b"Varnox.Bindrel.Interop.Nope", b"Dispose", byref(slot)) == s32(0x80131522)
    assert asm.lib.bdr_resolve_member(asm.OBJECT, b"Nope", byref(slot)) == s32(0x80131513)
    assert asm.lib.bdr_resolve_member(None, b"Dispose", byref(slot)) == s32(0x80004003)


def test_handle_table(asm):
    live = asm.live_handles()
    h = asm.new_object(b"Varnox.Tabrix.Workbook")
    v = asm.new_value(b"Varnox.Tabrix.CellArea")
    assert h and v and h != v and asm.live_handles() == live + 2
    assert asm.handle_type_name(h) == b"Varnox.Tabrix.Workbook"
    assert asm.release(h) == 0 and asm.release(h) == -1          # double release detected
    assert asm.handle_type_name(h) is None and asm.live_handles() == live + 1
    for foreign in (0, 0x1234, h ^ (1 << 63), h + (1 << 24)):       # zero, foreign, never issued
        assert asm.release(foreign) == -1 and asm.handle_type_name(foreign) is None
    fresh = [asm.new_object(b"System.Object") for _ in range(64)]
    assert h not in fresh and asm.handle_type_name(h) is None       # the stale handle stays stale
    reused = [x for x in fresh if x & 0xFFFFFF == h & 0xFFFFFF]      # same slot, next generation
    assert reused and (reused[0] >> 24) & 0xFFFFFF == ((h >> 24) & 0xFFFFFF) + 1
    assert all(asm.release(x) == 0 for x in fresh + [v])
    assert asm.live_handles() == live


@pytest.mark.parametrize("which, exception", [
    ("zero", "System.NullReferenceException"),
    ("stale", "System.ObjectDisposedException"),
    ("foreign", "System.InvalidOperationException"),
])
def test_bad_handles_throw(asm, which, exception):
    h = asm.new_object(b"System.Object")
    asm.release(h)
    handle = {"zero": 0, "stale": h, "foreign": 0x77}[which]
    live = asm.live_handles()
    asm.member(asm.EXCHANGE, "FreeInstance", None, c_uint64)(handle)
    assert asm.member(asm.OBJECT, "GetHashOfObj", c_int32, c_uint64)(handle) == 0
    assert asm.live_handles() == live
    entries = asm.journal()
    assert len(entries) == 2
    assert entries[0].startswith(f"{EH}FreeInstance(h={hex(handle)}) -> throw {exception}: ")
    assert entries[0].endswith(" (undelivered)")
    assert entries[1].startswith(f"{OH}GetHashOfObj(h={hex(handle)}) -> throw {exception}: ")


def test_object_host(asm):
    dispose = asm.member(asm.OBJECT, "Dispose", None, c_uint64)
    obj_hash = asm.member(asm.OBJECT, "GetHashOfObj", c_int32, c_uint64)
    stc_hash = asm.member(asm.OBJECT, "GetHashOfStc", c_int32, c_uint64)
    eq_obj = asm.member(asm.OBJECT, "IsEqualsOfObj", c_uint8, c_uint64, POINTER(InteropArg))
    eq_stc = asm.member(asm.OBJECT, "IsEqualsOfStc", c_uint8, c_uint64, POINTER(InteropArg))
    obj_type = asm.member(asm.OBJECT, "GetObjType", c_int32, c_uint64, POINTER(c_uint64))
    stc_type = asm.member(asm.OBJECT, "GetStcType", c_int32, c_uint64, POINTER(c_uint64))
    is_type = asm.member(asm.OBJECT, "IsTypeOf", c_uint8, c_uint64, c_uint64)
    box = asm.member(asm.EXCHANGE, "BoxStcTarget", c_uint64, c_uint64)
    free = asm.member(asm.EXCHANGE, "FreeInstance", None, c_uint64)
    live = asm.live_handles()

    a, b = asm.new_object(b"Varnox.Tabrix.Workbook"), asm.new_object(b"Varnox.Tabrix.Workbook")
    v = asm.new_value(b"Varnox.Tabrix.CellArea")
    assert eq_obj(a, byref(InteropArg(1, a))) == 1 and eq_obj(a, byref(InteropArg(1, b))) == 0
    for other in (InteropArg(0, 0), InteropArg(6, a), InteropArg(1, 0)):   # None, other kinds, null
        assert eq_obj(a, byref(other)) == 0
    assert obj_hash(a) == obj_hash(a)

    boxed = box(v)
    assert boxed not in (0, v) and asm.handle_type_name(boxed) == b"Varnox.Tabrix.CellArea"
    assert eq_stc(v, byref(InteropArg(2, boxed))) == 1 and eq_stc(v, byref(InteropArg(1, a))) == 0
    assert stc_hash(v) == stc_hash(boxed)

    ta, tb, tv = c_uint64(), c_uint64(), c_uint64()
    assert obj_type(a, byref(ta)) == 1 and obj_type(b, byref(tb)) == 1 and stc_type(v, byref(tv)) == 1
    assert asm.handle_type_name(ta.value) == b"System.RuntimeType" and ta.value != tb.value
    assert eq_obj(ta.value, byref(InteropArg(1, tb.value))) == 1     # one Type object per type
    assert is_type(a, ta.value) == 1 and is_type(v, ta.value) == 0 and is_type(v, tv.value) == 1

    asm.journal_clear()
    assert stc_hash(a) == 0                                           # not a value object
    assert is_type(a, b) == 0                                         # not a System.Type
    dispose(a)
    assert asm.handle_disposed(a) == 1 and asm.handle_disposed(b) == 0
    assert asm.handle_type_name(a) == b"Varnox.Tabrix.Workbook"        # disposed, still valid
    assert asm.journal() == [
        f"{OH}GetHashOfStc(h={hex(a)}) -> throw System.InvalidCastException: Unable to cast object of type "
        "'Varnox.Tabrix.Workbook' to type 'System.ValueType'. (undelivered)",
        f"{OH}IsTypeOf(h={hex(a)}, type={hex(b)}) -> throw System.InvalidCastException: Unable to cast object of "
        "type 'Varnox.Tabrix.Workbook' to type 'System.Type'. (undelivered)",
        f"{OH}Dispose(h={hex(a)})",
    ]
    for h in (a, b, v, boxed, ta.value, tb.value, tv.value):
        free(h)
    assert asm.live_handles() == live


def test_journal_and_scripts(asm):
    init = asm.member(asm.EXCHANGE, "InitServices", c_int32)
    eq_obj = asm.member(asm.OBJECT, "IsEqualsOfObj", c_uint8, c_uint64, POINTER(InteropArg))
    calls = asm.init_services_calls()
    assert init() == 0 and asm.init_services_calls() == calls + 1
    asm.script_throw(f"{EH}InitServices".encode(), b"System.InvalidOperationException", b"scripted")
    assert init() == 0 and asm.init_services_calls() == calls + 1   # the script replaces the work
    asm.script_throw(f"{EH}InitServices".encode(), None, None)     # removes the script
    init()
    eq_obj(0x10, None)
    assert asm.journal() == [
        f"{EH}InitServices()",
        f"{EH}InitServices() -> throw System.InvalidOperationException: scripted (undelivered)",
        f"{EH}InitServices()",
        f"{OH}IsEqualsOfObj(h=0x10, other=null) -> throw System.InvalidOperationException: "
        "Handle 0x10 is not a handle of this process. (undelivered)",
    ]
    asm.journal_clear()
    assert asm.journal_count() == 0 and asm.journal_entry(0) is None
