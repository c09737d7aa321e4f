"""The module `varnox.tabrix._bindrel._interop`: its eleven types with their
markers and interface sets, and the initialization statuses computed from
the SiApi delegate tables, with members of the interop assembly hidden in a
fresh interpreter."""
import json

import pytest

NAMES = ["_IDisposableWrapper", "_IterWrapper", "_IterableWrapper", "_IColWrapper", "_IListWrapper",
         "_RoColBaseWrapper", "_ColBaseWrapper", "_ArrayWrapper", "_ArrListWrapper", "_ShlBufferView",
         "_StreamWrapper"]
WITH_STATUS = [n for n in NAMES if n != "_ShlBufferView"]
INTERFACE_SETS = {
    "_IColWrapper": {"_IterableWrapper"},
    "_IListWrapper": {"_IterableWrapper", "_IColWrapper"},
    "_RoColBaseWrapper": {"_IterableWrapper", "_IColWrapper"},
    "_ColBaseWrapper": {"_IterableWrapper", "_IColWrapper", "_IListWrapper"},
    "_ArrayWrapper": {"_IterableWrapper", "_IColWrapper", "_IListWrapper"},
    "_ArrListWrapper": {"_IterableWrapper", "_IColWrapper", "_IListWrapper"},
    "_StreamWrapper": {"_IDisposableWrapper"},
}
NO_CONSTRUCTOR = ["TypeError", "type has no available constructor", None]
NOT_INITIALIZED = "one or more refereced type is not initialized"
MISSING_METHOD = -2146233069  # COR_E_MISSINGMETHOD, the reference host's default code


def binding_text(siapi, member, code=MISSING_METHOD):
    return (f"While initializing the host for the 'Varnox.Bindrel.Interop.SiApi{siapi} "
            f"(Assembly=BdrInterop.Varnox.Tabrix)' type, an error occurred - Method '{member}' not found "
            f"(error={code})")


def test_module_holds_the_eleven_types(interop):
    assert sorted(n for n in vars(interop) if not n.startswith("__")) == sorted(NAMES)
    assert [getattr(interop, n).__name__ for n in NAMES] == NAMES
    assert all(getattr(interop, n).__module__ == "varnox.tabrix._bindrel._interop" for n in NAMES)
    assert interop.__doc__ is None and interop.__package__ is None


@pytest.mark.parametrize("name", NAMES)
def test_markers_and_interface_sets(interop, name):
    own = vars(getattr(interop, name))
    expected = {getattr(interop, n) for n in INTERFACE_SETS.get(name, ())}
    for key in ("_additional_interfaces", "_implicit_interfaces"):
        if expected:
            assert type(own[key]) is set and own[key] == expected
        else:
            assert key not in own
    if name == "_ShlBufferView":
        assert "_varnox_clr_host" not in own and "_varnox_clr_castable_obj" not in own
    else:
        assert own["_varnox_clr_host"] is None and own["_varnox_clr_castable_obj"] is None


@pytest.mark.parametrize("name", WITH_STATUS)
def test_types_cannot_be_called_or_subclassed(interop, name):
    cls = getattr(interop, name)
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        cls()
    with pytest.raises(TypeError, match="is not an acceptable base type"):
        type("Derived", (cls,), {})


# Runs in a fresh interpreter: the outcome of calling each type, and of each
# static plumbing member with an argument it would otherwise refuse or take.
PROBE = """
import json
import varnox.tabrix
m = varnox.tabrix._bindrel._interop

def outcome(call):
    try:
        call()
    except Exception as e:
        cause = e.__cause__
        assert cause is None or e.__context__ is cause
        return [type(e).__name__, str(e), cause and [type(cause).__name__, str(cause)]]
    return None

names = %r
report = {}
for n in names:
    cls = getattr(m, n)
    report[n] = {
        "call": outcome(cls),
        "again": outcome(cls),
        "_type_of": outcome(cls._type_of),
        "_cast_to": outcome(lambda: cls._cast_to(5)),
        "_cast_as": outcome(lambda: cls._cast_as(5)),
        "_is_assignable": outcome(lambda: cls._is_assignable(5)),
        "_reinterpret_obj": outcome(lambda: cls._reinterpret_obj("text")),
    }
print(json.dumps(report))
"""


@pytest.fixture
def statuses(run_py):
    """statuses(hidden): {type: {member: [exception, text, cause or None] or None}}
    of a fresh interpreter whose interop assembly lacks the hidden members."""
    def probe(*hidden):
        run = run_py(PROBE % (WITH_STATUS,), env={"VARNOX_REFHOST_HIDDEN_MEMBERS": ";".join(hidden)}).check()
        return json.loads(run.stdout.strip().splitlines()[-1])
    return probe


