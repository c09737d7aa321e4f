"""The list behaviour of the concrete collections, on WorksheetCollection and
ProtectedRangeCollection over the reference host's generic list classes of
their element types: what each operation returns and leaves in .NET, its
exact message, and the journal proving which generic member it reached with
which arguments."""
import re
import sys

import pytest
from control_binding import ControlLibrary
from generated_support import too_many_keywords
from ctypes import c_char_p, c_int32, c_uint64

GENERIC = "Varnox.Bindrel.Generic."
# collection class, element class, element hash
KINDS = {
    "worksheets": ("WorksheetCollection", "Worksheet", "85366E53"),
    "ranges": ("ProtectedRangeCollection", "ProtectedRange", "D6B1EFD9"),
}
LIST_METHODS = ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append", "remove",
                "clear", "contains"]


class Made:
    """A collection over a new reference object holding `count` distinct new
    elements, the elements, and the durnett Object of the collection."""

    def __init__(self, tabrix, dotnet, kind, count):
        self._args = (tabrix, dotnet, kind)
        self._dotnet = dotnet
        collection, element, self.hash = KINDS[kind]
        self.cls = getattr(tabrix, collection)
        self.element_cls = getattr(tabrix, element)
        self.element_name = element
        self.owner = dotnet("Varnox.Tabrix." + collection)
        self.c = self.cls._reinterpret_obj(self.owner)
        self.ws = [self.element() for _ in range(count)]
        self.c.extend(self.ws)

    def another(self, count):
        """Another collection of the same class with new elements of its own."""
        return Made(*self._args, count)

    def element(self):
        return self.element_cls._reinterpret_obj(self._dotnet("Varnox.Tabrix." + self.element_name))

    def order(self, items=None):
        """The positions in `ws` of the items (None for None, -1 for another
        element), read from the collection when no items are given."""
        items = self.c.copy() if items is None else items
        return [None if x is None else next((k for k, w in enumerate(self.ws) if w == x), -1) for x in items]


@pytest.fixture(params=list(KINDS))
def make(request, tabrix, dotnet):
    def build(count=5):
        return Made(tabrix, dotnet, request.param, count)
    return build


@pytest.fixture
def calls(refhost):
    """calls(): the generic list calls since the last calls(), as
    "List.Member(arguments)" / "Collection.Member(arguments)", without the
    collection's handle; element handles read "item=H" (0 stays "item=0x0")."""
    def read():
        out = []
        for entry in refhost.journal(GENERIC):
            entry = re.sub(r"^SiApiCnt(List|Collection)_[0-9A-F]{8}\.", r"\1.", entry)
            entry = re.sub(r"h=0x[0-9a-f]+(, )?", "", entry)
            entry = re.sub(r"item=0x[0-9a-f]*[1-9a-f][0-9a-f]*", "item=H", entry)
            out.append(re.sub(r", payload=0x[0-9a-f]+", "", entry))
        refhost.journal_clear()
        return out
    refhost.journal_clear()
    return read


class Bulk:
    """refhost_lists_configure: switches a collection's taking of bulk sources."""

    def __init__(self):
        lib = ControlLibrary(keep_gil=True)
        self.configure = lib.refhost_lists_configure
        self.configure.restype, self.configure.argtypes = c_int32, (c_uint64, c_char_p, c_int32)

    def refuse(self, made):
        assert self.configure(made.owner.handle, b"bulk", 0) == 0


@pytest.fixture(scope="session")
def bulk(tabrix):
    return Bulk()


@pytest.mark.parametrize("collection", [k[0] for k in KINDS.values()])
def test_list_members_stand_first(tabrix, collection):
    cls = getattr(tabrix, collection)
    methods = [name for name, v in vars(cls).items() if type(v).__name__ == "method_descriptor"]
    assert methods[:12] == LIST_METHODS
    assert type(vars(cls)["length"]).__name__ == "getset_descriptor"
    for slot in ("__len__", "__getitem__", "__setitem__", "__delitem__", "__contains__", "__add__", "__mul__",
                 "__iadd__", "__imul__"):
        assert slot in vars(cls), slot


