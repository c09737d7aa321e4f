"""The API description: its data model and its parser (standard library only).

The format is described in api/README.md. Parsing resolves every kind to a
`Kind` and checks what the generator relies on: known kinds, unique names,
overloads of one method standing together, hashes of eight hex digits.
"""
import os
import re
from dataclasses import dataclass, field
from typing import Dict, List, Optional

# Value kinds that are not described types.
SCALAR_KINDS = (
    "bool", "int16", "int32", "int64", "uint8", "double", "float32", "char", "str", "object",
    "bytes", "DateTime", "TimeSpan", "Decimal", "Guid", "Color", "Size",
    "Stream", "ArrayList", "IEnumerator", "IList",
)
TYPE_KINDS = ("class", "interface", "struct", "enum", "flags")
INTEROP_BASES = ("_ColBaseWrapper",)
INTEROP_INTERFACES = ("_IterableWrapper", "_IColWrapper", "_IDisposableWrapper", "_IListWrapper")
ROOT_NAMESPACE = "Varnox.Tabrix"


class DescriptionError(Exception):
    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


def snake_case(name):
    """The Python name of a .NET member name: HasExernalLinks -> has_exernal_links."""
    text = re.sub(r"(.)([A-Z][a-z]+)", r"\1_\2", name)
    text = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", text)
    return text.lower()


@dataclass
class Kind:
    """A value kind: category 'void', 'scalar', 'type' (a described type,
    resolved into `type`) or 'array' (of `element`)."""
    category: str
    name: str
    element: Optional["Kind"] = None
    type: Optional["TypeDef"] = None
    array: Optional["ArrayDef"] = None

    def __str__(self):
        if self.category == "array":
            return f"{self.element}[]"
        return self.name

    @property
    def type_kind(self):
        return self.type.kind if self.type else None


@dataclass
class Param:
    name: str
    kind: Kind
    mode: str = "in"  # in, out, ref


@dataclass
class Overload:
    """A constructor or one overload of a method."""
    net_name: str
    py_name: str
    params: List[Param]
    result: Kind
    static: bool = False
    number: int = 0  # overload number among the members of this name
    bridge: str = ""
    where: str = ""


@dataclass
class Method:
    net_name: str
    py_name: str
    static: bool
    overloads: List[Overload] = field(default_factory=list)


@dataclass
class Prop:
    net_name: str
    py_name: str
    kind: Kind
    readable: bool
    writable: bool
    static: bool = False
    where: str = ""


@dataclass
class EnumMember:
    name: str
    value: int


@dataclass
class TypeDef:
    kind: str
    name: str
    hash: str
    namespace: str
    module: str
    where: str
    base_name: Optional[str] = None
    base: Optional["TypeDef"] = None
    interop_base: Optional[str] = None
    abstract: bool = False
    replaces_converter_errors: bool = False
    disposable: bool = False
    iterable: bool = False
    interfaces: List[str] = field(default_factory=list)
    element_name: Optional[str] = None
    element: Optional["TypeDef"] = None
    ctors: List[Overload] = field(default_factory=list)
    methods: List[Method] = field(default_factory=list)
    props: List[Prop] = field(default_factory=list)
    indexer: Optional[Kind] = None
    members: List[EnumMember] = field(default_factory=list)

    @property
    def full_name(self):
        return f"{self.namespace}.{self.name}"

    @property
    def py_full_name(self):
        return f"{self.module}.{self.name}"

    @property
    def is_enum(self):
        return self.kind in ("enum", "flags")

    @property
    def relative_namespace(self):
        """The namespace below Varnox.Tabrix ('' for the root, 'Charts' ...)."""
        if self.namespace == ROOT_NAMESPACE:
            return ""
        return self.namespace[len(ROOT_NAMESPACE) + 1:]


@dataclass
class ArrayDef:
    stem: str
    hash: str
    element: Kind
    wrapper: bool
    converter: bool
    where: str
    reader_index: Optional[int] = None

    @property
    def wrapper_name(self):
        return f"_ArrayWrapper_{self.hash}"


