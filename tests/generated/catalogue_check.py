"""A module's type catalogue, written out as literal lists, against the API
description it is generated from and against the imported module.

A catalogue is a dict with:
  module     the Python module name
  namespace  the .NET namespace of its types
  classes    (name, kind, hash, base, markers, interfaces, element, indexer)
             in the initializer's readying and registration order; kind is
             class, interface or struct; base a wrapped base class of the
             module, or an interop base type (its name starts with "_");
             markers a space-separated subset of "abstract disposable
             iterable"; interfaces the interop sets as the initializer stores
             them; element the element type of a list-like collection;
             indexer the element type of the .NET indexer
  enums      (name, hash) in the initializer's build order
  members    enumeration name -> [(NAME, value), ...] in declaration order
  flags      the flag enumerations
A submodule's catalogue holds all of its types; the root's types stand in
several catalogues, each holding a share of them in the root's order.
"""
import enum
import importlib

import pytest
from generated_support import naming

ROOT = "varnox.tabrix"
MARKERS = ("abstract", "disposable", "iterable")


def whole(catalogue):
    return catalogue["module"] != ROOT


def subsequence(order, names):
    """The names of `names` in the order they stand in `order`."""
    wanted = set(names)
    return [n for n in order if n in wanted]


def class_names(catalogue):
    return [c[0] for c in catalogue["classes"]]


def enum_names(catalogue):
    return [e[0] for e in catalogue["enums"]]


def bridge_class(catalogue, name, hash_):
    """The bridge class a type is bound to: its namespace, then the first
    eight characters of its name and its hash."""
    namespaces = "".join(f"BdrNs_{part}." for part in catalogue["namespace"].split("."))
    return f"{namespaces}BdrCs_{name[:8]}_{hash_}"


def check_lists(catalogue, classes, enums, members):
    """The lists have the sizes the text states, each name once, and the
    members of every enumeration listed."""
    names, enumerations = class_names(catalogue), enum_names(catalogue)
    assert (len(names), len(set(names))) == (classes, classes)
    assert (len(enumerations), len(set(enumerations))) == (enums, enums)
    assert sorted(catalogue["members"]) == sorted(enumerations)
    assert set(catalogue["flags"]) <= set(enumerations)
    assert sum(len(m) for m in catalogue["members"].values()) == members
    for name, kind, _, _, markers, _, _, _ in catalogue["classes"]:
        assert kind in ("class", "interface", "struct") and set(markers.split()) <= set(MARKERS), name


def check_orders(api, catalogue):
    """A submodule's orders are its lists; the root's hold a share in list order."""
    module = catalogue["module"]
    order = api.orders[module]
    names, enumerations = class_names(catalogue), enum_names(catalogue)
    if whole(catalogue):
        assert (order.types, order.enums) == (names, enumerations)
        described = api.module_types(module)
        assert [t.name for t in described if not t.is_enum] == names
        assert [t.name for t in described if t.is_enum] == enumerations
    else:
        assert subsequence(order.types, names) == names
        assert subsequence(order.enums, enumerations) == enumerations


def described(api, catalogue, name):
    return api.type(f"{catalogue['namespace']}.{name}")


def check_description(api, catalogue):
    check_orders(api, catalogue)
    module, namespace = catalogue["module"], catalogue["namespace"]
    for name, kind, hash_, base, markers, interfaces, element, indexer in catalogue["classes"]:
        t = described(api, catalogue, name)
        assert (t.kind, t.hash, t.namespace, t.module) == (kind, hash_, namespace, module), name
        assert naming.bridge_class(t) == bridge_class(catalogue, name, hash_), name
        if base is not None and base.startswith("_"):
            assert (t.base, t.interop_base) == (None, base), name
        else:
            assert (t.base.name if t.base else None, t.interop_base) == (base, None), name
        assert {m for m in MARKERS if getattr(t, m)} == set(markers.split()), name
        assert tuple(t.interfaces) == interfaces, name
        assert (t.element.name if t.element else None) == element, name
        assert (t.indexer.name if t.indexer else None) == indexer, name
    for name, hash_ in catalogue["enums"]:
        t = described(api, catalogue, name)
        kind = "flags" if name in catalogue["flags"] else "enum"
        assert (t.kind, t.hash, t.namespace, t.module) == (kind, hash_, namespace, module), name
        assert naming.bridge_class(t) == bridge_class(catalogue, name, hash_), name
        assert [(m.name, m.value) for m in t.members] == catalogue["members"][name], name


