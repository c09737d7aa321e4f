"""Fixtures of the generated-type tests: the reference host's control surface
(journal, scripted results and exceptions, handles), `varnox.durnett`
Objects over reference objects, and the check that every test gives back the
handles it took."""
import pytest
from generated_support import description
from refhost_control import durnett_object, handles_given_back, refhost  # noqa: F401 (fixtures)


@pytest.fixture(scope="session")
def api():
    """The API description the module was generated from (the generator's
    folder stays on sys.path for the tests that import its modules)."""
    return description()


class Journal:
    """journal(prefix): the entries since the last clear under the prefix;
    journal.clear() starts afresh."""

    def __init__(self, host):
        self.host = host

    def __call__(self, prefix):
        return self.host.journal(prefix)

    def clear(self):
        self.host.journal_clear()


@pytest.fixture
def journal(refhost):
    refhost.journal_clear()
    return Journal(refhost)


@pytest.fixture
def dotnet(refhost, durnett_object):
    """dotnet(type_name): a new reference object of the .NET type, as a
    `varnox.durnett` Object (for `_reinterpret_obj`); a boxed value with
    `value=True`."""
    def make(type_name, value=False):
        new = refhost.new_value if value else refhost.new_object
        return durnett_object(new(type_name.encode()))
    return make


@pytest.fixture
def wrap(tabrix, dotnet, api, refhost):
    """wrap(cls): a wrapper of class `cls` over a new object of its .NET type
    (a value for a value-type wrapper); of an interface, over a new object of
    a class declared to implement it, reached by a cast as .NET objects are."""
    def make(cls, type_name=None, value=False):
        net_name = type_name or "Varnox.Tabrix." + cls.__name__
        if is_interface(api, net_name):
            implementation = refhost.declare(net_name + "OfTests", "Varnox.Tabrix.XmlColumnProperty", net_name)
            cast = cls._cast_to(tabrix.XmlColumnProperty._reinterpret_obj(dotnet(implementation)))
            assert cast.success, net_name
            return cast.value
        return cls._reinterpret_obj(dotnet(net_name, value=value or cls.__dict__.get("_varnox_clr_host") is Ellipsis))
    return make


def is_interface(api, net_name):
    try:
        return api.type(net_name).kind == "interface"
    except KeyError:  # a type the tests declared
        return False
