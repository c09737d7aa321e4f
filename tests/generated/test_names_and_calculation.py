"""Names, comments, hyperlinks, cell watches and calculation: what their
classes do beyond one call of a bridge member each. The interrupt monitors
under their abstract base, the constructors, copy_to into a .NET array or a Python list,
and the casts of a scope member whose value is 0."""
import json

import pytest

from generated_support import missing_argument, too_many_keywords
from member_journal import handle_of

BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix."
ABSTRACT_INTERRUPT = BRIDGE + "BdrCs_Abstract_A88B809B."

# (monitor, its bridge class, constructor arguments, the members its own
# bridge answers, those the base's bridge answers for it)
MONITORS = [
    ("InterruptMonitor", "BdrCs_Interrup_60BD083C", (), ["get_IsInterruptionRequested"],
     ["get_TerminateWithoutException"]),
    ("SystemTimeInterruptMonitor", "BdrCs_SystemTi_A078B65A", (False,),
     ["get_IsInterruptionRequested", "get_TerminateWithoutException"], []),
    ("ThreadInterruptMonitor", "BdrCs_ThreadIn_765609AE", (True,),
     ["get_IsInterruptionRequested", "get_TerminateWithoutException"], []),
]

COLLECTIONS = ["NameCollection", "CommentCollection", "ThreadedCommentCollection",
               "ThreadedCommentAuthorCollection", "HyperlinkCollection", "CellWatchCollection",
               "ReferredAreaCollection"]


@pytest.mark.parametrize("name, bridge, args, own, inherited", MONITORS)
def test_interrupt_monitors_are_abstract_interrupt_monitors(tabrix, refhost, journal, name, bridge, args, own,
                                                            inherited):
    monitor = getattr(tabrix, name)(*args)
    assert isinstance(monitor, tabrix.AbstractInterruptMonitor)
    journal.clear()
    monitor.is_interruption_requested
    monitor.terminate_without_exception
    assert refhost.members(BRIDGE + bridge + ".") == own
    assert refhost.members(ABSTRACT_INTERRUPT) == inherited


def test_a_monitor_passes_its_base_converter_and_reads_back_as_the_base(tabrix, journal):
    wb = tabrix.Workbook()
    monitor = tabrix.InterruptMonitor()
    journal.clear()
    wb.interrupt_monitor = monitor
    assert journal(ABSTRACT_INTERRUPT) == []  # the subtype test asks nothing of .NET
    back = wb.interrupt_monitor
    assert type(back) is tabrix.AbstractInterruptMonitor and back == monitor
    assert not hasattr(back, "interrupt")


@pytest.mark.parametrize("call, message", [
    (lambda t: t.SystemTimeInterruptMonitor(), missing_argument("terminate_without_exception", 1)),
    (lambda t: t.ThreadInterruptMonitor(1), "can't build bool from 'int'"),
    (lambda t: t.InterruptMonitor(True), "function takes at most 0 arguments (1 given)"),
    (lambda t: t.CellWatch(row=1), too_many_keywords(0, 1)),
    (lambda t: t.AbstractInterruptMonitor(), "type has no available constructor"),
    (lambda t: t.Name(), "type has no available constructor"),
    (lambda t: t.Outline(), "type has no available constructor"),
])
def test_constructors_refuse_what_they_do_not_take(tabrix, journal, call, message):
    with pytest.raises(TypeError) as info:
        call(tabrix)
    assert str(info.value) == message
    assert [e for e in journal(BRIDGE) if ".ctor_" in e] == []


@pytest.mark.parametrize("name", ["CellWatch", "CellWatchCollection", "ThreadedCommentAuthorCollection",
                                  "FormulaParseOptions", "CalculationOptions", "CustomFunctionDefinition",
                                  "CustomImplementationFactory", "InterruptMonitor"])
def test_constructing_again_gives_back_the_first_object(tabrix, refhost, name):
    instance = getattr(tabrix, name)()
    live = refhost.live_handles()
    instance.__init__()
    assert refhost.live_handles() == live


@pytest.mark.parametrize("name", ["AbstractCalculationEngine", "AbstractInterruptMonitor", "InterruptMonitor",
                                  "CustomImplementationFactory", "NameCollection"])
def test_python_cannot_derive_from_the_classes(tabrix, name):
    with pytest.raises(TypeError, match="is not an acceptable base type"):
        type("Derived", (getattr(tabrix, name),), {})


def copy_calls(journal):
    return [e.split(".", 1)[1] for e in journal(BRIDGE) if ".call_00" in e and "_CopyTo(" in e]


@pytest.fixture(params=COLLECTIONS + ["WorksheetCollection", "DxfCollection"])
def filled(request, tabrix, api, wrap):
    """A collection of the class with two new elements, and the elements."""
    collection = wrap(getattr(tabrix, request.param))
    element = getattr(tabrix, api.type("Varnox.Tabrix." + request.param).element.name)
    elements = [wrap(element) for _ in range(2)]
    collection.extend(elements)
    return collection, elements


