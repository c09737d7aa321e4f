"""The pivot and timeline collections behave as lists over their element
types: membership answers a plain truth value for `in` and `not in`, a slice
assigned from the collection itself reads it whole before writing, and
copy_to writes into a Python list, refusing a sequence .NET cannot change."""
import pytest

# module, collection class, element class
COLLECTIONS = [
    ("pivot", "PivotTableCollection", "PivotTable"),
    ("pivot", "PivotTableFormatCollection", "PivotTableFormat"),
    ("pivot", "PivotConditionalFormatCollection", "PivotConditionalFormat"),
    ("pivot", "PivotFormatConditionCollection", "PivotFormatCondition"),
    ("pivot", "PivotFilterCollection", "PivotFilter"),
    ("pivot", "PivotAreaCollection", "PivotArea"),
    ("pivot", "PivotAreaFilterCollection", "PivotAreaFilter"),
    ("timelines", "TimelineCollection", "Timeline"),
]


@pytest.fixture(params=COLLECTIONS, ids=[c[1] for c in COLLECTIONS])
def made(request, tabrix, dotnet):
    """A collection of three new elements, and the elements."""
    module, collection, element = request.param
    namespace = "Varnox.Tabrix." + module.capitalize() + "."
    mod = getattr(tabrix, module)
    c = getattr(mod, collection)._reinterpret_obj(dotnet(namespace + collection))
    elements = [getattr(mod, element)._reinterpret_obj(dotnet(namespace + element)) for _ in range(3)]
    c.extend(elements)
    return c, elements, getattr(mod, element)._reinterpret_obj(dotnet(namespace + element))


def test_a_collection_is_a_list_of_its_elements(made):
    c, elements, stranger = made
    assert len(c) == c.length == 3
    assert c[-1] == elements[2] and c.copy() == elements
    assert (elements[1] in c, elements[1] not in c) == (True, False)
    assert (stranger in c, stranger not in c) == (False, True)


def test_a_slice_assigned_from_itself_is_read_first(made):
    c, elements, _ = made
    c[::-1] = c
    assert list(c) == elements[::-1]


def test_copy_to_fills_a_list_and_refuses_a_tuple(made):
    c, elements, _ = made
    target = [None] * 4
    c.copy_to(0, target, 1, 3)
    assert target == [None] + elements
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NotSupportedException\): Collection is read-only.$"):
        c.copy_to((None,) * 3)


# PivotTableSourceType crosses as an unsigned byte: what .NET answers is read
# without sign, and what goes to .NET is the member's low 8 bits.
PIVOT_TABLE = "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Pivot.BdrCs_PivotTab_1344F7D2."


@pytest.mark.parametrize("answer, expected", [("1", "SHEET"), ("9", "UNKNOWN"), ("200", ValueError),
                                              ("0", ValueError)])
def test_source_type_reads_an_unsigned_byte(tabrix, dotnet, refhost, answer, expected):
    table = tabrix.pivot.PivotTable._reinterpret_obj(dotnet("Varnox.Tabrix.Pivot.PivotTable"))
    refhost.returns(PIVOT_TABLE + "get_SourceType", answer)
    try:
        if expected is ValueError:
            with pytest.raises(ValueError, match=f"^{answer} is not a valid PivotTableSourceType"):
                table.source_type
        else:
            assert table.source_type is tabrix.pivot.PivotTableSourceType[expected]
    finally:
        refhost.script_return_clear()


def test_source_type_members_cross_as_bytes(tabrix, journal):
    kind = tabrix.pivot.PivotTableSourceType
    journal.clear()
    boxed = kind.SCENARIO._as_uni_enum()
    assert journal("BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Pivot.BdrCs_PivotTab_762BAFC8.") == ["btp_AsUniEnum(value=8)"]
    assert kind._reinterpret_obj(boxed) is kind.SCENARIO
