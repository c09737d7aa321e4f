"""The overload chain passes over overloads whose arguments certainly do not
parse: the overload chosen, the error list and the .NET calls made must stay
what parsing every overload in order gives, with keywords, subclasses of the
built-in types and foreign wrappers among the arguments."""
import enum

import pytest

from generated_support import WORKBOOK, bridge, missing_argument


class Text(str):
    pass


class Number(int):
    pass


class Colour(enum.IntEnum):
    RED = 1


@pytest.fixture
def wb(tabrix):
    return tabrix.Workbook()


def members(journal):
    return [entry.split("(")[0] for entry in journal(WORKBOOK)]


@pytest.mark.parametrize("args, kwargs, expected", [
    (("p",), {"new_value": 1.5}, "call_002_Replace"),
    ((), {"place_holder": "p", "new_value": 7}, "call_001_Replace"),
    ((), {"new_value": "x", "int_value": 5}, "call_007_Replace"),
    ((), {"bool_value": True, "new_value": 2.5}, "call_006_Replace"),
    (("p", "v"), {"options": "OPTIONS"}, "call_008_Replace"),
    ((Text("p"), Number(3)), {}, "call_001_Replace"),
    ((Number(4), "x"), {}, "call_007_Replace"),
    (("p", ["a"]), {"is_vertical": True}, "call_003_Replace"),
])
def test_the_first_overload_that_parses_is_chosen(tabrix, wb, wrap, journal, args, kwargs, expected):
    options = wrap(tabrix.ReplaceOptions)
    kwargs = {k: options if v == "OPTIONS" else v for k, v in kwargs.items()}
    journal.clear()
    wb.replace(*args, **kwargs)
    assert members(journal) == [expected]


@pytest.mark.parametrize("args, kwargs", [
    (("p", "v"), {"bogus": 1}),
    (("p",), {"place_holder": "q", "new_value": 1}),
    ((Colour.RED, "x"), {}),
    (("p", 1, 2, 3), {}),
])
def test_when_nothing_parses_every_overload_gives_its_message_in_order(wb, journal, args, kwargs):
    with pytest.raises(TypeError) as info:
        wb.replace(*args, **kwargs)
    errors, = info.value.args
    assert len(errors) == 9 and all(isinstance(e, str) and e for e in errors)
    assert members(journal) == []


def test_an_enumeration_member_is_no_integer_for_any_overload(wb):
    with pytest.raises(TypeError) as info:
        wb.replace(Colour.RED, "x")
    errors, = info.value.args
    assert errors[7] == "integer argument expected, got 'Colour'"


def test_messages_are_the_interpreter_s_for_each_overload(wb):
    with pytest.raises(TypeError) as info:
        wb.replace("p", "v", bogus=1)
    too_many = "function takes at most 2 arguments (3 given)"
    vertical = missing_argument("is_vertical", 3)
    assert info.value.args[0] == [too_many] * 3 + [vertical] * 3 + [too_many] * 2 + [missing_argument("options", 3)]


@pytest.mark.parametrize("extra, asks", [((), 2), ((5,), 1)])
def test_a_foreign_wrapper_is_asked_about_once_per_overload_that_converts_it(tabrix, wb, wrap, journal, extra, asks):
    # copy(source, copy_options) then copy(source): the foreign wrapper is
    # asked about by every overload whose parse reaches it, in overload order.
    font = wrap(tabrix.Font)
    journal.clear()
    with pytest.raises(TypeError) as info:
        wb.copy(font, *extra)
    errors, = info.value.args
    assert len(errors) == 2
    assert members(journal) == ["btp_IsAssignable"] * asks


# Calls in turn with argument lists of the same length and often of the same
# types: what one call chose must never be taken for another (an overload
# chosen too late may still parse, and be wrong: the object overload takes
# anything), and a list the chain refuses gives the same error list every
# time. "OPTIONS" stands for a ReplaceOptions wrapper.
IN_TURN = {
    "replace": [
        (("p", 1.5), "call_002_Replace"),
        (("p", 3), "call_001_Replace"),
        (("p", "v"), "call_000_Replace"),
        (("p", None), "call_000_Replace"),
        ((Text("p"), Number(3)), "call_001_Replace"),
        ((True, "x"), "call_006_Replace"),
        ((5, "x"), "call_007_Replace"),
        ((Number(4), "x"), "call_007_Replace"),
        (("p", ["a"], True), "call_003_Replace"),
        (("p", "v", "OPTIONS"), "call_008_Replace"),
        ((Text("p"), "v", "OPTIONS"), "call_008_Replace"),
        (("p", 2**40), None),
        (("p", 1, 2, 3), None),
    ],
    "put_value": [
        ((["a"],), "call_007_PutValue"),
        ((5,), "call_001_PutValue"),
        (((1,),), "call_007_PutValue"),
        ((2.5,), "call_002_PutValue"),
        (("x",), "call_005_PutValue"),
        ((2**40,), "call_007_PutValue"),
        ((Number(6),), "call_001_PutValue"),
        ((True,), "call_000_PutValue"),
        ((None,), "call_005_PutValue"),
        (("1", True), "call_004_PutValue"),
        (("1", 2), None),
    ],
}


@pytest.mark.parametrize("member", sorted(IN_TURN))
def test_calls_in_turn_choose_as_each_one_alone(tabrix, wb, wrap, journal, member):
    target, prefix = (wb, WORKBOOK) if member == "replace" else (wrap(tabrix.Cells).get("B2"), bridge("Cell"))
    options = wrap(tabrix.ReplaceOptions)
    refused = {}
    for _ in range(3):
        for args, expected in IN_TURN[member]:
            args = tuple(options if isinstance(a, str) and a == "OPTIONS" else a for a in args)
            journal.clear()
            if expected is None:
                with pytest.raises(TypeError) as info:
                    getattr(target, member)(*args)
                assert refused.setdefault(args, info.value.args) == info.value.args
                assert journal(prefix) == []
            else:
                getattr(target, member)(*args)
                assert [entry.split("(")[0] for entry in journal(prefix)] == [expected], args


def test_constructor_chain_passes_over_in_the_same_way(tabrix, journal, tmp_path):
    path = str(tmp_path / "book.xlsx")
    tabrix.Workbook().save(path)  # the constructor opens the file it names
    journal.clear()
    tabrix.Workbook(file=path)
    tabrix.Workbook(Text(path))
    assert members(journal) == ["ctor_002_Workbook", "ctor_002_Workbook"]


def test_an_overload_missing_arguments_still_converts_the_given_ones_first(tabrix, refhost, wb, wrap, journal):
    # copy(source, copy_options) is parsed for a call copy(font) before
    # copy(source) is: its parse asks .NET about the foreign wrapper before it
    # finds copy_options missing, so the question is asked twice, the first
    # time for the overload that then fails.
    refhost.declare("Varnox.Tests.BookBehindAFont", "Varnox.Tabrix.Font", "Varnox.Tabrix.Workbook")
    font = wrap(tabrix.Font, "Varnox.Tests.BookBehindAFont")
    journal.clear()
    try:
        wb.copy(font)
    except RuntimeError:  # the library's copy of a workbook may refuse a font
        pass
    assert members(journal)[:3] == ["btp_IsAssignable", "btp_IsAssignable", "call_001_Copy"]
