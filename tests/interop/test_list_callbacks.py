"""The iterator, list, list-item and sequence callbacks: each slot called the
way .NET calls it, with its result codes, the errors it leaves, the items it
takes over released exactly once; and .NET building its collections from
Python lists, sequences and iterables through them."""
import ctypes
import sys
import uuid
import weakref
from ctypes import POINTER, byref, c_char_p, c_int32, c_int64, c_uint64, c_void_p, py_object

import pytest
from control_binding import ControlLibrary, bind

SIAPI = "Varnox.Bindrel.Interop.SiApi"


class InteropArg(ctypes.Structure):
    _fields_ = [("kind", c_int32), ("payload", c_uint64)]


class Host:
    """The assembly's controls, called with the interpreter lock held."""

    def __init__(self):
        self.lib = lib = ControlLibrary(keep_gil=True)
        sigs = {
            "refhost_list_callback": (None, c_char_p, py_object, c_int64, py_object, py_object, POINTER(c_int64),
                                      POINTER(c_int32), POINTER(c_uint64)),
            "refhost_lists_create": (c_uint64, c_char_p, py_object),
            "refhost_lists_describe": (c_char_p, c_uint64),
            "refhost_handle_type_name": (c_char_p, c_uint64),
            "refhost_release": (c_int32, c_uint64),
        }
        for name, (res, *args) in sigs.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args

    def slot(self, name, target, index=0, item=None):
        """(result, kind, payload, produced objects, error left pending or None)."""
        result, kind, payload, sink = c_int64(-99), c_int32(-99), c_uint64(0), []
        try:
            self.lib.refhost_list_callback(name.encode(), target, index, item, sink, byref(result), byref(kind),
                                           byref(payload))
            error = None
        except Exception as exc:  # the error the slot left pending
            error = exc.with_traceback(None)  # no cycle through this frame
        assert result.value != -99, "the list callbacks were not handed over"
        return result.value, kind.value, payload.value, sink, error

    def member(self, cls, name, restype, *argtypes):
        return bind(f"{SIAPI}{cls}", name, restype, *argtypes, keep_gil=True)


@pytest.fixture(scope="module")
def host(tabrix, stage):
    return Host()


def fresh(value):
    """An int or str object of its own (not a cached constant), for counting
    references: ints from 1000 up, strs of two characters or more."""
    assert isinstance(value, int) and value >= 1000 or isinstance(value, str) and len(value) > 1
    return int(str(value)) if isinstance(value, int) else "".join(list(value))


class Sized:
    """A sequence of a given length whose items are its indices."""

    def __init__(self, length):
        self.length = length

    def __len__(self):
        return self.length

    def __getitem__(self, index):
        if index >= self.length:
            raise IndexError("sized index out of range")
        return index


class Failing:
    """A sequence whose items cannot be read."""

    def __len__(self):
        return 2

    def __getitem__(self, index):
        raise KeyError(index)


class Unequal:
    """An element whose comparison fails."""

    def __eq__(self, other):
        raise ArithmeticError("no comparison")

    __hash__ = object.__hash__


class Index:
    """An object whose index method answers a fixed value."""

    def __init__(self, answer):
        self.answer = answer

    def index(self, item):
        return self.answer


class PopKey:
    def pop(self, index):
        raise KeyError(index)


def failing_generator():
    yield 1
    raise ValueError("generator failed")


