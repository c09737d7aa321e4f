"""The list protocol of `_IListWrapper`, `_ColBaseWrapper`, `_ArrListWrapper`
and `_ArrayWrapper` over the reference host's collections: results checked
against a Python list, the exact messages and statuses, and the journal
proving which .NET member each operation reached with which arguments."""
import ctypes
import datetime
import decimal
import operator
import re
import sys
import uuid
from ctypes import c_char_p, c_int32, c_uint64, py_object

import pytest
from control_binding import ControlLibrary, bind

SIAPI = "Varnox.Bindrel.Interop.SiApi"
ITEMS = [10, 20, 30, 40, 50]


class Lists:
    """The assembly's collection controls, called with the interpreter lock held."""

    SIGNATURES = {
        "refhost_lists_create": (c_uint64, c_char_p, py_object),
        "refhost_lists_items": (py_object, c_uint64),
        "refhost_lists_describe": (c_char_p, c_uint64),
        "refhost_lists_configure": (c_int32, c_uint64, c_char_p, c_int32),
        "refhost_lists_capacity": (c_int32, c_uint64),
        "refhost_lists_wrap": (py_object, c_uint64, c_char_p),
    }

    def __init__(self):
        lib = ControlLibrary(keep_gil=True)
        for name, (restype, *argtypes) in self.SIGNATURES.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = restype, argtypes
            setattr(self, name[len("refhost_lists_"):], fn)


# How each list type is reached: the reference collection behind it, how it is
# wrapped, the SiApi class of its members and of its length, and its in-range
# setter.
KINDS = {
    "ilist": ("list", None, "CntList", "CntCollection", "SqSetItemNoCheck"),
    "colbase": ("collection", "_ColBaseWrapper", "CntList", "CntCollection", "SqSetItemNoCheck"),
    "arraylist": ("arraylist", "_ArrListWrapper", "ArrayList", "ArrayList", "SqSetItemNoChek"),
    "array": ("array", "_ArrayWrapper", "Array", "Array", "SqSetItemNoChek"),
}
RESIZABLE = ["ilist", "colbase", "arraylist"]


class Made:
    """A wrapper over a new reference collection and the collection's own view."""

    def __init__(self, kind, wrapper, owner, lists):
        self.kind = kind
        self.w = wrapper
        self.owner = owner  # a durnett Object holding a handle of the same collection
        self.cls, self.length_cls, self.setter = KINDS[kind][2:]
        self._lists = lists

    def items(self):
        """The items as .NET holds them, built into a list by the reference host."""
        return self._lists.items(self.owner.handle)

    def net(self):
        return self._lists.describe(self.owner.handle).decode()

    def configure(self, option, value):
        assert self._lists.configure(self.owner.handle, option.encode(), value) == 0

    def capacity(self):
        return self._lists.capacity(self.owner.handle)


@pytest.fixture(scope="session")
def lists(tabrix, stage):
    return Lists()


@pytest.fixture
def make(lists, interop, durnett_object):
    """make(kind, items=ITEMS): a wrapper of the kind over a new collection."""
    def build(kind, items=ITEMS):
        collection, wrapper_type, *_ = KINDS[kind]
        owner = durnett_object(lists.create(collection.encode(), list(items)))
        if wrapper_type is None:
            wrapper = lists.wrap(owner.handle, b"ilist")
        else:
            wrapper = getattr(interop, wrapper_type)._reinterpret_obj(owner)
        return Made(kind, wrapper, owner, lists)
    return build


@pytest.fixture
def calls(journal):
    """calls(): the SiApi calls since the last calls(), as "Class.Member(arguments)"
    without handles and Python object addresses."""
    def read():
        out = []
        for entry in journal.journal(SIAPI):
            entry = re.sub(r"h=0x[0-9a-f]+(, )?", "", entry)
            out.append(re.sub(r", payload=0x[0-9a-f]+", "", entry))
        journal.journal_clear()
        return out
    return read


def members(entries):
    return [e.split("(")[0] for e in entries]


@pytest.fixture(params=list(KINDS))
def any_kind(request):
    return request.param


@pytest.fixture(params=RESIZABLE)
def resizable(request):
    return request.param


def test_types_and_wrap_callbacks(make, interop):
    expected = {"ilist": "_IListWrapper", "colbase": "_ColBaseWrapper", "arraylist": "_ArrListWrapper",
                "array": "_ArrayWrapper"}
    for kind, name in expected.items():
        assert type(make(kind).w) is getattr(interop, name)