# (operation, result on 5 elements as positions, or a plain value)
READS = [
    (lambda m: len(m.c), 5), (lambda m: m.c.length, 5),
    (lambda m: m.order([m.c[0], m.c[-1], m.c[True]]), [0, 4, 1]),
    (lambda m: m.order(m.c[1:4]), [1, 2, 3]), (lambda m: m.order(m.c[::-2]), [4, 2, 0]),
    (lambda m: m.c[5:2], []), (lambda m: m.order(m.c[-2:]), [3, 4]),
    (lambda m: m.order(m.c.copy()), [0, 1, 2, 3, 4]), (lambda m: m.order(list(m.c)), [0, 1, 2, 3, 4]),
    (lambda m: m.order(m.c + []), [0, 1, 2, 3, 4]), (lambda m: m.order(m.c + (m.ws[1],)), [0, 1, 2, 3, 4, 1]),
    (lambda m: m.c + [5][1:] == m.c.copy(), True), (lambda m: (m.c + [7])[-1], 7),  # + converts nothing
    (lambda m: m.order(m.c * 2), [0, 1, 2, 3, 4] * 2), (lambda m: m.c * 0, []), (lambda m: m.c * -3, []),
    (lambda m: m.ws[2] in m.c, True), (lambda m: m.element() in m.c, False), (lambda m: None in m.c, False),
    (lambda m: m.c.contains(m.ws[3]), True), (lambda m: m.c.count(m.ws[0]), 1),
    (lambda m: m.c.index(m.ws[3]), 3), (lambda m: m.c.index(m.ws[3], 1, 4), 3),
]


@pytest.mark.parametrize("operation, expected", READS)
def test_reads(make, operation, expected):
    m = make()
    assert operation(m) == expected
    assert m.order() == [0, 1, 2, 3, 4]  # reading changes nothing


def test_reads_build_new_wrappers_and_plain_lists(make):
    m = make(3)
    assert m.c[0] is not m.c[0] and m.c[0] == m.c[0]
    assert type(m.c[0]) is m.element_cls
    for result in (m.c[::2], m.c[1:], m.c + [], m.c.copy(), m.c * 2):
        assert type(result) is list
    doubled = m.c * 2
    assert all(doubled[j] is doubled[j + 3] for j in range(3))
    assert len({id(x) for x in doubled}) == 3


@pytest.mark.parametrize("key, error, message, reaches", [
    (-6, IndexError, "list index out of range", -1),
    (5, IndexError, "list index out of range", 5),
    (2**31, OverflowError, "the index (2147483648) is out of the INT32 range", None),
    (-2**31 - 6, OverflowError, "the index (-2147483649) is out of the INT32 range", None),
    (2**70, IndexError, "cannot fit 'int' into an index-sized integer", None),
    ("a", TypeError, "list indices must be integers or slices, not str", None),
])
def test_bad_subscripts(make, calls, key, error, message, reaches):
    m = make()
    calls()
    for access in (lambda: m.c[key], lambda: m.c.__setitem__(key, m.ws[0]), lambda: m.c.__delitem__(key)):
        with pytest.raises(error) as raised:
            access()
        assert str(raised.value) == message
    members = [e.split("(")[0] for e in calls()]
    expected = ["Collection.SqLength"]
    if reaches is not None:
        assert members == [*expected, "List.SqGetItem", *expected, "List.SqSetItem", *expected, "List.RemoveAt"]
    else:
        assert members == expected * 3
    assert m.order() == [0, 1, 2, 3, 4]


# del c[key]: the one MpRemoveItems call (highest index first) and what stays.
@pytest.mark.parametrize("key, call, left", [
    (slice(1, 3), "start=2, count=2, step=-1", [0, 3, 4]),
    (slice(0, 0), "start=0, count=0, step=-1", [0, 1, 2, 3, 4]),
    (slice(None, None, 2), "start=4, count=3, step=-2", [1, 3]),
    (slice(None, None, -2), "start=4, count=3, step=-2", [1, 3]),
    (slice(-2, None), "start=4, count=2, step=-1", [0, 1, 2]),
    (slice(4, 1, -1), "start=4, count=3, step=-1", [0, 1]),
    # a step beyond 32 bits (one item at most) is clamped, never truncated to 0
    (slice(1, None, 2**32), "start=1, count=1, step=-1", [0, 2, 3, 4]),
    (slice(3, None, -2**32), "start=3, count=1, step=-1", [0, 1, 2, 4]),
])
def test_slice_deletion(make, calls, key, call, left):
    m = make()
    calls()
    del m.c[key]
    assert calls() == ["Collection.SqLength()", f"List.MpRemoveItems({call})"]
    assert m.order() == left


