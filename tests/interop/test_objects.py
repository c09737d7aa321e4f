"""The wrapper object against the reference host: the shared slots (equality,
hash, get_type, with, _cast_from; the interop types keep the interpreter's
own text slot), how wrappers are told from other
objects, the release of handles, the iteration of enumerables and the type
registry's caches as .NET sees them through its journal."""
import re

import pytest
from unraisable_reports import HOOKED, unraisable_reports

THING = "Varnox.Tests.Thing"


@pytest.fixture
def thing(net, wrap):
    """thing(): (wrapper, durnett Object) of one new reference object. (A
    factory: what a fixture returns outlives the test's handle check.)"""
    def make():
        obj = net(THING)
        return wrap(obj), obj
    return make


class Forged:
    """A plain Python class carrying the reference-wrapper marker."""
    _varnox_clr_host = None


class ForgedValue:
    _varnox_clr_host = Ellipsis


class ForgedInt(int):
    _varnox_clr_host = None


FORGED = [Forged(), ForgedValue(), ForgedInt(7)]


def equality_records(journal):
    return [e.split("other=")[1][:-1] for e in journal.journal(journal.OBJECT_HOST) if e.startswith("IsEqualsOfObj")]


@pytest.mark.parametrize("other, equal, asked", [
    ("self", True, None),                 # identity: no .NET call
    ("same", True, "handle"),             # another wrapper of the same .NET object
    ("other", False, "handle"),
    (None, False, "{kind=0, payload=0x0}"),  # .NET is asked with a null reference
    (5, False, None),                     # NotImplemented both ways: identity
    (Forged(), False, None),              # a forged marker is no wrapper
], ids=["self", "same", "other", "None", "int", "forged"])
def test_equality(net, wrap, journal, other, equal, asked):
    obj = net(THING)
    w = wrap(obj)
    operand = {"self": w, "same": wrap(obj), "other": wrap(net(THING))}[other] if isinstance(other, str) else other
    journal.journal_clear()
    assert (w == operand) is equal
    assert (w != operand) is (not equal)
    records = equality_records(journal)
    if asked is None:
        assert records == []
    elif asked == "handle":
        assert len(records) == 2 and all(re.fullmatch(r"\{kind=0, payload=0x[0-9a-f]+\}", r) for r in records)
        assert "{kind=0, payload=0x0}" not in records
    else:
        assert records == [asked, asked]


def test_ordering_is_refused(thing, wrap, net):
    w, _ = thing()
    with pytest.raises(TypeError, match="'<' not supported"):
        w < wrap(net(THING))


@pytest.mark.parametrize("net_hash, expected", [(5, 5), (0, 0), (-1, -2), (-2, -2), (2**31 - 1, 2**31 - 1),
                                                (-2**31, -2**31)])
def test_hash_is_the_net_hash(net, wrap, net_hash, expected):
    assert hash(wrap(net.scripted(THING, hash=net_hash))) == expected


@pytest.mark.parametrize("member, call", [
    ("GetHashOfObj", hash),
    ("IsEqualsOfObj", lambda w: w == None),  # noqa: E711 - the comparison itself is under test
    ("GetObjType", lambda w: w.get_type()),
])
def test_net_exceptions_of_the_shared_slots(thing, journal, member, call):
    w, _ = thing()
    journal.throw(journal.OBJECT_HOST + member, "System.InvalidOperationException", "broken")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): broken$"):
        call(w)


def test_get_type_is_the_runtime_type(thing, refhost, tabrix):
    w, _ = thing()
    net_type = w.get_type()
    assert type(net_type).__name__ == "Type" and type(net_type).__module__ == "varnox.durnett"
    assert refhost.described_type(net_type.handle) == THING.encode()


@pytest.mark.parametrize("exit_args", [(), (None, None, None), (ValueError, ValueError("x"), None)])
def test_with_disposes_and_keeps_the_handle(interop, thing, refhost, journal, exit_args):
    w, obj = thing()
    disposable = interop._IDisposableWrapper._cast_to(w).value
    assert type(disposable) is interop._IDisposableWrapper
    with disposable as entered:
        assert entered is disposable
        assert refhost.handle_disposed(obj.handle) == 0
    assert refhost.handle_disposed(obj.handle) == 1
    assert disposable.__exit__(*exit_args) is None
    # disposed, still a live wrapper: compared, hashed and printed through .NET
    assert disposable == w and hash(disposable) == hash(w) and disposable.get_type() is not None
    journal.journal_clear()
    live = refhost.live_handles()
    del disposable, entered
    assert refhost.live_handles() == live - 1
    assert journal.members(journal.EXCHANGE) == ["FreeInstance"]


def test_with_lets_the_body_exception_through(interop, thing, journal):
    disposable = interop._IDisposableWrapper._cast_to(thing()[0]).value
    with pytest.raises(KeyError, match="body"):
        with disposable:
            raise KeyError("body")
    journal.throw(journal.OBJECT_HOST + "Dispose", "System.ObjectDisposedException", "gone")
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.ObjectDisposedException\): gone"):
        disposable.__exit__()


@pytest.mark.parametrize("argument", [None, 5, "text", "wrapper"])
def test_cast_from_always_fails(interop, thing, journal, argument):
    w, _ = thing()
    for wrapper in (w, interop._IDisposableWrapper._cast_to(w).value):
        journal.journal_clear()
        result = wrapper._cast_from(w if argument == "wrapper" else argument)
        assert type(result).__name__ == "CastResult"
        assert result.success is False and result.value is None
        assert journal.journal() == []