@dataclass
class ModuleOrder:
    name: str
    submodules: List[str] = field(default_factory=list)
    interop: List[str] = field(default_factory=list)
    types: List[str] = field(default_factory=list)
    enums: List[str] = field(default_factory=list)


@dataclass
class Api:
    types: List[TypeDef] = field(default_factory=list)
    arrays: List[ArrayDef] = field(default_factory=list)
    readers: List[str] = field(default_factory=list)
    orders: Dict[str, ModuleOrder] = field(default_factory=dict)

    def type(self, name):
        """A type by its .NET name, bare when unique or qualified below Varnox.Tabrix."""
        found = self._lookup(name)
        if found is None:
            raise KeyError(name)
        return found

    def _lookup(self, name):
        matches = [t for t in self.types
                   if t.name == name or t.full_name == name or
                   (t.relative_namespace and f"{t.relative_namespace}.{t.name}" == name)]
        if len(matches) > 1:
            raise LookupError(f"ambiguous type name '{name}'")
        return matches[0] if matches else None

    def modules(self):
        """Python module names in order of first description."""
        seen = []
        for t in self.types:
            if t.module not in seen:
                seen.append(t.module)
        return seen

    def module_types(self, module):
        return [t for t in self.types if t.module == module]

    def array_of(self, element_kind):
        for a in self.arrays:
            if str(a.element) == str(element_kind):
                return a
        return None


_TYPE_LINE = re.compile(r"^(class|interface|struct|enum|flags)\s+(\w+)\s+([0-9A-F]{8})((?:\s+\S+)*)\s*$")
_PARAM = re.compile(r"^(\w+)\s*:\s*(?:(out|ref)\s+)?(\S+)$")
_METHOD = re.compile(r"^(static\s+)?method\s+(\w+)(?:=(\w+))?\s*\((.*)\)\s*(?:->\s*(\S+))?$")
_CTOR = re.compile(r"^ctor\s*\((.*)\)$")
_PROP = re.compile(r"^(static\s+)?prop\s+(\w+)(?:=(\w+))?\s*:\s*(\S+)\s+(get(?:\s+set)?|set)$")
_INDEXER = re.compile(r"^indexer\s*->\s*(\S+)$")
_ENUM_MEMBER = re.compile(r"^([A-Z][A-Z0-9_]*)\s+(-?\d+)$")


def _strip(line):
    return line.split("#", 1)[0].rstrip()


