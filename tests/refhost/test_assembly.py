"""The interop assembly on the real runtime with no module attached: handle
table, ExchangeHost and ObjectHost members, journal and scripts. No callbacks
are set here, so every .NET exception is journaled as undelivered."""
import textwrap

import pytest

# Bound after the prelude's helpers: the control members and the records.
SETUP = '''
from ctypes import Structure
class InteropArg(Structure):
    _fields_ = [("kind", c_int32), ("payload", c_uint64)]
assert start() == 0
live_handles = control("refhost_live_handles", c_int64)
new_object = control("refhost_new_object", c_uint64, c_char_p)
new_value = control("refhost_new_value", c_uint64, c_char_p)
release = control("refhost_release", c_int32, c_uint64)
handle_type_name = control("refhost_handle_type_name", c_char_p, c_uint64)
handle_disposed = control("refhost_handle_disposed", c_int32, c_uint64)
journal_clear = control("refhost_journal_clear", None)
journal_entry = control("refhost_journal_entry", c_char_p, c_int64)
init_services_calls = control("refhost_init_services_calls", c_int32)
script_throw = control("refhost_script_throw", None, c_char_p, c_char_p, c_char_p)
EH = "Varnox.Bindrel.Interop.ExchangeHost."
OH = "Varnox.Bindrel.Interop.ObjectHost."
'''

EXCHANGE_MEMBERS = ["GetTypeName", "SetExceptionCallback", "SetCatchAndClearErrorCallback",
                    "SetU16StrBuilderCallback", "SetPyStrBuilderCallback", "SetPyUnraisableStrBuilderCallback",
                    "SetPyBytesBuilderCallback", "SetPyObjApiCallbacks", "SetPyStaticCallbacks",
                    "SetPyGenericCallbacks", "FreePendingArgs", "FreeInstance", "InitServices", "BoxStcTarget"]
OBJECT_MEMBERS = ["ToStringOfObj", "ToStringOfStc", "GetHashOfObj", "GetHashOfStc", "IsEqualsOfObj",
                  "IsEqualsOfStc", "IsTypeOf", "GetTypeName", "GetObjType", "GetStcType", "Dispose"]


@pytest.fixture
def asm_run(host_run):
    return lambda code, env=None: host_run(SETUP + textwrap.dedent(code), env=env)


def test_host_members_bind(asm_run):
    asm_run(f'''
        for cls, names in [(EXCHANGE, {EXCHANGE_MEMBERS!r}), (OBJECT, {OBJECT_MEMBERS!r})]:
            for name in names:
                assert create(cls, name.encode())[0] == 0, name
    ''')


def test_handle_table(asm_run):
    asm_run('''
        live = live_handles()
        h = new_object(b"Varnox.Tabrix.Workbook")
        v = new_value(b"Varnox.Tabrix.CellArea")
        assert h and v and h != v and live_handles() == live + 2
        assert handle_type_name(h) == b"Varnox.Tabrix.Workbook"
        assert release(h) == 0 and release(h) == -1          # double release detected
        assert handle_type_name(h) is None and live_handles() == live + 1
        for foreign in (0, 0x1234, h ^ (1 << 63), h + (1 << 24)):       # zero, foreign, never issued
            assert release(foreign) == -1 and handle_type_name(foreign) is None
        fresh = [new_object(b"System.Object") for _ in range(64)]
        assert h not in fresh and handle_type_name(h) is None       # the stale handle stays stale
        reused = [x for x in fresh if x & 0xFFFFFF == h & 0xFFFFFF]      # same slot, next generation
        assert reused and (reused[0] >> 24) & 0xFFFFFF == ((h >> 24) & 0xFFFFFF) + 1
        assert all(release(x) == 0 for x in fresh + [v])
        assert live_handles() == live
    ''')


@pytest.mark.parametrize("which, exception", [
    ("zero", "System.NullReferenceException"),
    ("stale", "System.ObjectDisposedException"),
    ("foreign", "System.InvalidOperationException"),
])
def test_bad_handles_throw(asm_run, which, exception):
    asm_run(f'''
        h = new_object(b"System.Object")
        release(h)
        handle = {{"zero": 0, "stale": h, "foreign": 0x77}}["{which}"]
        live = live_handles()
        journal_clear()
        member(EXCHANGE, "FreeInstance", None, c_uint64)(handle)
        assert member(OBJECT, "GetHashOfObj", c_int32, c_uint64)(handle) == 0
        assert live_handles() == live
        entries = journal()
        assert len(entries) == 2, entries
        assert entries[0].startswith(f"{{EH}}FreeInstance(h={{hex(handle)}}) -> throw {exception}: "), entries
        assert entries[0].endswith(" (undelivered)")
        assert entries[1].startswith(f"{{OH}}GetHashOfObj(h={{hex(handle)}}) -> throw {exception}: ")
    ''')