# (slot, target, index, item, result, error type and text (None: no error), target afterwards)
SLOTS = [
    ("list_length_int32", lambda: [1, 2], 0, None, 2, None, None),
    ("list_length_int32", lambda: (1,), 0, None, -1, (SystemError, None), None),
    ("list_length", lambda: [1, 2, 3], 0, None, 3, None, None),
    ("sequence_length_int32", lambda: "abc", 0, None, 3, None, None),
    ("sequence_length_int32", lambda: Sized(2**31), 0, None, -1,
     (OverflowError, "the value of 'length' (2147483648) is out of the INT32 range"), None),
    ("sequence_length", lambda: Sized(2**31), 0, None, 2**31, None, None),
    ("sequence_length_int32", lambda: 5, 0, None, -1, (TypeError, "object of type 'int' has no len()"), None),
    ("object_length_int32", lambda: {1: 2}, 0, None, 1, None, None),
    ("object_length_int32", lambda: Sized(2**31), 0, None, -1,
     (OverflowError, "the value of 'length' (2147483648) is out of the INT32 range"), None),
    ("list_pop_at", lambda: [1, 2], 0, None, 0, None, [2]),
    ("list_pop_at", lambda: [1, 2], -1, None, 0, None, [1]),
    ("list_pop_at", lambda: [1], 5, None, -2, (IndexError, "pop index out of range"), [1]),
    ("list_pop_at", PopKey, 0, None, -1, (KeyError, None), None),
    ("call_clear", lambda: [1], 0, None, 0, None, []),
    ("call_clear", lambda: 5, 0, None, -1, (AttributeError, None), None),
    ("list_set_item", lambda: [1, 2], 0, 1007, 0, None, [1007, 2]),
    ("list_set_item", lambda: [1, 2], 5, 1007, -2, (IndexError, "list assignment index out of range"), [1, 2]),
    ("list_set_item", lambda: [1, 2], -1, 1007, -2, (IndexError, "list assignment index out of range"), [1, 2]),
    ("list_set_item", lambda: (1, 2), 0, 1007, -1, (SystemError, None), None),
    ("list_append", lambda: [], 0, 1007, 1, None, [1007]),
    ("list_append", lambda: [1, 2], 0, 1007, 3, None, [1, 2, 1007]),
    ("list_append", lambda: (1,), 0, 1007, -1, (SystemError, None), None),
    ("list_insert", lambda: [1], 100, 1007, 0, None, [1, 1007]),
    ("list_insert", lambda: [1], -100, 1007, 0, None, [1007, 1]),
    ("list_insert", lambda: (1,), 0, 1007, -1, (SystemError, None), None),
    ("call_remove", lambda: [1, 1002], 0, 1002, 0, None, [1]),
    ("call_remove", lambda: [1], 0, 1003, -1, (ValueError, "list.remove(x): x not in list"), [1]),
    ("contains_by_index", lambda: [1, 1002], 0, 1002, 1, None, [1, 1002]),
    ("contains_by_index", lambda: [1, 2], 0, 1003, 0, None, [1, 2]),
    ("contains_by_index", lambda: 5, 0, 1003, -1, (AttributeError, None), None),
    ("index_of_by_index", lambda: [1, 1002], 0, 1002, 1, None, [1, 1002]),
    ("index_of_by_index", lambda: [1, 2], 0, 1003, -1, None, [1, 2]),
    ("index_of_by_index", lambda: Index("x"), 0, 1003, -2,
     (TypeError, "argument should be integer or None, not 'str'"), None),
    ("index_of_by_index", lambda: Index(2**31), 0, 1003, -2,
     (OverflowError, "the index (2147483648) is out of the INT32 range"), None),
    ("index_of_by_index", lambda: Index(2**70), 0, 1003, -2, (OverflowError, None), None),
    ("index_of_by_index", lambda: 5, 0, 1003, -2, (AttributeError, None), None),
    ("sequence_contains", lambda: (1, 1002), 0, 1002, 1, None, None),
    ("sequence_contains", lambda: (), 0, 1002, 0, None, None),
    ("sequence_contains", lambda: Sized(3), 0, 1005, 0, None, None),
    ("sequence_contains", Failing, 0, 1002, -1, (KeyError, None), None),
    # A failed comparison is an error, not a find.
    ("sequence_contains", lambda: (Unequal(),), 0, 1002, -1, (ArithmeticError, "no comparison"), None),
    ("sequence_index_of", lambda: ("aa", "bb"), 0, "bb", 1, None, None),
    ("sequence_index_of", lambda: ("aa", "bb"), 0, "cc", -1, None, None),
    ("sequence_index_of", lambda: Sized(1004), 0, 1003, 1003, None, None),
    ("sequence_index_of", Failing, 0, 1002, -2, (KeyError, None), None),
    ("sequence_index_of", lambda: ("aa", Unequal()), 0, "bb", -2, (ArithmeticError, "no comparison"), None),
]


