"""The typed array wrapper types `_ArrayWrapper_<hash>`: each array kind
built by the reference host from a Python list or sequence through its
element readers, read back through its own SiApiArray_<hash> table in the
form of its element, written, searched and sorted in place."""
import datetime
import gc

import pytest

from generic_sources import EmptiesWhenRead

Color = pytest.importorskip("varnox.kelvash").Color
DAY = datetime.datetime(2020, 1, 2, 3, 4, 5)

# array type, hash, items given, items read back, a value to store
ROUND_TRIPS = {
    "int32": ("System.Int32[]", "A4A29720", [3, -1, 2], [3, -1, 2], 7),
    "str": ("System.String[]", "CBE911FC", ["b", None, "ä"], ["b", None, "ä"], "z"),
    "bool": ("System.Boolean[]", "3AC634AC", [True, True], [True, True], False),
    "double": ("System.Double[]", "1BA766B5", [1.5, -0.25], [1.5, -0.25], 2.0),
    "float32": ("System.Single[]", "FCB07591", [0.1, 2.0], [0.10000000149011612, 2.0], 0.5),
    "object": ("System.Object[]", "F372CE9B", [1, "x", None, 2.5], [1, "x", None, 2.5], "y"),
    "DateTime": ("System.DateTime[]", "9F8DCB2C", [DAY], [DAY], None),
    "interface": ("Varnox.Tabrix.ICustomParser[]", "16E76545", [None, None], [None, None], None),
}


def net_items(array):
    """The elements as Python values, inner arrays as lists."""
    return [x[:] if hasattr(x, "_reinterpret_obj") and hasattr(x, "length") else x for x in array]


@pytest.mark.parametrize("kind", ROUND_TRIPS)
@pytest.mark.parametrize("source", [list, tuple])
def test_arrays_read_back_what_the_element_readers_gave(generic, array_factory, kind, source):
    net_type, h, given, expected, stored = ROUND_TRIPS[kind]
    array = array_factory(net_type, source(given))
    assert type(array) is getattr(generic, "_ArrayWrapper_" + h)
    assert len(array) == array.length == len(expected)
    assert array[:] == array.copy() == list(array) == expected
    assert array[-1] == expected[-1] and array[::-1] == expected[::-1]
    if stored is not None:
        array[0] = stored
        assert array[0] == stored and array.contains(stored) and stored in array
        assert array.count(stored) == 1 and array.index(stored) == 0


def test_colors_cross_as_records(array_factory):
    red, blue = Color.from_argb(0xFFFF0000), Color.from_argb(0xFF0000FF)
    array = array_factory("System.Drawing.Color[]", [red, blue])
    assert [c.to_argb() for c in array] == [0xFFFF0000, 0xFF0000FF]
    array[0] = blue
    assert array.count(blue) == 2


def test_class_arrays_hand_out_new_wrappers_of_the_same_objects(tabrix, array_factory):
    books = [tabrix.Workbook(), tabrix.Workbook()]
    array = array_factory("Varnox.Tabrix.Workbook[]", books)
    first, again = array[0], array[0]
    assert type(first) is tabrix.Workbook and first is not again and first == again == books[0]
    array[1] = None
    assert array[1] is None and array.index(books[0]) == 0


def test_enumeration_and_value_type_elements(tabrix, refhost, durnett_object, array_factory):
    kind = tabrix.pivot.PivotGroupByType
    members = list(kind)[:2]
    array = array_factory("Varnox.Tabrix.Pivot.PivotGroupByType[]", members)
    assert array[:] == members and type(array[0]) is kind
    area = tabrix.CellArea._reinterpret_obj(durnett_object(refhost.new_value(b"Varnox.Tabrix.CellArea")))
    areas = array_factory("Varnox.Tabrix.CellArea[]", (area,))
    assert type(areas[0]) is tabrix.CellArea and areas[0] == area


def test_arrays_of_arrays_hold_inner_arrays(generic, array_factory):
    array = array_factory("System.Object[][]", [[1, 2], (3,)])
    inner = array[0]
    assert type(inner) is generic._ArrayWrapper_F372CE9B and inner[:] == [1, 2]
    array[1] = [7, [8]]  # a list is read into a new inner array during the call
    assert array[1][:][0] == 7 and array[1][1][:] == [8]
    singles = array_factory("System.Single[][]", [[1.5], []])
    assert [type(x) for x in singles] == [generic._ArrayWrapper_FCB07591] * 2
    assert net_items(singles) == [[1.5], []]


@pytest.mark.parametrize("net_type, value, message", [
    ("System.Int32[]", "x", "integer argument expected, got 'str'"),
    ("System.Int32[]", True, "integer argument expected, got 'bool'"),
    ("System.Double[]", 1, "numeric argument expected, got 'int'"),
    ("System.Single[]", 1, "numeric argument expected, got 'int'"),
    ("System.Boolean[]", 1, "can't build bool from 'int'"),
    ("System.String[]", 5, "can't build String from 'int'"),
    ("Varnox.Tabrix.Pivot.PivotGroupByType[]", 1, "can't build PivotGroupByType value from 'int'"),
    ("System.Object[][]", {1}, "can't build Array value from 'set'"),
])
def test_a_wrong_element_is_refused_by_the_element_converter(array_factory, net_type, value, message):
    array = array_factory(net_type, [])
    for attempt in (lambda: array.__setitem__(0, value), lambda: value in array, lambda: array.index(value),
                    lambda: array.count(value)):
        with pytest.raises(TypeError) as raised:
            attempt()
        assert str(raised.value) == message


