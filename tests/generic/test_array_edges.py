"""The edges of the typed arrays: index bounds and the 32-bit range, slice
assignment sizes and the partial store it leaves behind, deletion refused,
`+` and `*`, the arguments of `index` and `sort`, and the array argument
converter with its kinds."""
import sys

import pytest

from generic_sources import EmptiesWhenRead

INT32_RANGE = "the index (%d) is out of the INT32 range"
NOT_REMOVED = "elements removing not supported"


@pytest.fixture
def ints(array_factory):
    return array_factory("System.Int32[]", [10, 11, 12, 13, 14])


@pytest.mark.parametrize("key, error, message", [
    (5, IndexError, "list index out of range"),
    (-6, IndexError, "list index out of range"),
    (2**31, OverflowError, INT32_RANGE % 2**31),
    (-2**31 - 10, OverflowError, INT32_RANGE % (-2**31 - 5)),  # the length added once
    (10**30, IndexError, None),  # beyond the interpreter's size type
    ("x", TypeError, "list indices must be integers or slices, not str"),
    (1.0, TypeError, "list indices must be integers or slices, not float"),
])
@pytest.mark.parametrize("access", ["read", "write"])
def test_index_keys_out_of_bounds(ints, key, error, message, access):
    with pytest.raises(error) as raised:
        if access == "read":
            ints[key]
        else:
            ints[key] = 1
    if message:
        assert str(raised.value) == message
    assert ints[:] == [10, 11, 12, 13, 14]


def test_index_keys_in_bounds(ints):
    assert (ints[-1], ints[-5], ints[True], ints[1:1], ints[10:20], ints[::-2]) == (14, 10, 11, [], [], [14, 12, 10])
    with pytest.raises(ValueError, match="^slice step cannot be zero$"):
        ints[::0]


@pytest.mark.parametrize("key, source, message", [
    (slice(0, 2), [1], "attempt to assign sequence of size 1 to extended slice of size 2"),
    (slice(None), [], "attempt to assign sequence of size 0 to extended slice of size 5"),
    (slice(None, None, 2), (1, 2), "attempt to assign sequence of size 2 to extended slice of size 3"),
    (slice(0, 1), range(3), "attempt to assign sequence of size 3 to extended slice of size 1"),
])
def test_slice_assignment_takes_exactly_the_slices_length(ints, key, source, message):
    with pytest.raises(ValueError) as raised:
        ints[key] = source
    assert str(raised.value) == message
    assert ints[:] == [10, 11, 12, 13, 14]


@pytest.mark.parametrize("source", [(x for x in range(5)), {1, 2, 3, 4, 5}, iter(range(5)), 5])
def test_slice_assignment_needs_a_sized_sequence(ints, source):
    with pytest.raises(TypeError, match="^must assign iterable to extended slice$"):
        ints[:] = source


@pytest.mark.parametrize("key, source, expected", [
    (slice(5, None), [], [10, 11, 12, 13, 14]),
    (slice(0, 0), (), [10, 11, 12, 13, 14]),
    (slice(None, None, -1), [0, 1, 2, 3, 4], [4, 3, 2, 1, 0]),
    (slice(1, 3), range(2), [10, 0, 1, 13, 14]),
    (slice(None, None, 2), (7, 8, 9), [7, 11, 8, 13, 9]),
])
def test_slice_assignment_stores_in_slice_order(ints, key, source, expected):
    ints[key] = source
    assert ints[:] == expected


class FailingAtTwo:
    """A sized sequence whose item 2 cannot be read."""

    def __len__(self):
        return 4

    def __getitem__(self, k):
        if k == 2:
            raise KeyError(k)
        return 7 + k


# An element .NET refuses leaves the ones before it stored; a sequence is
# read completely before the first write, so an item it cannot give stores
# nothing.
@pytest.mark.parametrize("source, error, expected", [
    ([7, 8, "x", 9], TypeError, [7, 8, 12, 13, 14]),
    ((7, 8, "x", 9), TypeError, [7, 8, 12, 13, 14]),
    (FailingAtTwo(), KeyError, [10, 11, 12, 13, 14]),
])
def test_a_failed_element_leaves_the_elements_before_it_stored(ints, source, error, expected):
    with pytest.raises(error):
        ints[0:4] = source
    assert ints[:] == expected


def test_slice_assignment_reads_an_exact_list_from_a_copy(array_factory):
    outer = []
    target = array_factory("System.Object[][]", [[], [], []])
    outer.extend([EmptiesWhenRead(outer, 1), [2], [3]])  # .NET reading the first element empties the list
    target[:] = outer
    assert outer == [] and [x[:] for x in target] == [[0], [2], [3]]


@pytest.mark.parametrize("key", [0, -1, slice(None), slice(0, 2), slice(None, None, 2), slice(3, 1)])
def test_deletion_is_refused(ints, key):
    with pytest.raises(ValueError) as raised:
        del ints[key]
    assert str(raised.value) == NOT_REMOVED
    assert len(ints) == 5