def test_copy_to_writes_into_a_python_list(filled, journal):
    # The list reaches .NET as itself, lent for the call: only its length is
    # read, and the elements are written into it from the given index.
    coll, (a, b) = filled
    h = handle_of(coll, journal)
    journal.clear()
    whole = [None, None, None]
    assert coll.copy_to(whole) is None
    assert whole == [a, b, None]
    run = [None, a, None]
    coll.copy_to(1, run, 2, 1)
    assert run == [None, a, b]
    assert copy_calls(journal) == [
        "call_000_CopyTo(h=0x%x, array=<python list of 3>)" % h,
        "call_001_CopyTo(h=0x%x, index=1, array=<python list of 3>, array_index=2, count=1)" % h]


TOO_SHORT = ("System.ArgumentException: Destination array was not long enough. Check the destination index, "
             "length, and the array's lower bounds. (Parameter 'destinationArray')")


@pytest.mark.parametrize("args, failure", [
    (([None],), TOO_SHORT),  # the list holds one item, the collection two
    ((0, [None, None], 1, 2), TOO_SHORT),
    ((1, [None, None, None], 0, 2),
     "System.ArgumentException: Offset and length were out of bounds for the array or count is greater than "
     "the number of elements from index to the end of the source collection."),
    ((None,), "System.ArgumentNullException: Value cannot be null. (Parameter 'destinationArray')"),
    ((0, [None] * 3, -1, 1), "System.ArgumentOutOfRangeException: destinationIndex ('-1') must be greater than or "
                             "equal to '0'. (Parameter 'destinationIndex')\nActual value was -1."),
    ((0, [None] * 3, 0, -1), "System.ArgumentOutOfRangeException: length ('-1') must be a non-negative value. "
                             "(Parameter 'length')\nActual value was -1."),
    ((-1, [None] * 3, 0, 1), "System.ArgumentOutOfRangeException: sourceIndex ('-1') must be greater than or "
                             "equal to '0'. (Parameter 'sourceIndex')\nActual value was -1."),
    ((0, [None] * 2, 3, 0), TOO_SHORT),  # past the end, even for nothing
    ((0, [None] * 2, 2**31 - 1, 2), TOO_SHORT),  # the end of the run past the 32-bit range
    ((0, None, 0, 5), "System.ArgumentException: Offset and length were out of bounds for the array or count is "
                      "greater than the number of elements from index to the end of the source collection."),
    (((None, None, None),), "System.NotSupportedException: Collection is read-only."),  # a sequence .NET cannot change
    ((0, (None, None), 0, 1), "System.NotSupportedException: Collection is read-only."),
])
def test_copy_to_keeps_dotnet_rules_and_changes_nothing_it_refuses(filled, args, failure):
    coll, elements = filled
    target = next((a for a in args if isinstance(a, (list, tuple))), None)
    before = list(target) if target is not None else None
    with pytest.raises(RuntimeError) as info:
        coll.copy_to(*args)
    kind, _, message = failure.partition(": ")
    assert str(info.value) == f"Proxy error({kind}): {message}"
    assert (list(target) if target is not None else None) == before and list(coll) == elements


@pytest.mark.parametrize("length, index, array_index, count", [
    (2, 0, 2, 0), (5, 0, 3, 2), (10_000, 0, 9_998, 2), (10_000, 1, 9_999, 1), (10_000, 0, 0, 2)])
def test_copy_to_a_long_list_writes_the_run_only(filled, length, index, array_index, count):
    coll, elements = filled
    target = list(range(length))
    coll.copy_to(index, target, array_index, count)
    expected = list(range(length))
    expected[array_index:array_index + count] = elements[index:index + count]
    assert target == expected


@pytest.mark.parametrize("old", [[0, 0, 0], ["x", 5, object()]])
def test_copy_to_overwrites_whatever_the_list_holds(filled, old):
    coll, (a, b) = filled
    target = list(old)
    coll.copy_to(target)
    assert target[:2] == [a, b] and target[2] is old[2]


def test_copy_to_takes_a_dotnet_array(tabrix, refhost, wrap, journal):
    names = wrap(tabrix.NameCollection)
    refhost.returns(BRIDGE + "BdrCs_NameColl_122BD538.call_000_Filter", "new")
    array = names.filter(tabrix.NameScopeType.ALL, 0)
    assert type(array).__name__ == "_ArrayWrapper_AC41565C"
    journal.clear()
    names.copy_to(array)
    assert copy_calls(journal) == ["call_000_CopyTo(h=0x%x, array=0x%x)" % (handle_of(names, journal),
                                                                          handle_of(array, journal))]