def imported(catalogue):
    return importlib.import_module(catalogue["module"])


def check_added(tabrix, catalogue):
    """The module adds its enumerations before its classes, each in list
    order; a submodule adds no other type."""
    module = imported(catalogue)
    added = [n for n, v in vars(module).items() if isinstance(v, type)]
    expected = enum_names(catalogue) + class_names(catalogue)
    assert (added if whole(catalogue) else subsequence(added, expected)) == expected


def check_module(tabrix, catalogue):
    """The module with every type of the catalogue."""
    module = imported(catalogue)
    if whole(catalogue):
        assert module is getattr(tabrix, catalogue["module"].rsplit(".", 1)[1])
        assert module.__package__ == ROOT and not hasattr(module, "__path__")
    check_added(tabrix, catalogue)
    for entry in catalogue["classes"]:
        check_class(tabrix, catalogue, entry)
        check_indexing(tabrix, catalogue, entry)
    for name, _ in catalogue["enums"]:
        check_enumeration(tabrix, catalogue, name)


def check_class(tabrix, catalogue, entry):
    name, kind, _, base, markers, interfaces, _, _ = entry
    module = imported(catalogue)
    interop = tabrix._bindrel._interop
    cls = getattr(module, name)
    assert (cls.__module__, cls.__qualname__) == (catalogue["module"], name) and not issubclass(cls, enum.Enum)
    if base is None:
        assert cls.__bases__ == (object,)
    else:
        assert cls.__bases__ == (getattr(interop if base.startswith("_") else module, base),)
    entries = vars(cls)
    assert entries["_varnox_clr_host"] is (Ellipsis if kind == "struct" else None)
    assert entries["_varnox_clr_castable_obj"] is None
    if interfaces:
        expected = {getattr(interop, i) for i in interfaces}
        assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"]
    else:
        assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries
    disposable = "disposable" in markers.split()
    assert ("__enter__" in entries, "__exit__" in entries) == (disposable, disposable)
    assert hasattr(cls, "__enter__") == disposable
    # An enumerable class iterates through the interop enumerable.
    if "iterable" in markers.split():
        assert "__iter__" in entries


def indexed(catalogue):
    """The test cases of check_indexing: the concrete collections (a class
    with an element, which iterates through its element's iterator and is a
    list) and the classes with an indexer."""
    return [pytest.param(c, id=c[0]) for c in catalogue["classes"] if c[6] or c[7]]


def check_indexing(tabrix, catalogue, entry):
    """A list-like collection iterates and indexes; a class with a .NET
    indexer indexes."""
    name, _, _, _, _, _, element, indexer = entry
    entries = vars(getattr(imported(catalogue), name))
    if element is not None:
        assert "__iter__" in entries and "__len__" in entries
    if element is not None or indexer is not None:
        assert "__getitem__" in entries


def check_enumeration(tabrix, catalogue, name):
    cls = getattr(imported(catalogue), name)
    members, flags = catalogue["members"][name], name in catalogue["flags"]
    assert (cls.__module__, cls.__name__) == (catalogue["module"], name)
    assert issubclass(cls, enum.IntFlag) == flags and issubclass(cls, enum.IntEnum) == (not flags)
    assert [(n, int(m)) for n, m in cls.__members__.items()] == members
    # A repeated value is an alias of the first name that has it.
    first = {}
    for member, value in members:
        first.setdefault(value, member)
    for member, value in members:
        assert cls[member] is cls(value) and cls(value).name == first[value], member
    if not flags:
        assert len(list(cls)) == len(first)
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis


def check_bridges(tabrix, journal, catalogue):
    """Each type calls its own bridge class."""
    module = imported(catalogue)
    for name, hash_ in [(c[0], c[2]) for c in catalogue["classes"]] + catalogue["enums"]:
        journal.clear()
        getattr(module, name)._type_of()
        assert journal(f"{bridge_class(catalogue, name, hash_)}.btp_TypeOf"), name