def test_construction_of_shl_buffer_view_is_refused(interop):
    with pytest.raises(TypeError, match="cannot create"):
        interop._ShlBufferView()


@pytest.mark.parametrize("forged", FORGED, ids=lambda f: type(f).__name__)
def test_forged_marker_is_no_wrapper(interop, thing, journal, forged):
    """A class that only sets `_varnox_clr_host` lacks the wrapper layout:
    nothing of it reaches .NET."""
    w, _ = thing()
    journal.journal_clear()
    assert (w == forged) is False and (w != forged) is True
    for cls in (interop._IterableWrapper, interop._IDisposableWrapper):
        assert cls._is_assignable(forged) is False
        for cast in (cls._cast_to, cls._cast_as):
            result = cast(forged)
            assert result.success is False and result.value is None
    assert journal.journal() == []


def test_release_keeps_the_exception_in_flight(wrap, thing, journal):
    """A wrapper released while an exception propagates leaves that exception
    alone, even when the release itself fails in .NET."""
    _, obj = thing()

    def fail():
        local = wrap(obj)  # noqa: F841 - released while ValueError propagates
        raise ValueError("kept")

    journal.throw(journal.EXCHANGE + "FreeInstance", "System.InvalidOperationException", "release failed")
    journal.journal_clear()
    with unraisable_reports() as reports:
        with pytest.raises(ValueError, match="^kept$"):
            fail()
    journal.script_clear()
    seen = [(o, str(e) if HOOKED else e) for o, e in reports]
    reports.clear()  # their tracebacks hold this frame
    # a report without an object: the wrapper is being released
    message = "Proxy error(System.InvalidOperationException): release failed"
    assert seen == [(None, message if HOOKED else "RuntimeError: " + message)]
    # the scripted release did not happen: give the handle back
    (handle,) = journal.handles(journal.EXCHANGE, "FreeInstance")
    assert journal.release(handle) == 0


class TestIteration:
    @pytest.fixture
    def iterable(self, interop, net, wrap):
        def make(type_name, items):
            it = interop._IterableWrapper._cast_to(wrap(net.texts(type_name, items))).value
            assert type(it) is interop._IterableWrapper
            return it
        return make

    def test_for_loop_and_iterator_protocol(self, interop, iterable, unique_type, journal):
        items = iterable(unique_type("Texts"), ["a", "b", "c"])
        journal.journal_clear()
        assert [x for x in items] == ["a", "b", "c"]
        iterator = iter(items)
        assert type(iterator) is interop._IterWrapper and iter(iterator) is iterator
        assert next(iterator) == "a"
        assert list(iterator) == ["b", "c"]
        with pytest.raises(StopIteration):
            next(iterator)
        siapi = [m for m in journal.members(journal.SIAPI) if m.split(".")[-1] in ("GetEnumerator", "MoveNext")]
        # every iter() starts a new enumeration; every next() asks MoveNext, also after the end
        assert siapi == ["Enumerable.GetEnumerator"] + ["Enumerator.MoveNext"] * 4 + \
            ["Enumerable.GetEnumerator"] + ["Enumerator.MoveNext"] * 5

    def test_unregistered_enumerator_type_is_looked_up_once(self, iterable, unique_type, journal):
        items = iterable(unique_type("Texts"), ["x"])
        journal.journal_clear()
        for _ in range(3):
            assert list(items) == ["x"]
        assert journal.members(journal.EXCHANGE).count("GetTypeName") == 1

    def test_null_enumerator(self, iterable, unique_type):
        items = iterable(unique_type("Texts"), None)
        with pytest.raises(TypeError, match="non-iterator of type 'NoneType'"):
            iter(items)

    @pytest.mark.parametrize("member", ["Enumerable.GetEnumerator", "Enumerator.MoveNext"])
    def test_net_exceptions(self, iterable, unique_type, journal, member):
        items = iterable(unique_type("Texts"), ["x"])
        journal.throw(journal.SIAPI + member, "System.InvalidOperationException", "Collection was modified.")
        with pytest.raises(RuntimeError, match=r"Proxy error\(System.InvalidOperationException\): Collection"):
            list(items)

    def test_unknown_wrapper_type_of_an_item(self, interop, net, wrap, unique_type, journal):
        """An object .NET yields whose type has no wrapper: TypeError, the
        item's handle freed, and .NET asked again next time."""
        item_type = unique_type("Unregistered")
        items = interop._IterableWrapper._cast_to(wrap(net.objects(unique_type("Objects"), [item_type]))).value
        for round in range(2):
            journal.journal_clear()
            with pytest.raises(TypeError, match="^unknown wrapper type$"):
                list(items)
            exchange = journal.journal(journal.EXCHANGE)
            # the item: named by .NET, then given back at once
            assert any(a.startswith("GetTypeName(") and b == "FreeInstance(" + a.split("(", 1)[1]
                       for a, b in zip(exchange, exchange[1:]))
            # the enumerator's type was looked up once; the item's failed lookup is asked again
            assert [e.split("(")[0] for e in exchange].count("GetTypeName") == (2 if round == 0 else 1)