@pytest.mark.parametrize("slot, target, index, value, expected, error, after", SLOTS)
def test_slots(host, slot, target, index, value, expected, error, after):
    obj = target()
    item = fresh(value) if value is not None else None
    before = sys.getrefcount(item) if item is not None else 0
    result, _, _, _, raised = host.slot(slot, obj, index, item)
    assert result == expected
    if error is None:
        assert raised is None
    else:
        assert type(raised) is error[0]
        assert error[1] is None or str(raised) == error[1]
    if after is not None:
        assert obj == after
    if item is not None:  # taken over: released once, or now held by the list
        held = sum(1 for x in obj if x is item) if isinstance(obj, list) else 0
        del raised
        assert sys.getrefcount(item) - before == held


@pytest.mark.parametrize("slot, target, index, kind, error", [
    ("list_get_variant", lambda: [1, "a"], 1, 3, None),
    ("list_get_variant", lambda: [1, "a"], 0, 6, None),
    ("list_get_variant", lambda: [1, "a"], 2, None, (-2, IndexError, "list index out of range")),
    ("list_get_variant", lambda: [1, "a"], -1, None, (-2, IndexError, "list index out of range")),
    ("list_get_variant", lambda: (1, "a"), 0, None, (-1, SystemError, None)),
    ("list_get_variant", lambda: [object()], 0, None, (-1, TypeError, "unknown variant type")),
    ("sequence_get_variant", lambda: (1, "a"), 1, 3, None),
    ("sequence_get_variant", lambda: ([1],), 0, 15, None),
    ("sequence_get_variant", lambda: (1, "a"), 2, None, (-2, IndexError, "tuple index out of range")),
    ("sequence_get_variant", lambda: Failing(), 0, None, (-1, KeyError, None)),
    ("sequence_get_variant", lambda: 5, 0, None, (-1, TypeError, None)),
    ("sequence_get_variant", lambda: (object(),), 0, None, (-1, TypeError, "unknown variant type")),
])
def test_variant_slots(host, slot, target, index, kind, error):
    obj = target()
    result, got_kind, payload, produced, raised = host.slot(slot, obj, index)
    if error is None:
        assert (result, raised) == (0, None)
        assert got_kind == kind and payload == id(obj[index])  # the record is the item itself
        # A list item is borrowed; a sequence item is handed out as a new reference.
        assert produced == ([] if slot == "list_get_variant" else [obj[index]])
        assert all(x is obj[index] for x in produced)
    else:
        assert result == error[0] and type(raised) is error[1]
        assert error[2] is None or str(raised) == error[2]
        assert produced == []


def test_sequence_reads_release_what_they_fetched(host):
    items = (fresh("first"), fresh("second"))
    before = [sys.getrefcount(x) for x in items]
    for i in (0, 1, 0):
        host.slot("sequence_get_variant", items, i)
    assert [sys.getrefcount(x) for x in items] == before


class Computed:
    """A sequence that makes a new item at every read, recording a weak
    reference to each item it made in `made`."""

    def __init__(self, length, made):
        self.length, self.made = length, made

    def __len__(self):
        return self.length

    def __getitem__(self, index):
        if index >= self.length:
            raise IndexError("computed index out of range")
        value = uuid.UUID(int=index)
        self.made.append(weakref.ref(value))
        return value


def test_computed_sequence_items_live_as_long_as_net_holds_them(host):
    made = []
    sequence = Computed(2, made)
    result, kind, payload, produced, _ = host.slot("sequence_get_variant", sequence, 0)
    assert (result, kind) == (0, 14)
    assert produced[0] is made[0]() and payload == id(produced[0])  # .NET's reference keeps it alive
    del produced
    assert made[0]() is None  # .NET's reference was the only one
    result, *_, raised = host.slot("sequence_get_variant", sequence, 2)
    assert result == -2 and type(raised) is IndexError


def test_sequences_read_once_leave_no_items_alive(host):
    made = []
    sequences = [Computed(1, made) for _ in range(1000)]  # alive together: no address is reused
    for sequence in sequences:
        host.slot("sequence_get_variant", sequence, 0)
    del sequences
    assert len(made) == 1000
    assert [ref for ref in made if ref() is not None] == []


@pytest.mark.parametrize("cls, name", [("CntList", "CreateInstanceFromPySequence"),
                                       ("Array", "CreateInstanceFromPySequence")])
