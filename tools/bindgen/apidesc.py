"""The API description: its data model and its parser (standard library only).

The format is described in api/README.md. Reading resolves every kind to a
`Kind` and checks everything the generator relies on, so that writing the
outputs of a description that was read does not fail: the form of every
line, known kinds used only where they have a native form (an out or ref
parameter needs an out slot, a result a result form, an array parameter the
array's converter...), described types for every type name, unique names,
overloads of one method standing together and differing in their
signatures, the module lists naming every described type.

Every problem is reported as `<file>:<line>: expected <what>, found <what>`.
Reading goes on past a problem (a line that cannot be read is left out), so
that one run reports all of them, in file and line order.
"""
import contextlib
import difflib
import functools
import os
import re
import zlib
from typing import Dict, List, Optional

import native
from dataclass_compat import dataclass, field

# Value kinds that are not described types.
SCALAR_KINDS = (
    "bool", "int16", "int32", "int64", "uint8", "double", "float32", "char", "str", "object",
    "bytes", "DateTime", "TimeSpan", "Decimal", "Guid", "Color", "Size",
    "Stream", "ArrayList", "IEnumerator", "IList",
)
TYPE_KINDS = ("class", "interface", "struct", "enum", "flags")
TYPE_OPTIONS = ("base=", "abstract", "disposable", "iterable", "interfaces=", "element=",
                "replaces-converter-errors")
