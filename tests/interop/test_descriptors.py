"""The descriptor types as the root module offers them. (Their behaviour is
exercised in the interop unit tests, which can place descriptors into a
class; no type of this build has one yet.)"""
import types

import pytest

ROOT_TYPES = ["_FieldDescrType", "_MixMethodDescrType"]


def test_root_module_adds_the_two_types_first(tabrix):
    """They come before every submodule, type and enumeration of the root."""
    added = [n for n, v in vars(tabrix).items() if isinstance(v, (type, types.ModuleType))]
    assert added[:2] == ROOT_TYPES


@pytest.mark.parametrize("name", ROOT_TYPES)
def test_types_are_closed(tabrix, name):
    cls = getattr(tabrix, name)
    assert cls.__module__ == "varnox.tabrix" and cls.__name__ == name
    with pytest.raises(TypeError, match=f"cannot create 'varnox.tabrix.{name}' instances"):
        cls()
    with pytest.raises(TypeError, match="is not an acceptable base type"):
        type("Derived", (cls,), {})
    assert hasattr(cls, "__get__") and isinstance(vars(cls)["__doc__"], types.GetSetDescriptorType)