def test_net_keeps_no_computed_sequence_items(host, cls, name):
    create = host.member(cls, name, c_int32, py_object, POINTER(c_uint64))
    made, handle = [], c_uint64()
    assert create(Computed(3, made), byref(handle)) == 1
    try:
        assert len(made) == 3
        assert [ref for ref in made if ref() is not None] == []  # .NET kept copies, not the items
    finally:
        host.lib.refhost_release(handle.value)


@pytest.mark.parametrize("target, result, kind, error", [
    (lambda: iter([5]), 0, 6, None),
    (lambda: iter([]), 1, None, None),
    (lambda: iter([object()]), 2, None, (TypeError, "unknown variant type")),
    (failing_generator, 0, 6, None),
    (lambda: [1], 2, None, (TypeError, "'list' object is not an iterator")),
])
def test_iterator_next_variant(host, target, result, kind, error):
    iterator = target()
    got, got_kind, payload, produced, raised = host.slot("iterator_next_variant", iterator)
    assert got == result
    if result == 0:
        assert got_kind == kind and produced and payload == id(produced[0])  # handed back as a new reference
    else:
        assert produced == []
    assert (raised is None) if error is None else (type(raised) is error[0] and str(raised) == error[1])


def test_iterator_reports_errors_and_exhaustion(host):
    iterator = failing_generator()
    assert host.slot("iterator_next_variant", iterator)[0] == 0
    result, *_, raised = host.slot("iterator_next_variant", iterator)
    assert result == 2 and type(raised) is ValueError and str(raised) == "generator failed"
    result, *_, raised = host.slot("iterator_next_variant", iterator)
    assert result == 1 and raised is None


def test_iterator_releases_an_item_it_cannot_convert(host):
    refused = object()
    before = sys.getrefcount(refused)
    iterator = iter([refused])
    assert host.slot("iterator_next_variant", iterator)[0] == 2
    del iterator
    assert sys.getrefcount(refused) == before


@pytest.mark.parametrize("target, produced, error", [
    (lambda: [1, 2], list, None),
    (lambda: "ab", type(iter("ab")), None),
    (lambda: 5, None, (TypeError, "'int' object is not iterable")),
])
def test_get_iterator(host, target, produced, error):
    result, _, _, made, raised = host.slot("get_iterator", target())
    if produced is None:
        assert result == 0 and made == [] and type(raised) is error[0] and str(raised) == error[1]
    else:
        assert result == 1 and raised is None
        assert type(made[0]) is type(iter(target()))


@pytest.mark.parametrize("slot", ["new_list_items", "new_list_items_64"])
@pytest.mark.parametrize("count, error", [(3, None), (0, None), (-1, ValueError)])
def test_new_list_items(host, slot, count, error):
    item = fresh("stored")
    result, _, _, made, raised = host.slot(slot, None, count, item)
    if error:
        assert result == 0 and made == [] and type(raised) is error
    else:
        assert result == 1 and raised is None and made == [[item] * count]
        assert all(x is item for x in made[0])


# .NET building its collections from Python sources: (class, member, source, expected .NET type, items)
CREATIONS = [
    ("CntList", "CreateInstanceFromPyList", lambda: [1, "a"], "System.Collections.Generic.List`1[System.Object]",
     'Int32(1), String("a")'),
    ("CntList", "CreateInstanceFromPySequence", lambda: (1, (2,)),
     "System.Collections.Generic.List`1[System.Object]", "Int32(1), Object[Int32(2)]"),
    ("CntCollection", "CreateInstanceFromPyList", lambda: [], "System.Collections.Generic.List`1[System.Object]",
     ""),
    ("CntCollection", "CreateInstanceFromPyIterable", lambda: (x * 2 for x in range(3)),
     "System.Collections.Generic.List`1[System.Object]", "Int32(0), Int32(2), Int32(4)"),
    ("Array", "CreateInstanceFromPySequence", lambda: Sized(2), "System.Object[]", "Int32(0), Int32(1)"),
    ("Array", "CreateInstanceFromPyList", lambda: [None], "System.Object[]", "Null"),
    ("ArrayList", "CreateInstanceFromPyList", lambda: [1.5], "System.Collections.ArrayList", "Double(1.5)"),
    ("ArrayList", "CreateInstanceFromPySequence", lambda: "ab", "System.Collections.ArrayList",
     'String("a"), String("b")'),
    ("CollectionBase", "CreateInstanceFromPyList", lambda: [True], "Varnox.Refhost.ObjectCollection",
     "Boolean(True)"),
    ("ReadOnlyCollectionBase", "CreateInstanceFromPySequence", lambda: [2**40],
     "Varnox.Refhost.ReadOnlyObjectCollection", "Int64(1099511627776)"),
]


