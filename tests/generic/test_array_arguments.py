"""Array arguments: the converter's kinds (0 a handle or null, 2 a list, 3 a
sized sequence) and what it refuses, .NET reading lists and sequences through
the element readers of the generic callback table, and those readers'
statuses (0 read, -2 out of range with IndexError, -1 any other failure)."""
import ctypes
import json
import sys
from ctypes import POINTER, byref, c_int32, c_uint64, c_void_p, py_object

import pytest

from control_binding import ControlLibrary

Color = pytest.importorskip("varnox.kelvash").Color
RED = Color.from_argb(0x7F102030)
WORKBOOK = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB."


class Sized:
    """A sequence with a length that is neither a list nor a tuple."""

    def __init__(self, *items):
        self.items = items

    def __len__(self):
        return len(self.items)

    def __getitem__(self, k):
        return self.items[k]


@pytest.fixture
def wb(tabrix):
    return tabrix.Workbook()


def theme_colors(refhost):
    entries = [e for e in refhost.journal(WORKBOOK) if e.startswith("call_000_CustomTheme(")]
    return [e.split("colors=", 1)[1][:-1] for e in entries]


@pytest.mark.parametrize("value, journaled", [
    (None, "null"),
    ([], "[]"),
    ([RED, RED], "[Color(0x7f102030), Color(0x7f102030)]"),
    ((RED,), "[Color(0x7f102030)]"),
    (range(0), "[]"),
    (Sized(RED), "[Color(0x7f102030)]"),
])
def test_lists_and_sized_sequences_are_read_by_dotnet(wb, refhost, value, journaled):
    refhost.journal_clear()
    wb.custom_theme("t", value)
    assert theme_colors(refhost) == [journaled]


@pytest.mark.parametrize("value", [{}, {RED}, (c for c in [RED]), 5, iter([RED])])
def test_what_is_no_sized_sequence_is_refused(wb, refhost, value):
    refhost.journal_clear()
    with pytest.raises(TypeError) as raised:
        wb.custom_theme("t", value)
    assert str(raised.value) == "can't build Array value from '%s'" % type(value).__name__
    assert theme_colors(refhost) == []


def test_a_wrong_element_fails_inside_the_call(wb, refhost):
    refhost.journal_clear()
    with pytest.raises(RuntimeError) as raised:
        wb.custom_theme("t", [RED, "red"])
    cause = raised.value.__cause__  # .NET's exception, caused by the reader's error
    assert type(cause) is TypeError and str(cause) == "can't build Color from 'str'"
    assert len(theme_colors(refhost)) == 1


def test_an_array_wrapper_of_the_type_crosses_as_its_handle_without_a_question(wb, refhost):
    colors = wb.colors
    refhost.journal_clear()
    wb.custom_theme("t", colors)
    assert theme_colors(refhost)[0].startswith("0x")
    assert not any("btp_IsAssignable" in e for e in refhost.journal())


def test_another_wrapper_is_taken_only_when_dotnet_calls_it_assignable(tabrix, wb, refhost, durnett_object):
    interop = tabrix._bindrel._interop
    foreign = interop._ArrayWrapper._reinterpret_obj(durnett_object(refhost.new_object(b"System.Drawing.Color[]")))
    refhost.journal_clear()
    wb.custom_theme("t", foreign)
    assert theme_colors(refhost)[0].startswith("0x")
    assert refhost.members("Varnox.Bindrel.Generic.SiApiArray_ADFCB9C9.") == ["btp_IsAssignable"]
    other = tabrix.Workbook()
    with pytest.raises(TypeError, match=r"^can't build Array value from 'varnox.tabrix.Workbook'$"):
        wb.custom_theme("t", other)
    ints = interop._ArrayWrapper._reinterpret_obj(durnett_object(refhost.new_object(b"System.Int32[]")))
    with pytest.raises(TypeError,
                       match=r"^can't build Array value from 'varnox.tabrix._bindrel._interop._ArrayWrapper'$"):
        wb.custom_theme("t", ints)


