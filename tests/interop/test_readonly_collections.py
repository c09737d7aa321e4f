"""The read-only collection protocol of `_RoColBaseWrapper` and `_IColWrapper`
over the reference host's collections: a count, containment, counting, and
new lists made by enumerating the collection, which must yield exactly its
count of items."""
import ctypes
import sys
from ctypes import c_char_p, c_int32, c_uint64, py_object

import pytest
from control_binding import ControlLibrary
from test_lists import OVERSIZED, SizeClaim

SIAPI = "Varnox.Bindrel.Interop.SiApi"
ITEMS = [10, "b", None]


class Lists:
    SIGNATURES = {
        "refhost_lists_create": (c_uint64, c_char_p, py_object),
        "refhost_lists_configure": (c_int32, c_uint64, c_char_p, c_int32),
        "refhost_lists_wrap": (py_object, c_uint64, c_char_p),
    }

    def __init__(self):
        lib = ControlLibrary(keep_gil=True)
        for name, (restype, *argtypes) in self.SIGNATURES.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = restype, argtypes
            setattr(self, name[len("refhost_lists_"):], fn)


@pytest.fixture(scope="session")
def lists(tabrix, stage):
    return Lists()


@pytest.fixture(params=["rocolbase", "icol"])
def kind(request):
    return request.param


@pytest.fixture
def make(lists, interop, durnett_object):
    """make(kind, items): (wrapper, configure(option, value)) over a new
    ReadOnlyCollectionBase ("rocolbase") or Queue ("icol") holding the items."""
    def build(kind, items=ITEMS):
        collection = "readonly" if kind == "rocolbase" else "queue"
        owner = durnett_object(lists.create(collection.encode(), list(items)))
        if kind == "rocolbase":
            wrapper = interop._RoColBaseWrapper._reinterpret_obj(owner)
        else:
            cast = interop._IColWrapper._cast_to(lists.wrap(owner.handle, b"ilist"))
            assert cast.success
            wrapper = cast.value
        assert type(wrapper) is getattr(interop, "_RoColBaseWrapper" if kind == "rocolbase" else "_IColWrapper")

        def configure(option, value):
            assert lists.configure(owner.handle, option.encode(), value) == 0
        return wrapper, configure
    return build


@pytest.fixture
def net_calls(journal):
    """net_calls(): the SiApi members called since the last net_calls()."""
    def read():
        names = [e.split("(")[0] for e in journal.journal(SIAPI)]
        journal.journal_clear()
        return names
    return read


@pytest.mark.parametrize("operation, expected", [
    (len, 3),
    (lambda c: c.length, 3),
    (lambda c: 10 in c, True), (lambda c: "c" in c, False), (lambda c: None in c, True),
    (lambda c: c.contains("b"), True), (lambda c: c.contains(11), False),
    (lambda c: c.count(10), 1), (lambda c: c.count(2), 0),
    (list, ITEMS),
    (lambda c: c.copy(), ITEMS),
    (lambda c: c * 2, ITEMS * 2), (lambda c: 2 * c, ITEMS * 2), (lambda c: c * 0, []), (lambda c: c * -1, []),
    (lambda c: c + [1], ITEMS + [1]), (lambda c: c + (1, 2), ITEMS + [1, 2]),
    (lambda c: c + range(2), ITEMS + [0, 1]), (lambda c: c + (x for x in "yz"), ITEMS + ["y", "z"]),
    (lambda c: c + {5: 0}, ITEMS + [5]),
])
def test_reads(make, kind, operation, expected):
    wrapper, _ = make(kind)
    result = operation(wrapper)
    assert result == expected and type(result) is type(expected)


def test_in_place_operators_make_new_lists(make, kind):
    wrapper, _ = make(kind)
    name = wrapper
    name += [1]
    assert name == ITEMS + [1] and type(name) is list
    name = wrapper
    name *= 2
    assert name == ITEMS * 2
    assert list(wrapper) == ITEMS


def test_lists_come_from_one_enumeration(make, net_calls, kind):
    wrapper, _ = make(kind)
    net_calls()
    assert wrapper.copy() == ITEMS
    assert net_calls() == ["CntCollection.SqLength", "Enumerable.GetEnumerator"] + ["Enumerator.MoveNext"] * 4


