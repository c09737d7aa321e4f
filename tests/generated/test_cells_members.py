"""Every member of the cell, row, column and range types, and of their
options, factories and scenarios, reaches its bridge member with its
arguments: one table of cases drawn from the API description. Each overload
is called by keyword with a sample of each parameter's kind; the overload
chain must end in the first overload whose keywords and converters accept
the samples, and the journal must show that bridge member with the
arguments in its keyword order."""
import datetime
import io
import re

import pytest

naming = None  # the generator's naming module, imported with the description


CELL_TYPES = [
    "Cells", "Cell", "CellArea", "CellValue", "CellRichValue", "Range", "UnionRange", "RangeCollection",
    "Row", "RowCollection", "Column", "ColumnCollection", "SubtotalSetting", "TabrixFactory",
    "TabrixDataTableFactory", "ITabrixDataTable", "ISmartMarkerCallBack", "FindOptions", "ReplaceOptions",
    "CopyOptions", "PasteOptions", "InsertOptions", "DeleteOptions", "DeleteBlankOptions", "Scenario",
    "ScenarioCollection", "ScenarioInputCell", "ScenarioInputCellCollection",
]

FACTORY = "BdrNs_Varnox.BdrNs_Tabrix.BdrCs_TabrixDa_FCE68855."
INTEGERS = ("int16", "int32", "int64", "uint8")
REALS = ("double", "float32")
# Kinds that take None (a null handle or a null string).
TAKES_NONE = ("class", "interface", "array", "str", "object", "Stream", "IList", "ArrayList")


def category(kind):
    """A kind's converter family: a scalar's name, or the kind of its type."""
    if kind.category == "array":
        return "array"
    if kind.category == "type":
        return {"enum": "enum", "flags": "enum"}.get(kind.type.kind, kind.type.kind)
    return kind.name


def ancestors(t):
    while t is not None:
        yield t
        t = t.base


def accepts(sample_kind, target):
    """Whether the converter of `target` takes the sample made for `sample_kind`."""
    s, t = category(sample_kind), category(target)
    if t == "object":
        return s != "Stream"
    if s == "array" or s == "IList":  # a Python list
        return t in ("array", "IList", "ArrayList")
    if s in ("interface",) or (s == "class" and sample_kind.type.abstract):  # None
        return t in TAKES_NONE
    if s == "class":
        return t == "class" and target.type in ancestors(sample_kind.type)
    if s == "enum":  # an IntEnum member is an int, never another enumeration
        return (t == "enum" and target.type is sample_kind.type) or t in INTEGERS
    if s in INTEGERS:
        return t in INTEGERS
    if s in REALS:
        return t in REALS
    return s == t


class Samples:
    """A value of each kind, and the text the journal gives it (None where
    only the argument's name is compared)."""

    def __init__(self, tabrix, wrap):
        self.tabrix = tabrix
        self.wrap = wrap
        self.kept = []

    def of(self, kind):
        c = category(kind)
        if c == "bool":
            return True, "True"
        if c in INTEGERS:
            return 7, "7"
        if c in REALS:
            return 2.5, "2.5"
        if c == "str":
            return "s", '"s"'
        if c == "object":
            return 3, None
        if c == "char":
            return "c", None
        if c == "DateTime":
            return datetime.datetime(2024, 1, 2, 3, 4, 5), None
        if c == "bytes":
            return b"ab", None
        if c == "Stream":
            return io.BytesIO(), None
        if c == "array":
            return [], "[]"
        if c in ("IList", "ArrayList"):
            return [], "<python object>"
        if c == "Color":
            return pytest.importorskip("varnox.kelvash").Color.from_argb(0x01020304), None
        if c == "enum":
            member = list(getattr(self.module_of(kind.type), kind.type.name))[0]
            return member, str(int(member))
        if c == "struct":
            value = self.tabrix.CellArea()
            self.kept.append(value)
            return value, None
        if c == "interface" or kind.type.abstract:
            return None, "null"
        value = self.wrap(self.module_of(kind.type).__dict__[kind.type.name], kind.type.full_name)
        self.kept.append(value)
        return value, None

    def module_of(self, t):
        module = self.tabrix
        for part in t.module.split(".")[2:]:
            module = getattr(module, part)
        return module


def expected_overload(method, overload):
    """The overload a keyword call with samples of `overload`'s kinds ends in."""
    names = {p.name for p in overload.params}
    for o in method.overloads:
        params = {p.name: p for p in o.params}
        if set(params) == names and all(accepts(p.kind, params[p.name].kind) for p in overload.params):
            return o
    raise AssertionError(f"no overload of {method.py_name} takes the samples of {overload.bridge}")


def arguments(entry):
    """(member, [(name, value text)]) of a journal entry, the handle left out."""
    member, _, args = entry.partition("(")
    pairs = re.findall(r"(?:^|, )(\w+)=((?:\[[^\]]*\]|\"[^\"]*\"|\([^)]*\)|[^,])*)", args[:-1])
    return member, [(n, v) for n, v in pairs if n != "h"]


def cases(api):
    out = []
    for name in CELL_TYPES:
        t = api.type(name)
        naming.slots(t)  # names each overload's bridge member
        for o in t.ctors:
            out.append(pytest.param((t, "ctor", o), id=f"{name}.{o.bridge}"))
        for m in t.methods:
            for o in m.overloads:
                out.append(pytest.param((t, m, o), id=f"{name}.{o.bridge}"))
        for p in t.props:
            out.append(pytest.param((t, "get", p), id=f"{name}.get_{p.net_name}"))
            if p.writable:
                out.append(pytest.param((t, "set", p), id=f"{name}.set_{p.net_name}"))
    return out