def own_failure(text):
    return ["TypeError", text, None]


def referenced_failure(text):
    return ["TypeError", NOT_INITIALIZED, ["TypeError", text]]


def expected_report(failures):
    """What the probe sees when `failures` maps type names to their status
    error: every member but the interfaces' `_reinterpret_obj` raises it."""
    interfaces = WITH_STATUS[:5]
    report = {}
    for name in WITH_STATUS:
        refused = "expects a .Net Object argument, got a str object"
        reinterpret = (["TypeError", f"cannot convert from  'str' to 'varnox.tabrix._bindrel._interop.{name}'", None]
                       if name in interfaces else ["TypeError", f"_reinterpret_obj() {refused}", None])
        failure = failures.get(name)
        if failure is None:
            report[name] = {"call": NO_CONSTRUCTOR, "again": NO_CONSTRUCTOR, "_type_of": None, "_cast_to": None,
                            "_cast_as": None, "_is_assignable": None, "_reinterpret_obj": reinterpret}
        else:
            report[name] = {member: failure for member in ("call", "again", "_type_of", "_cast_to", "_cast_as",
                                                           "_is_assignable")}
            report[name]["_reinterpret_obj"] = reinterpret if name in interfaces else failure
    return report


ENUMERABLE = binding_text("Enumerable", "GetEnumerator")
CNT_LIST = binding_text("CntList", "Sort")
CNT_COLLECTION = binding_text("CntCollection", "CountOf")

CASES = {
    "enumerable": (["Varnox.Bindrel.Interop.SiApiEnumerable.GetEnumerator"], {
        "_IterableWrapper": own_failure(ENUMERABLE),
        **{n: referenced_failure(ENUMERABLE) for n in ("_IColWrapper", "_IListWrapper", "_RoColBaseWrapper",
                                                       "_ColBaseWrapper", "_ArrayWrapper", "_ArrListWrapper")},
    }),
    # the first referenced table in order decides: SiApiCntList before SiApiCntCollection
    "list and collection": (["Varnox.Bindrel.Interop.SiApiCntList.Sort",
                             "Varnox.Bindrel.Interop.SiApiCntCollection.CountOf"], {
        "_IColWrapper": own_failure(CNT_COLLECTION),
        "_IListWrapper": own_failure(CNT_LIST),
        "_RoColBaseWrapper": referenced_failure(CNT_COLLECTION),
        "_ColBaseWrapper": referenced_failure(CNT_LIST),
    }),
    "stream with a code": (["Varnox.Bindrel.Interop.SiApiStream.SetLength=-5"], {
        "_StreamWrapper": own_failure(binding_text("Stream", "SetLength", -5)),
    }),
    # the misspelt member is the one looked up
    "array": (["Varnox.Bindrel.Interop.SiApiArray.SqSetItemNoChek"], {
        "_ArrayWrapper": own_failure(binding_text("Array", "SqSetItemNoChek")),
    }),
    "disposable, enumerator, collection bases": ([
        "Varnox.Bindrel.Interop.SiApiDisposable.btp_CastAs",
        "Varnox.Bindrel.Interop.SiApiEnumerator.MoveNext",
        "Varnox.Bindrel.Interop.SiApiReadOnlyCollectionBase.CreateInstanceFromPySequence",
        "Varnox.Bindrel.Interop.SiApiCollectionBase.btp_ReInterpretObj",
        "Varnox.Bindrel.Interop.SiApiArrayList.EnsureCapacity",
    ], {
        "_IDisposableWrapper": own_failure(binding_text("Disposable", "btp_CastAs")),
        "_IterWrapper": own_failure(binding_text("Enumerator", "MoveNext")),
        "_RoColBaseWrapper": own_failure(binding_text("ReadOnlyCollectionBase", "CreateInstanceFromPySequence")),
        "_ColBaseWrapper": own_failure(binding_text("CollectionBase", "btp_ReInterpretObj")),
        "_ArrListWrapper": own_failure(binding_text("ArrayList", "EnsureCapacity")),
    }),
}


@pytest.mark.parametrize("case", CASES)
def test_statuses_of_an_incomplete_assembly(statuses, case):
    hidden, failures = CASES[case]
    assert statuses(*hidden) == expected_report(failures)


def test_statuses_of_the_complete_assembly(statuses):
    assert statuses() == expected_report({})
