"""Fixtures of the interop tests, which run against the reference host in
this process: the `_interop` module, the assembly's control surface,
`varnox.durnett` Objects over reference objects, interop wrappers made from
them, and the check that every test gives back the handles it took."""
import uuid

import pytest
from refhost_control import RefHost, durnett_object, handles_given_back, refhost  # noqa: F401 (fixtures)

INTEROP = "varnox.tabrix._bindrel._interop"
EXCHANGE = RefHost.EXCHANGE
OBJECT_HOST = RefHost.OBJECT_HOST
SIAPI = RefHost.SIAPI

# The .NET type through whose interop class (`_StreamWrapper`, the class type
# with the fewest tables behind it) the `wrap` fixture brings a reference
# object into Python.
WRAP_BASE = "System.IO.Stream"


@pytest.fixture(scope="session")
def interop(tabrix):
    """The module `varnox.tabrix._bindrel._interop`."""
    return tabrix._bindrel._interop


@pytest.fixture
def journal(refhost):
    """Clears the journal and the scripts; returns the RefHost."""
    refhost.journal_clear()
    refhost.script_clear()
    yield refhost
    refhost.script_clear()


@pytest.fixture
def unique_type():
    """unique_type(stem): a .NET type name no other test uses (the type
    registry caches by type for the life of the process)."""
    return lambda stem="Item": f"Varnox.Tests.{stem}{uuid.uuid4().hex[:12]}"


@pytest.fixture
def net(refhost, durnett_object):
    """Makes `varnox.durnett` Objects over new reference objects:
    net(type) a plain object, net.scripted(type, text, hash), net.texts(type,
    items or None), net.objects(type, item types)."""
    class Net:
        def __call__(self, type_name):
            return durnett_object(refhost.new_object(type_name.encode()))

        def scripted(self, type_name, text=None, hash=None):
            handle = refhost.new_scripted_object(type_name.encode(), text.encode() if text is not None else None,
                                                 hash is not None, hash or 0)
            return durnett_object(handle)

        def texts(self, type_name, items):
            count = -1 if items is None else len(items)
            return durnett_object(refhost.new_text_enumerable(type_name.encode(), refhost.strings(items or []),
                                                              count))

        def objects(self, type_name, item_types):
            return durnett_object(refhost.new_object_enumerable(type_name.encode(), refhost.strings(item_types),
                                                                len(item_types)))
    return Net()


@pytest.fixture
def wrap(interop, refhost):
    """wrap(durnett object): a new interop wrapper of the object, a
    `_StreamWrapper` made through `_reinterpret_obj` (the object's type is
    declared a System.IO.Stream first). The wrapper holds a handle of its own."""
    def make(obj):
        type_name = refhost.handle_type_name(obj.handle).decode()
        refhost.declare(type_name, WRAP_BASE)
        wrapper = interop._StreamWrapper._reinterpret_obj(obj)
        assert type(wrapper) is interop._StreamWrapper
        return wrapper
    return make

