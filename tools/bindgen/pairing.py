"""Where the description pairs a writer with a reader, so that the reference
object model keeps what the writer was given and the reader answers it:

- a method `Set<X>(v)` with one parameter and a reader of the same kind, a
  method `Get<X>()` without parameters or a readable property `<X>`, answer
  like a property `<X>`;
- a constructor parameter named like a readable property of its class (its
  keyword is the property's Python name, or is its .NET name written
  otherwise) with the same kind is what that property reports.

What is kept is keyed by the property's .NET name, or by `<X>` for a method
pair, in the object's property bag: a property of the class of that name
and kind reads the same value, as the library's own do.
"""
from dataclasses import dataclass
from typing import List, Optional

from apidesc import Overload, Prop


@dataclass
class MethodPair:
    """`setter` keeps its argument under `key`; `getter` (a method overload)
    or `prop` (a readable property) reads it."""
    key: str
    setter: Overload
    getter: Optional[Overload] = None
    prop: Optional[Prop] = None


@dataclass
class CtorKeeps:
    """The properties a constructor overload's arguments are kept as, by
    argument index (None: not kept)."""
    ctor: Overload
    props: List[Optional[Prop]]


def lineage(t):
    while t is not None:
        yield t
        t = t.base


def readable_props(t):
    """{.NET name: property} of the instance properties `t` can read, its own first."""
    out = {}
    for owner in lineage(t):
        for p in owner.props:
            if p.readable and not p.static:
                out.setdefault(p.net_name, p)
    return out


def _same_kind(a, b):
    return a.identity == b.identity


def method_pairs(t):
    """The method pairs of a type's own (not inherited) overloads, in
    declaration order."""
    props = readable_props(t)
    methods = {m.net_name: m for m in t.methods}
    out = []
    for m in t.methods:
        if not m.net_name.startswith("Set") or len(m.net_name) == 3:
            continue
        stem = m.net_name[3:]
        getter_method = methods.get("Get" + stem)
        for o in m.overloads:
            if o.inherited or len(o.params) != 1 or o.params[0].mode != "in":
                continue
            kind = o.params[0].kind
            getter = None
            if getter_method is not None:
                getter = next((g for g in getter_method.overloads if not g.inherited and not g.params and
                               g.static == o.static and _same_kind(g.result, kind)), None)
            key, prop = stem, props.get(stem) if not o.static else None
            if prop is not None and not _same_kind(prop.kind, kind):
                key, prop = m.net_name + "()", None  # a property of that name holds something else
            if getter is not None or prop is not None:
                out.append(MethodPair(key, o, getter, prop))
    return out


def _squashed(name):
    return name.replace("_", "").lower()


def ctor_keeps(t):
    """For each constructor overload with an argument kept: what it keeps."""
    props = list(readable_props(t).values())
    out = []
    for o in t.ctors:
        kept = []
        for p in o.params:
            match = None
            if p.mode == "in":
                match = next((q for q in props if q.py_name == p.name and _same_kind(q.kind, p.kind)), None) or \
                    next((q for q in props if _squashed(q.net_name) == _squashed(p.name) and
                          _same_kind(q.kind, p.kind)), None)
            kept.append(match)
        if any(kept):
            out.append(CtorKeeps(o, kept))
    return out