# (operation, result on ITEMS): list results are new Python lists; operands
# that a list refuses are taken as sequences or iterables.
READS = [
    (len, 5),
    (lambda c: c[0], 10), (lambda c: c[-1], 50), (lambda c: c[4], 50), (lambda c: c[True], 20),
    (lambda c: c[1:4], [20, 30, 40]), (lambda c: c[::-2], [50, 30, 10]), (lambda c: c[10:], []),
    (lambda c: c[-2:], [40, 50]), (lambda c: c[3:1], []), (lambda c: c[-100:2], [10, 20]),
    (list, ITEMS), (lambda c: [x for x in c], ITEMS),
    (lambda c: 30 in c, True), (lambda c: 99 in c, False), (lambda c: "30" in c, False),
    (lambda c: c.count(20), 1), (lambda c: c.count(99), 0),
    (lambda c: c.index(40), 3), (lambda c: c.index(40, 1), 3), (lambda c: c.index(40, -3, 5), 3),
    (lambda c: c.copy(), ITEMS),
    (lambda c: c + [1], ITEMS + [1]), (lambda c: c + (1, 2), ITEMS + [1, 2]),
    (lambda c: c + range(2), ITEMS + [0, 1]), (lambda c: c + "ab", ITEMS + ["a", "b"]),
    (lambda c: c + iter([7]), ITEMS + [7]), (lambda c: c + {8: 0}, ITEMS + [8]),
    (lambda c: c * 2, ITEMS * 2), (lambda c: 2 * c, ITEMS * 2), (lambda c: c * 0, []), (lambda c: c * -3, []),
]


@pytest.mark.parametrize("operation, expected", READS)
def test_reads_match_a_python_list(make, any_kind, operation, expected):
    c = make(any_kind)
    result = operation(c.w)
    assert result == expected
    assert type(result) is type(expected)
    assert c.items() == ITEMS  # reading changes nothing


def test_length_and_containment_methods(make, any_kind):
    c = make(any_kind)
    assert c.w.length == 5
    assert c.w.contains(30) is True and c.w.contains(31) is False
    empty = make(any_kind, [])
    assert len(empty.w) == 0 and empty.w.copy() == [] and empty.w[:] == []


@pytest.mark.parametrize("key, error, message, reaches_net", [
    (-6, IndexError, "list index out of range", -1),
    (5, IndexError, "list index out of range", 5),
    (2**31, OverflowError, "the index (2147483648) is out of the INT32 range", None),
    (-2**31 - 6, OverflowError, "the index (-2147483649) is out of the INT32 range", None),
    (2**70, IndexError, "cannot fit 'int' into an index-sized integer", None),
    ("a", TypeError, "list indices must be integers or slices, not str", None),
    (1.0, TypeError, "list indices must be integers or slices, not float", None),
    (slice(None, None, 0), ValueError, "slice step cannot be zero", None),
])
def test_bad_subscripts(make, calls, any_kind, key, error, message, reaches_net):
    c = make(any_kind)
    calls()
    with pytest.raises(error) as raised:
        c.w[key]
    assert str(raised.value) == message
    expected = [f"{c.length_cls}.SqLength()"]  # the length comes first, whatever the key
    if reaches_net is not None:
        expected.append(f"{c.cls}.SqGetItem(index={reaches_net})")
    assert calls() == expected


def test_item_access_journal(make, calls, any_kind):
    c = make(any_kind)
    calls()
    assert c.w[-2] == 40
    assert c.w[1:4:2] == [20, 40]
    assert calls() == [f"{c.length_cls}.SqLength()", f"{c.cls}.SqGetItem(index=3)",
                       f"{c.length_cls}.SqLength()", f"{c.cls}.SqGetItemNoCheck(index=1)",
                       f"{c.cls}.SqGetItemNoCheck(index=3)"]


# The sequence slots, which the interpreter calls with indices it has adjusted.
sequence_get = ctypes.pythonapi.PySequence_GetItem
sequence_get.restype, sequence_get.argtypes = py_object, (py_object, ctypes.c_ssize_t)
sequence_set = ctypes.pythonapi.PySequence_SetItem
sequence_set.restype, sequence_set.argtypes = c_int32, (py_object, ctypes.c_ssize_t, py_object)
sequence_del = ctypes.pythonapi.PySequence_DelItem
sequence_del.restype, sequence_del.argtypes = c_int32, (py_object, ctypes.c_ssize_t)


def test_sequence_slots(make, calls, any_kind):
    c = make(any_kind)
    calls()
    assert sequence_get(c.w, -1) == 50
    sequence_set(c.w, 0, 11)
    with pytest.raises(OverflowError, match=r"the index \(2147483648\) is out of the INT32 range"):
        sequence_get(c.w, 2**31)
    with pytest.raises(IndexError, match="list index out of range"):
        sequence_set(c.w, 7, 1)
    entries = calls()
    assert f"{c.cls}.SqGetItem(index=4)" in entries
    assert f"{c.cls}.SqSetItem(index=0, item={{kind=6}})" in entries
    if any_kind == "array":
        with pytest.raises(ValueError, match="elements removing not supported"):
            sequence_del(c.w, 0)
        assert c.items() == [11, 20, 30, 40, 50]
    else:
        sequence_del(c.w, 0)
        assert c.items() == [20, 30, 40, 50]