def test_a_wrong_element_fails_the_reader_inside_the_call(array_factory):
    with pytest.raises(RuntimeError) as raised:
        array_factory("System.Int32[]", [1, "x"])
    cause = raised.value.__cause__
    assert type(cause) is TypeError and str(cause) == "integer argument expected, got 'str'"


def test_sort_and_reverse_work_in_place(array_factory):
    array = array_factory("System.String[]", ["b", "c", "a"])
    array.sort()
    assert array[:] == ["a", "b", "c"]
    array.sort(None, True)
    assert array[:] == ["c", "b", "a"]
    array.reverse()
    assert array[:] == ["a", "b", "c"]


def test_slice_assignment_from_an_array_of_the_type_is_one_dotnet_call(array_factory, refhost):
    target = array_factory("System.Int32[]", [0, 0, 0, 0])
    source = array_factory("System.Int32[]", [5, 6])
    refhost.journal_clear()
    target[::2] = source
    members = refhost.members("Varnox.Bindrel.Generic.SiApiArray_A4A29720.")
    assert members == ["SqLength", "SqLength", "MpSetItems"]
    assert target[:] == [5, 0, 6, 0]


def test_is_assignable_asks_dotnet_about_an_array_wrapper(tabrix, refhost):
    colors = tabrix.Workbook().colors
    refhost.journal_clear()
    assert tabrix.Workbook._is_assignable(colors) is False
    assert any(".btp_IsAssignable(" in e for e in refhost.journal())
    del colors
    gc.collect()


def test_a_dotnet_exception_in_move_next_ends_the_iteration_with_its_error(array_factory, refhost):
    it = iter(array_factory("System.Int32[]", [1, 2]))
    assert next(it) == 1
    refhost.throw("Varnox.Bindrel.Generic.SiApiEnumerator_A4A29720.MoveNext", message="moved")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): moved$"):
        next(it)


def test_array_type_plumbing(tabrix, generic, array_factory):
    ints_type = generic._ArrayWrapper_A4A29720
    ints = array_factory("System.Int32[]", [1])
    assert ints_type._is_assignable(ints) is True
    assert ints_type._is_assignable(tabrix.Workbook()) is False
    assert ints_type._is_assignable(5) is False
    for cast in (ints_type._cast_as, ints_type._cast_to):
        result = cast(ints)
        assert result.success and type(result.value) is ints_type and result.value == ints
    assert not generic._ArrayWrapper_CBE911FC._cast_to(ints).success
    with pytest.raises(TypeError, match=r"^_reinterpret_obj\(\) expects a .Net Object argument, got a int object$"):
        ints_type._reinterpret_obj(5)


def test_an_inner_sequence_that_empties_the_outer_list_is_read_whole(array_factory):
    outer = []
    outer.append(EmptiesWhenRead(outer, 2))  # the outer list holds the only reference
    array = array_factory("System.Object[][]", outer)
    assert outer == [] and array[0][:] == [0, 1]


def test_iterator_objects(generic, array_factory, refhost):
    array = array_factory("System.Int32[]", [4, 5])
    it, other = iter(array), iter(array)
    assert repr(it).startswith("<varnox.tabrix._bindrel._generic._IterWrapper_A4A29720 object at 0x")
    refhost.journal_clear()
    assert it == it and not it == 5 and it != other  # the last one asks .NET
    with pytest.raises(TypeError):
        it < other
    assert [e.split("(")[0] for e in refhost.journal("Varnox.Bindrel.Interop.ObjectHost.")] == ["IsEqualsOfObj"]
    refhost.journal_clear()
    generic._IterWrapper_A4A29720._cast_to(None)
    assert refhost.members("Varnox.Bindrel.Generic.SiApiEnumerator_A4A29720.") == ["btp_CastTo"]
    with it as entered:
        assert entered is it and next(it) == 4
    handle, = set(refhost.handles("Varnox.Bindrel.Generic.SiApiEnumerator_A4A29720.", "MoveNext"))
    assert refhost.handle_disposed(handle) == 1  # disposed, and its handle still held
    with pytest.raises(RuntimeError, match=r"ObjectDisposedException"):
        next(it)


@pytest.mark.parametrize("net_type, h", [("Varnox.Tabrix.Workbook[]", "8390C5AB"), ("System.Int32[]", "A4A29720"),
                                         ("System.String[]", "CBE911FC")])
def test_arrays_have_the_interpreters_default_text(tabrix, durnett_object, array_factory, refhost, net_type, h):
    # Neither the array types nor their base define a text conversion: .NET
    # is not asked, and the text names the wrapper's full type name.
    array = array_factory(net_type, [])
    interop = tabrix._bindrel._interop
    base = interop._ArrayWrapper._reinterpret_obj(durnett_object(refhost.new_object(net_type.encode())))
    refhost.journal_clear()
    for wrapper, name in ((array, "varnox.tabrix._bindrel._generic._ArrayWrapper_" + h),
                          (base, "varnox.tabrix._bindrel._interop._ArrayWrapper")):
        assert repr(wrapper) == str(wrapper) == f"<{name} object at {hex(id(wrapper))}>"
    assert refhost.journal() == []
