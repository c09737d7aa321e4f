"""Classes with a .NET indexer and no length: the item slot alone. Every
index of 32 bits reaches .NET as it is (negative ones too), wider ones stop
before .NET; the element is the declared type; iteration by item ends at
the first index .NET reports out of range."""
import importlib

import pytest


def indexer_types(api):
    """Every described class with an indexer."""
    return [t for t in api.types if t.indexer is not None]


@pytest.fixture(params=["Varnox.Tabrix.Drawing.GroupShape", "Varnox.Tabrix.Charts.ChartPointCollection",
                        "Varnox.Tabrix.Drawing.Texts.TextParagraphCollection",
                        "Varnox.Tabrix.ExternalLinkCollection", "Varnox.Tabrix.RowCollection"])
def indexed(request, api, tabrix, wrap):
    """(wrapper, description, the bridge member of its indexer)."""
    t = api.type(request.param)
    cls = getattr(importlib.import_module(t.module), t.name)
    import naming  # tools/bindgen, on the path since the conftest imported generated_support
    bridge = naming.bridge_class(t)
    return wrap(cls, t.full_name), t, bridge + ".btp_SqGetItem"


@pytest.fixture
def items(refhost, durnett_object):
    """items(type_name, n): the handles of n new reference objects, given back
    after the test (each owned by a durnett Object)."""
    owners = []

    def make(type_name, n):
        handles = [refhost.new_object(type_name.encode()) for _ in range(n)]
        owners.extend(durnett_object(h) for h in handles)
        return handles
    return make


def test_every_indexer_class_has_the_item_slot_alone(tabrix, api):
    for t in indexer_types(api):
        cls = getattr(importlib.import_module(t.module), t.name)
        entries = vars(cls)
        assert "__getitem__" in entries and "__len__" not in entries, t.name
        assert "__setitem__" not in entries and "__delitem__" not in entries, t.name


def test_items_are_the_declared_element(indexed, refhost, items, journal):
    obj, t, member = indexed
    element = t.indexer.type
    handles = items(element.full_name, 2)
    refhost.returns(member, f"{handles[0]},null,{handles[1]}")
    got = [obj[0], obj[1], obj[2]]
    assert [type(x).__name__ if x is not None else None for x in got] == [element.name, None, element.name]
    with pytest.raises(IndexError):
        obj[3]
    assert [e.split("index=")[1].split(",")[0].rstrip(")") for e in journal("") if ".btp_SqGetItem(" in e] == \
        ["0", "1", "2", "3"]
    if "__iter__" not in dir(obj):  # iteration by item ends at the first IndexError
        journal.clear()
        assert [type(x).__name__ if x is not None else None for x in obj] == [element.name, None, element.name]
        assert len([e for e in journal("") if ".btp_SqGetItem(" in e]) == 4


@pytest.mark.parametrize("index, error, message, reaches_net", [
    (-1, IndexError, "list index out of range", True),
    (2**31 - 1, IndexError, "list index out of range", True),
    (-2**31, IndexError, "list index out of range", True),
    (2**31, OverflowError, "the index (2147483648) is out of the INT32 range", False),
    (-2**31 - 1, OverflowError, "the index (-2147483649) is out of the INT32 range", False),
])
def test_index_bounds(indexed, journal, index, error, message, reaches_net):
    obj, _, _ = indexed
    with pytest.raises(error) as info:
        obj[index]
    assert str(info.value) == message
    calls = [e for e in journal("") if ".btp_SqGetItem(" in e]
    assert len(calls) == (1 if reaches_net else 0)
    if reaches_net:
        assert f"index={index}" in calls[0]


def test_what_the_item_slot_does_not_do(indexed, refhost):
    obj, _, member = indexed
    with pytest.raises(TypeError):
        len(obj)
    with pytest.raises(TypeError):
        obj["0"]
    with pytest.raises(TypeError):
        obj[0:1]
    with pytest.raises(TypeError):
        obj[0] = None
    refhost.throw(member, "System.InvalidOperationException", "no items now")
    with pytest.raises(RuntimeError) as info:
        obj[0]
    assert str(info.value) == "Proxy error(System.InvalidOperationException): no items now"


@pytest.fixture
def data_table(tabrix, refhost, wrap):
    """An ITabrixDataTable wrapper: an interface is reached by casting an
    object that implements it."""
    net = refhost.declare("Varnox.Tabrix.DataTableOfTests", "Varnox.Tabrix.InsertOptions",
                          "Varnox.Tabrix.ITabrixDataTable")
    cast = tabrix.ITabrixDataTable._cast_to(wrap(tabrix.InsertOptions, net))
    assert cast.success
    return cast.value


def test_an_object_indexer_returns_what_dotnet_builds(data_table, refhost, journal):
    member = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_ITabrixD_39BC00DB.btp_SqGetItem"
    refhost.returns(member, "str:a b,int:-3,null,float:2.5,bool:1")
    assert [data_table[i] for i in range(5)] == ["a b", -3, None, 2.5, True]
    with pytest.raises(IndexError) as info:
        data_table[5]
    assert str(info.value) == "list index out of range"
    with pytest.raises(OverflowError):
        data_table[2**31]
    assert len([e for e in journal("") if ".btp_SqGetItem(" in e]) == 6
    refhost.throw(member, "System.InvalidOperationException", "cursor moved")
    with pytest.raises(RuntimeError) as info:
        data_table[0]
    assert str(info.value) == "Proxy error(System.InvalidOperationException): cursor moved"