def pytest_generate_tests(metafunc):
    if "member_case" in metafunc.fixturenames:
        import sys
        from pathlib import Path
        root = Path(__file__).resolve().parents[2]
        sys.path.insert(0, str(root / "tools" / "bindgen"))
        import apidesc
        global naming
        import naming
        api = apidesc.load(str(root / "api"))
        metafunc.parametrize("member_case", cases(api))


@pytest.fixture
def scripts(refhost):
    """Scripted results, cleared after the test however it ends."""
    yield refhost.returns
    refhost.script_return_clear()


@pytest.fixture
def instance_of(tabrix, wrap, refhost):
    """instance_of(t, samples): a wrapper of `t` over a new reference
    object; an interface wrapper is what a member declared to return an
    interface hands out for such an object."""
    handles = []

    def make(t, samples):
        cls = samples.module_of(t).__dict__[t.name]
        if t.kind != "interface":
            return wrap(cls, t.full_name)
        handles.append(refhost.new_object(t.full_name.encode()))
        factory = wrap(tabrix.TabrixDataTableFactory)
        refhost.returns(FACTORY + "call_007_GetInstance", hex(handles[-1]))
        obj = factory.get_instance([])
        refhost.script_return_clear()
        if type(obj) is not cls:  # the declared interface; this one is reached by a cast
            obj = cls._cast_as(obj).value
        assert type(obj) is cls
        return obj
    yield make
    refhost.script_return_clear()
    for h in handles:
        refhost.release(h)


NULL_RESULTS = ("type", "array")
NULL_SCALARS = ("str", "object", "bytes", "Stream", "ArrayList", "IEnumerator")


def script_text(kind):
    """A scripted result of the kind: the member then does no work of the
    model (what crosses is the subject here, not what the model makes of it)."""
    if kind.category == "type" and kind.type.is_enum:
        return str(kind.type.members[0].value)
    if kind.category in NULL_RESULTS or kind.name in NULL_SCALARS:
        return "null"
    return "0"


def scripted_member(t, what, member):
    """(bridge member, result kind) of every overload a call may reach."""
    prefix = bridge_prefix_of(t)
    if what == "ctor":
        return [(prefix + member.bridge, "new")]
    if what in ("get", "set"):
        kind = member.kind if what == "get" else None
        return [(prefix + what + "_" + member.net_name, script_text(kind) if kind else "0")]
    return [(prefix + o.bridge, script_text(o.result)) for o in what.overloads]


def test_member_reaches_its_bridge_member(tabrix, wrap, refhost, scripts, journal, instance_of, member_case):
    t, what, member = member_case
    samples = Samples(tabrix, wrap)
    cls = samples.module_of(t).__dict__[t.name]
    static = what == "ctor" or (what not in ("get", "set") and what.static)
    obj = cls if static else instance_of(t, samples)
    for bridge, text in scripted_member(t, what, member):
        scripts(bridge, text)
    if what == "ctor":
        journal.clear()
        cls()
        expected, params = member.bridge, member.params
        values = []
    elif what in ("get", "set"):
        expected = ("get_" if what == "get" else "set_") + member.net_name
        params, values = [], []
        if what == "set":
            value, text = samples.of(member.kind)
            values = [("value", text)]
            journal.clear()
            setattr(obj, member.py_name, value)
        else:
            journal.clear()
            getattr(obj, member.py_name)
    else:
        kwargs, values = {}, []
        for p in member.params:
            # The array CopyTo writes into takes a .NET array or None only.
            copy_target = member.net_name == "CopyTo" and category(p.kind) == "array"
            value, text = (None, "null") if copy_target else samples.of(p.kind)
            kwargs[p.name] = value
            values.append((p.name, text))
        journal.clear()
        getattr(obj, what.py_name)(**kwargs)
        chosen = expected_overload(what, member)
        expected, params = chosen.bridge, chosen.params
        values = [(p.name, dict(values)[p.name]) for p in params]
    refhost.script_return_clear()
    prefix = bridge_prefix_of(t)
    entries = [e for e in journal(prefix) if not e.startswith("btp_")]
    assert len(entries) == 1, entries
    name, passed = arguments(entries[0])
    assert name == expected
    assert [n for n, _ in passed] == [n for n, _ in values]
    for (n, text), (_, got) in zip(values, passed):
        if text is not None:
            assert got == text, n


def bridge_prefix_of(t):
    parts = ["BdrNs_" + p for p in t.namespace.split(".")]
    return ".".join(parts + [f"BdrCs_{t.name[:8]}_{t.hash}"]) + "."


def test_object_array_elements_are_read_as_values(tabrix, wrap, journal):
    cells = wrap(tabrix.Cells)
    cells.import_object_array([1, "a", None], 0, 0, True)
    cell = wrap(tabrix.Cell)
    cell.set_array_formula("=A1", 1, 1, None, [[1, 2], None])
    assert [arguments(e)[1][0] for e in journal("") if "Import" in e or "SetArray" in e] == [
        ("obj_array", '[Int32(1), String("a"), Null]'), ("array_formula", '"=A1"')]
    assert 'values=[<array>, null]' in journal("")[-1]
