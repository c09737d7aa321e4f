"""Fixtures of the generic module's tests, which run against the reference
host in this process, with the check that every test gives back the handles
it took."""
from ctypes import c_char_p, c_int32, c_uint64, py_object

import pytest

from control_binding import ControlLibrary
from refhost_control import durnett_object, handles_given_back, refhost  # noqa: F401 (fixtures)

# The hashes of the array types the tests build.
ARRAY_HASHES = {
    "System.Int32[]": "A4A29720", "System.String[]": "CBE911FC", "System.Boolean[]": "3AC634AC",
    "System.Double[]": "1BA766B5", "System.Single[]": "FCB07591", "System.Object[]": "F372CE9B",
    "System.DateTime[]": "9F8DCB2C", "System.Drawing.Color[]": "ADFCB9C9", "System.Object[][]": "3D924EC9",
    "System.Single[][]": "F25B175D", "Varnox.Tabrix.Workbook[]": "8390C5AB", "Varnox.Tabrix.CellArea[]": "FAC80651",
    "Varnox.Tabrix.Pivot.PivotGroupByType[]": "4124538C", "Varnox.Tabrix.ICustomParser[]": "16E76545",
}

# Arrays only ever returned by .NET: no element readers build them.
WITHOUT_READERS = {"System.DateTime[]", "System.Single[][]"}


@pytest.fixture(scope="session")
def generic(tabrix):
    return tabrix._bindrel._generic


@pytest.fixture(scope="session")
def array_factory(generic, durnett_object):
    """array_factory(net_type, items): a new .NET array of the type whose
    elements the reference host read from `items` (a list as kind 2, any
    other sequence as kind 3) through the element readers of the type, as
    its `_ArrayWrapper_<hash>`."""
    create = ControlLibrary(keep_gil=True).refhost_arrays_create
    create.restype, create.argtypes = c_uint64, (c_char_p, py_object, c_int32)

    def make(net_type, items):
        if net_type in WITHOUT_READERS:
            items = list(items)  # the host reads the values of a list itself
        handle = create(net_type.encode(), items, 2 if type(items) is list else 3)
        array_type = getattr(generic, "_ArrayWrapper_" + ARRAY_HASHES[net_type])
        return array_type._reinterpret_obj(durnett_object(handle))
    return make