def test_item_store_delete_and_insert(make, calls):
    m = make(3)
    calls()
    m.c[-1] = m.ws[0]
    del m.c[0]
    m.c.insert(-1, None)
    m.c.insert(2**31 - 1, m.ws[1])
    assert calls() == ["Collection.SqLength()", "List.SqSetItem(index=2, item=H)",
                       "Collection.SqLength()", "List.RemoveAt(index=0)",
                       "List.Insert(index=-1, item=0x0)", "List.Insert(index=2147483647, item=H)"]
    assert m.order() == [1, None, 0, 1]
    with pytest.raises(OverflowError, match=r"^the index \(2147483648\) is out of the INT32 range$"):
        m.c.insert(2**31, m.ws[0])


@pytest.mark.parametrize("key, size, error, message", [
    (slice(0, 2), 1, ValueError, "attempt to assign sequence of size 1 to extended slice of size 2"),
    (slice(0, 0), 1, ValueError, "attempt to assign sequence of size 1 to extended slice of size 0"),
    (slice(None, None, 2), 2, ValueError, "attempt to assign sequence of size 2 to extended slice of size 3"),
    (slice(0, 2), "iterator", TypeError, "must assign iterable to extended slice"),
    (slice(0, 2), "int", TypeError, "must assign iterable to extended slice"),
])
def test_slice_assignment_keeps_the_length(make, key, size, error, message):
    m = make()
    value = {"iterator": iter(m.ws[:2]), "int": 5}.get(size) if isinstance(size, str) else m.ws[:size]
    with pytest.raises(error) as raised:
        m.c[key] = value
    assert str(raised.value) == message
    assert m.order() == [0, 1, 2, 3, 4]


@pytest.mark.parametrize("source", ["list", "tuple", "sequence"])
def test_slice_assignment_writes_in_place(make, calls, source):
    m = make()
    items = [m.ws[4], None, m.ws[0]]
    value = {"list": items, "tuple": tuple(items), "sequence": Seq(items)}[source]
    calls()
    m.c[::2] = value
    # Reading a user sequence may shrink the collection: its length is read again.
    again = ["Collection.SqLength()"] if source == "sequence" else []
    assert calls() == ["Collection.SqLength()"] + again + ["List.SqSetItemNoChek(index=0, item=H)",
                       "List.SqSetItemNoChek(index=2, item=0x0)", "List.SqSetItemNoChek(index=4, item=H)"]
    assert m.order() == [4, 1, None, 3, 0]


class Seq:
    """A sized sequence that is neither a list nor a tuple nor a wrapper."""

    def __init__(self, items):
        self.items = items

    def __len__(self):
        return len(self.items)

    def __getitem__(self, k):
        return self.items[k]


class Shrinking(Seq):
    """A sized sequence whose first read takes the last item out of the
    collection being assigned."""

    def __init__(self, items, collection):
        super().__init__(items)
        self.collection = collection

    def __getitem__(self, k):
        if k == 0:
            self.collection.pop()
        return self.items[k]


def test_a_collection_shrunk_while_the_source_is_read_is_not_written(make):
    m = make()
    with pytest.raises(IndexError, match="^list assignment index out of range$"):
        m.c[::2] = Shrinking([m.ws[1]] * 3, m.c)
    assert m.order() == [0, 1, 2, 3]
    m.c[1:3] = Shrinking([m.ws[0], m.ws[0]], m.c)
    assert m.order() == [0, 0, 0]


def test_a_conversion_failure_keeps_the_items_written_before(make):
    m = make()
    with pytest.raises(TypeError, match=f"^can't build {m.element_name} value from 'int'$"):
        m.c[0:3] = [m.ws[4], 7, m.ws[4]]
    assert m.order() == [4, 1, 2, 3, 4]
    with pytest.raises(TypeError, match=f"^can't build {m.element_name} value from 'str'$"):
        m.c.extend([m.ws[0], "x"])
    assert m.order() == [4, 1, 2, 3, 4, 0]


def generated(items, fail_after):
    for k, item in enumerate(items):
        if k == fail_after:
            raise KeyError("generator failed")
        yield item


def test_extend_sources(make, calls):
    m = make(0)
    m.ws = [m.element() for _ in range(4)]
    calls()
    m.c.extend(tuple(m.ws[:2]))
    m.c += Seq([m.ws[2]])
    assert calls() == ["Collection.Add(item=H)", "Collection.Add(item=H)", "Collection.Add(item=H)"]
    with pytest.raises(KeyError, match="generator failed"):
        m.c.extend(generated(m.ws, 2))
    assert m.order() == [0, 1, 2, 0, 1]
    for bad in (5, None):
        with pytest.raises(ValueError, match="^argument must be iterable or sequence$"):
            m.c.extend(bad)
        with pytest.raises(ValueError, match="^argument must be iterable or sequence$"):
            m.c + bad


