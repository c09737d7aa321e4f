"""The catalogue of varnox.tabrix.settings: one wrapper class and no
enumeration, a plain submodule of the package. The lists below are written
out independently of the API description; the tests hold both the
description and the imported module to them."""
import enum
import uuid

MODULE = "varnox.tabrix.settings"
NAMESPACE = "Varnox.Tabrix.Settings"
# In the order the initializer readies, registers and adds them.
CLASSES = ["PivotGlobalizationSettings"]
ENUMERATIONS = []
# class -> its bridge class; the last eight characters are its ElementHash.
BRIDGES = {
    "PivotGlobalizationSettings": "BdrNs_Varnox.BdrNs_Tabrix.BdrNs_Settings.BdrCs_PivotGlo_B459400F",
}


def test_the_description_gives_the_initializer_orders(api):
    order = api.orders[MODULE]
    assert order.types == CLASSES and order.enums == ENUMERATIONS
    assert order.submodules == [] and order.interop == []
    described = api.module_types(MODULE)
    assert [t.name for t in described if not t.is_enum] == CLASSES
    assert [t.name for t in described if t.is_enum] == ENUMERATIONS


def test_the_description_gives_each_class_its_identity(api):
    import naming  # tools/bindgen, on the path since the conftest imported generated_support
    for name in CLASSES:
        t = api.type(f"Settings.{name}")
        assert (t.kind, t.namespace, t.module) == ("class", NAMESPACE, MODULE), name
        assert t.full_name == f"{NAMESPACE}.{name}"
        assert naming.bridge_class(t) == BRIDGES[name] and t.hash == BRIDGES[name][-8:], name
        # a reference-type wrapper on no base, without interface sets or markers
        assert t.base is None and t.interop_base is None and t.element is None, name
        assert not (t.abstract or t.disposable or t.iterable or t.interfaces or t.indexer), name


def test_the_submodule_is_a_plain_module_of_the_package(tabrix):
    settings = tabrix.settings
    assert settings.__name__ == MODULE and settings.__package__ == "varnox.tabrix"
    assert not hasattr(settings, "__path__")


def test_the_module_holds_exactly_its_classes(tabrix):
    settings = tabrix.settings
    added = [name for name, value in vars(settings).items() if isinstance(value, type)]
    assert added == ENUMERATIONS + CLASSES
    assert not [name for name, value in vars(settings).items()
                if isinstance(value, type) and issubclass(value, enum.Enum)]
    for name in CLASSES:
        cls = getattr(settings, name)
        assert (cls.__module__, cls.__qualname__, cls.__bases__) == (MODULE, name, (object,))
        entries = vars(cls)
        assert entries["_varnox_clr_host"] is None and entries["_varnox_clr_castable_obj"] is None
        assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries


def test_each_class_binds_its_own_bridge(tabrix, journal):
    for name in CLASSES:
        cls = getattr(tabrix.settings, name)
        journal.clear()
        assert type(cls._type_of()).__name__ == "Type"
        assert [e.split("(")[0] for e in journal(BRIDGES[name] + ".")] == ["btp_TypeOf"], name


def test_objects_of_the_net_types_come_back_as_the_classes(tabrix, refhost, durnett_object):
    # A .NET enumerable that yields one object of each class's .NET type: the
    # type registry finds the class under the type's full .NET name.
    interop = tabrix._bindrel._interop
    net_names = [f"{NAMESPACE}.{name}" for name in CLASSES]
    holder = f"Varnox.Tests.SettingsItems{uuid.uuid4().hex[:12]}"
    handle = refhost.new_object_enumerable(holder.encode(), refhost.strings(net_names), len(net_names))
    refhost.declare(holder, "System.IO.Stream")
    items = interop._IterableWrapper._cast_to(interop._StreamWrapper._reinterpret_obj(durnett_object(handle))).value
    assert [type(item) for item in items] == [getattr(tabrix.settings, name) for name in CLASSES]
