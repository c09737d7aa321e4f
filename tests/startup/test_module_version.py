"""Version values: `VERSION`, `_BACKWARD_COMPATIBILITY_THRESHOLD` and their type."""
import operator

import pytest



@pytest.fixture(scope="module")
def versions(tabrix):
    return tabrix.VERSION, tabrix._BACKWARD_COMPATIBILITY_THRESHOLD


def test_parts_text_and_forms(tabrix, versions):
    VERSION, THRESHOLD = versions
    assert (VERSION.major, VERSION.minor, VERSION.patch, VERSION.sub) == (25, 6, 0, 0)
    assert VERSION.view == "25.6.0.0" and str(VERSION) is VERSION.view
    assert str(THRESHOLD) == "22.6.0.0"
    assert repr(VERSION) == "<varnox.tabrix._ModuleVersionType: 25.6.0.0>"
    assert type(VERSION) is tabrix._ModuleVersionType


def test_fnv1a_hash(versions):
    VERSION, THRESHOLD = versions
    assert hash(VERSION) == 1988684922
    assert hash(THRESHOLD) == -310175499


@pytest.mark.parametrize("op, expected", [
    (operator.eq, False), (operator.ne, True), (operator.lt, False),
    (operator.le, False), (operator.gt, True), (operator.ge, True),
])
def test_ordering(versions, op, expected):
    VERSION, THRESHOLD = versions
    assert op(VERSION, THRESHOLD) is expected
    assert op(VERSION, VERSION) is op(0, 0)


@pytest.mark.parametrize("other", [(25, 6, 0, 0), "25.6.0.0", 25])
def test_other_kinds_do_not_compare(versions, other):
    VERSION = versions[0]
    assert VERSION.__eq__(other) is NotImplemented
    assert (VERSION == other) is False
    with pytest.raises(TypeError):
        VERSION < other


def test_sibling_version_values_do_not_compare_with_ours(versions):
    VERSION = versions[0]
    import varnox.kelvash
    assert VERSION.__eq__(varnox.kelvash.VERSION) is NotImplemented


@pytest.mark.parametrize("attr", ["major", "minor", "patch", "sub", "view"])
def test_read_only(versions, attr):
    with pytest.raises(AttributeError):
        setattr(versions[0], attr, 1)


def test_type_cannot_be_instantiated_or_subclassed(tabrix):
    with pytest.raises(TypeError):
        tabrix._ModuleVersionType()
    with pytest.raises(TypeError):
        type("Sub", (tabrix._ModuleVersionType,), {})