class EndlessClaim(Seq):
    """A sequence whose __len__ says sys.maxsize."""

    def __len__(self):
        return sys.maxsize


def test_extend_refuses_a_source_longer_than_a_collection_holds(make, calls):
    m = make(1)
    calls()
    for operation in (m.c.extend, m.c.__iadd__):
        with pytest.raises(MemoryError):
            operation(EndlessClaim([m.ws[0]]))
    assert calls() == [] and m.order() == [0]


def test_wrapper_sources_are_offered_in_bulk_first(make, calls, bulk):
    m = make(2)
    source = m.another(2)
    calls()
    m.c.extend(source.c)
    m.c[0:2] = source.c
    assert [e.split("(")[0] for e in calls()] == ["List.SqInplaceConcat", "Collection.SqLength",
                                                  "Collection.SqLength", "List.MpSetItems"]
    assert m.order() == [-1, -1, -1, -1]
    # .NET declining: the items are added (written) one by one.
    bulk.refuse(m)
    calls()
    m.c.extend(source.c)
    m.c[4:6] = source.c
    assert [e.split("(")[0] for e in calls()] == [
        "List.SqInplaceConcat", "Collection.SqLength", "List.SqGetItem", "Collection.Add", "List.SqGetItem",
        "Collection.Add",
        "Collection.SqLength", "Collection.SqLength", "List.MpSetItems", "List.SqGetItem", "List.SqGetItem",
        "Collection.SqLength", "List.SqSetItemNoChek", "List.SqSetItemNoChek"]
    assert source.order(m.c) == [0, 1, 0, 1, 0, 1]
    # A wrapper that is no collection of elements: declined, and then neither iterable nor a sequence.
    calls()
    with pytest.raises(ValueError, match="^argument must be iterable or sequence$"):
        m.c.extend(m.ws[0])
    assert [e.split("(")[0] for e in calls()][0] == "List.SqInplaceConcat"


@pytest.mark.parametrize("refuse", [False, True])
def test_assigning_a_slice_from_the_collection_itself(make, bulk, refuse):
    m = make()
    if refuse:
        bulk.refuse(m)
    m.c[::-1] = m.c
    assert m.order() == [4, 3, 2, 1, 0]
    m.c[1:4] = View(m.c, 1, 4)  # the same collection again, read by index: no bulk offer
    assert m.order() == [4, 1, 2, 3, 0]


class View:
    """c[start:stop] read through the collection on every access."""

    def __init__(self, c, start, stop):
        self.c, self.start, self.stop = c, start, stop

    def __len__(self):
        return self.stop - self.start

    def __getitem__(self, k):
        if not 0 <= k < len(self):
            raise IndexError(k)
        return self.c[self.stop - 1 - k]


@pytest.mark.parametrize("args, result, call, left", [
    ((), 4, "Pop(has_index=0, index=0)", [0, 1, 2, 3]),
    ((None,), 0, "Pop(has_index=1, index=0)", [1, 2, 3, 4]),  # None is index 0, as 0 is
    ((-1,), 4, "Pop(has_index=1, index=-1)", [0, 1, 2, 3]),
    ((0,), 0, "Pop(has_index=1, index=0)", [1, 2, 3, 4]),
    ((True,), 1, "Pop(has_index=1, index=1)", [0, 2, 3, 4]),
])
def test_pop(make, calls, args, result, call, left):
    m = make()
    calls()
    assert m.order([m.c.pop(*args)]) == [result]
    assert calls() == [f"List.{call}"]
    assert m.order() == left


@pytest.mark.parametrize("count, args, error, message", [
    (0, (), IndexError, "pop from empty list"),
    (2, (2,), IndexError, "pop index out of range"),
    (2, (-3,), IndexError, "pop index out of range"),
    (2, (1, 2), TypeError, "pop() takes at most 1 argument (2 given)"),
    (2, ("1",), TypeError, "argument should be integer or None, not 'str'"),
    (2, (2**31,), OverflowError, "the index (2147483648) is out of the INT32 range"),
    (2, (2**70,), OverflowError, "cannot fit 'int' into an index-sized integer"),
])
def test_pop_failures(make, count, args, error, message):
    m = make(count)
    with pytest.raises(error) as raised:
        m.c.pop(*args)
    assert str(raised.value) == message
    assert len(m.c) == count


