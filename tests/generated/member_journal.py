"""Member calls driven by the API description: for every constructor,
method overload and property accessor of a set of classes, a call made with
arguments synthesized from the declared kinds, and the journal entry the
call must leave (the bridge member, the handle, each argument as the
reference host journals it).

A test module of a subsystem lists its classes and parametrizes over
`cases(class_names)`; `check(case, ...)` makes the call and compares the
journal.
"""
import datetime
import functools
import io
import re
import sys
import uuid
from dataclasses import dataclass
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
BRIDGE_ROOT = "BdrNs_Varnox.BdrNs_Tabrix"


@functools.lru_cache(maxsize=None)
def description():
    sys.path.insert(0, str(ROOT / "tools" / "bindgen"))
    import apidesc
    return apidesc.load(str(ROOT / "api"))


def param_modes(o):
    """(keyword, Kind, mode) of each parameter; the array a CopyTo writes
    into has the mode 'into' (only a .NET array or None passes there)."""
    sys.path.insert(0, str(ROOT / "tools" / "bindgen"))
    import kinds
    return [(p.name, p.kind, "into" if kinds.is_copy_target(o, p) else p.mode) for p in o.params]


def bridge_of(t):
    sys.path.insert(0, str(ROOT / "tools" / "bindgen"))
    import naming
    naming.slots(t)  # names each overload's bridge member
    return naming.bridge_class(t)


@dataclass
class Case:
    """One member call: `what` is 'ctor', 'method', 'get' or 'set'."""
    type_name: str
    what: str
    py_name: str
    bridge: str
    params: list  # (keyword, Kind, mode)
    static: bool = False
    bridge_type: str = ""  # the type whose bridge class holds the member, when not the case's own

    @property
    def bridge_type_name(self):
        return self.bridge_type or self.type_name

    @property
    def id(self):
        return f"{self.type_name}.{self.py_name}:{self.bridge}"


def cases(class_names):
    """Every member call of the named classes, in bridge slot order."""
    api = description()
    out = []
    for name in class_names:
        t = api.type(name)
        bridge_of(t)
        for o in t.ctors:
            out.append(Case(t.full_name, "ctor", "__init__", o.bridge, param_modes(o)))
        for m in t.methods:
            for o in m.overloads:
                out.append(Case(t.full_name, "method", m.py_name, o.bridge, param_modes(o), m.static,
                                o.owner.full_name if o.inherited else ""))
        for p in t.props:
            prefix = "sa_" if p.static else "_"
            out.append(Case(t.full_name, "get", p.py_name, f"get{prefix}{p.net_name}", [], p.static))
            if p.writable:
                out.append(Case(t.full_name, "set", p.py_name, f"set{prefix}{p.net_name}",
                                [("value", p.kind, "in")], p.static))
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
        if mode == "into":
            return None, "null"
        if mode != "in":
            return [], "0"  # an empty out list hands in the default
        if kind.category == "array":
            return [], "[]"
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
            return wrapper, "value *"  # a value crosses as a copy of its own handle
        return None, "null"  # interfaces: the null record


def handle_of(wrapper, journal):
    """A wrapper's handle, as the journal shows it (get_type passes it; a
    value wrapper's through GetStcType)."""
    wrapper.get_type()
    member = "GetStcType" if type(wrapper).__dict__.get("_varnox_clr_host") is Ellipsis else "GetObjType"
    entry = journal("Varnox.Bindrel.Interop.ObjectHost." + member)[-1]
    return int(re.search(r"\bh=(0x[0-9a-f]+)", entry).group(1), 16)


def check(case, tabrix, wrap, journal):
    """Makes the call of `case` and asserts the one journal entry under the
    type's bridge class: the member, the handle and every argument. A .NET
    exception of the reference library after the call began is allowed."""
    api = description()
    t = api.type(case.type_name)
    samples = Samples(tabrix, wrap, lambda w: handle_of(w, journal))
    cls = samples.python_type(t)
    instance = None if case.what == "ctor" or case.static else wrap(cls, t.full_name)
    expected_handle = hex(handle_of(instance, journal)) if instance is not None else None
    values, texts = {}, []
    for index, (keyword, kind, mode) in enumerate(case.params):
        values[keyword], text = samples.value(kind, mode, index)
        texts.append(f"{keyword}={text}")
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
    entries = journal(bridge_of(api.type(case.bridge_type_name)) + ".")
    if threw:  # the entry names the exception the call ended with
        entries = [e.partition(" -> throw ")[0] for e in entries]
    entries = [re.sub(r"\bvalue 0x[0-9a-f]+", "value *", e) for e in entries]
    args = ([f"h={expected_handle}"] if expected_handle else []) + texts
    expected = [f"{case.bridge}({', '.join(args)})"]
    assert entries == expected, f"{entries} != {expected}"
