"""Where the description pairs a writer with a reader, so that the reference
object model keeps what the writer was given and the reader answers it:

- a method `Set<X>(v)` with one parameter and a reader of the same kind, a
  method `Get<X>()` without parameters or a readable property `<X>`, answer
  like a property `<X>`;
- a constructor parameter named like a readable property of its class (its
  keyword is the property's Python name, or is its .NET name written
  otherwise) with the same kind is what that property reports;
- so is a constructor parameter named otherwise whose kind is a described
  type (an enumeration, a class ...) when it is the overload's one parameter
  of that kind left unpaired by name and its class reads exactly one
  property of that kind that no parameter of the overload claims by name
  (`ThemeColor(type: ThemeColorType, ...)` sets `ColorType`). Scalars never
  pair so: an int32 `year` says nothing about which int32 property it sets.

What is kept is keyed by the property's .NET name, or by `<X>` for a method
pair, in the object's property bag: a property of the class of that name
and kind reads the same value, as the library's own do.
"""
from typing import List, Optional

from apidesc import Overload, Prop
from dataclass_compat import dataclass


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


def _by_name(param, props):
    """The readable property the parameter names, of its kind, or None."""
    if param.mode != "in":
        return None
    return next((q for q in props if q.py_name == param.name and _same_kind(q.kind, param.kind)), None) or \
        next((q for q in props if _squashed(q.net_name) == _squashed(param.name) and
              _same_kind(q.kind, param.kind)), None)


def _by_kind(params, kept, props):
    """`kept` with each unpaired parameter of a described type paired with
    the one unclaimed property of its kind, where both are alone of it."""
    claimed = {id(q) for q in kept if q is not None}
    free = [q for q in props if id(q) not in claimed]
    out = list(kept)
    for i, (param, match) in enumerate(zip(params, kept)):
        if match is not None or param.mode != "in" or param.kind.category != "type":
            continue
        rivals = [p for p, m in zip(params, kept) if m is None and _same_kind(p.kind, param.kind)]
        candidates = [q for q in free if _same_kind(q.kind, param.kind)]
        if len(rivals) == 1 and len(candidates) == 1:
            out[i] = candidates[0]
    return out


def ctor_keeps(t):
    """For each constructor overload with an argument kept: what it keeps."""
    props = list(readable_props(t).values())
    out = []
    for o in t.ctors:
        kept = _by_kind(o.params, [_by_name(p, props) for p in o.params], props)
        if any(kept):
            out.append(CtorKeeps(o, kept))
    return out