@pytest.mark.parametrize("kind, key, removal, remaining", [
    ("ilist", slice(1, 3), "start=2, count=2, step=-1", [10, 40, 50]),
    ("ilist", slice(None, None, 2), "start=4, count=3, step=-2", [20, 40]),
    ("ilist", slice(1, 4), "start=3, count=3, step=-1", [10, 50]),
    ("ilist", slice(None, None, -2), "start=4, count=3, step=-2", [20, 40]),
    ("ilist", slice(4, 0, -1), "start=4, count=4, step=-1", [10]),
    ("ilist", slice(3, 3), "start=2, count=0, step=-1", ITEMS),
    ("colbase", slice(1, 3), "start=2, count=2, step=-1", [10, 40, 50]),
    ("arraylist", slice(1, 4), "start=1, count=3, step=-1", [10, 50]),
    ("arraylist", slice(None, None, 2), "start=4, count=3, step=-2", [20, 40]),
    ("arraylist", slice(None, None, -1), "start=0, count=5, step=-1", []),
    ("arraylist", slice(-2, None), "start=3, count=2, step=-1", [10, 20, 30]),
    ("arraylist", slice(0, 0), "start=0, count=0, step=-1", ITEMS),
])
def test_slice_deletion_is_one_call_from_the_top(make, calls, kind, key, removal, remaining):
    c = make(kind)
    calls()
    del c.w[key]
    assert calls() == [f"{c.length_cls}.SqLength()", f"{c.cls}.MpRemoveItems({removal})"]
    assert c.items() == remaining


@pytest.mark.parametrize("key", [0, -1, 10, 2**31, slice(1, 3), slice(None)])
def test_array_refuses_removal(make, calls, key):
    c = make("array")
    calls()
    with pytest.raises(ValueError) as raised:
        del c.w[key]
    assert str(raised.value) == "elements removing not supported"
    assert calls() == ["Array.SqLength()"]
    assert c.items() == ITEMS


@pytest.mark.parametrize("kind, key, expected_call, remaining, error", [
    ("ilist", 1, "RemoveAt(index=1)", [10, 30, 40, 50], None),
    ("ilist", -1, "RemoveAt(index=4)", [10, 20, 30, 40], None),
    ("ilist", -6, "RemoveAt(index=-1)", ITEMS, (IndexError, "list index out of range")),
    ("arraylist", 5, "RemoveAt(index=5)", ITEMS, (IndexError, "list index out of range")),
    ("arraylist", 2**31, None, ITEMS, (OverflowError, "the index (2147483648) is out of the INT32 range")),
])
def test_item_deletion(make, calls, kind, key, expected_call, remaining, error):
    c = make(kind)
    calls()
    if error:
        with pytest.raises(error[0]) as raised:
            del c.w[key]
        assert str(raised.value) == error[1]
    else:
        del c.w[key]
    assert calls() == [f"{c.length_cls}.SqLength()"] + ([f"{c.cls}.{expected_call}"] if expected_call else [])
    assert c.items() == remaining


@pytest.mark.parametrize("key, value, written, remaining", [
    (slice(1, 3), [7, 8], [1, 2], [10, 7, 8, 40, 50]),
    (slice(None, None, 2), (1, 2, 3), [0, 2, 4], [1, 20, 2, 40, 3]),
    (slice(None, None, -2), [1, 2, 3], [4, 2, 0], [3, 20, 2, 40, 1]),
    (slice(1, 3), range(2), [1, 2], [10, 0, 1, 40, 50]),
    (slice(5, 9), [], [], ITEMS),
])
def test_slice_assignment_writes_in_range(make, calls, any_kind, key, value, written, remaining):
    c = make(any_kind)
    calls()
    c.w[key] = value
    entries = calls()
    assert entries[0] == f"{c.length_cls}.SqLength()"
    # Reading another sequence runs its code, which may shrink the list: the length is read again.
    shrinks = any_kind != "array" and not isinstance(value, (list, tuple))
    again = [f"{c.length_cls}.SqLength()"] if shrinks else []
    assert entries[1:] == again + [f"{c.cls}.{c.setter}(index={i}, item={{kind=6}})" for i in written]
    assert c.items() == remaining


@pytest.mark.parametrize("key, value, error, message, remaining", [
    (slice(0, 2), ["w"], ValueError, "attempt to assign sequence of size 1 to extended slice of size 2", ITEMS),
    (slice(1, 3), (1, 2, 3), ValueError, "attempt to assign sequence of size 3 to extended slice of size 2",
     ITEMS),
    (slice(None), range(4), ValueError, "attempt to assign sequence of size 4 to extended slice of size 5", ITEMS),
    (slice(None), iter(range(5)), TypeError, "must assign iterable to extended slice", ITEMS),
    (slice(1, 2), 5, TypeError, "must assign iterable to extended slice", ITEMS),
    # Items written before a failure stay written.
    (slice(0, 2), [1, object()], TypeError, "unknown variant type", [1, 20, 30, 40, 50]),
    (7, 1, IndexError, "list index out of range", ITEMS),
    (2**31, 1, OverflowError, "the index (2147483648) is out of the INT32 range", ITEMS),
    (0, object(), TypeError, "unknown variant type", ITEMS),
    ("a", 1, TypeError, "list indices must be integers or slices, not str", ITEMS),
])
def test_bad_assignments(make, any_kind, key, value, error, message, remaining):
    c = make(any_kind)
    with pytest.raises(error) as raised:
        c.w[key] = value
    assert str(raised.value) == message
    assert c.items() == remaining


