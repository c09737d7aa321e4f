"""A share of the root module's catalogue, written out as literal data, against
the API description and the imported module.

A catalogue is a dict with:
  classes  name -> (kind, bridge class, base, abstract, interface sets,
           collection element, indexer element); kind is "class" or
           "interface", the bridge class the short form "BdrCs_<stem>_<hash>"
  enums    name -> (flags, bridge class, [(NAME, value), ...] in declaration order)
"""
import enum

from catalogue_check import check_enumeration

MODULE = "varnox.tabrix"
NAMESPACE = "BdrNs_Varnox.BdrNs_Tabrix."


def described(api):
    return {t.name: t for t in api.module_types(MODULE)}


def check_description(api, catalogue):
    import naming  # tools/bindgen, on the path once the api fixture has loaded the description
    types = described(api)
    order = api.orders[MODULE]
    for name, (kind, bridge, base, abstract, interfaces, element, indexer) in catalogue["classes"].items():
        t = types[name]
        assert name in order.types, name
        assert (t.kind, naming.bridge_class(t)) == (kind, NAMESPACE + bridge), name
        assert (t.base_name, t.interop_base, t.abstract, t.disposable, t.iterable) == (base, None, abstract, False,
                                                                                    False), name
        assert (t.interfaces, t.element_name) == (list(interfaces), element), name
        assert (t.indexer.name if t.indexer else None) == indexer, name
    for name, (flags, bridge, members) in catalogue["enums"].items():
        t = types[name]
        assert name in order.enums, name
        assert (t.kind, naming.bridge_class(t)) == ("flags" if flags else "enum", NAMESPACE + bridge), name
        assert [(m.name, m.value) for m in t.members] == members, name


def check_module(tabrix, catalogue):
    interop = tabrix._bindrel._interop
    for name, (kind, bridge, base, abstract, interfaces, element, indexer) in catalogue["classes"].items():
        cls = getattr(tabrix, name)
        assert cls.__module__ == MODULE and not issubclass(cls, enum.Enum), name
        assert cls.__bases__ == ((getattr(tabrix, base),) if base else (object,)), name
        entries = vars(cls)
        assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None, name
        assert not hasattr(cls, "__enter__"), name
        if interfaces:
            expected = {getattr(interop, i) for i in interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"], name
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries, name
    for name, (flags, bridge, members) in catalogue["enums"].items():
        cls = getattr(tabrix, name)
        assert cls.__module__ == MODULE and vars(cls)["_varnox_clr_castable_obj"] is Ellipsis, name
        check_enumeration(cls, members, flags)