@pytest.mark.parametrize("args, call", [
    ((2,), "has_start=1, start=2, has_stop=0, stop=0"),
    ((-4, -1), "has_start=1, start=-4, has_stop=1, stop=-1"),
    ((), "has_start=0, start=0, has_stop=0, stop=0"),
])
def test_index_passes_start_and_stop_unchanged(make, calls, args, call):
    m = make()
    calls()
    assert m.c.index(m.ws[3], *args) == 3
    assert calls() == [f"List.IndexBy({call}, item=H)"]


@pytest.mark.parametrize("operation, error, message", [
    (lambda m: m.c.index(m.ws[3], 4), ValueError, "value is not in list"),
    (lambda m: m.c.index(m.ws[0], 2**31), OverflowError, "the index (2147483648) is out of the INT32 range"),
    (lambda m: m.c.index(m.ws[0], 0, -2**31 - 1), OverflowError,
     "the index (-2147483649) is out of the INT32 range"),
    (lambda m: m.c.remove(m.element()), ValueError, "list.remove(x): x not in list"),
    (lambda m: 5 in m.c, TypeError, "can't build {} value from 'int'"),
    (lambda m: m.c.count("a"), TypeError, "can't build {} value from 'str'"),
    (lambda m: m.c.append(1.5), TypeError, "can't build {} value from 'float'"),
    (lambda m: m.c.sort(key=len), ValueError, "custom sorting key is not supported"),
    (lambda m: m.c.sort(key=None, reverse=True, x=1), TypeError, too_many_keywords(2, 3, "sort()")),
])
def test_refusals(make, calls, operation, error, message):
    m = make()
    calls()
    with pytest.raises(error) as raised:
        operation(m)
    assert str(raised.value) == message.format(m.element_name)
    if message.startswith(("can't", "custom", "sort()", "the index")):
        assert calls() == []  # refused before any .NET call
    assert m.order() == [0, 1, 2, 3, 4]


def test_sort_reverse_and_clear(make, calls):
    m = make(1)
    calls()
    m.c.sort(key=None, reverse=True)
    m.c.sort()
    m.c.reverse()
    m.c.remove(m.ws[0])
    m.c.append(None)
    m.c.clear()
    assert calls() == ["List.Sort(reverse=1)", "List.Sort(reverse=0)", "List.Reverse()",
                       "Collection.Remove(item=H)", "Collection.Add(item=0x0)", "Collection.Clear()"]
    assert len(m.c) == 0


@pytest.mark.parametrize("count, call, left", [
    (2, "count=2", [0, 1, 0, 1]), (0, "count=0", []), (-1, "count=-1", []),
])
def test_inplace_repeat(make, calls, count, call, left):
    m = make(2)
    c = m.c
    calls()
    m.c *= count
    assert m.c is c
    assert calls() == [f"List.SqInplaceRepeat({call})"]
    assert m.order() == left


@pytest.mark.parametrize("count", [2**31, -2**31 - 1])
def test_inplace_repeat_count_range(make, count):
    m = make(2)
    with pytest.raises(OverflowError) as raised:
        m.c *= count
    assert str(raised.value) == f"the value of 'count' ({count}) is out of the INT32 range"


def test_inplace_concat_returns_the_collection(make):
    m = make(2)
    c = m.c
    m.c += [m.ws[1]]
    assert m.c is c and m.order() == [0, 1, 1]


def test_iteration_by_item_and_equality(make):
    m = make(3)
    assert [m.order([x])[0] for x in m.c] == [0, 1, 2]
    assert m.c == m.cls._reinterpret_obj(m.owner)  # the same .NET collection


# .NET answers outside the documented range.
@pytest.mark.parametrize("member, answer, check", [
    ("SqLength", "-1", lambda m: len(m.c)),
    ("SqLength", "-5", lambda m: m.c[0]),
    ("SqLength", "-2", lambda m: m.c.length),
    ("SqContains", "-1", lambda m: m.ws[0] in m.c),
    ("SqContains", "7", lambda m: m.c.contains(m.ws[0])),
])
def test_stray_answers_are_normalised(make, refhost, member, answer, check):
    m = make(2)
    refhost.returns(f"{GENERIC}SiApiCntCollection_{m.hash}.{member}", answer)
    if member == "SqLength":
        with pytest.raises(ValueError, match=r"^__len__\(\) should return >= 0$"):
            check(m)
    else:
        assert check(m) is True
        assert (m.ws[0] not in m.c) is False