def test_slice_assignment_from_a_wrapper(make, calls, any_kind):
    c, source = make(any_kind), make("arraylist", ["a", "b"])
    calls()
    c.w[1:3] = source.w
    assert calls() == [f"{c.length_cls}.SqLength()", "ArrayList.SqLength()",
                       f"{c.cls}.MpSetItems(source={{kind=0}}, start=1, count=2, step=1)"]
    assert c.items() == [10, "a", "b", 40, 50]

    c.configure("bulk", 0)  # .NET declines: the items come through the source's protocol, all read first
    calls()
    c.w[::4] = source.w
    assert calls() == [f"{c.length_cls}.SqLength()", "ArrayList.SqLength()",
                       f"{c.cls}.MpSetItems(source={{kind=0}}, start=0, count=2, step=4)",
                       "ArrayList.SqGetItem(index=0)", "ArrayList.SqGetItem(index=1)"] + (
                      [] if any_kind == "array" else [f"{c.length_cls}.SqLength()"]) + [
                       f"{c.cls}.{c.setter}(index=0, item={{kind=3}})",
                       f"{c.cls}.{c.setter}(index=4, item={{kind=3}})"]
    assert c.items() == ["a", "a", "b", 40, "b"]
    c.w[::-1] = c.w  # the source is the target: its items are read before they are overwritten
    assert c.items() == ["b", 40, "b", "a", "a"]


@pytest.mark.parametrize("args, result, call, remaining", [
    ((), 50, "Pop(has_index=0, index=0)", ITEMS[:4]),
    ((None,), 10, "Pop(has_index=1, index=0)", ITEMS[1:]),  # None is index 0, as 0 is
    ((0,), 10, "Pop(has_index=1, index=0)", ITEMS[1:]),
    ((-1,), 50, "Pop(has_index=1, index=-1)", ITEMS[:4]),
    ((True,), 20, "Pop(has_index=1, index=1)", [10, 30, 40, 50]),
    ((5,), (IndexError, "pop index out of range"), "Pop(has_index=1, index=5)", ITEMS),
    ((-6,), (IndexError, "pop index out of range"), "Pop(has_index=1, index=-6)", ITEMS),
    ((1, 2), (TypeError, "pop() takes at most 1 argument (2 given)"), None, ITEMS),
    (("x",), (TypeError, "argument should be integer or None, not 'str'"), None, ITEMS),
    ((2**31,), (OverflowError, "the index (2147483648) is out of the INT32 range"), None, ITEMS),
    ((2**70,), (OverflowError, None), None, ITEMS),
])
def test_pop(make, calls, resizable, args, result, call, remaining):
    c = make(resizable)
    calls()
    if isinstance(result, tuple):
        with pytest.raises(result[0]) as raised:
            c.w.pop(*args)
        assert result[1] is None or str(raised.value) == result[1]
    else:
        assert c.w.pop(*args) == result
    assert calls() == ([f"{c.cls}.{call}"] if call else [])
    assert c.items() == remaining


def test_pop_from_empty_list(make, resizable):
    c = make(resizable, [])
    with pytest.raises(IndexError) as raised:
        c.w.pop()
    assert str(raised.value) == "pop from empty list"


@pytest.mark.parametrize("operation, result, call, remaining", [
    (lambda c: c.append("x"), None, "Add(item={kind=3})", ITEMS + ["x"]),
    (lambda c: c.insert(100, 1), None, "Insert(index=100, item={kind=6})", ITEMS + [1]),
    (lambda c: c.insert(-100, 1), None, "Insert(index=-100, item={kind=6})", [1] + ITEMS),
    (lambda c: c.insert(-1, 1), None, "Insert(index=-1, item={kind=6})", ITEMS[:4] + [1, 50]),
    (lambda c: c.remove(30), None, "Remove(item={kind=6})", [10, 20, 40, 50]),
    (lambda c: c.remove(99), (ValueError, "list.remove(x): x not in list"), "Remove(item={kind=6})", ITEMS),
    (lambda c: c.clear(), None, "Clear()", []),
    (lambda c: c.insert(2**31, 1), (OverflowError, "the index (2147483648) is out of the INT32 range"), None,
     ITEMS),
    (lambda c: c.insert("a", 1), (TypeError, None), None, ITEMS),
    (lambda c: c.append(object()), (TypeError, "unknown variant type"), None, ITEMS),
])
def test_changing_methods(make, calls, resizable, operation, result, call, remaining):
    c = make(resizable)
    calls()
    if isinstance(result, tuple):
        with pytest.raises(result[0]) as raised:
            operation(c.w)
        assert result[1] is None or str(raised.value) == result[1]
    else:
        assert operation(c.w) is None
    assert calls() == ([f"{c.cls}.{call}"] if call else [])
    assert c.items() == remaining


