"""A part of the root module's type catalogue, written out as literal lists,
against the API description it is generated from and against the imported
module varnox.tabrix.

A catalogue is a dict with:
  classes  (name, kind, hash, base, markers, interfaces, element, indexer)
           in the root's readying and registration order; kind is class,
           interface or struct; markers is a space-separated subset of
           "abstract disposable iterable"; interfaces the interop sets as the
           initializer stores them; element the element type of a list-like
           collection; indexer the element type of the .NET indexer
  enums    (name, hash) in the root's build order
  members  enumeration name -> [(NAME, value), ...] in declaration order
  flags    the flag enumerations
"""
import enum

import pytest

MODULE = "varnox.tabrix"
BRIDGE = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_"
MARKERS = ("abstract", "disposable", "iterable")


def subsequence(order, names):
    """The names of `names` in the order they stand in `order`."""
    wanted = set(names)
    return [n for n in order if n in wanted]


def class_names(catalogue):
    return [c[0] for c in catalogue["classes"]]


def enum_names(catalogue):
    return [e[0] for e in catalogue["enums"]]


def check_lists(catalogue, classes, enums, members):
    """The lists have the sizes the text states, each name once, and the
    members of every enumeration listed."""
    names, enumerations = class_names(catalogue), enum_names(catalogue)
    assert (len(names), len(set(names))) == (classes, classes)
    assert (len(enumerations), len(set(enumerations))) == (enums, enums)
    assert sorted(catalogue["members"]) == sorted(enumerations)
    assert sum(len(m) for m in catalogue["members"].values()) == members
    for name, kind, _, _, markers, _, _, _ in catalogue["classes"]:
        assert kind in ("class", "interface", "struct") and set(markers.split()) <= set(MARKERS), name


def check_orders(api, catalogue):
    order = api.orders[MODULE]
    assert subsequence(order.types, class_names(catalogue)) == class_names(catalogue)
    assert subsequence(order.enums, enum_names(catalogue)) == enum_names(catalogue)


def check_description(api, catalogue):
    # The root's types stand in several files; the module file gives their order.
    for name, kind, hash_, base, markers, interfaces, element, indexer in catalogue["classes"]:
        t = api.type(name)
        assert (t.kind, t.hash, t.namespace, t.module) == (kind, hash_, "Varnox.Tabrix", MODULE), name
        assert (t.base.name if t.base else None, t.interop_base) == (base, None), name
        assert {m for m in MARKERS if getattr(t, m)} == set(markers.split()), name
        assert tuple(t.interfaces) == interfaces, name
        assert (t.element.name if t.element else None) == element, name
        assert (t.indexer.name if t.indexer else None) == indexer, name
    for name, hash_ in catalogue["enums"]:
        t = api.type(name)
        assert (t.kind, t.hash, t.module) == ("flags" if name in catalogue["flags"] else "enum", hash_, MODULE), name
        assert [(m.name, m.value) for m in t.members] == catalogue["members"][name], name


def check_added(tabrix, catalogue):
    """The root adds its enumerations before its classes, each in list order."""
    added = [n for n, v in vars(tabrix).items() if isinstance(v, type)]
    expected = enum_names(catalogue) + class_names(catalogue)
    assert subsequence(added, expected) == expected


def check_class(tabrix, entry):
    name, kind, _, base, markers, interfaces, element, indexer = entry
    cls = getattr(tabrix, name)
    assert (cls.__module__, cls.__qualname__) == (MODULE, name) and not issubclass(cls, enum.Enum)
    assert cls.__bases__ == ((getattr(tabrix, base),) if base else (object,))
    entries = vars(cls)
    assert entries["_varnox_clr_host"] is (Ellipsis if kind == "struct" else None)
    assert entries["_varnox_clr_castable_obj"] is None
    interop = tabrix._bindrel._interop
    if interfaces:
        expected = {getattr(interop, i) for i in interfaces}
        assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"]
    else:
        assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries
    disposable = "disposable" in markers.split()
    assert ("__enter__" in entries, "__exit__" in entries) == (disposable, disposable)
    # An enumerable class iterates through the interop enumerable.
    if "iterable" in markers.split():
        assert "__iter__" in entries


def indexed(classes):
    """The test cases of check_indexing: the concrete collections (a class
    with an element, which iterates through its element's iterator and is a
    list) and the classes with an indexer."""
    return [pytest.param(c, id=c[0]) for c in classes if c[6] or c[7]]


def check_indexing(tabrix, entry):
    """A list-like collection iterates and indexes; a class with a .NET
    indexer indexes."""
    name, _, _, _, _, _, element, indexer = entry
    entries = vars(getattr(tabrix, name))
    if element is not None:
        assert "__iter__" in entries and "__len__" in entries
    if element is not None or indexer is not None:
        assert "__getitem__" in entries


def check_enumeration(tabrix, name, members, flags):
    cls = getattr(tabrix, name)
    assert cls.__module__ == MODULE
    assert issubclass(cls, enum.IntFlag if flags else enum.IntEnum) and issubclass(cls, enum.IntFlag) == flags
    assert [(n, int(m)) for n, m in cls.__members__.items()] == members
    # A repeated value is an alias of the first name that has it.
    first = {}
    for member, value in members:
        first.setdefault(value, member)
    for member, value in members:
        assert cls[member] is cls(value) and cls(value).name == first[value], member
    assert vars(cls)["_varnox_clr_castable_obj"] is Ellipsis


def check_bridges(tabrix, journal, catalogue):
    """Each type calls its own bridge class, named by the first eight
    characters of the type name and its hash."""
    for name, hash_ in [(c[0], c[2]) for c in catalogue["classes"]] + catalogue["enums"]:
        journal.clear()
        getattr(tabrix, name)._type_of()
        assert journal(f"{BRIDGE}{name[:8]}_{hash_}.btp_TypeOf"), name