def test_a_dotnet_failure_fails_the_operation(make, refhost):
    m = make(2)
    refhost.throw(f"{GENERIC}SiApiCntList_{m.hash}.SqGetItemNoCheck", "System.ArgumentException", "boom")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): boom$"):
        m.c.copy()
    refhost.throw(f"{GENERIC}SiApiCntCollection_{m.hash}.SqLength", "System.ArgumentException", "no length")
    with pytest.raises(RuntimeError, match=r"no length"):
        len(m.c)


# Members whose answer carries no status: a .NET failure is read from the
# pending error, never taken for success.
@pytest.mark.parametrize("table, member, operation", [
    ("SiApiCntList", "Insert", lambda m: m.c.insert(0, m.element())),
    ("SiApiCntList", "Sort", lambda m: m.c.sort()),
    ("SiApiCntList", "Reverse", lambda m: m.c.reverse()),
    ("SiApiCntCollection", "Clear", lambda m: m.c.clear()),
    ("SiApiCntList", "MpRemoveItems", lambda m: m.c.__delitem__(slice(0, 2))),
    ("SiApiCntList", "SqInplaceRepeat", lambda m: m.c.__imul__(2)),
])
def test_a_dotnet_failure_of_a_member_without_status_fails_the_operation(make, refhost, table, member, operation):
    m = make(2)
    refhost.throw(f"{GENERIC}{table}_{m.hash}.{member}", "System.InvalidOperationException", "refused")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): refused$"):
        operation(m)


PROBE = """
import json
import varnox.tabrix as t

def attempt(name):
    try:
        getattr(t, name)._type_of()
        return None
    except TypeError as e:
        return [str(e), str(e.__cause__) if e.__cause__ else None]

print(json.dumps({name: attempt(name) for name in ["WorksheetCollection", "ProtectedRangeCollection", "Worksheet"]}))
"""


@pytest.mark.parametrize("hidden", [GENERIC + "SiApiCntList_85366E53.CountOf",
                                    GENERIC + "SiApiCntCollection_85366E53.SqLength"])
def test_a_failed_generic_table_fails_its_collections(run_py, hidden):
    import json
    result = run_py(PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden}).check()
    out = json.loads(result.stdout.strip().splitlines()[-1])
    bridge, member = hidden.rsplit(".", 1)
    text = (f"While initializing the host for the '{bridge} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error=-2146233069)")
    assert out == {"WorksheetCollection": ["one or more refereced type is not initialized", text],
                   "ProtectedRangeCollection": None, "Worksheet": None}


# Where a concrete collection deliberately differs from a Python list:
# (operation on a collection, the exception it raises or the result it
# gives, what a list of the same items does instead).
DIFFERENCES = [
    # slice assignment never changes the length
    (lambda c, x: c.__setitem__(slice(0, 0), [x]), ValueError, "insert"),
    (lambda c, x: c.__setitem__(slice(0, 2), [x]), ValueError, "shrink"),
    # items are converted for in, count, index and remove
    (lambda c, x: 5 in c, TypeError, False),
    (lambda c, x: c.count(5), TypeError, 0),
    (lambda c, x: c.index(5), TypeError, ValueError),
    (lambda c, x: c.remove(5), TypeError, ValueError),
    # +, slices and copies are plain lists; the list's operand is not converted
    (lambda c, x: type(c + [5]), list, list),
    (lambda c, x: type(c[:]), list, list),
]


@pytest.mark.parametrize("operation, collection_does, list_does", DIFFERENCES)
def test_documented_differences_from_a_list(make, operation, collection_does, list_does):
    m = make(3)
    plain = list(m.ws)
    if isinstance(collection_does, type) and issubclass(collection_does, Exception):
        with pytest.raises(collection_does):
            operation(m.c, m.ws[0])
    else:
        assert operation(m.c, m.ws[0]) is collection_does
    if list_does in ("insert", "shrink"):
        operation(plain, m.ws[0])
        assert len(plain) == (4 if list_does == "insert" else 2)
    elif isinstance(list_does, type) and issubclass(list_does, Exception):
        with pytest.raises(list_does):
            operation(plain, m.ws[0])
    else:
        assert operation(plain, m.ws[0]) == list_does
    assert m.order() == [0, 1, 2]


def test_a_repetition_too_large_to_hold_is_refused_before_reading(make, calls):
    m = make(5)
    calls()
    with pytest.raises(MemoryError):
        m.c * (2**62)
    assert calls() == ["Collection.SqLength()"]