@pytest.mark.parametrize("operation, result, call", [
    (lambda c: c.index(30), 0, "IndexBy(has_start=0, start=0, has_stop=0, stop=0, item={kind=6})"),
    (lambda c: c.index(40, -2), 3, "IndexBy(has_start=1, start=-2, has_stop=0, stop=0, item={kind=6})"),
    (lambda c: c.index(40, 0, 3), (ValueError, "value is not in list"),
     "IndexBy(has_start=1, start=0, has_stop=1, stop=3, item={kind=6})"),
    (lambda c: c.index(99), (ValueError, "value is not in list"),
     "IndexBy(has_start=0, start=0, has_stop=0, stop=0, item={kind=6})"),
    (lambda c: c.index(30, 0, 2**31), (OverflowError, "the index (2147483648) is out of the INT32 range"), None),
    (lambda c: c.index(30, -2**31 - 1), (OverflowError, "the index (-2147483649) is out of the INT32 range"),
     None),
    (lambda c: c.index(object()), (TypeError, "unknown variant type"), None),
    (lambda c: c.count(30), 1, "CountOf(item={kind=6})"),
    (lambda c: c.count(object()), (TypeError, "unknown variant type"), None),
    (lambda c: c.contains("a"), False, "SqContains(item={kind=3})"),
    (lambda c: 20 in c, True, "SqContains(item={kind=6})"),
    (lambda c: object() in c, (TypeError, "unknown variant type"), None),
    (lambda c: c.sort(reverse=True), None, "Sort(reverse=1)"),
    (lambda c: c.sort(None, 1), None, "Sort(reverse=1)"),
    (lambda c: c.sort(), None, "Sort(reverse=0)"),
    (lambda c: c.sort(key=len), (ValueError, "custom sorting key is not supported"), None),
    (lambda c: c.sort(key=None, reverse=[]), None, "Sort(reverse=0)"),
    (lambda c: c.reverse(), None, "Reverse()"),
])
def test_other_methods(make, calls, any_kind, operation, result, call):
    c = make(any_kind, [30, 10, 20, 40])
    calls()
    if isinstance(result, tuple):
        with pytest.raises(result[0]) as raised:
            operation(c.w)
        assert str(raised.value) == result[1]
    else:
        assert operation(c.w) == result
    assert calls() == ([f"{c.cls}.{call}"] if call else [])


def test_sort_and_reverse_reach_net(make, any_kind):
    c = make(any_kind, [30, 10, None, 20])
    c.w.sort()
    assert c.items() == [None, 10, 20, 30]
    c.w.sort(reverse=True)
    assert c.items() == [30, 20, 10, None]
    c.w.reverse()
    assert c.items() == [None, 10, 20, 30]
    mixed = make(any_kind, [1, "a"])
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.InvalidOperationException\): Failed to compare"):
        mixed.w.sort()


def test_array_has_no_resizing_methods(make):
    c = make("array")
    for name in ["append", "extend", "insert", "pop", "remove", "clear"]:
        assert not hasattr(c.w, name)


def test_method_tables(interop):
    plumbing = ["get_type", "_type_of", "_cast_to", "_cast_from", "_is_assignable", "_reinterpret_obj", "_cast_as"]
    own = {
        "_IListWrapper": ["append", "insert", "extend", "remove", "pop", "clear", "index", "count", "contains",
                          "sort", "reverse", "copy"],
        "_ArrListWrapper": ["extend", "append", "insert", "remove", "pop", "clear", "index", "count", "sort",
                            "reverse", "copy", "contains"],
        "_ArrayWrapper": ["index", "count", "sort", "reverse", "copy", "contains"],
    }
    own["_ColBaseWrapper"] = own["_IListWrapper"]
    for name, methods in own.items():
        names = [n for n in vars(getattr(interop, name)) if not n.startswith("__") and n not in (
            "length", "_varnox_clr_host", "_varnox_clr_castable_obj", "_additional_interfaces",
            "_implicit_interfaces")]
        assert names == methods + plumbing, name


@pytest.mark.parametrize("source, adds, sized", [
    (lambda: [1, "a"], [1, "a"], True),
    (lambda: (1, 2), [1, 2], True),
    (lambda: range(3), [0, 1, 2], True),
    (lambda: (x for x in "ab"), ["a", "b"], False),
    (lambda: {7: None}, [7], False),
])
def test_extend_adds_one_by_one(make, calls, resizable, source, adds, sized):
    c = make(resizable)
    calls()
    assert c.w.extend(source()) is None
    entries = calls()
    if resizable == "arraylist" and sized:  # room is made before the first item comes
        assert entries[0] == f"ArrayList.EnsureCapacity(count={len(adds)})"
        assert c.capacity() == len(ITEMS) + len(adds)
        entries = entries[1:]
    assert members(entries) == [f"{c.cls}.Add"] * len(adds)
    assert c.items() == ITEMS + adds


