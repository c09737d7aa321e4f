"""The type catalogue of a module, written out as literal lists, against the
API description it is generated from and against the imported module.

A catalogue is a dict with:
  module       the Python module name
  classes      the classes in the order the initializer readies and registers them
  enums        the enumerations in the order it builds and adds them
  bridges      type name -> bridge class name
  members      enumeration name -> [(NAME, value), ...] in declaration order
  bases        derived class name -> the name of its wrapped base class
  collections  the classes that carry the two interface sets
  flags        the flag enumerations
"""
import enum
import importlib

INTERFACES = ["_IterableWrapper", "_IColWrapper"]


def check_description(api, catalogue):
    import naming  # tools/bindgen, on the path once the api fixture has loaded the description
    module = catalogue["module"]
    order = api.orders[module]
    assert order.interop == INTERFACES
    assert order.types == catalogue["classes"]
    assert order.enums == catalogue["enums"]
    described = api.module_types(module)
    assert [t.name for t in described if not t.is_enum] == catalogue["classes"]
    assert [t.name for t in described if t.is_enum] == catalogue["enums"]
    for t in described:
        assert naming.bridge_class(t) == catalogue["bridges"][t.name], t.name
        if t.is_enum:
            assert t.kind == ("flags" if t.name in catalogue["flags"] else "enum"), t.name
            assert [(m.name, m.value) for m in t.members] == catalogue["members"][t.name], t.name
        else:
            assert t.kind == "class" and not t.disposable and not t.abstract and t.indexer is None, t.name
            assert t.base_name == catalogue["bases"].get(t.name), t.name
            assert t.interfaces == (INTERFACES if t.name in catalogue["collections"] else []), t.name


def check_module(tabrix, catalogue):
    module = importlib.import_module(catalogue["module"])
    assert module is getattr(tabrix, catalogue["module"].rsplit(".", 1)[1])
    assert module.__package__ == "varnox.tabrix" and not hasattr(module, "__path__")
    # The module's dictionary keeps the order of adding: the enumerations
    # first, then the classes.
    added = [name for name, value in vars(module).items() if isinstance(value, type)]
    assert added == catalogue["enums"] + catalogue["classes"]
    interop = tabrix._bindrel._interop
    for name in catalogue["classes"]:
        cls = getattr(module, name)
        assert cls.__module__ == catalogue["module"] and not issubclass(cls, enum.Enum), name
        base = catalogue["bases"].get(name)
        assert cls.__bases__ == ((getattr(module, base),) if base else (object,)), name
        if name in catalogue["collections"]:
            expected = {getattr(interop, i) for i in INTERFACES}
            assert vars(cls)["_additional_interfaces"] == expected == vars(cls)["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls), name
    for name in catalogue["enums"]:
        check_enumeration(getattr(module, name), catalogue["members"][name], name in catalogue["flags"])


def check_enumeration(cls, members, flags):
    assert issubclass(cls, enum.IntFlag if flags else enum.IntEnum) and issubclass(cls, enum.IntFlag) == flags
    assert [(name, int(member)) for name, member in cls.__members__.items()] == members
    # A repeated value is an alias of the first name that has it.
    first = {}
    for name, value in members:
        first.setdefault(value, name)
    for name, value in members:
        assert cls[name] is cls(value) and cls(value).name == first[value], name
    if not flags:
        assert len(list(cls)) == len(first)
