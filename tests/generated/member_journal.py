"""Member calls driven by the API description: for every constructor,
method overload and property accessor of a set of classes, a call made with
arguments synthesized from the declared kinds, and the journal entry the
call must leave (the bridge member, the handle, each argument as the
reference host journals it). A keyword call ends in the first overload of
its chain that takes its samples, which need not be its own; every member
of the chain has a scripted result, so that no behaviour of the reference
library acts and the journal shows the marshalling alone.

A test module of a subsystem lists its classes and parametrizes over
`cases(class_names)`; `check(case, ...)` makes the call and compares the
journal.
"""
import datetime
import io
import re
import uuid

import pytest
from generated_support import description, naming

from dataclass_compat import dataclass, field  # noqa: E402 (tools/bindgen, on the path generated_support sets)


def param_modes(o):
    """(keyword, Kind, mode) of each parameter."""
    return [(p.name, p.kind, p.mode) for p in o.params]


def bridge_of(t):
    naming.slots(t)  # names each overload's bridge member
    return naming.bridge_class(t)


@dataclass
class Case:
    """One member call: `what` is 'ctor', 'method', 'get' or 'set'. The call
    gives samples of `params` by keyword and must end in `reaches` (the first
    overload of its chain that takes them, often its own `bridge`), whose
    keywords `order` the journaled arguments."""
    type_name: str
    what: str
    py_name: str
    bridge: str
    params: list  # (keyword, Kind, mode)
    static: bool = False
    bridge_type: str = ""  # the type whose bridge class holds the member reached, when not the case's own
    reaches: str = ""
    order: list = field(default_factory=list)
    scripts: list = field(default_factory=list)  # (bridge class member, scripted result) of the chain

    @property
    def bridge_type_name(self):
        return self.bridge_type or self.type_name

    @property
    def id(self):
        return f"{self.type_name}.{self.py_name}:{self.bridge}"


INTEGERS = ("int16", "int32", "int64", "uint8")
REALS = ("double", "float32")
# The samples of these kinds are lists; those of interfaces are None.
LISTS = ("array", "IList", "ArrayList")
TAKES_NONE = ("class", "interface", "str", "object", "Stream") + LISTS


def converter(kind):
    """A kind's converter family: a scalar's name, 'array', or the kind of its type."""
    if kind.category == "array":
        return "array"
    if kind.category == "type":
        return "enum" if kind.type.is_enum else kind.type.kind
    return kind.name


def ancestors(t):
    while t is not None:
        yield t
        t = t.base


def accepts(sample, target):
    """Whether the parameter `target` (keyword, Kind, mode) takes the sample
    made for the parameter `sample`."""
    _, s_kind, s_mode = sample
    _, t_kind, t_mode = target
    s, t = converter(s_kind), converter(t_kind)
    if s == "interface":  # None
        return t in TAKES_NONE and t_mode == "in"
    if s_mode != "in" or t_mode != "in":  # out lists go to out parameters of the same kind
        return s_mode == t_mode and s_kind.identity == t_kind.identity
    if t == "object":
        return s != "Stream"
    if s in LISTS:
        return t in LISTS
    if s in ("class", "struct"):  # a wrapper of the very type
        return t == s and t_kind.type in ancestors(s_kind.type)
    if s == "enum":  # an IntEnum member is an int, never another enumeration
        return (t == "enum" and t_kind.type is s_kind.type) or t in INTEGERS
    if s in INTEGERS:
        return t in INTEGERS
    if s in REALS:
        return t in REALS
    return s == t


def reached(chain, overload):
    """The overload of `chain` a keyword call with samples of `overload`'s
    parameters ends in: the first with those keywords that takes them all."""
    given = {p[0]: p for p in param_modes(overload)}
    for o in chain:
        params = {p[0]: p for p in param_modes(o)}
        if params.keys() == given.keys() and all(accepts(given[k], params[k]) for k in given):
            return o
    raise AssertionError(f"no overload takes the samples of {overload.bridge}")


def script_text(kind):
    """A result of the kind as the member's scripted result, the one it gives
    by default: scripted, a member does no work of a behaviour of the
    reference library (what crosses is the subject here)."""
    if kind.category == "type" and kind.type.is_enum:
        return str(kind.type.members[0].value)
    if kind.category in ("type", "array") or kind.name in ("str", "object", "bytes", "Stream", "ArrayList",
                                                           "IEnumerator"):
        return "null"
    return "0"


def overload_case(t, what, py_name, chain, o, static=False):
    """The case of one overload of a chain (a method's or the constructors)."""
    target = reached(chain, o)
    owner = target.owner if target.inherited else t
    scripts = [(f"{bridge_of(x.owner if x.inherited else t)}.{x.bridge}",
                "new" if what == "ctor" else script_text(x.result)) for x in chain]
    return Case(t.full_name, what, py_name, o.bridge, param_modes(o), static,
                owner.full_name if owner is not t else "", target.bridge,
                [p.name for p in target.params], scripts)


def cases(class_names):
    """Every member call of the named classes, in bridge slot order."""
    api = description()
    out = []
    for name in class_names:
        t = api.type(name)
        bridge = bridge_of(t)
        for o in t.ctors:
            out.append(overload_case(t, "ctor", "__init__", t.ctors, o))
        for m in t.methods:
            for o in m.overloads:
                out.append(overload_case(t, "method", m.py_name, m.overloads, o, m.static))
        for p in t.props:
            prefix = "sa_" if p.static else "_"
            getter, setter = f"get{prefix}{p.net_name}", f"set{prefix}{p.net_name}"
            out.append(Case(t.full_name, "get", p.py_name, getter, [], p.static,
                            scripts=[(f"{bridge}.{getter}", script_text(p.kind))]))
            if p.writable:
                out.append(Case(t.full_name, "set", p.py_name, setter, [("value", p.kind, "in")], p.static,
                                order=["value"], scripts=[(f"{bridge}.{setter}", "0")]))
    return out