def test_extend_offers_a_wrapper_in_bulk_first(make, calls, resizable):
    c, source = make(resizable), make("ilist", ["a", "b"])
    calls()
    c.w.extend(source.w)
    assert calls() == [f"{c.cls}.SqInplaceConcat(source={{kind=0}})"]
    assert c.items() == ITEMS + ["a", "b"]

    c.configure("bulk", 0)
    calls()
    c.w.extend(source.w)
    entries = calls()
    assert entries[:2] == [f"{c.cls}.SqInplaceConcat(source={{kind=0}})", "CntCollection.SqLength()"]
    if resizable == "arraylist":
        assert entries[2] == "ArrayList.EnsureCapacity(count=2)"
    assert members(entries).count(f"{c.cls}.Add") == 2
    assert members(entries).count("CntList.SqGetItem") >= 2
    assert c.items() == ITEMS + ["a", "b", "a", "b"]


def test_extend_with_itself(make, resizable):
    c = make(resizable, [1, 2])
    c.w.extend(c.w)
    c.configure("bulk", 0)
    c.w.extend(c.w)
    assert c.items() == [1, 2] * 4


@pytest.mark.parametrize("operation", [lambda c: c.extend(5), lambda c: c + 5, lambda c: c.extend(None)])
def test_not_iterable_operand(make, resizable, operation):
    c = make(resizable)
    with pytest.raises(ValueError) as raised:
        operation(c.w)
    assert str(raised.value) == "argument must be iterable or sequence"
    assert c.items() == ITEMS


class SizeClaim:
    """A sequence whose __len__ claims `size` items while it holds `held`; it
    records the indices read from it."""

    def __init__(self, size, held=()):
        self.size, self.held, self.reads = size, list(held), []

    def __len__(self):
        return self.size

    def __getitem__(self, index):
        self.reads.append(index)
        return self.held[index]  # IndexError beyond what it holds


# (the size an operand of + claims, for a list of `length` items) whose result
# no list can hold; Python's own list refuses such a size with the same error.
OVERSIZED = [
    lambda length: sys.maxsize,                # the sum overflows
    lambda length: sys.maxsize - length + 1,   # by one
    lambda length: sys.maxsize // 8 + 1,       # it fits, but no list of it can be allocated
    lambda length: sys.maxsize + 1,            # len() itself refuses it
]


@pytest.mark.parametrize("claimed", OVERSIZED)
def test_concatenation_refuses_a_size_no_list_holds(make, calls, any_kind, claimed):
    c = make(any_kind)
    operand = SizeClaim(claimed(len(ITEMS)))
    with pytest.raises((MemoryError, OverflowError)) as expected:
        list(operand)
    calls()
    with pytest.raises(expected.type):
        c.w + operand
    # refused before a single item of either side is read
    assert operand.reads == [] and calls() == [f"{c.length_cls}.SqLength()"]


# A .NET collection counts its items in an Int32: a source claiming more
# fails before anything is read or added, with the error Python's list
# raises when it cannot make room (for sys.maxsize at least).
@pytest.mark.parametrize("claimed", [2**31, sys.maxsize])
@pytest.mark.parametrize("operation", [lambda w, s: w.extend(s), operator.iadd], ids=["extend", "+="])
def test_extend_refuses_a_length_no_dotnet_collection_holds(make, calls, resizable, claimed, operation):
    if sys.version_info >= (3, 10):
        # CPython 3.9's list works out the bytes of sys.maxsize items in a
        # size_t that wraps to 0, and takes the claim.
        with pytest.raises(MemoryError):
            [].extend(SizeClaim(sys.maxsize))
    c = make(resizable)
    source = SizeClaim(claimed, ["x"])
    calls()
    with pytest.raises(MemoryError):
        operation(c.w, source)
    assert source.reads == [] and calls() == []
    assert c.items() == ITEMS


def test_concatenation_reads_a_sized_operand_only_as_far_as_it_holds(make, any_kind):
    c = make(any_kind)
    operand = SizeClaim(4, ["a", "b"])
    with pytest.raises(IndexError):
        c.w + operand
    assert operand.reads == [0, 1, 2]
    assert c.w + SizeClaim(2, ["a", "b", "c"]) == ITEMS + ["a", "b"]


def test_extend_stops_at_the_first_failure(make, resizable):
    c = make(resizable, [])
    with pytest.raises(TypeError, match="unknown variant type"):
        c.w.extend([1, object(), 2])
    assert c.items() == [1]