@pytest.mark.parametrize("operand", [5, None, 1.5])
def test_operand_of_no_kind_is_refused_before_enumerating(make, net_calls, kind, operand):
    wrapper, _ = make(kind)
    net_calls()
    with pytest.raises(ValueError) as raised:
        wrapper + operand
    assert str(raised.value) == "argument must be iterable or sequence"
    assert "Enumerable.GetEnumerator" not in net_calls()


@pytest.mark.parametrize("claimed", OVERSIZED)
def test_concatenation_refuses_a_size_no_list_holds(make, net_calls, kind, claimed):
    wrapper, _ = make(kind)
    operand = SizeClaim(claimed(len(ITEMS)))
    with pytest.raises((MemoryError, OverflowError)) as expected:
        list(operand)
    net_calls()
    with pytest.raises(expected.type):
        wrapper + operand
    # refused before the collection is enumerated or the operand read
    assert operand.reads == [] and "Enumerable.GetEnumerator" not in net_calls()


def test_concatenation_reads_a_sized_operand_only_as_far_as_it_holds(make, kind):
    wrapper, _ = make(kind)
    operand = SizeClaim(4, ["a", "b"])
    with pytest.raises(IndexError):
        wrapper + operand
    assert operand.reads == [0, 1, 2]
    assert wrapper + SizeClaim(2, ["a", "b", "c"]) == ITEMS + ["a", "b"]


@pytest.mark.parametrize("skew", [1, -1])
@pytest.mark.parametrize("operation", [lambda c: c.copy(), lambda c: c * 2, lambda c: c + [1], lambda c: c + iter([])])
def test_enumeration_must_match_the_count(make, kind, skew, operation):
    wrapper, configure = make(kind)
    configure("skew", skew)
    with pytest.raises(ValueError) as raised:
        operation(wrapper)
    assert str(raised.value) == "argument must be iterable or sequence"


def test_no_enumerator(make, kind):
    wrapper, configure = make(kind)
    configure("null_enumerator", 1)
    for operation in [lambda c: c.copy(), lambda c: c * 2, lambda c: c + [1], iter]:
        with pytest.raises(TypeError) as raised:
            operation(wrapper)
        assert str(raised.value) == "iter() returned non-iterator of type 'NoneType'"


def test_empty_collection(make, kind):
    wrapper, configure = make(kind, [])
    assert len(wrapper) == 0 and wrapper.copy() == [] and wrapper + (1,) == [1]
    configure("skew", 1)
    with pytest.raises(ValueError, match="argument must be iterable or sequence"):
        wrapper.copy()


@pytest.mark.parametrize("operation", [lambda c: c.count(object()), lambda c: c.contains(object()),
                                       lambda c: object() in c])
def test_values_of_no_variant_kind(make, net_calls, kind, operation):
    wrapper, _ = make(kind)
    net_calls()
    with pytest.raises(TypeError) as raised:
        operation(wrapper)
    assert str(raised.value) == "unknown variant type"
    assert net_calls() == []


def test_net_errors_fail_the_operation(make, journal, kind):
    wrapper, _ = make(kind)
    journal.throw(f"{SIAPI}CntCollection.SqLength", "System.ObjectDisposedException", "gone")
    for operation in [len, lambda c: c.length, lambda c: c.copy(), lambda c: c + [1], lambda c: c * 2]:
        with pytest.raises(RuntimeError) as raised:
            operation(wrapper)
        assert str(raised.value) == "Proxy error(System.ObjectDisposedException): gone"
    journal.throw(f"{SIAPI}CntCollection.CountOf", "System.InvalidOperationException", "no count")
    with pytest.raises(RuntimeError, match="no count"):
        wrapper.count(1)


def test_read_only_surface(interop, make, kind):
    wrapper, _ = make(kind)
    # the interpreter's message, which before 3.7 says "does not support indexing"
    with pytest.raises(TypeError, match="not subscriptable" if sys.version_info >= (3, 7) else "does not support indexing"):
        wrapper[0]
    with pytest.raises(AttributeError):
        wrapper.length = 1
    plumbing = ["get_type", "_type_of", "_cast_to", "_cast_from", "_is_assignable", "_reinterpret_obj", "_cast_as"]
    for name in ["_IColWrapper", "_RoColBaseWrapper"]:
        names = [n for n in vars(getattr(interop, name)) if not n.startswith("__") and n not in (
            "length", "_varnox_clr_host", "_varnox_clr_castable_obj", "_additional_interfaces",
            "_implicit_interfaces")]
        assert names == ["count", "copy", "contains"] + plumbing