# An enumeration whose .NET values cross as an unsigned byte instead of 32 bits.
ENUM_OPTIONS = ("uint8",)
INTEROP_BASES = ("_ColBaseWrapper",)
INTEROP_INTERFACES = ("_IterableWrapper", "_IColWrapper", "_IDisposableWrapper", "_IListWrapper")
MODULE_SECTIONS = ("submodules", "interop", "types", "enums")
ROOT_NAMESPACE = "Varnox.Tabrix"
ROOT_MODULE = "varnox.tabrix"
READER_COUNT = 100
# Python names every wrapper class already has: its type plumbing and, when
# disposable, the context manager methods.
RESERVED_PY_NAMES = ("get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                     "_is_assignable", "__enter__", "__exit__")
TYPE_KIND_WORDS = {"class": "class", "interface": "interface", "struct": "value type", "enum": "enumeration",
                   "flags": "flag enumeration"}


@dataclass
class Problem:
    where: str
    expected: str
    found: str

    def __str__(self):
        return f"{self.where}: expected {self.expected}, found {self.found}"


def _place_key(where):
    """Orders places `<file>:<line>` by file name, then line number."""
    name, _, line = where.rpartition(":")
    return (name, int(line)) if line.isdigit() else (where, 0)


class DescriptionError(Exception):
    """The problems of a description (or of writing its outputs), one per
    line of the message, in file and line order."""

    def __init__(self, problems):
        self.problems = sorted(problems, key=lambda p: _place_key(p.where))
        super().__init__("\n".join(str(p) for p in self.problems))

    @classmethod
    def at(cls, where, expected, found):
        return cls([Problem(where, expected, found)])


@contextlib.contextmanager
def emitting(where, what):
    """Writing the outputs of the description item at `where` (`what`: 'a
    member', 'a type'...): any failure of the writer is reported at the
    item's place instead of escaping as a traceback."""
    try:
        yield
    except DescriptionError:
        raise
    except Exception as e:
        raise DescriptionError.at(where, f"{what} the generator can write",
                                  f"{type(e).__name__}: {e}") from e


def placed(where_of, what):
    """Decorates a writer function: it runs under `emitting` at the place
    `where_of` gives for its arguments."""
    def decorate(fn):
        @functools.wraps(fn)
        def run(*args, **kwargs):
            with emitting(where_of(*args, **kwargs), what):
                return fn(*args, **kwargs)
        return run
    return decorate


def collect(items, write, where_of, what):
    """[write(item)] for every item, each written under `emitting`: the
    problems of all items are raised together."""
    out, problems = [], []
    for item in items:
        try:
            with emitting(where_of(item), what):
                out.append(write(item))
        except DescriptionError as e:
            problems += e.problems
    if problems:
        raise DescriptionError(problems)
    return out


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
    # The resolved definitions are left out of the text: the definitions
    # refer to one another, and spelling each out would spell out the API.
    type: Optional["TypeDef"] = field(default=None, repr=False)
    array: Optional["ArrayDef"] = field(default=None, repr=False)

    def __str__(self):
        if self.category == "array":
            return f"{self.element}[]"
        return self.name

    @property
    def type_kind(self):
        return self.type.kind if self.type else None

    @property
    def identity(self):
        """What the kind denotes, the same however a type name is written."""
        if self.category == "array":
            return self.element.identity + "[]"
        if self.category == "type" and self.type is not None:
            return self.type.full_name
        return self.name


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
    # An overload of a base type's method that a derived type offers in its
    # own chain: it calls the base's bridge member and takes no slot here.
    inherited: bool = False
    owner: Optional["TypeDef"] = None  # the base type whose bridge it calls
    origin: Optional["Overload"] = None  # the base type's overload


@dataclass
class Method:
    net_name: str
    py_name: str
    static: bool
    overloads: List[Overload] = field(default_factory=list)

    @property
    def where(self):
        return self.overloads[0].where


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
    where: str = ""


@dataclass
class TypeDef:
    kind: str
    name: str
    hash: str
    namespace: str
    module: str
    where: str
    base_name: Optional[str] = None
    base: Optional["TypeDef"] = field(default=None, repr=False)  # named by base_name
    interop_base: Optional[str] = None
    abstract: bool = False
    replaces_converter_errors: bool = False
    disposable: bool = False
    iterable: bool = False
    interfaces: List[str] = field(default_factory=list)
    element_name: Optional[str] = None  # element=: the element type of a concrete collection
    element: Optional["TypeDef"] = None
    # the catalogue line of the element type (derived; left out of repr and comparison)
    element_array: Optional["ArrayDef"] = field(default=None, repr=False, compare=False)
    ctors: List[Overload] = field(default_factory=list)
    methods: List[Method] = field(default_factory=list)
    props: List[Prop] = field(default_factory=list)
    indexer: Optional[Kind] = None
    indexer_where: str = ""
    members: List[EnumMember] = field(default_factory=list)
    provisional: bool = False  # no text gives its ElementHash: the hash is derived from the name
    byte_values: bool = False  # uint8: an enumeration whose values cross as an unsigned byte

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
    iterator: bool = False

    @property
    def wrapper_name(self):
        return f"_ArrayWrapper_{self.hash}"

    @property
    def iterator_name(self):
        return f"_IterWrapper_{self.hash}"


@dataclass
class ModuleOrder:
    name: str
    submodules: List[str] = field(default_factory=list)
    interop: List[str] = field(default_factory=list)
    types: List[str] = field(default_factory=list)
    enums: List[str] = field(default_factory=list)
    where: str = ""
    section_where: Dict[str, str] = field(default_factory=dict)


@dataclass
class Api:
    types: List[TypeDef] = field(default_factory=list)
    arrays: List[ArrayDef] = field(default_factory=list)
    readers: List[str] = field(default_factory=list)
    orders: Dict[str, ModuleOrder] = field(default_factory=dict)
    readers_where: str = ""
    # The attribute names of `_generic`'s types in its initializer's order.
    generic_types: List[str] = field(default_factory=list)
    generic_types_where: str = ""

    def type(self, name):
        """A type by its .NET name, bare when unique or qualified below Varnox.Tabrix."""
        found = self._lookup(name)
        if found is None:
            raise KeyError(name)
        return found

    def _matches(self, name):
        return [t for t in self.types
                if t.name == name or t.full_name == name or
                (t.relative_namespace and f"{t.relative_namespace}.{t.name}" == name)]

    def _lookup(self, name):
        matches = self._matches(name)
        if len(matches) > 1:
            raise LookupError(f"ambiguous type name '{name}'")
        return matches[0] if matches else None

    def modules(self):
        """Python module names in order of first description: those that
        describe a type, then those that only have a module file."""
        seen = []
        for name in [t.module for t in self.types] + list(self.orders):
            if name not in seen:
                seen.append(name)
        return seen

    def submodules(self, module):
        """The full names of a module's described submodules, in the order
        of its submodules list."""
        order = self.orders.get(module)
        described = self.modules()
        return [f"{module}.{s}" for s in (order.submodules if order else []) if f"{module}.{s}" in described]

    def module_types(self, module):
        return [t for t in self.types if t.module == module]

    def array_of(self, element_kind):
        for a in self.arrays:
            if a.element.identity == element_kind.identity:
                return a
        return None


# The word that stands for the ElementHash of a type whose hash is not known:
# the hash is then the CRC-32 of its .NET full name, so its bridge class is
# named the same way as every other.
PROVISIONAL = "provisional"


def provisional_hash(full_name):
    return f"{zlib.crc32(full_name.encode('utf-8')):08X}"


def quoted(text):
    return f"'{text}'"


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


class _Skip(Exception):
    """A line that cannot be read: its problem is recorded, the line left out."""


_NAME = r"[A-Za-z_]\w*"
_HASH = re.compile(r"^[0-9A-F]{8}$")
_PARAM = re.compile(r"^(\w+)\s*:\s*(?:(out|ref)\s+)?(\S+)$")
_METHOD = re.compile(rf"^(static\s+)?method\s+({_NAME})(?:=({_NAME}))?\s*\((.*)\)\s*(?:->\s*(\S+?))?"
                     rf"(?:\s+(inherited))?$")
_CTOR = re.compile(r"^ctor\s*\((.*)\)$")
_PROP = re.compile(rf"^(static\s+)?prop\s+({_NAME})(?:=({_NAME}))?\s*:\s*(\S+)\s+(\S.*)$")
_INDEXER = re.compile(r"^indexer\s*->\s*(\S+)$")
_ENUM_MEMBER = re.compile(r"^([A-Z][A-Z0-9_]*)\s+(-?\d+)$")
_KIND = re.compile(rf"^{_NAME}(?:\.{_NAME})*$")
MEMBER_FORMS = {
    "ctor": "'ctor (<parameters>)'",
    "method": "'[static] method <Name>[=<python_name>] (<parameters>) [-> <kind>]'",
    "prop": "'[static] prop <Name>[=<python_name>]: <kind> get [set]'",
    "indexer": "'indexer -> <kind>'",
}
TYPE_LINE_FORM = "'<kind> <Name> <ElementHash> [options]'"
ARRAY_LINE_FORM = "'array <stem> <ElementHash> <element kind> [wrapper] [converter] [iterator]'"
ARRAY_FLAGS = ("wrapper", "converter", "iterator")


class _Reader:
    """Reads the files of one description into an Api, recording problems."""

    def __init__(self):
        self.api = Api()
        self.problems = []
        self.troubled = set()  # ids of the types with a member line that could not be read

    def problem(self, where, expected, found):
        self.problems.append(Problem(where, expected, found))

    def fail(self, where, expected, found):
        self.problem(where, expected, found)
        raise _Skip()

    # --- kinds, parameters ----------------------------------------------------

    def raw_kind(self, text, where):
        if text.endswith("[]"):
            return Kind("array", text, element=self.raw_kind(text[:-2], where))
        if text == "void":
            return Kind("void", "void")
        if text in SCALAR_KINDS:
            return Kind("scalar", text)
        if not _KIND.match(text):
            self.fail(where, "a kind (a value kind, a described type or '<element kind>[]')", quoted(text))
        return Kind("type", text)

    def params(self, text, where):
        text = text.strip()
        if not text:
            return []
        params = []
        for piece in text.split(","):
            m = _PARAM.match(piece.strip())
            if not m:
                self.fail(where, "a parameter '<keyword>: [out|ref] <kind>'", quoted(piece.strip()))
            name = m.group(1)
            if any(p.name == name for p in params):
                self.fail(where, "parameter names used once", f"'{name}' twice")
            params.append(Param(name, self.raw_kind(m.group(3), where), m.group(2) or "in"))
        return params

    # --- type files -------------------------------------------------------------

    def type_file(self, path):
        namespace = module = None
        current = None
        skipping = False  # the members of a type line that could not be read
        bad_namespace = False  # the types under a namespace line that could not be read
        for where, text, indented in _lines(path):
            try:
                if not indented:
                    current, skipping = None, True
                    if text.split()[0] == "namespace":
                        bad_namespace = True
                        namespace, module = self.namespace_line(text, where)
                        bad_namespace = False
                    elif not bad_namespace:
                        current = self.type_line(text, where, namespace, module)
                    skipping = bad_namespace
                    continue
                if current is None:
                    if not skipping:
                        self.fail(where, "a type line before its members", quoted(text))
                    continue
                try:
                    self.member(current, text, where)
                except _Skip:
                    self.troubled.add(id(current))
            except _Skip:
                pass

    def namespace_line(self, text, where):
        m = re.match(r"^namespace\s+([\w.]+)\s+module\s+([\w.]+)$", text)
        if not m:
            self.fail(where, "'namespace <.NET namespace> module <Python module>'", quoted(text))
        namespace, module = m.groups()
        if namespace != ROOT_NAMESPACE and not namespace.startswith(ROOT_NAMESPACE + "."):
            self.fail(where, f"the namespace {ROOT_NAMESPACE} or one below it", quoted(namespace))
        if module != ROOT_MODULE and not module.startswith(ROOT_MODULE + "."):
            self.fail(where, f"the module {ROOT_MODULE} or one below it", quoted(module))
        return namespace, module

    def type_line(self, text, where, namespace, module):
        words = text.split()
        if words[0] not in TYPE_KINDS:
            self.fail(where, f"a namespace line or a type line starting with {', '.join(TYPE_KINDS)}",
                      quoted(words[0]))
        if len(words) < 3:
            self.fail(where, "a type line " + TYPE_LINE_FORM, quoted(text))
        kind, name, hash_text = words[:3]
        if not re.match(rf"^{_NAME}$", name):
            self.fail(where, "a type name (letters, digits and '_', not starting with a digit)", quoted(name))
        if namespace is None:
            self.fail(where, "the namespace line before the first type", quoted(text))
        provisional = hash_text == PROVISIONAL
        if provisional:
            hash_text = provisional_hash(f"{namespace}.{name}")
        elif not _HASH.match(hash_text):
            self.problem(where, f"an ElementHash of eight hex digits (0-9, A-F) or '{PROVISIONAL}'",
                         quoted(hash_text))
        t = TypeDef(kind, name, hash_text, namespace, module, where, provisional=provisional)
        self.type_options(t, words[3:], where)
        self.api.types.append(t)
        return t

    def type_options(self, t, options, where):
        seen = set()
        for option in options:
            key = option.split("=", 1)[0] + "=" if "=" in option else option
            if t.is_enum:
                if key not in ENUM_OPTIONS or key in seen:
                    self.problem(where, f"an enumeration option ({', '.join(ENUM_OPTIONS)}) once", quoted(option))
                else:
                    seen.add(key)
                    t.byte_values = True
                continue
            if key not in TYPE_OPTIONS:
                self.problem(where, f"a type option ({', '.join(TYPE_OPTIONS)})", quoted(option))
                continue
            if key in seen:
                self.problem(where, "each option once", f"'{key}' again")
                continue
            seen.add(key)
            value = option[len(key):]
            if key.endswith("=") and not value:
                self.problem(where, f"a value after '{key}'", "nothing")
            elif key == "disposable":
                t.disposable = True
            elif key == "abstract":
                t.abstract = True
            elif key == "replaces-converter-errors":
                t.replaces_converter_errors = True
            elif key == "iterable":
                t.iterable = True
            elif key == "base=":
                if value in INTEROP_BASES:
                    t.interop_base = value
                else:
                    t.base_name = value
            elif key == "interfaces=":
                for name in value.split(","):
                    if name not in INTEROP_INTERFACES:
                        self.problem(where, f"an interop interface ({', '.join(INTEROP_INTERFACES)})",
                                     quoted(name))
                    elif name in t.interfaces:
                        self.problem(where, "each interop interface once", f"'{name}' again")
                    else:
                        t.interfaces.append(name)
            elif key == "element=":
                t.element_name = value

    def member(self, t, text, where):
        if t.is_enum:
            self.enum_member(t, text, where)
            return
        m = _CTOR.match(text)
        if m:
            if t.kind == "interface":
                self.fail(where, "no constructor in an interface", quoted(text))
            t.ctors.append(Overload(t.name, "__init__", self.params(m.group(1), where), Kind("void", "void"),
                                    number=len(t.ctors), where=where))
            return
        m = _METHOD.match(text)
        if m:
            self.method(t, m, where)
            return
        m = _PROP.match(text)
        if m:
            self.prop(t, m, where)
            return
        m = _INDEXER.match(text)
        if m:
            if t.indexer is not None:
                self.fail(where, "one indexer", f"a second one (the first at {t.indexer_where})")
            t.indexer = self.raw_kind(m.group(1), where)
            t.indexer_where = where
            return
        words = text.split()
        word = words[1] if words[0] == "static" and len(words) > 1 else words[0]
        if word in MEMBER_FORMS and not (word in ("ctor", "indexer") and words[0] == "static"):
            self.fail(where, MEMBER_FORMS[word], quoted(text))
        self.fail(where, "a member line (ctor, [static] method, [static] prop, indexer)", quoted(text))

    def enum_member(self, t, text, where):
        m = _ENUM_MEMBER.match(text)
        if not m:
            self.fail(where, "an enumeration member '<NAME> <value>' (upper-case name, decimal value)",
                      quoted(text))
        name, value = m.group(1), int(m.group(2))
        if not -2**31 <= value < 2**31:
            self.fail(where, "a value within 32 bits (-2147483648 to 2147483647)", str(value))
        first = next((e for e in t.members if e.name == name), None)
        if first:
            self.fail(where, f"member names used once in '{t.name}'", f"'{name}' again (first at {first.where})")
        t.members.append(EnumMember(name, value, where))

    def method(self, t, m, where):
        static, net, py, params_text, result, inherited = m.groups()
        py = py or snake_case(net)
        params = self.params(params_text, where)
        result_kind = self.raw_kind(result, where) if result else Kind("void", "void")
        method = t.methods[-1] if t.methods and t.methods[-1].net_name == net else None
        if method is None:
            first = next((x for x in t.methods if x.net_name == net), None)
            if first:
                self.fail(where, f"the overloads of '{net}' together",
                          f"one after '{t.methods[-1].net_name}' (the first at {first.where})")
            method = Method(net, py, bool(static))
            t.methods.append(method)
        elif method.static != bool(static):
            self.fail(where, f"the overloads of '{net}' all {'static' if method.static else 'instance methods'}, "
                      f"as the first ({method.where})", "a static one" if static else "an instance one")
        elif method.py_name != py:
            self.fail(where, f"the overloads of '{net}' all named '{method.py_name}' in Python, as the first "
                      f"({method.where})", quoted(py))
        if inherited and static:
            self.fail(where, "an inherited overload of an instance method", quoted(m.group(0)))
        own = sum(1 for o in method.overloads if not o.inherited)
        method.overloads.append(Overload(net, py, params, result_kind, static=bool(static),
                                         number=own, where=where, inherited=bool(inherited)))

    def prop(self, t, m, where):
        static, net, py, kind, access = m.groups()
        access = " ".join(access.split())
        if access not in ("get", "get set"):
            self.fail(where, "a readable property ('get' or 'get set')", quoted(access))
        first = next((p for p in t.props if p.net_name == net), None)
        if first:
            self.fail(where, f"property names used once in '{t.name}'", f"'{net}' again (first at {first.where})")
        t.props.append(Prop(net, py or snake_case(net), self.raw_kind(kind, where), True, access == "get set",
                            bool(static), where))

    # --- module files -------------------------------------------------------------

    def module_file(self, path):
        order = None
        section = None
        skipping = False  # the items of a line that could not be read
        bad_module = False  # the lists of a module line that could not be read
        for where, text, indented in _lines(path):
            try:
                if indented:
                    if skipping or bad_module:
                        continue
                    if section is None:
                        self.fail(where, f"an item under one of the lists {', '.join(MODULE_SECTIONS)}",
                                  quoted(text))
                    self.list_item(order, section, text, where)
                    continue
                section, skipping = None, True
                m = re.match(r"^module\s+([\w.]+)$", text)
                if m:
                    bad_module = True
                    if m.group(1) in self.api.orders:
                        self.fail(where, f"one order for '{m.group(1)}'",
                                  f"a second one (the first at {self.api.orders[m.group(1)].where})")
                    order = ModuleOrder(m.group(1), where=where)
                    self.api.orders[order.name] = order
                    bad_module = False
                elif bad_module:
                    continue
                elif text not in MODULE_SECTIONS:
                    self.fail(where, f"'module <Python module>' or a list name ({', '.join(MODULE_SECTIONS)})",
                              quoted(text))
                elif order is None:
                    self.fail(where, "'module <Python module>' before its lists", quoted(text))
                elif text in order.section_where:
                    self.fail(where, f"one '{text}' list in '{order.name}'",
                              f"a second one (the first at {order.section_where[text]})")
                else:
                    section = text
                    order.section_where[text] = where
                skipping = False
            except _Skip:
                pass

    def list_item(self, order, section, text, where):
        if not re.match(r"^\w+$", text):
            self.fail(where, f"a name as an item of the {section} list", quoted(text))
        if section == "interop" and text not in INTEROP_BASES + INTEROP_INTERFACES:
            self.fail(where, f"an interop type ({', '.join(INTEROP_INTERFACES + INTEROP_BASES)})", quoted(text))
        items = getattr(order, section)
        if text in items:
            self.fail(where, f"names used once in the {section} list of '{order.name}'", f"'{text}' again")
        items.append(text)

    # --- generic.api ----------------------------------------------------------------

    def generic_file(self, path):
        section = None  # 'readers' or 'types': the list the indented items join
        skipping = False  # the items of a line that could not be read
        for where, text, indented in _lines(path):
            try:
                if indented:
                    if skipping:
                        continue
                    if section is None:
                        self.fail(where, "an item under 'readers' or 'types'", quoted(text))
                    if section == "readers":
                        self.api.readers.append(text)
                    else:
                        self.generic_type_item(text, where)
                    continue
                skipping = True
                section = text if text in ("readers", "types") else None
                if section:
                    first = self.api.readers_where if section == "readers" else self.api.generic_types_where
                    if first:
                        self.fail(where, f"one '{section}' list", f"a second one (the first at {first})")
                    if section == "readers":
                        self.api.readers_where = where
                    else:
                        self.api.generic_types_where = where
                else:
                    self.array_line(text, where)
                skipping = False
            except _Skip:
                pass

    def generic_type_item(self, text, where):
        if not re.match(r"^_(ArrayWrapper|IterWrapper)_[0-9A-F]{8}$", text):
            self.fail(where, "a generic type name (_ArrayWrapper_<hash> or _IterWrapper_<hash>)", quoted(text))
        if text in self.api.generic_types:
            self.fail(where, "generic type names used once", f"'{text}' again")
        self.api.generic_types.append(text)

    def array_line(self, text, where):
        words = text.split()
        if words[0] != "array":
            self.fail(where, "'readers' or an array line " + ARRAY_LINE_FORM, quoted(text))
        if len(words) < 4:
            self.fail(where, "an array line " + ARRAY_LINE_FORM, quoted(text))
        stem, hash_text, element = words[1:4]
        if not re.match(rf"^{_NAME}$", stem):
            self.fail(where, "an array stem (letters, digits and '_', not starting with a digit)", quoted(stem))
        if not _HASH.match(hash_text):
            self.fail(where, "an ElementHash of eight hex digits (0-9, A-F)", quoted(hash_text))
        flags = words[4:]
        for flag in flags:
            if flag not in ARRAY_FLAGS:
                self.fail(where, "the array flags 'wrapper', 'converter' and 'iterator'", quoted(flag))
        if not ("wrapper" in flags or "converter" in flags):
            self.fail(where, f"'wrapper', 'converter' or both for the array '{stem}'", "neither")
        first = next((a for a in self.api.arrays if a.stem == stem), None)
        if first:
            self.fail(where, "array stems used once", f"'{stem}' again (first at {first.where})")
        self.api.arrays.append(ArrayDef(stem, hash_text, self.raw_kind(element, where), "wrapper" in flags,
                                        "converter" in flags, where, iterator="iterator" in flags))


# --- resolution and the checks over the whole description ---------------------------

def _type_names(api):
    names = set(SCALAR_KINDS)
    for t in api.types:
        names.add(t.name)
        if t.relative_namespace:
            names.add(f"{t.relative_namespace}.{t.name}")
    return names


class _Checker:
    def __init__(self, api, problems, troubled):
        self.api = api
        self.problems = problems
        self.troubled = troubled
        self.names = _type_names(api)

    def problem(self, where, expected, found):
        self.problems.append(Problem(where, expected, found))

    def find_type(self, name, where, expected):
        """The described type of a name, or None with the problem recorded."""
        matches = self.api._matches(name)
        if len(matches) == 1:
            return matches[0]
        if matches:
            names = ", ".join(quoted(t.full_name if not t.relative_namespace else f"{t.relative_namespace}.{t.name}")
                              for t in matches)
            self.problem(where, f"{expected}, named by one of {names}", f"the ambiguous name '{name}'")
            return None
        close = difflib.get_close_matches(name, sorted(self.names), n=1, cutoff=0.8)
        hint = f" (did you mean '{close[0]}'?)" if close else ""
        self.problem(where, expected, f"'{name}', which is not described{hint}")
        return None

    def resolve(self, kind, where):
        """Resolves a kind: True, or False with the problem recorded."""
        if kind.category == "type":
            kind.type = self.find_type(kind.name, where, "a value kind or a described type")
            return kind.type is not None
        if kind.category == "array":
            if kind.element.category == "void":
                self.problem(where, "an array of an element kind", quoted(str(kind)))
                return False
            if not self.resolve(kind.element, where):
                return False
            kind.array = self.api.array_of(kind.element)
            if kind.array is None:
                self.problem(where, "an array of an element kind listed in generic.api", quoted(str(kind)))
                return False
        return True

    def use(self, kind, where, role, mode="in"):
        """Resolves a kind and checks that it has a native form in its role:
        'parameter' (with its mode), 'result', 'property' (read, and written
        when the role is 'writable property') or 'indexer'."""
        if not self.resolve(kind, where):
            return
        if kind.category == "void":
            if role != "result":
                self.problem(where, f"{'an' if role[0] in 'aeiou' else 'a'} {role} kind", "'void'")
            return
        if role in ("result", "property", "writable property"):
            self.result_use(kind, where, role)
        if role in ("parameter", "writable property"):
            self.parameter_use(kind, where, role, mode)
        if role == "indexer" and kind.type_kind != "class" and not (kind.category == "scalar" and kind.name == "object"):
            self.problem(where, "a described class or object as the indexer's element", quoted(str(kind)))

    def result_use(self, kind, where, role):
        what = "property" if role.endswith("property") else role
        if kind.category == "scalar" and kind.name not in native.SCALAR_RESULTS:
            self.problem(where, f"a kind that can be a {what}", quoted(kind.name))
        elif kind.category == "array" and not kind.array.wrapper:
            self.problem(where, f"an array with a wrapper type as a {what} ({kind.array.where} has no 'wrapper')",
                         quoted(str(kind)))

    def parameter_use(self, kind, where, role, mode):
        what = "property" if role.endswith("property") else role
        if kind.category == "array" and not kind.array.converter:
            self.problem(where, f"an array with a converter as a {what} ({kind.array.where} has no 'converter')",
                         quoted(str(kind)))
        elif mode != "in" and not has_out_form(kind):
            self.problem(where, f"{'an' if mode == 'out' else 'a'} {mode} parameter of a kind with an out form "
                         f"({OUT_FORMS})",
                         f"'{mode} {kind}'")

    def run(self):
        api = self.api
        self.arrays()
        for t in api.types:
            self.type_options(t)
            if t.is_enum:
                # Only an enumeration that no text describes may stand without members.
                if not t.members and not t.provisional and id(t) not in self.troubled:
                    self.problem(t.where, f"members in the enumeration '{t.name}'", "none")
                continue
            for o in t.ctors:
                for p in o.params:
                    self.use(p.kind, o.where, "parameter", p.mode)
            for m in t.methods:
                for o in m.overloads:
                    self.use(o.result, o.where, "result")
                    for p in o.params:
                        self.use(p.kind, o.where, "parameter", p.mode)
            for p in t.props:
                self.use(p.kind, p.where, "writable property" if p.writable else "property")
            if t.indexer:
                self.use(t.indexer, t.indexer_where, "indexer")
            self.signatures(t)
            self.py_names(t)
        self.bases()
        for t in api.types:
            self.inherited_overloads(t)
        self.module_lists()
        self.module_tree()
        self.readers()
        self.generic_types()

    def arrays(self):
        # An array element (Object[] of Object[][]) is the array of an
        # element kind with its own line, which resolves first.
        for a in sorted(self.api.arrays, key=lambda a: a.element.category == "array"):
            if a.element.category == "void" or (a.element.category == "array" and a.element.element.category == "array"):
                self.problem(a.where, "an element kind (a value kind, a described type or an array of one)",
                             quoted(str(a.element)))
            elif self.resolve(a.element, a.where):
                first = next(b for b in self.api.arrays if b.element.identity == a.element.identity)
                if first is not a:
                    self.problem(a.where, "one array line per element kind",
                                 f"a second one for '{a.element}' (the first at {first.where})")

    def type_options(self, t):
        if t.base_name:
            base = self.find_type(t.base_name, t.where,
                                  f"a described {TYPE_KIND_WORDS[t.kind]} as the base of '{t.name}'")
            if base is not None and base.kind != t.kind:
                self.problem(t.where, f"a {TYPE_KIND_WORDS[t.kind]} as the base of '{t.name}'",
                             f"the {TYPE_KIND_WORDS[base.kind]} '{t.base_name}'")
            elif base is not None:
                t.base = base
        if t.element_name:
            t.element = self.find_type(t.element_name, t.where, f"a described type as the element of '{t.name}'")
            t.element_array = next((a for a in self.api.arrays
                                    if a.element.category == "type" and a.element.type is t.element), None)

    def bases(self):
        for t in self.api.types:
            seen = [t]
            base = t.base
            while base is not None:
                if base is t:
                    chain = " -> ".join(x.name for x in seen + [t])
                    self.problem(t.where, "a chain of bases that ends", chain)
                    t.base = None  # breaks the loop: reported once, at its first type
                    break
                if base in seen:
                    break
                seen.append(base)
                base = base.base

    def inherited_overloads(self, t):
        """An inherited overload names a base type's overload of the same
        method, parameters and result; its bridge member is that one's."""
        for m in t.methods:
            for o in m.overloads:
                if not o.inherited:
                    continue
                key = (tuple((p.name, p.mode, p.kind.identity) for p in o.params), o.result.identity)
                base = t.base
                while base is not None and o.origin is None:
                    for bm in base.methods:
                        if bm.net_name != m.net_name:
                            continue
                        for bo in bm.overloads:
                            if not bo.inherited and (tuple((p.name, p.mode, p.kind.identity) for p in bo.params),
                                                     bo.result.identity) == key:
                                o.origin, o.owner = bo, base
                    base = base.base
                if o.origin is None:
                    self.problem(o.where, f"an overload of '{m.net_name}' with these parameters and result "
                                 f"on a base of '{t.name}'", "none")

    def signatures(self, t):
        """Overloads of one name differ in their parameter kinds or modes."""
        groups = [(f"the constructors of '{t.name}'", t.ctors)]
        groups += [(f"the overloads of '{m.net_name}'", m.overloads) for m in t.methods]
        for what, overloads in groups:
            seen = {}
            for o in overloads:
                key = tuple((p.mode, p.kind.identity) for p in o.params)
                if key in seen:
                    shown = ", ".join(("" if p.mode == "in" else p.mode + " ") + str(p.kind) for p in o.params)
                    self.problem(o.where, f"{what} to differ in their parameter kinds or modes",
                                 f"the signature ({shown}) of {seen[key].where} again")
                else:
                    seen[key] = o

    def py_names(self, t):
        """Every Python name of a class's methods, properties and static
        setters is used once and is none of the names every wrapper has."""
        used = {}
        entries = [(m.py_name, f"the method {m.net_name}", m.where) for m in t.methods]
        entries += [(p.py_name, f"the property {p.net_name}", p.where) for p in t.props]
        entries += [("set_" + p.py_name, f"the setter of the static property {p.net_name}", p.where)
                    for p in t.props if p.static and p.writable]
        entries.sort(key=lambda e: _place_key(e[2]))
        for py, net, where in entries:
            if py in RESERVED_PY_NAMES:
                self.problem(where, "a Python name that is not one every wrapper class has "
                             f"({', '.join(RESERVED_PY_NAMES)})", quoted(py))
            elif py in used:
                first_net, first_where = used[py]
                self.problem(where, f"Python names used once in '{t.name}'",
                             f"'{py}' for {net} and for {first_net} ({first_where})")
            else:
                used[py] = (net, where)

    def module_lists(self):
        for t in self.api.types:
            order = self.api.orders.get(t.module)
            if order is None:
                continue
            section = "enums" if t.is_enum else "types"
            if t.name not in getattr(order, section):
                place = order.section_where.get(section, order.where)
                self.problem(t.where, f"'{t.name}' in the {section} list of {t.module} ({place})",
                             "a described type that is not listed")

    def module_tree(self):
        """Every module below the root is created by its parent, which lists
        it among its submodules (a description without a root module file, as
        in the generator's own tests, creates none); each initializer name
        `<last name>_module_init` is used once."""
        api = self.api
        modules = api.modules()
        initializers = {}
        for m in modules:
            if m == ROOT_MODULE:
                continue
            where = next((t.where for t in api.types if t.module == m), None) or api.orders[m].where
            parent, short = m.rsplit(".", 1)
            order = api.orders.get(parent)
            if parent not in modules and parent != ROOT_MODULE:
                self.problem(where, f"the package '{parent}' described (a type or a module file)", "none")
            elif (order is not None or parent != ROOT_MODULE) and (order is None or short not in order.submodules):
                place = f" ({order.section_where.get('submodules', order.where)})" if order else ""
                self.problem(where, f"'{short}' in the submodules list of {parent}{place}", "none")
            if short in initializers:
                self.problem(where, f"one module named '{short}' (its initializer is {short}_module_init)",
                             f"'{m}' and '{initializers[short]}'")
            else:
                initializers[short] = m

    def readers(self):
        api = self.api
        if api.readers and len(api.readers) != READER_COUNT:
            self.problem(api.readers_where, f"{READER_COUNT} reader entries", str(len(api.readers)))
        for index, name in enumerate(api.readers):
            for a in api.arrays:
                if a.stem == name.split(".")[-1] and (a.element.category != "type" or a.element.type is None or
                                                      a.element.type.name == name.split(".")[-1]):
                    a.reader_index = index
        for a in api.arrays:
            if a.converter and a.reader_index is None:
                self.problem(a.where, f"a reader entry for '{a.stem}' in the readers list", "none")

    def generic_types(self):
        """The `types` list names each array wrapper and iterator type once."""
        api = self.api
        made = [a.wrapper_name for a in api.arrays if a.wrapper] + [a.iterator_name for a in api.arrays if a.iterator]
        if not api.generic_types_where:  # no list: the types stand in the order of their lines
            api.generic_types = made
            return
        for name in made:
            if name not in api.generic_types:
                self.problem(api.generic_types_where or api.readers_where,
                             f"'{name}' in the types list of generic.api", "none")
        for name in api.generic_types:
            if name not in made:
                self.problem(api.generic_types_where, "the types list to name described generic types only",
                             f"'{name}', which no array line makes")


# Out and ref parameters: the kinds whose new value comes back in a slot the
# generated member turns into a Python value.
OUT_FORMS = ", ".join(native.OUT_SCALARS) + ", an enumeration, a class, a value type, " \
    "an array with 'wrapper' and 'converter'"


def has_out_form(kind):
    if kind.category == "scalar":
        return kind.name in native.OUT_SCALARS
    if kind.category == "array":
        return kind.array.wrapper and kind.array.converter
    return kind.type_kind in ("enum", "flags", "class", "struct")


def load(directory):
    """Parses every description file of the directory (in name order) and
    checks the whole: the Api, or DescriptionError with every problem."""
    reader = _Reader()
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if name == "generic.api":
            reader.generic_file(path)
        elif name.endswith(".api"):
            reader.type_file(path)
        elif name.endswith(".module"):
            reader.module_file(path)
    api = reader.api
    first = {}
    for t in api.types:
        if t.full_name in first:
            reader.problem(t.where, f"one description of '{t.full_name}'",
                           f"a second one (the first at {first[t.full_name].where})")
        else:
            first[t.full_name] = t
    api.types = list(first.values())
    _Checker(api, reader.problems, reader.troubled).run()
    if reader.problems:
        raise DescriptionError(reader.problems)
    return api