def test_in_place_operators(make, calls, resizable):
    c = make(resizable, [1, 2])
    w = c.w
    calls()
    w += (3,)
    assert w is c.w
    w *= 2
    assert w is c.w
    w *= 0
    assert w is c.w
    assert calls()[-2:] == [f"{c.cls}.SqInplaceRepeat(count=2)", f"{c.cls}.SqInplaceRepeat(count=0)"]
    assert c.items() == []
    with pytest.raises(OverflowError) as raised:
        w *= 2**31
    assert str(raised.value) == "the value of 'count' (2147483648) is out of the INT32 range"


def test_array_in_place_operators_rebind(make):
    c = make("array", [1, 2])
    w = c.w
    w += (3,)
    assert w == [1, 2, 3] and type(w) is list
    w = c.w
    w *= 2
    assert w == [1, 2, 1, 2]
    assert c.items() == [1, 2]


def test_results_are_independent_lists(make, any_kind):
    c = make(any_kind, [1, 2])
    copy = c.w.copy()
    copy.append(3)
    sliced = c.w[:]
    sliced[0] = 9
    assert c.items() == [1, 2]


def test_net_errors_pass_through(make, journal, any_kind):
    c = make(any_kind)
    journal.throw(f"{SIAPI}{c.cls}.SqGetItem", "System.InvalidOperationException", "boom")
    with pytest.raises(RuntimeError) as raised:
        c.w[0]
    assert str(raised.value) == "Proxy error(System.InvalidOperationException): boom"
    journal.throw(f"{SIAPI}{c.length_cls}.SqLength", "System.InvalidOperationException", "no length")
    for operation in [len, lambda w: w[0], lambda w: w + [1], lambda w: w * 2, lambda w: w.copy()]:
        with pytest.raises(RuntimeError, match="no length"):
            operation(c.w)


def test_ilist_over_a_fixed_size_array(make, interop):
    c = make("array", [1, 2])
    as_list = interop._IListWrapper._cast_to(c.w)
    assert as_list.success and type(as_list.value) is interop._IListWrapper
    with pytest.raises(RuntimeError, match=r"System.NotSupportedException\): Collection was of a fixed size."):
        as_list.value.append(3)
    as_list.value[0] = 5
    assert c.items() == [5, 2]


