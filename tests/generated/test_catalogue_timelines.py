"""The catalogue of varnox.tabrix.timelines: two wrapper classes, readied
and registered in this order, and no enumeration. The lists are written out
independently of the API description; the tests hold both the description
and the imported module to them."""

MODULE = "varnox.tabrix.timelines"
CLASSES = ["Timeline", "TimelineCollection"]
# name: (bridge hash, interface set)
IDENTITY = {
    "Timeline": ("A6982769", ()),
    "TimelineCollection": ("A8D8FCE0", ("_IterableWrapper", "_IColWrapper")),
}


def test_the_description_gives_the_initializer_orders(api):
    order = api.orders[MODULE]
    assert order.types == CLASSES and order.enums == [] and order.submodules == []
    assert order.interop == ["_IterableWrapper", "_IColWrapper"]
    assert [t.name for t in api.module_types(MODULE)] == CLASSES


def test_the_description_gives_each_class_its_identity(api):
    for name in CLASSES:
        t = api.type(f"Timelines.{name}")
        expected_hash, interfaces = IDENTITY[name]
        assert (t.kind, t.namespace, t.hash) == ("class", "Varnox.Tabrix.Timelines", expected_hash), name
        assert t.base is None and not t.disposable and not t.abstract and not t.iterable, name
        assert tuple(t.interfaces) == interfaces and t.indexer is None, name


def test_the_module_holds_exactly_its_classes(tabrix):
    timelines = tabrix.timelines
    interop = tabrix._bindrel._interop
    public = [n for n in vars(timelines) if not n.startswith("_")]
    assert sorted(public) == CLASSES
    for name in CLASSES:
        cls = getattr(timelines, name)
        assert cls.__module__ == MODULE and cls.__name__ == name
        entries = vars(cls)
        interfaces = IDENTITY[name][1]
        if interfaces:
            expected = {getattr(interop, i) for i in interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"]
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries
