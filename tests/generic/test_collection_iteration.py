"""The iteration of the concrete collections of an element type: the
enumerable of the element's SiApiEnumerable_<hash> class gives an iterator
of its `_IterWrapper_<hash>` type over the items the reference collection
holds; the collection's status depends on that enumerable table."""
import json
from ctypes import c_int32, c_uint64, py_object

import pytest

from control_binding import ControlLibrary

MISSING_METHOD = -2146233069  # COR_E_MISSINGMETHOD, the reference host's default code


@pytest.fixture(scope="module")
def collection_of(tabrix, refhost, durnett_object):
    """collection_of(module, name, items): a new collection object of the
    type holding `items`, wrapped as its class."""
    fill = ControlLibrary(keep_gil=True).refhost_collection_fill
    fill.restype, fill.argtypes = c_int32, (c_uint64, py_object)

    def make(cls, net_name, items):
        handle = refhost.new_object(net_name.encode())
        if items:
            assert fill(handle, items) == 0
        return cls._reinterpret_obj(durnett_object(handle))
    return make


def new_wrapper(cls, net_name, refhost, durnett_object):
    return cls._reinterpret_obj(durnett_object(refhost.new_object(net_name.encode())))


@pytest.mark.parametrize("module, name, net_name, element_hash", [
    ("", "WorksheetCollection", "Varnox.Tabrix.WorksheetCollection", "85366E53"),
    ("", "NameCollection", "Varnox.Tabrix.NameCollection", "AC41565C"),
    ("", "DxfCollection", "Varnox.Tabrix.DxfCollection", "1CFC247A"),
    ("ods", "OdsCellFieldCollection", "Varnox.Tabrix.Ods.OdsCellFieldCollection", "519B5A5F"),
    ("drawing", "ShapeCollection", "Varnox.Tabrix.Drawing.ShapeCollection", "225A181B"),
])
def test_an_empty_collection_iterates_through_its_element_iterator(tabrix, refhost, collection_of, module, name,
                                                                    net_name, element_hash):
    cls = getattr(getattr(tabrix, module) if module else tabrix, name)
    collection = collection_of(cls, net_name, [])
    refhost.journal_clear()
    it = iter(collection)
    assert type(it).__name__ == "_IterWrapper_" + element_hash
    assert list(it) == []
    assert refhost.members(f"Varnox.Bindrel.Generic.SiApiEnumerable_{element_hash}.") == ["GetEnumerator"]


def test_the_iterator_hands_out_the_collections_items_as_their_element_type(tabrix, refhost, durnett_object,
                                                                              collection_of):
    names = [new_wrapper(tabrix.Name, "Varnox.Tabrix.Name", refhost, durnett_object) for _ in range(2)]
    collection = collection_of(tabrix.NameCollection, "Varnox.Tabrix.NameCollection", names)
    items = list(collection)
    assert [type(x) for x in items] == [tabrix.Name] * 2 and items == names
    assert items[0] is not names[0]
    first = iter(collection)
    assert next(first) == names[0]
    assert [x == y for x, y in zip(collection, names)] == [True, True]  # a new enumerator each time


PROBE = """
import json, varnox.tabrix as t
out = {}
try:
    t.NameCollection._type_of()
    out["status"] = None
except TypeError as e:
    out["status"] = [str(e), str(e.__cause__)]
print(json.dumps(out))
"""


def test_a_failed_element_enumerable_fails_the_collection_type(run_py):
    member = "Varnox.Bindrel.Generic.SiApiEnumerable_AC41565C.GetEnumerator"
    run = run_py(PROBE, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": member}).check()
    out = json.loads(run.stdout.strip().splitlines()[-1])
    text = ("While initializing the host for the 'Varnox.Bindrel.Generic.SiApiEnumerable_AC41565C "
            "(Assembly=BdrInterop.Varnox.Tabrix)' type, an error occurred - Method 'GetEnumerator' not found "
            f"(error={MISSING_METHOD})")
    assert out["status"] == ["one or more refereced type is not initialized", text]
