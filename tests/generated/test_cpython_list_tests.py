"""CPython's own list tests (Lib/test/list_tests.py and seq_tests.py of the
interpreter that runs them: from Debian's libpython3.11-testsuite for its
python3.11) against two list types of the module:
`_ArrListWrapper` over a .NET ArrayList of the reference host, and
`WorksheetCollection`.

The tests build their lists from Python values and compare them with ==. An
adapter stands in for the tested type: it makes a new .NET collection, hands
every operation to the wrapper over it (its methods and slots, nothing
else), and gives the collection the value equality and repr of a list. For
the worksheets it maps each test value to one worksheet (the same value to
the same worksheet) on the way in and back on the way out.

A test that fails for a difference the wrappers have by design is an
expected failure, with its reason in the tables below; every other test
must pass. The tables name the tests of every interpreter the suite runs
on; a test the running interpreter's list tests do not have is left out."""
import functools
import reprlib
import sys
from ctypes import c_char_p, c_uint64, py_object

import pytest
from control_binding import ControlLibrary
from test import list_tests

HOST = {}


@pytest.fixture(autouse=True)
def host(tabrix, refhost, durnett_object):
    """The module and the controls the adapters use; the worksheets of a test
    are given back when it ends."""
    if not HOST:
        create = ControlLibrary(keep_gil=True).refhost_lists_create
        create.restype, create.argtypes = c_uint64, (c_char_p, py_object)
        HOST.update(tabrix=tabrix, refhost=refhost, durnett=durnett_object, create=create)
    yield
    Sheets.given.clear()
    Sheets.values.clear()


def durnett(handle):
    return HOST["durnett"](handle)


class Adapter:
    """A list over a new .NET collection, reached through the wrapper `w`."""

    __hash__ = None

    def __init__(self, items=()):
        self._owner, self.w = self.new_collection()
        self.w.extend(self.ins(items))

    # How values cross: unchanged for the ArrayList.
    @staticmethod
    def to_net(value):
        return value

    @staticmethod
    def from_net(item):
        return item

    def ins(self, items):
        return items.w if isinstance(items, Adapter) else items

    def outs(self, items):
        return [self.from_net(x) for x in items]

    def items(self):
        return self.outs(self.w.copy())

    # Reads.
    def __len__(self):
        return len(self.w)

    def __getitem__(self, key):
        item = self.w[key]
        return self.outs(item) if isinstance(item, list) else self.from_net(item)

    def __iter__(self):
        return (self.from_net(x) for x in self.w)

    def __contains__(self, value):
        return self.to_net(value) in self.w

    def index(self, value, *args):
        return self.w.index(self.to_net(value), *args)

    def count(self, value):
        return self.w.count(self.to_net(value))

    def copy(self):
        return self.outs(self.w.copy())

    def __add__(self, other):
        return self.outs(self.w + self.ins(other))

    def __mul__(self, count):
        return self.outs(self.w * count)

    __rmul__ = __mul__

    # Changes.
    def __setitem__(self, key, value):
        if isinstance(key, slice):
            self.w[key] = self.ins(value)
        else:
            self.w[key] = self.to_net(value)

    def __delitem__(self, key):
        del self.w[key]

    def append(self, value):
        self.w.append(self.to_net(value))

    def extend(self, items):
        self.w.extend(self.ins(items))

    def insert(self, index, value):
        self.w.insert(index, self.to_net(value))

    def pop(self, *args):
        return self.from_net(self.w.pop(*args))

    def remove(self, value):
        self.w.remove(self.to_net(value))

    def clear(self):
        self.w.clear()

    def reverse(self):
        self.w.reverse()

    def sort(self, **kwargs):
        self.w.sort(**kwargs)

    def __iadd__(self, other):
        w = self.w
        w += self.ins(other)
        assert w is self.w
        return self

    def __imul__(self, count):
        w = self.w
        w *= count
        assert w is self.w
        return self

    # What a list has that the wrappers leave to .NET: value equality, order, repr.
    def _compared(self, other):
        if isinstance(other, Adapter):
            return other.items()
        return other if isinstance(other, list) else NotImplemented

    def __eq__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() == o

    def __ne__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() != o

    def __lt__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() < o

    def __le__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() <= o

    def __gt__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() > o

    def __ge__(self, other):
        o = self._compared(other)
        return o if o is NotImplemented else self.items() >= o

    @reprlib.recursive_repr("[...]")
    def __repr__(self):
        return repr(self.items())


class ArrayListAdapter(Adapter):
    @staticmethod
    def new_collection():
        owner = durnett(HOST["create"](b"arraylist", []))
        return owner, HOST["tabrix"]._bindrel._interop._ArrListWrapper._reinterpret_obj(owner)


