"""Checks of a submodule's type catalogue written out by hand, class by class
and member by member, against the API description and the imported module."""
import enum
import importlib
from dataclasses import dataclass
from typing import List, Optional, Set, Tuple

COLLECTION = {"_IterableWrapper", "_IColWrapper"}


@dataclass
class Catalogue:
    module: str
    # (name, ElementHash, base type or None, interop interface set), in registration order
    classes: List[Tuple[str, str, Optional[str], Set[str]]]
    # (name, ElementHash, "enum" or "flags", [(member, value), ...]), in build order
    enums: List[Tuple[str, str, str, List[Tuple[str, int]]]]
    # (classes, enumerations, enumeration members) as the module's documentation counts them
    counts: Tuple[int, int, int]


def check_counts(c):
    assert (len(c.classes), len(c.enums), sum(len(e[3]) for e in c.enums)) == c.counts


def check_description(api, c):
    check_counts(c)
    order = api.orders[c.module]
    assert order.types == [e[0] for e in c.classes]
    assert order.enums == [e[0] for e in c.enums]
    described = api.module_types(c.module)
    assert {t.name: (t.name, t.hash, t.base.name if t.base else t.interop_base, set(t.interfaces))
            for t in described if not t.is_enum} == {e[0]: e for e in c.classes}
    assert {t.name: (t.name, t.hash, t.kind, [(m.name, m.value) for m in t.members])
            for t in described if t.is_enum} == {e[0]: e for e in c.enums}
    for t in described:
        assert t.kind in ("class", "enum", "flags") and not t.disposable and not t.abstract, t.name
        assert t.indexer is None, t.name


def check_module(tabrix, c):
    check_counts(c)
    module = importlib.import_module(c.module)
    assert module is getattr(tabrix, c.module.split(".")[-1])
    # The module's dictionary keeps the order things were added in: the
    # enumerations are built and added before the classes are registered.
    added = [name for name, value in vars(module).items() if isinstance(value, type)]
    assert added == [e[0] for e in c.enums] + [e[0] for e in c.classes]
    interop = tabrix._bindrel._interop
    for name, _, base, interfaces in c.classes:
        cls = getattr(module, name)
        assert cls.__module__ == c.module and cls.__qualname__ == name
        expected_base = object if base is None else getattr(module, base, None) or getattr(interop, base)
        assert cls.__base__ is expected_base, name
        for marker in ("_additional_interfaces", "_implicit_interfaces"):
            assert {t.__name__ for t in vars(cls).get(marker, ())} == interfaces, (name, marker)
    for name, _, kind, members in c.enums:
        cls = getattr(module, name)
        assert cls.__name__ == name
        assert issubclass(cls, enum.IntFlag) == (kind == "flags") and issubclass(cls, enum.IntEnum) == (kind == "enum")
        assert [(n, int(v)) for n, v in cls.__members__.items()] == members, name
        # A repeated value is an alias: the class called with it gives the first member.
        for member, value in members:
            assert cls(value) is cls[member], (name, member)