@pytest.mark.parametrize("cls, name, source, type_name, items", CREATIONS)
def test_net_creates_collections_from_python(host, cls, name, source, type_name, items):
    create = host.member(cls, name, c_int32, py_object, POINTER(c_uint64))
    handle = c_uint64()
    assert create(source(), byref(handle)) == 1
    try:
        assert host.lib.refhost_handle_type_name(handle.value).decode() == type_name
        assert host.lib.refhost_lists_describe(handle.value).decode() == f"Object[{items}]"
    finally:
        host.lib.refhost_release(handle.value)


@pytest.mark.parametrize("name, source, message", [
    ("CreateInstanceFromPyList", lambda: [1, object()], "TypeError: unknown variant type"),
    ("CreateInstanceFromPyList", lambda: (1,), "SystemError"),
    ("CreateInstanceFromPySequence", Failing, "KeyError: 0"),
    ("CreateInstanceFromPySequence", lambda: Sized(2**31),
     "OverflowError: the value of 'length' (2147483648) is out of the INT32 range"),
])
def test_net_reports_python_failures(host, name, source, message):
    create = host.member("CntList", name, c_int32, py_object, POINTER(c_uint64))
    handle = c_uint64()
    with pytest.raises(RuntimeError) as raised:
        create(source(), byref(handle))
    assert str(raised.value).startswith("Proxy error(Varnox.Bindrel.Interop.PythonCallbackException): ")
    assert message in str(raised.value)
    assert type(raised.value.__cause__).__name__ == message.split(":")[0]  # the Python error itself
    assert handle.value == 0


def test_net_iterates_python_sources(host):
    create = host.member("CntCollection", "CreateInstanceFromPyIterable", c_int32, py_object, POINTER(c_uint64))
    handle = c_uint64()
    with pytest.raises(RuntimeError, match="ValueError: generator failed"):
        create(failing_generator(), byref(handle))
    with pytest.raises(RuntimeError, match="TypeError: 'int' object is not iterable"):
        create(5, byref(handle))
    assert handle.value == 0


@pytest.mark.parametrize("kind, source, items", [
    (2, lambda: iter(["x", "y"]), 'Int32(1), String("x"), String("y")'),
    (2, lambda: {"k": 1}, 'Int32(1), String("k")'),
    (3, lambda: ("x",), 'Int32(1), String("x")'),
])
def test_net_extends_with_python_sources(host, kind, source, items):
    concat = host.member("ArrayList", "SqInplaceConcat", c_int32, c_uint64, POINTER(InteropArg))
    handle = host.lib.refhost_lists_create(b"arraylist", [1])
    try:
        python_source = source()
        assert concat(handle, byref(InteropArg(kind, id(python_source)))) == 1
        assert host.lib.refhost_lists_describe(handle).decode() == f"Object[{items}]"
    finally:
        host.lib.refhost_release(handle)


def test_net_assigns_slices_from_python_sequences(host):
    assign = host.member("CntList", "MpSetItems", c_int32, c_uint64, POINTER(InteropArg), c_int32, c_int32, c_int32)
    handle = host.lib.refhost_lists_create(b"list", [0, 0, 0, 0])
    try:
        source = ("a", "b")
        assert assign(handle, byref(InteropArg(3, id(source))), 3, 2, -2) == 1
        assert host.lib.refhost_lists_describe(handle).decode() == 'Object[Int32(0), String("b"), Int32(0), String("a")]'
        with pytest.raises(RuntimeError, match="ArgumentException"):
            assign(handle, byref(InteropArg(3, id(source))), 0, 3, 1)
    finally:
        host.lib.refhost_release(handle)