PROBE = """
import json, varnox.tabrix as t
out = []
wb = t.Workbook()
for value in ([], (), wb):
    try:
        wb.custom_theme("t", value)
        out.append(None)
    except TypeError as e:
        out.append([str(e), str(e.__cause__) if e.__cause__ else None])
print(json.dumps(out))
"""


def test_a_failed_array_table_fails_wrappers_but_not_lists(run_py):
    member = "Varnox.Bindrel.Generic.SiApiArray_ADFCB9C9.btp_IsAssignable"
    run = run_py(PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": member}).check()
    out = json.loads(run.stdout.strip().splitlines()[-1])
    assert out[:2] == [None, None]  # lists and sequences need no table
    assert out[2][0].startswith("While initializing the host for the 'Varnox.Bindrel.Generic.SiApiArray_ADFCB9C9 ")


# Element readers, by entry of the generic callback table.
BOOLEAN, DOUBLE, INT32, OBJECT, STRING = 92, 93, 95, 96, 99


@pytest.fixture(scope="module")
def read(tabrix):
    """read(entry, source, index): (status, item handed over, the 16 bytes
    written, the error left pending or None)."""
    call = ControlLibrary(keep_gil=True).refhost_call_reader
    call.restype = None
    call.argtypes = (c_int32, py_object, c_int32, POINTER(c_int32), POINTER(c_void_p), ctypes.c_char_p)

    def run(entry, source, index):
        status, item, out = c_int32(-99), c_void_p(0), ctypes.create_string_buffer(16)
        error = None
        try:
            call(entry, source, index, byref(status), byref(item), out)
        except Exception as e:  # the error the reader left pending
            error = e.with_traceback(None)  # keeps no frame, so no reference to the source
        handed = None
        if item.value:
            handed = ctypes.cast(item.value, py_object).value
            ctypes.pythonapi.Py_DecRef(ctypes.c_void_p(item.value))  # .NET drops the reference it was given
        return status.value, handed, out.raw, error
    return run


@pytest.mark.parametrize("entry, source, index, status, error", [
    (INT32, [5, 6, 7], 0, 0, None),
    (INT32, [5, 6, 7], -1, -2, IndexError),
    (INT32, [5, 6, 7], 3, -2, IndexError),
    (INT32, [None], 0, -1, TypeError),
    (INT32 + 100, (5, 6, 7), -1, 0, None),  # the sequence reader counts from the end
    (INT32 + 100, (5, 6, 7), 3, -2, IndexError),
    (INT32 + 100, (None,), 0, -1, TypeError),
    (DOUBLE, [1], 0, -1, TypeError),
    (BOOLEAN + 100, Sized(1), 0, -1, TypeError),
    (STRING + 100, "ab", 1, 0, None),
    (OBJECT, [{1}], 0, -1, TypeError),
])
def test_element_readers_report_their_status(read, entry, source, index, status, error):
    got, _, out, raised = read(entry, source, index)
    assert got == status
    assert type(raised) is error or (error is None and raised is None)
    if entry == INT32 and status == 0:
        assert int.from_bytes(out[:4], sys.byteorder) == 5
    if raised is not None and error is TypeError and source == [None]:
        assert str(raised) == "integer argument expected, got 'NoneType'"


def test_a_sequence_reader_hands_its_item_over_and_keeps_none_on_failure(read):
    item = "a long enough text"
    before = sys.getrefcount(item)
    status, handed, _, _ = read(STRING + 100, (item,), 0)
    assert status == 0 and handed is item
    del handed
    assert sys.getrefcount(item) == before
    status, handed, _, _ = read(INT32 + 100, (item,), 0)
    assert status == -1 and handed is None and sys.getrefcount(item) == before


def test_the_list_reader_borrows_its_item(read):
    item = "another text"
    items = [item]
    before = sys.getrefcount(item)
    assert read(STRING, items, 0)[:2] == (0, None)
    assert sys.getrefcount(item) == before
