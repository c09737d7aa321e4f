"""The type plumbing of the interop base types (`_type_of`, `_cast_to`,
`_cast_as`, `_is_assignable`, `_reinterpret_obj`): what each asks the `btp_`
members of its own SiApi class, and what it makes of the answers."""
import pytest

# (type, its SiApi class, the .NET type that class acts on, interface?)
TYPES = [
    ("_IDisposableWrapper", "Disposable", "System.IDisposable", True),
    ("_IterWrapper", "Enumerator", "System.Collections.IEnumerator", True),
    ("_IterableWrapper", "Enumerable", "System.Collections.IEnumerable", True),
    ("_IColWrapper", "CntCollection", "System.Collections.ICollection", True),
    ("_IListWrapper", "CntList", "System.Collections.IList", True),
    ("_RoColBaseWrapper", "ReadOnlyCollectionBase", "System.Collections.ReadOnlyCollectionBase", False),
    ("_ColBaseWrapper", "CollectionBase", "System.Collections.CollectionBase", False),
    ("_ArrayWrapper", "Array", "System.Array", False),
    ("_ArrListWrapper", "ArrayList", "System.Collections.ArrayList", False),
    ("_StreamWrapper", "Stream", "System.IO.Stream", False),
]
INTERFACES = [t for t in TYPES if t[3]]
CLASSES = [t for t in TYPES if not t[3]]
IDS = [t[0] for t in TYPES]
FULL = "varnox.tabrix._bindrel._interop."
CAST_FAILED = (False, None)


def btp_calls(journal, siapi):
    return journal.journal(f"{journal.SIAPI}{siapi}.btp_")


def tp_name(cls):
    """The C-level name of a type, as the messages give it."""
    return cls.__name__ if cls.__module__ == "builtins" else f"{cls.__module__}.{cls.__qualname__}"


def outcome(result):
    return result.success, result.value


@pytest.mark.parametrize("name, siapi, target, interface", TYPES, ids=IDS)
def test_type_of(interop, refhost, journal, name, siapi, target, interface):
    cls = getattr(interop, name)
    net_type = cls._type_of()
    assert type(net_type).__module__ == "varnox.durnett" and type(net_type).__name__ == "Type"
    assert refhost.described_type(net_type.handle) == target.encode()
    assert btp_calls(journal, siapi) == ["TypeOf()"]


@pytest.mark.parametrize("name, siapi, target, interface", TYPES, ids=IDS)
def test_casts_of_a_wrapper_of_the_type(interop, net, wrap, journal, unique_type, name, siapi, target, interface):
    cls = getattr(interop, name)
    source = wrap(net(journal.declare(unique_type(), target)))
    journal.journal_clear()
    for cast, member in ((cls._cast_to, "CastTo"), (cls._cast_as, "CastAs")):
        result = cast(source)
        assert result.success is True
        # always the interop type itself, holding a new handle of the same .NET object
        assert type(result.value) is cls and result.value == source and result.value is not source
    assert cls._is_assignable(source) is True
    calls = btp_calls(journal, siapi)
    assert [c.split("(")[0] for c in calls] == ["CastTo", "CastAs", "IsAssignable"]
    assert all(c.split("(", 1)[1].startswith("obj={kind=0, payload=0x5ab1") for c in calls)


# The `wrap` fixture's wrappers are Streams, and so IDisposable.
NOT_STREAM = [t for t in TYPES if t[2] not in ("System.IO.Stream", "System.IDisposable")]


@pytest.mark.parametrize("name, siapi, target, interface", NOT_STREAM, ids=[t[0] for t in NOT_STREAM])
def test_casts_of_a_wrapper_of_another_type(interop, net, wrap, journal, unique_type, name, siapi, target,
                                            interface):
    cls = getattr(interop, name)
    type_name = unique_type()
    source = wrap(net(type_name))
    with pytest.raises(RuntimeError, match=rf"^Proxy error\(System.InvalidCastException\): Unable to cast object "
                                           rf"of type '{type_name}' to type '{target}'.$"):
        cls._cast_to(source)
    assert outcome(cls._cast_as(source)) == CAST_FAILED
    assert cls._is_assignable(source) is False