@pytest.mark.parametrize("key, error", [(slice(None, None, 0), ValueError), ("x", TypeError), (10**30, IndexError)])
def test_a_bad_key_is_reported_before_the_deletion(ints, key, error):
    with pytest.raises(error) as raised:
        del ints[key]
    assert str(raised.value) != NOT_REMOVED


def test_deletion_is_refused_before_the_32_bit_check(ints):
    with pytest.raises(ValueError, match="^elements removing not supported$"):
        del ints[2**31]


@pytest.mark.parametrize("other, tail", [
    ([1], [1]), ((1,), [1]), ("ab", ["a", "b"]), ({"k": 1}, ["k"]), (iter([5, 6]), [5, 6]), (range(2), [0, 1]),
    ([], []),
])
def test_concatenation_gives_a_new_list_with_the_other_items_unconverted(ints, other, tail):
    assert ints + other == [10, 11, 12, 13, 14] + tail


def test_concatenation_with_what_is_neither_iterable_nor_a_sequence(ints):
    with pytest.raises(ValueError, match="^argument must be iterable or sequence$"):
        ints + 5


def test_in_place_operators_rebind_to_a_list(ints):
    array = ints
    array += [1]
    assert type(array) is list and array[-1] == 1 and len(ints) == 5
    array = ints
    array *= 2
    assert type(array) is list and len(array) == 10 and len(ints) == 5


@pytest.mark.parametrize("count, length", [(0, 0), (-1, 0), (1, 5), (3, 15)])
def test_repetition(ints, count, length):
    assert len(ints * count) == len(count * ints) == length


def test_repetition_shares_each_element_and_checks_its_size_first(tabrix, array_factory, refhost):
    books = array_factory("Varnox.Tabrix.Workbook[]", [tabrix.Workbook(), tabrix.Workbook()])
    r = books * 3
    assert r[0] is r[2] is r[4] and r[1] is r[3] and r[0] is not r[1]
    del r
    refhost.journal_clear()
    with pytest.raises(MemoryError):
        books * (sys.maxsize // 2 + 1)
    assert refhost.members("Varnox.Bindrel.Generic.SiApiArray_8390C5AB.") == ["SqLength"]


def test_index_arguments_reach_dotnet_with_their_flags(ints, refhost):
    refhost.journal_clear()
    assert (ints.index(12), ints.index(12, 2), ints.index(12, -3, 4)) == (2, 2, 2)
    entries = refhost.journal("Varnox.Bindrel.Generic.SiApiArray_A4A29720.IndexBy(")
    flags = [e.split(", item")[0].split(", ", 1)[1] for e in entries]
    assert flags == ["has_start=0, start=0, has_stop=0, stop=0", "has_start=1, start=2, has_stop=0, stop=0",
                     "has_start=1, start=-3, has_stop=1, stop=4"]


@pytest.mark.parametrize("args, kwargs, error, message", [
    ((99,), {}, ValueError, "value is not in list"),
    ((12, 2**31), {}, OverflowError, INT32_RANGE % 2**31),
    ((12, 0, 2**31), {}, OverflowError, INT32_RANGE % 2**31),
    ((12, -2**31 - 1), {}, OverflowError, INT32_RANGE % (-2**31 - 1)),
    (("x",), {}, TypeError, "integer argument expected, got 'str'"),
    ((12,), {"start": 1}, TypeError, None),
    ((), {}, TypeError, None),
])
def test_index_refuses(ints, args, kwargs, error, message):
    with pytest.raises(error) as raised:
        ints.index(*args, **kwargs)
    if message:
        assert str(raised.value) == message


@pytest.mark.parametrize("args, kwargs, flag", [
    ((), {}, 0), ((), {"reverse": True}, 1), ((None, 1), {}, 1), ((), {"reverse": []}, 0), ((), {"key": None}, 0),
])
def test_sort_passes_its_reverse_flag(ints, refhost, args, kwargs, flag):
    refhost.journal_clear()
    assert ints.sort(*args, **kwargs) is None
    entries = refhost.journal("Varnox.Bindrel.Generic.SiApiArray_A4A29720.")
    assert [e.split(", ")[-1] for e in entries] == [f"reverse={flag})"]


@pytest.mark.parametrize("args, kwargs, error", [
    ((len,), {}, ValueError), ((), {"key": len}, ValueError), ((None, 1, 2), {}, TypeError), ((), {"other": 1}, TypeError),
])
def test_sort_refuses_a_key_without_calling_dotnet(ints, refhost, args, kwargs, error):
    refhost.journal_clear()
    with pytest.raises(error) as raised:
        ints.sort(*args, **kwargs)
    if error is ValueError:
        assert str(raised.value) == "custom sorting key is not supported"
    assert refhost.journal("Varnox.Bindrel.Generic.") == []
    assert ints[:] == [10, 11, 12, 13, 14]