def _lines(path):
    """(where, text, indented) of each line of a description file that holds
    more than a comment."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, raw in enumerate(lines, 1):
        line = _strip(raw)
        if line.strip():
            yield f"{os.path.basename(path)}:{number}", line.strip(), line[0] in " \t"


def _raw_kind(text, where):
    if text.endswith("[]"):
        return Kind("array", text, element=_raw_kind(text[:-2], where))
    if text == "void":
        return Kind("void", "void")
    if text in SCALAR_KINDS:
        return Kind("scalar", text)
    if not re.match(r"^[A-Za-z_][\w.]*$", text):
        raise DescriptionError(where, f"bad kind '{text}'")
    return Kind("type", text)


def _params(text, where):
    text = text.strip()
    if not text:
        return []
    params = []
    for piece in text.split(","):
        m = _PARAM.match(piece.strip())
        if not m:
            raise DescriptionError(where, f"bad parameter '{piece.strip()}'")
        params.append(Param(m.group(1), _raw_kind(m.group(3), where), m.group(2) or "in"))
    names = [p.name for p in params]
    if len(set(names)) != len(names):
        raise DescriptionError(where, "repeated parameter name")
    return params


def _type_options(t, text, where):
    for option in text.split():
        if option == "disposable":
            t.disposable = True
        elif option == "abstract":
            t.abstract = True
        elif option == "replaces-converter-errors":
            t.replaces_converter_errors = True
        elif option == "iterable":
            t.iterable = True
        elif option.startswith("base="):
            value = option[5:]
            if value in INTEROP_BASES:
                t.interop_base = value
            else:
                t.base_name = value
        elif option.startswith("interfaces="):
            t.interfaces = option[len("interfaces="):].split(",")
            for name in t.interfaces:
                if name not in INTEROP_INTERFACES:
                    raise DescriptionError(where, f"unknown interop interface '{name}'")
        elif option.startswith("element="):
            t.element_name = option[len("element="):]
        else:
            raise DescriptionError(where, f"unknown type option '{option}'")


def parse_type_file(path, api):
    namespace = module = None
    current = None
    for where, text, indented in _lines(path):
        if not indented:
            m = re.match(r"^namespace\s+([\w.]+)\s+module\s+([\w.]+)$", text)
            if m:
                namespace, module = m.groups()
                continue
            m = _TYPE_LINE.match(text)
            if not m:
                raise DescriptionError(where, f"bad line '{text}'")
            if namespace is None:
                raise DescriptionError(where, "type before the namespace line")
            current = TypeDef(m.group(1), m.group(2), m.group(3), namespace, module, where)
            _type_options(current, m.group(4), where)
            api.types.append(current)
            continue
        if current is None:
            raise DescriptionError(where, "member outside a type")
        _member(current, text, where)


def _member(t, text, where):
    if t.is_enum:
        m = _ENUM_MEMBER.match(text)
        if not m:
            raise DescriptionError(where, f"bad enumeration member '{text}'")
        value = int(m.group(2))
        if not -2**31 <= value < 2**31:
            raise DescriptionError(where, "enumeration value outside 32 bits")
        if any(e.name == m.group(1) for e in t.members):
            raise DescriptionError(where, f"repeated member '{m.group(1)}'")
        t.members.append(EnumMember(m.group(1), value))
        return
    m = _CTOR.match(text)
    if m:
        t.ctors.append(Overload(t.name, "__init__", _params(m.group(1), where), Kind("void", "void"),
                                number=len(t.ctors), where=where))
        return
    m = _METHOD.match(text)
    if m:
        static, net, py, params, result = m.groups()
        py = py or snake_case(net)
        method = t.methods[-1] if t.methods and t.methods[-1].net_name == net else None
        if method is None:
            if any(x.net_name == net for x in t.methods):
                raise DescriptionError(where, f"overloads of '{net}' must stand together")
            method = Method(net, py, bool(static))
            t.methods.append(method)
        elif method.static != bool(static) or method.py_name != py:
            raise DescriptionError(where, f"overloads of '{net}' differ in kind or name")
        method.overloads.append(Overload(net, py, _params(params, where),
                                         _raw_kind(result, where) if result else Kind("void", "void"),
                                         static=bool(static), number=len(method.overloads), where=where))
        return
    m = _PROP.match(text)
    if m:
        static, net, py, kind, access = m.groups()
        if any(p.net_name == net for p in t.props):
            raise DescriptionError(where, f"repeated property '{net}'")
        t.props.append(Prop(net, py or snake_case(net), _raw_kind(kind, where), "get" in access,
                            "set" in access, bool(static), where))
        return
    m = _INDEXER.match(text)
    if m:
        t.indexer = _raw_kind(m.group(1), where)
        return
    raise DescriptionError(where, f"bad member '{text}'")


def parse_module_file(path, api):
    order = None
    section = None
    for where, text, indented in _lines(path):
        if not indented:
            m = re.match(r"^module\s+([\w.]+)$", text)
            if m:
                order = ModuleOrder(m.group(1))
                api.orders[order.name] = order
            elif text in ("submodules", "interop", "types", "enums") and order:
                section = getattr(order, text)
            else:
                raise DescriptionError(where, f"bad line '{text}'")
            continue
        if section is None or not re.match(r"^\w+$", text):
            raise DescriptionError(where, f"bad list item '{text}'")
        section.append(text)


def parse_generic_file(path, api):
    in_readers = False
    for where, text, indented in _lines(path):
        if indented:
            if not in_readers:
                raise DescriptionError(where, "item outside a list")
            api.readers.append(text)
            continue
        in_readers = text == "readers"
        if in_readers:
            continue
        m = re.match(r"^array\s+(\w+)\s+([0-9A-F]{8})\s+(\S+)((?:\s+(?:wrapper|converter))*)$", text)
        if not m:
            raise DescriptionError(where, f"bad line '{text}'")
        flags = m.group(4).split()
        api.arrays.append(ArrayDef(m.group(1), m.group(2), _raw_kind(m.group(3), where),
                                   "wrapper" in flags, "converter" in flags, where))


def _resolve(api, kind, where):
    if kind.category == "type":
        try:
            kind.type = api.type(kind.name)
        except KeyError:
            raise DescriptionError(where, f"unknown type '{kind.name}'") from None
        except LookupError as e:
            raise DescriptionError(where, str(e)) from None
    elif kind.category == "array":
        _resolve(api, kind.element, where)
        kind.array = api.array_of(kind.element)
        if kind.array is None:
            raise DescriptionError(where, f"no generic array of '{kind.element}'")


def _check_and_resolve(api):
    seen = {}
    for t in api.types:
        key = t.full_name
        if key in seen:
            raise DescriptionError(t.where, f"type '{key}' described twice")
        seen[key] = t
    for a in api.arrays:
        _resolve(api, a.element, a.where)
        if not a.wrapper and not a.converter:
            raise DescriptionError(a.where, f"array '{a.stem}' needs a wrapper or a converter")
    for t in api.types:
        if t.base_name:
            try:
                t.base = api.type(t.base_name)
            except (KeyError, LookupError):
                raise DescriptionError(t.where, f"unknown base type '{t.base_name}'") from None
        if t.element_name:
            try:
                t.element = api.type(t.element_name)
            except (KeyError, LookupError):
                raise DescriptionError(t.where, f"unknown element type '{t.element_name}'") from None
        if t.is_enum and not t.members:
            raise DescriptionError(t.where, "an enumeration needs members")
        for o in t.ctors:
            for p in o.params:
                _resolve(api, p.kind, o.where)
        for m in t.methods:
            for o in m.overloads:
                _resolve(api, o.result, o.where)
                for p in o.params:
                    _resolve(api, p.kind, o.where)
        for p in t.props:
            _resolve(api, p.kind, p.where)
            if not p.readable:
                raise DescriptionError(p.where, "a property must be readable")
        if t.indexer:
            _resolve(api, t.indexer, t.where)
        names = [m.py_name for m in t.methods] + [p.py_name for p in t.props]
        dup = {n for n in names if names.count(n) > 1}
        if dup:
            raise DescriptionError(t.where, f"Python names used twice: {sorted(dup)}")
    for index, name in enumerate(api.readers):
        for a in api.arrays:
            if a.stem == name.split(".")[-1] and (a.element.category != "type" or
                                                  a.element.type.name == name.split(".")[-1]):
                a.reader_index = index
    for a in api.arrays:
        if a.converter and a.reader_index is None:
            raise DescriptionError(a.where, f"no reader entry for '{a.stem}'")


def load(directory):
    """Parses every description file of the directory (in name order)."""
    api = Api()
    names = sorted(os.listdir(directory))
    for name in names:
        path = os.path.join(directory, name)
        if name == "generic.api":
            parse_generic_file(path, api)
        elif name.endswith(".api"):
            parse_type_file(path, api)
        elif name.endswith(".module"):
            parse_module_file(path, api)
    if len(api.readers) not in (0, 100):
        raise DescriptionError("generic.api", f"{len(api.readers)} reader entries, not 100")
    _check_and_resolve(api)
    return api