@pytest.mark.parametrize("name, siapi, target, interface", TYPES, ids=IDS)
def test_casts_of_none_and_non_wrappers(interop, journal, name, siapi, target, interface):
    cls = getattr(interop, name)
    journal.journal_clear()
    # None crosses as a null reference; .NET casts null to anything, `as` gives nothing
    assert outcome(cls._cast_to(None)) == (True, None)
    assert outcome(cls._cast_as(None)) == CAST_FAILED
    assert btp_calls(journal, siapi) == ["CastTo(obj={kind=0, payload=0x0})", "CastAs(obj={kind=0, payload=0x0})"]
    journal.journal_clear()
    assert cls._is_assignable(None) is False
    for value in (5, "text", 1.5, [None]):
        assert outcome(cls._cast_to(value)) == CAST_FAILED
        assert outcome(cls._cast_as(value)) == CAST_FAILED
        assert cls._is_assignable(value) is False
    assert journal.journal() == []


@pytest.mark.parametrize("name, siapi, target, interface", INTERFACES, ids=[t[0] for t in INTERFACES])
@pytest.mark.parametrize("value", [None, 5, "text", "object", "wrapper"])
def test_reinterpret_is_refused_by_interfaces(interop, net, wrap, journal, name, siapi, target, interface, value):
    cls = getattr(interop, name)
    if value == "object":
        value = net("Varnox.Tests.Thing")
    elif value == "wrapper":
        value = wrap(net("Varnox.Tests.Thing"))
    journal.journal_clear()
    with pytest.raises(TypeError) as error:
        cls._reinterpret_obj(value)
    assert str(error.value) == f"cannot convert from  '{tp_name(type(value))}' to '{FULL}{name}'"
    assert journal.journal() == []


@pytest.mark.parametrize("name, siapi, target, interface", CLASSES, ids=[t[0] for t in CLASSES])
def test_reinterpret_of_classes(interop, net, journal, unique_type, name, siapi, target, interface):
    cls = getattr(interop, name)
    for value in ("text", None, 7, interop._IterWrapper):
        with pytest.raises(TypeError) as error:
            cls._reinterpret_obj(value)
        assert str(error.value) == \
            f"_reinterpret_obj() expects a .Net Object argument, got a {tp_name(type(value))} object"
    obj = net(journal.declare(unique_type(), target))
    journal.journal_clear()
    wrapper = cls._reinterpret_obj(obj)
    assert type(wrapper) is cls
    assert btp_calls(journal, siapi) == [f"ReInterpretObj(h={hex(obj.handle)})"]
    other_type = unique_type()
    with pytest.raises(RuntimeError, match=rf"InvalidCastException\): Unable to cast object of type '{other_type}'"):
        cls._reinterpret_obj(net(other_type))


@pytest.mark.parametrize("name, siapi, member, call", [
    ("_IterableWrapper", "Enumerable", "btp_TypeOf", lambda cls, w: cls._type_of()),
    ("_IterableWrapper", "Enumerable", "btp_CastTo", lambda cls, w: cls._cast_to(w)),
    ("_IterableWrapper", "Enumerable", "btp_CastAs", lambda cls, w: cls._cast_as(w)),
    ("_IDisposableWrapper", "Disposable", "btp_IsAssignable", lambda cls, w: cls._is_assignable(w)),
    ("_StreamWrapper", "Stream", "btp_ReInterpretObj", lambda cls, w: cls._reinterpret_obj(w.get_type())),
])
def test_net_exceptions_win(interop, net, wrap, journal, name, siapi, member, call):
    cls = getattr(interop, name)
    w = wrap(net("Varnox.Tests.Thing"))
    journal.throw(f"{journal.SIAPI}{siapi}.{member}", "System.InvalidOperationException", "btp failed")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): btp failed$"):
        call(cls, w)


def test_static_members_work_on_instances(interop, net, wrap, refhost):
    w = wrap(net(refhost.declare("Varnox.Tests.Disposable", "System.IDisposable")))
    disposable = interop._IDisposableWrapper._cast_to(w).value
    assert refhost.described_type(disposable._type_of().handle) == b"System.IDisposable"
    assert disposable._is_assignable(w) is True
    assert type(disposable._cast_as(w).value) is interop._IDisposableWrapper
