"""Fixtures of the generated-type tests: the reference host's control surface
(journal, scripted results and exceptions, handles), `varnox.durnett`
Objects over reference objects, and the check that every test gives back the
handles it took."""
import sys
from pathlib import Path

import pytest
from refhost_control import durnett_object, handles_given_back, refhost  # noqa: F401 (fixtures)

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def api():
    """The API description the module was generated from."""
    sys.path.insert(0, str(ROOT / "tools" / "bindgen"))
    import apidesc
    return apidesc.load(str(ROOT / "api"))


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
    `varnox.durnett` Object (for `_reinterpret_obj`)."""
    def make(type_name):
        return durnett_object(refhost.new_object(type_name.encode()))
    return make


@pytest.fixture
def wrap(tabrix, dotnet):
    """wrap(cls): a wrapper of class `cls` over a new reference object of its .NET type."""
    def make(cls, type_name=None):
        net_name = type_name or "Varnox.Tabrix." + cls.__name__
        return cls._reinterpret_obj(dotnet(net_name))
    return make