def test_object_host(asm_run):
    asm_run('''
        dispose = member(OBJECT, "Dispose", None, c_uint64)
        obj_hash = member(OBJECT, "GetHashOfObj", c_int32, c_uint64)
        stc_hash = member(OBJECT, "GetHashOfStc", c_int32, c_uint64)
        eq_obj = member(OBJECT, "IsEqualsOfObj", c_uint8, c_uint64, POINTER(InteropArg))
        eq_stc = member(OBJECT, "IsEqualsOfStc", c_uint8, c_uint64, POINTER(InteropArg))
        obj_type = member(OBJECT, "GetObjType", c_int32, c_uint64, POINTER(c_uint64))
        stc_type = member(OBJECT, "GetStcType", c_int32, c_uint64, POINTER(c_uint64))
        is_type = member(OBJECT, "IsTypeOf", c_uint8, c_uint64, c_uint64)
        box = member(EXCHANGE, "BoxStcTarget", c_uint64, c_uint64)
        free = member(EXCHANGE, "FreeInstance", None, c_uint64)
        live = live_handles()

        a, b = new_object(b"Varnox.Tabrix.Workbook"), new_object(b"Varnox.Tabrix.Workbook")
        v = new_value(b"Varnox.Tabrix.CellArea")
        assert eq_obj(a, byref(InteropArg(1, a))) == 1 and eq_obj(a, byref(InteropArg(1, b))) == 0
        for other in (InteropArg(0, 0), InteropArg(6, a), InteropArg(1, 0)):   # None, other kinds, null
            assert eq_obj(a, byref(other)) == 0
        assert obj_hash(a) == obj_hash(a)

        boxed = box(v)
        assert boxed not in (0, v) and handle_type_name(boxed) == b"Varnox.Tabrix.CellArea"
        assert eq_stc(v, byref(InteropArg(2, boxed))) == 1 and eq_stc(v, byref(InteropArg(1, a))) == 0
        assert stc_hash(v) == stc_hash(boxed)

        ta, tb, tv = c_uint64(), c_uint64(), c_uint64()
        assert obj_type(a, byref(ta)) == 1 and obj_type(b, byref(tb)) == 1 and stc_type(v, byref(tv)) == 1
        assert handle_type_name(ta.value) == b"System.RuntimeType" and ta.value != tb.value
        assert eq_obj(ta.value, byref(InteropArg(1, tb.value))) == 1     # one Type object per type
        assert is_type(a, ta.value) == 1 and is_type(v, ta.value) == 0 and is_type(v, tv.value) == 1

        journal_clear()
        assert stc_hash(a) == 0                                           # not a value object
        assert is_type(a, b) == 0                                         # not a System.Type
        dispose(a)
        assert handle_disposed(a) == 1 and handle_disposed(b) == 0
        assert handle_type_name(a) == b"Varnox.Tabrix.Workbook"        # disposed, still valid
        assert journal() == [
            f"{OH}GetHashOfStc(h={hex(a)}) -> throw System.InvalidCastException: Unable to cast object of type "
            "'Varnox.Tabrix.Workbook' to type 'System.ValueType'. (undelivered)",
            f"{OH}IsTypeOf(h={hex(a)}, type={hex(b)}) -> throw System.InvalidCastException: Unable to cast object of "
            "type 'Varnox.Tabrix.Workbook' to type 'System.Type'. (undelivered)",
            f"{OH}Dispose(h={hex(a)})",
        ], journal()
        for h in (a, b, v, boxed, ta.value, tb.value, tv.value):
            free(h)
        assert live_handles() == live
    ''')


def test_journal_and_scripts(asm_run):
    asm_run('''
        init = member(EXCHANGE, "InitServices", c_int32)
        eq_obj = member(OBJECT, "IsEqualsOfObj", c_uint8, c_uint64, POINTER(InteropArg))
        journal_clear()
        calls = init_services_calls()
        assert init() == 0 and init_services_calls() == calls + 1
        script_throw(f"{EH}InitServices".encode(), b"System.InvalidOperationException", b"scripted")
        assert init() == 0 and init_services_calls() == calls + 1   # the script replaces the work
        script_throw(f"{EH}InitServices".encode(), None, None)     # removes the script
        init()
        eq_obj(0x10, None)
        assert journal() == [
            f"{EH}InitServices()",
            f"{EH}InitServices() -> throw System.InvalidOperationException: scripted (undelivered)",
            f"{EH}InitServices()",
            f"{OH}IsEqualsOfObj(h=0x10, other=null) -> throw System.InvalidOperationException: "
            "Handle 0x10 is not a handle of this process. (undelivered)",
        ], journal()
        journal_clear()
        assert control("refhost_journal_count", c_int64)() == 0 and journal_entry(0) is None
    ''')


# Off unless asked for: a program that never reads the journal (the
# quick-start's environment) keeps no entry, so its memory stays flat.
@pytest.mark.parametrize("env, keeps", [
    ({"VARNOX_REFHOST_JOURNAL": None}, False),
    ({"VARNOX_REFHOST_JOURNAL": "1"}, True),
    ({"VARNOX_REFHOST_JOURNAL": "1", "VARNOX_REFHOST_QUIET": "1"}, False),
], ids=["default", "asked for", "quiet"])
def test_the_journal_keeps_entries_only_when_asked_for(run_py, env, keeps):
    run = run_py('''
        import ctypes
        import varnox.tabrix as t
        from control_binding import CONTROL, bind
        wb = t.Workbook()
        for i in range(100):
            wb.file_name = str(i)
        enabled = bind(CONTROL, "refhost_journal_enabled", ctypes.c_int32)
        print("ON", enabled())
        enable = bind(CONTROL, "refhost_journal_enable", None, ctypes.c_int32)
        enable(0)
        print("AFTER OFF", enabled())
        enable(1)
        print("AFTER ON", enabled())
        print("ENTRIES", bind(CONTROL, "refhost_journal_count", ctypes.c_int64)())
    ''', env=env).check()
    assert f"ON {int(keeps)}\nAFTER OFF 0\nAFTER ON 1\n" in run.stdout
    entries = int(run.stdout.split("ENTRIES")[-1])
    assert entries >= 100 if keeps else entries == 0
