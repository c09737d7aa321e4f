"""The module `varnox.tabrix._bindrel._generic`: its array wrapper and
iterator types in the initializer's order with their markers, the iteration
of arrays through the generic enumerable and enumerator classes, and the
statuses of the iterator types with members of the interop assembly hidden
in a fresh interpreter."""
import json
import os

import pytest

API = os.path.join(os.path.dirname(__file__), "..", "..", "api", "generic.api")
ARRAY_SETS = {"_IListWrapper", "_IColWrapper", "_IterableWrapper"}
ITERATOR_SETS = {"_IDisposableWrapper", "_IterWrapper"}
MISSING_METHOD = -2146233069  # COR_E_MISSINGMETHOD, the reference host's default code


def described_order():
    with open(API) as api:
        lines = api.read().splitlines()
    start = lines.index("types") + 1
    return [line.strip() for line in lines[start:] if line.startswith("  ")]


def test_the_module_holds_the_135_types_in_the_initializers_order(generic):
    names = [n for n in vars(generic) if not n.startswith("__")]
    assert names == described_order()
    assert len(names) == 135
    assert sum(n.startswith("_ArrayWrapper_") for n in names) == 31
    assert generic.__doc__ is None
    assert names[:3] == ["_ArrayWrapper_CBE911FC", "_ArrayWrapper_AC41565C", "_IterWrapper_AC41565C"]
    assert names[-1] == "_IterWrapper_16E76545"


def test_every_type_carries_its_family_markers(tabrix, generic):
    interop = tabrix._bindrel._interop
    for name in described_order():
        cls = getattr(generic, name)
        sets = ARRAY_SETS if name.startswith("_ArrayWrapper_") else ITERATOR_SETS
        d = cls.__dict__
        assert {t.__name__ for t in d["_additional_interfaces"]} == sets, name
        assert {t.__name__ for t in d["_implicit_interfaces"]} == sets, name
        assert d["_varnox_clr_host"] is None and d["_varnox_clr_castable_obj"] is None, name
        assert cls.__module__ == "varnox.tabrix._bindrel._generic"
        assert issubclass(cls, interop._ArrayWrapper) == name.startswith("_ArrayWrapper_")
    assert not issubclass(generic._IterWrapper_AC41565C, interop._IterWrapper)


@pytest.mark.parametrize("name", ["_ArrayWrapper_CBE911FC", "_IterWrapper_AC41565C", "_IterWrapper_F25B175D"])
def test_the_types_have_no_constructor_and_no_subclasses(generic, name):
    cls = getattr(generic, name)
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        cls()
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


@pytest.mark.parametrize("argument", [None, 5, "text", [1]])
def test_iterator_plumbing_refuses_what_is_no_wrapper_without_dotnet(generic, refhost, argument):
    it = generic._IterWrapper_AC41565C
    refhost.journal_clear()
    if argument is not None:
        assert not it._cast_to(argument)
    assert not it._cast_as(argument)
    assert it._is_assignable(argument) is False
    assert "SiApiEnumerator" not in refhost.journal()
    with pytest.raises(TypeError) as raised:
        it._reinterpret_obj(argument)
    assert str(raised.value) == ("cannot convert from  '%s' to 'varnox.tabrix._bindrel._generic._IterWrapper_AC41565C'"
                                 % type(argument).__name__)


def test_arrays_iterate_through_their_element_iterator(tabrix, generic, refhost):
    colors = tabrix.Workbook().colors
    refhost.journal_clear()
    it = iter(colors)
    assert type(it) is generic._IterWrapper_ADFCB9C9
    assert iter(it) is it
    assert iter(colors) is not it  # a new .NET enumerator each time
    assert len(list(it)) == 56  # the palette
    with pytest.raises(StopIteration):
        next(it)  # MoveNext is asked again past the end
    moves = [e for e in refhost.journal() if "SiApiEnumerator_ADFCB9C9.MoveNext" in e]
    assert len(moves) == 58
    assert len([e for e in refhost.journal() if "SiApiEnumerable_ADFCB9C9.GetEnumerator" in e]) == 2
    with iter(colors) as entered:
        assert type(entered) is generic._IterWrapper_ADFCB9C9


def test_a_dotnet_exception_in_get_enumerator_fails_iter(tabrix, refhost):
    colors = tabrix.Workbook().colors
    refhost.throw("Varnox.Bindrel.Generic.SiApiEnumerable_ADFCB9C9.GetEnumerator", message="no enumerator")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): no enumerator$"):
        iter(colors)


PROBE = """
import json, varnox.tabrix as t
g = t._bindrel._generic
out = {}
def report(f):
    try:
        f()
        return None
    except Exception as e:
        c = e.__cause__
        return [type(e).__name__, str(e), None if c is None else [type(c).__name__, str(c)]]
out["iter"] = report(lambda: iter(t.Workbook().colors))
out["type_of"] = report(lambda: g._IterWrapper_ADFCB9C9._type_of())
out["array"] = report(lambda: g._ArrayWrapper_ADFCB9C9._type_of())
print(json.dumps(out))
"""


def binding_text(cls, member):
    return (f"While initializing the host for the 'Varnox.Bindrel.{cls} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error={MISSING_METHOD})")


CASES = {
    "own enumerator table": (["Varnox.Bindrel.Generic.SiApiEnumerator_ADFCB9C9.btp_CastAs"],
                             lambda: ["TypeError", binding_text("Generic.SiApiEnumerator_ADFCB9C9", "btp_CastAs"), None],
                             False),
    "disposable table": (["Varnox.Bindrel.Interop.SiApiDisposable.btp_CastAs"],
                         lambda: ["TypeError", "one or more refereced type is not initialized",
                                  ["TypeError", binding_text("Interop.SiApiDisposable", "btp_CastAs")]],
                         False),
    "element enumerable": (["Varnox.Bindrel.Generic.SiApiEnumerable_ADFCB9C9.GetEnumerator"],
                           lambda: ["TypeError", "one or more refereced type is not initialized",
                                    ["TypeError", binding_text("Generic.SiApiEnumerable_ADFCB9C9", "GetEnumerator")]],
                           True),
}


@pytest.mark.parametrize("case", CASES)
def test_failed_tables_fail_iteration_with_their_binding_text(run_py, case):
    import json
    hidden, expected, array_fails = CASES[case]
    run = run_py(PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": ";".join(hidden)}).check()
    out = json.loads(run.stdout.strip().splitlines()[-1])
    if array_fails:  # the array type builds on its element's enumerable table
        assert out["array"] == expected()
        assert out["type_of"] is None
    else:
        assert out["iter"] == expected() and out["type_of"] == expected()
        assert out["array"] is None


FREED_PROBE = """
import json, varnox.tabrix as t
from ctypes import c_int64
from control_binding import ControlLibrary
live = ControlLibrary().refhost_live_handles
live.restype = c_int64
colors = t.Workbook().colors
before = live()
try:
    iter(colors)
    error = None
except TypeError as e:
    error = str(e)
print(json.dumps([error, live() - before]))
"""


def test_an_enumerator_whose_iterator_type_failed_is_given_back(run_py):
    member = "Varnox.Bindrel.Generic.SiApiEnumerator_ADFCB9C9.btp_IsAssignable"
    run = run_py(FREED_PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": member}).check()
    error, handles = json.loads(run.stdout.strip().splitlines()[-1])
    assert error == binding_text("Generic.SiApiEnumerator_ADFCB9C9", "btp_IsAssignable")
    assert handles == 0