class Sheets:
    """The worksheet of each test value: one per value (of one type), made on
    first use; None stays None."""

    given = []  # (value, worksheet)
    values = {}  # hash of a worksheet: [(worksheet, value)]

    @classmethod
    def of(cls, value):
        if value is None:
            return None
        for v, sheet in cls.given:
            if v is value or (type(v) is type(value) and type(v) in (int, float, str, bytes, bool) and v == value):
                return sheet
        tabrix = HOST["tabrix"]
        sheet = tabrix.Worksheet._reinterpret_obj(durnett(HOST["refhost"].new_object(b"Varnox.Tabrix.Worksheet")))
        cls.given.append((value, sheet))
        cls.values.setdefault(hash(sheet), []).append((sheet, value))
        return sheet

    @classmethod
    def value(cls, item):
        if item is None or not isinstance(item, HOST["tabrix"].Worksheet):
            return item  # + and * keep the other operand's items as they are
        for sheet, v in cls.values.get(hash(item), ()):
            if sheet == item:
                return v
        raise AssertionError("a worksheet no test value stands for")


class WorksheetsAdapter(Adapter):
    to_net = staticmethod(Sheets.of)
    from_net = staticmethod(Sheets.value)

    @staticmethod
    def new_collection():
        owner = durnett(HOST["refhost"].new_object(b"Varnox.Tabrix.WorksheetCollection"))
        return owner, HOST["tabrix"].WorksheetCollection._reinterpret_obj(owner)

    def ins(self, items):
        if isinstance(items, Adapter):
            return items.w
        if isinstance(items, (list, tuple)):
            return type(items)(map(Sheets.of, items))
        if hasattr(items, "__iter__") or hasattr(items, "__getitem__"):
            return map(Sheets.of, iter(items))
        return items


# The departures both list types have by design, by test: the first
# assertion of the test that meets one fails.
NON_ITERABLE = "extend, += and construction from a non-iterable raise ValueError 'argument must be iterable or sequence'"
SLICE_LENGTH = "slice assignment never changes the length"
COMMON = {
    "test_addmul": "+ has the collection on the left only: list + collection raises TypeError",
    "test_constructors": NON_ITERABLE,
    "test_extend": NON_ITERABLE,
    "test_iadd": NON_ITERABLE,
    "test_extendedslicing": SLICE_LENGTH,
    "test_setslice": SLICE_LENGTH,
    "test_slice": SLICE_LENGTH,
    "test_slice_assign_iterator": "slice assignment takes a sized sequence: an iterator raises TypeError "
                                  "'must assign iterable to extended slice'",
    "test_pickle": "a wrapper of a .NET object does not pickle",
}
NO_NET_FORM = "an item that has no .NET form (a Python object of its own) is refused with TypeError"
ARRAY_LIST = {
    "test_contains_fake": NO_NET_FORM,
    "test_contains_order": NO_NET_FORM,
    "test_count": NO_NET_FORM,
    "test_index": NO_NET_FORM,
    "test_remove": NO_NET_FORM,
    "test_repr": NO_NET_FORM + " (the collection itself)",
    "test_repr_deep": NO_NET_FORM + " (the collection itself)",
    "test_print": NO_NET_FORM + " (the collection itself)",
    "test_sort": "custom sorting keys are not supported",
    "test_exhausted_iterator": "iteration is .NET's: an enumerator fails once the collection has changed",
}
NET_EQUALITY = "elements compare by .NET equality: a Python __eq__ (ALWAYS_EQ, NEVER_EQ) is never asked"
WORKSHEETS = {
    "test_contains_fake": NET_EQUALITY,
    "test_contains_order": NET_EQUALITY,
    "test_count": NET_EQUALITY,
    "test_index": NET_EQUALITY,
    "test_remove": NET_EQUALITY,
    "test_sort": "worksheets do not compare in .NET: Sort raises InvalidOperationException",
    "test_exhausted_iterator": "iteration is .NET's: an enumerator walks the items the collection held when it began",
}

# Before 3.9 test_count asks for no item without a .NET form and no Python
# __eq__ (ALWAYS_EQ and NEVER_EQ came with 3.9's tests): there it passes.
if sys.version_info < (3, 9):
    del ARRAY_LIST["test_count"], WORKSHEETS["test_count"]


def expected_failure(test, reason):
    """The test as an expected failure of one class only, its reason in
    pytest's report; a pass is a failure (the mark lands on the function
    it is given, so each class gets its own)."""
    @functools.wraps(test)
    def run(self):
        return test(self)
    return pytest.mark.xfail(reason=reason, strict=True)(run)


def with_expected_failures(name, adapter, expected):
    class Tested(list_tests.CommonTest):
        type2test = adapter
    for test, reason in expected.items():
        if hasattr(list_tests.CommonTest, test):
            setattr(Tested, test, expected_failure(getattr(list_tests.CommonTest, test), reason))
    Tested.__name__ = Tested.__qualname__ = name
    return Tested


ArrayListTests = with_expected_failures("ArrayListTests", ArrayListAdapter, {**COMMON, **ARRAY_LIST})
WorksheetCollectionTests = with_expected_failures("WorksheetCollectionTests", WorksheetsAdapter,
                                                  {**COMMON, **WORKSHEETS})