def params(class_names):
    """pytest parameters of `cases`, with readable ids."""
    return [pytest.param(c, id=c.id) for c in cases(class_names)]


class Samples:
    """Argument values of each kind, with the journal text each must give.
    Wrappers are made before the call, so that making them leaves no entry
    among the call's."""

    def __init__(self, tabrix, wrap, handle):
        self.tabrix = tabrix
        self.wrap = wrap
        self.handle = handle

    def python_type(self, t):
        module = self.tabrix
        for part in t.module.split(".")[2:]:
            module = getattr(module, part)
        return getattr(module, t.name)

    def value(self, kind, mode, index):
        if mode != "in":
            return [], "0"  # an empty out list hands in the default
        if kind.category == "array":
            return [], "[]"
        if kind.name in ("IList", "ArrayList"):  # a Python list crosses as itself
            return [], "<python object>"
        if kind.category == "type":
            return self.typed(kind.type, index)
        n = kind.name
        if n == "bool":
            return True, "True"
        if n in ("int16", "int32", "int64", "uint8"):
            return 11 + index, str(11 + index)
        if n in ("double", "float32"):
            return index + 0.5, repr(index + 0.5)
        if n == "char":
            return "c", "'c'"
        if n == "str":
            return f"s{index}", f'"s{index}"'
        if n == "object":
            return 7 + index, str(7 + index)
        if n == "bytes":
            return b"ab", "bytes[2]"
        if n == "Color":
            color = pytest.importorskip("varnox.kelvash").Color.from_argb(0x7F102030 + index)
            return color, f"Color(0x{0x7F102030 + index:08x})"
        if n == "DateTime":
            moment = datetime.datetime(2001, 2, 3, 4, 5, 6 + index)
            ticks = (moment - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10
            return moment, f"DateTime(ticks={ticks}, kind=0)"
        if n == "Guid":  # crosses as the 16 bytes of bytes_le
            value = uuid.UUID(int=0x00112233_44556677_8899AABB_CCDDEE00 + index)
            return value, "{" + value.bytes_le.hex() + "}"
        if n == "Stream":
            return io.BytesIO(), "<python object>"
        if n == "IEnumerator":  # a Python iterator crosses as itself
            return iter(()), "<python object>"
        raise NotImplementedError(f"no sample of kind {n}")

    def typed(self, t, index):
        cls = self.python_type(t)
        if t.is_enum:
            member = list(cls)[-1]
            return member, str(int(member))
        if t.kind == "class":
            wrapper = self.wrap(cls, t.full_name)
            return wrapper, hex(self.handle(wrapper))
        if t.kind == "struct":  # passed as its {kind, handle} record
            wrapper = self.wrap(cls, t.full_name)
            return wrapper, "value " + hex(self.handle(wrapper))
        return None, "null"  # interfaces: the null record


def handle_of(wrapper, journal):
    """A wrapper's handle, as the journal shows it (get_type passes it; a
    value wrapper's through GetStcType)."""
    wrapper.get_type()
    member = "GetStcType" if type(wrapper).__dict__.get("_varnox_clr_host") is Ellipsis else "GetObjType"
    entry = journal("Varnox.Bindrel.Interop.ObjectHost." + member)[-1]
    return int(re.search(r"\bh=(0x[0-9a-f]+)", entry).group(1), 16)


def check(case, tabrix, wrap, journal, refhost):
    """Makes the call of `case`, every member of its chain scripted, and
    asserts the one journal entry under the bridge class of the member it
    reaches: the member, the handle and every argument. A .NET exception of
    the reference library after the call began is allowed."""
    api = description()
    t = api.type(case.type_name)
    samples = Samples(tabrix, wrap, lambda w: handle_of(w, journal))
    cls = samples.python_type(t)
    instance = None if case.what == "ctor" or case.static else wrap(cls, t.full_name)
    expected_handle = hex(handle_of(instance, journal)) if instance is not None else None
    values, texts = {}, {}
    for index, (keyword, kind, mode) in enumerate(case.params):
        values[keyword], texts[keyword] = samples.value(kind, mode, index)
        if kind.category == "array" and case.bridge.endswith("_CopyTo"):
            texts[keyword] = "<python list of 0>"  # the list CopyTo writes into: only its length is read
    for member, text in case.scripts:
        refhost.returns(member, text)
    journal.clear()
    threw = False
    try:
        if case.what == "ctor":
            cls(**values)
        elif case.what == "method":
            getattr(cls if case.static else instance, case.py_name)(**values)
        elif case.what == "get":
            getattr(cls if case.static else instance, case.py_name)
        elif case.static:  # a static property is written through its setter method
            getattr(cls, "set_" + case.py_name)(values["value"])
        else:
            setattr(instance, case.py_name, values["value"])
    except RuntimeError as e:
        assert str(e).startswith("Proxy error("), str(e)
        threw = True
    finally:
        refhost.script_return_clear()
    entries = journal(bridge_of(api.type(case.bridge_type_name)) + ".")
    if threw:  # the entry names the exception the call ended with
        entries = [e.partition(" -> throw ")[0] for e in entries]
    args = ([f"h={expected_handle}"] if expected_handle else []) + [f"{k}={texts[k]}" for k in case.order]
    expected = [f"{case.reaches or case.bridge}({', '.join(args)})"]
    assert entries == expected, f"{entries} != {expected}"