# (value stored, value read back, how .NET holds it)
VARIANTS = [
    (None, None, "Null"),
    (True, True, "Boolean(True)"),
    (5, 5, "Int32(5)"),
    (-2**31, -2**31, "Int32(-2147483648)"),
    (2**40, 2**40, "Int64(1099511627776)"),
    (2**63, 2**63, "UInt64(9223372036854775808)"),
    (1.5, 1.5, "Double(1.5)"),
    (decimal.Decimal("1.50"), decimal.Decimal("1.50"), "Decimal(150, scale=2, negative=0)"),
    (decimal.Decimal("-2.5").as_tuple(), decimal.Decimal("-2.5"), "Decimal(25, scale=1, negative=1)"),
    (datetime.datetime(2020, 1, 2, 3, 4, 5, 6), datetime.datetime(2020, 1, 2, 3, 4, 5, 6),
     "DateTime(ticks=637135310450000060, kind=0)"),
    (datetime.datetime(2020, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     datetime.datetime(2020, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     "DateTimeOffset(ticks=637135200000000000, offset=72000000000)"),
    (datetime.date(2020, 1, 2), datetime.datetime(2020, 1, 2), "DateTime(ticks=637135200000000000, kind=0)"),
    (datetime.time(3, 4, 5), datetime.datetime(1, 1, 1, 3, 4, 5), "DateTime(ticks=110450000000, kind=0)"),
    (datetime.timedelta(days=-1), datetime.timedelta(days=-1), "TimeSpan(-864000000000)"),
    (uuid.UUID(int=0x3039), uuid.UUID(int=0x3039), "Guid(00000000000000000000000000003039)"),
    ("täxt", "täxt", 'String("täxt")'),
    (b"ab", bytearray(b"ab"), "Byte[](6162)"),
    (bytearray(b"\0"), bytearray(b"\0"), "Byte[](00)"),
    (memoryview(b"m"), bytearray(b"m"), "Byte[](6d)"),
    ([1, ["a"]], [1, ["a"]], 'Object[Int32(1), Object[String("a")]]'),
    ((1, (2,)), [1, [2]], "Object[Int32(1), Object[Int32(2)]]"),
]


@pytest.mark.parametrize("value, back, held", VARIANTS, ids=[v[2] for v in VARIANTS])
def test_variant_round_trip(make, value, back, held):
    c = make("ilist", [])
    c.w.append(value)
    assert c.net() == f"Object[{held}]"
    read = c.w[0]
    assert read == back and type(read) is type(back)
    assert c.items() == [back]
    c.w[0] = value  # assignment converts the same way
    assert c.net() == f"Object[{held}]"


def test_wrappers_as_items(make, interop):
    c, inner = make("ilist", []), make("arraylist", [1])
    c.w.append(inner.w)
    assert c.net() == "Object[Object(System.Collections.ArrayList)]"
    # The item comes back as its registered wrapper type, which an interop
    # collection type has not (.NET may pass the builder's error on as its own).
    with pytest.raises((TypeError, RuntimeError), match="unknown wrapper type"):
        c.w[0]
    with pytest.raises(TypeError, match="unknown variant type"):
        c.w.append(interop._ArrListWrapper.__new__(interop._ArrListWrapper))  # a wrapper without a handle


@pytest.mark.parametrize("value", [{1: 2}, {1}, object(), type("L", (list,), {})(), type("T", (tuple,), {})()])
def test_values_of_no_variant_kind(make, value):
    c = make("ilist", [])
    with pytest.raises(TypeError) as raised:
        c.w.append(value)
    assert str(raised.value) == "unknown variant type"


def test_enumeration_of_list_types(make, any_kind):
    c = make(any_kind, ["a", 1])
    assert list(iter(c.w)) == ["a", 1]
    iterator = iter(c.w)
    assert next(iterator) == "a"
    c.w[0] = "b"
    if any_kind == "array":  # an array's enumerator reads on
        assert next(iterator) == 1
    else:  # the others fail once the collection has changed, as .NET's do
        with pytest.raises(RuntimeError, match="Collection was modified; enumeration operation may not execute."):
            next(iterator)


BINDING_PROBE = r"""
import ctypes, json, sys
import varnox.tabrix
interop = varnox.tabrix._bindrel._interop
from control_binding import ControlLibrary
lib = ControlLibrary(keep_gil=True)
lib.refhost_lists_create.restype, lib.refhost_lists_create.argtypes = ctypes.c_uint64, (ctypes.c_char_p, ctypes.py_object)
lib.refhost_lists_wrap.restype, lib.refhost_lists_wrap.argtypes = ctypes.py_object, (ctypes.c_uint64, ctypes.c_char_p)
lib.refhost_release.argtypes = (ctypes.c_uint64,)
lib.refhost_live_handles.restype = ctypes.c_int64

def outcome(make):
    try:
        make()
        return "ready"
    except TypeError as error:
        cause = error.__cause__
        return [str(error), str(cause) if cause else None, (cause is error.__context__) if cause else None]

result = {}
for name in ["_IListWrapper", "_ColBaseWrapper", "_ArrListWrapper", "_ArrayWrapper", "_IColWrapper",
             "_RoColBaseWrapper"]:
    cls = getattr(interop, name)
    result[name] = outcome(lambda: cls.__new__(cls))
live = lib.refhost_live_handles()
handle = lib.refhost_lists_create(b"list", [1])
for wrapper in ["ilist", "arraylist", "array"]:
    result["wrap " + wrapper] = outcome(lambda: lib.refhost_lists_wrap(handle, wrapper.encode()))
lib.refhost_release(handle)
result["handles left"] = lib.refhost_live_handles() - live
print(json.dumps(result))
"""


def binding_text(cls, member):
    return (f"While initializing the host for the 'Varnox.Bindrel.Interop.{cls} (Assembly=BdrInterop.Varnox.Tabrix)' "
            f"type, an error occurred - Method '{member}' not found (error=-2146233069)")


CHAIN = "one or more refereced type is not initialized"


@pytest.mark.parametrize("cls, member, failed_own, failed_referenced", [
    ("SiApiCntList", "SqSetItemNoCheck", ["_IListWrapper", "wrap ilist"], ["_ColBaseWrapper"]),
    ("SiApiArrayList", "SqSetItemNoChek", ["_ArrListWrapper", "wrap arraylist"], []),
    ("SiApiArray", "SqSetItemNoChek", ["_ArrayWrapper", "wrap array"], []),
    ("SiApiCntCollection", "CountOf", ["_IColWrapper"],
     ["_IListWrapper", "wrap ilist", "_ColBaseWrapper", "_RoColBaseWrapper"]),
    ("SiApiEnumerable", "GetEnumerator", [],
     ["_IListWrapper", "_ColBaseWrapper", "_ArrListWrapper", "_ArrayWrapper", "_IColWrapper", "_RoColBaseWrapper",
      "wrap ilist", "wrap arraylist", "wrap array"]),
])
def test_missing_table_member(run_py, stage, cls, member, failed_own, failed_referenced):
    import json
    run = run_py(BINDING_PROBE,
                 env={"VARNOX_REFHOST_HIDDEN_MEMBERS": f"Varnox.Bindrel.Interop.{cls}.{member}"}).check()
    result = json.loads(run.stdout)
    assert result.pop("handles left") == 0  # a wrap that fails gives its handle back
    text = binding_text(cls, member)
    for name, outcome in result.items():
        if name in failed_own:
            assert outcome == [text, None, None], name
        elif name in failed_referenced:
            assert outcome == [CHAIN, text, True], name
        else:
            assert outcome == "ready", name