def test_casts_to_the_scope_member_of_value_0_succeed(tabrix, refhost):
    # A boxed scope value behind a reference wrapper: both casts answer with
    # success apart from the member, so ALL (0) is no failure.
    refhost.declare("Varnox.Tabrix.NameScopeType", "Varnox.Tabrix.Name")
    boxed = tabrix.Name._reinterpret_obj(tabrix.NameScopeType.ALL._as_uni_enum())
    for cast in (tabrix.NameScopeType._cast_to, tabrix.NameScopeType._cast_as):
        result = cast(boxed)
        assert result.success and result.value is tabrix.NameScopeType.ALL


@pytest.mark.parametrize("call", [lambda o: o.text, lambda o: o.get_refers_to(True, False),
                                  lambda o: setattr(o, "comment", "c")])
def test_an_instance_made_by_new_alone_fails_in_dotnet(tabrix, call):
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NullReferenceException\)"):
        call(tabrix.Name.__new__(tabrix.Name))


def test_a_failed_base_table_makes_the_interrupt_monitors_fail_chained(run_py):
    base = ABSTRACT_INTERRUPT.rstrip(".")
    result = run_py("""
import json
import varnox.tabrix as t

def attempt(call):
    try:
        call()
    except TypeError as e:
        return [str(e), str(e.__cause__)]

print(json.dumps([attempt(lambda: t.InterruptMonitor()), attempt(lambda: t.SystemTimeInterruptMonitor(True)),
                  attempt(t.ThreadInterruptMonitor._type_of), attempt(t.CellWatch) or "usable"]))
""", env={"VARNOX_REFHOST_HIDDEN_MEMBERS": base + ".get_TerminateWithoutException"}).check()
    text = (f"While initializing the host for the '{base} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            "an error occurred - Method 'get_TerminateWithoutException' not found (error=-2146233069)")
    chained = ["one or more refereced type is not initialized", text]
    assert json.loads(result.stdout.strip().splitlines()[-1]) == [chained, chained, chained, "usable"]


# (class whose converter is asked, its bridge class, the object of a member
# that converts an argument with it, the member's call)
def append(c, v):
    c.append(v)


def setter(name):
    return lambda o, v: setattr(o, name, v)


REPLACING_CONVERTERS = [
    ("Name", "BdrCs_Name_AC41565C", "NameCollection", append),
    ("Comment", "BdrCs_Comment_887196B7", "CommentCollection", append),
    ("ThreadedComment", "BdrCs_Threaded_97E79F80", "ThreadedCommentCollection", append),
    ("ThreadedCommentAuthor", "BdrCs_Threaded_BAF6A64C", "ThreadedComment", setter("author")),
    ("Hyperlink", "BdrCs_Hyperlin_35864FCA", "HyperlinkCollection", append),
    ("CellWatch", "BdrCs_CellWatc_FCEBCFD0", "CellWatchCollection", append),
    ("ReferredArea", "BdrCs_Referred_014B3EDB", "ReferredAreaCollection", append),
    ("CustomFunctionDefinition", "BdrCs_CustomFu_C7B459C5", "FormulaParseOptions",
     setter("custom_function_definition")),
    ("AbstractCalculationEngine", "BdrCs_Abstract_3C00423B", "CalculationOptions", setter("custom_engine")),
    ("AbstractCalculationMonitor", "BdrCs_Abstract_7658D53C", "CalculationOptions", setter("calculation_monitor")),
    ("AbstractFormulaChangeMonitor", "BdrCs_Abstract_4784C4A7", "InsertOptions", setter("formula_change_monitor")),
    ("AbstractInterruptMonitor", "BdrCs_Abstract_A88B809B", "Workbook", setter("interrupt_monitor")),
    ("CustomImplementationFactory", "BdrCs_CustomIm_A6AC0F42", "TabrixHelper",
     lambda o, v: o.set_custom_implementation_factory(v)),
    ("CalculationData", "BdrCs_Calculat_1ADD0F33", "AbstractCalculationEngine", lambda o, v: o.calculate(v)),
]


@pytest.mark.parametrize("name, bridge, holder, call", REPLACING_CONVERTERS, ids=[c[0] for c in REPLACING_CONVERTERS])
def test_a_failed_assignability_question_is_answered_with_the_converters_own_error(tabrix, wrap, refhost, journal,
                                                                                 name, bridge, holder, call):
    # A wrapper of another class: .NET is asked, fails, and the converter's
    # own TypeError takes the place of .NET's error; nothing else is called.
    target = wrap(getattr(tabrix, holder))
    foreign = wrap(tabrix.Font)
    refhost.throw(BRIDGE + bridge + ".btp_IsAssignable", "System.InvalidOperationException", "no answer")
    journal.clear()
    with pytest.raises(TypeError) as info:
        call(target, foreign)
    assert str(info.value) == f"can't build {name} value from 'varnox.tabrix.Font'"
    assert info.value.__cause__ is None
    assert [e.split("(")[0] for e in journal(BRIDGE)] == [bridge + ".btp_IsAssignable"]
