"""The built module against the API description: every described type and
member exists where the description puts it, with its access, its place in
the tables and its overload count; every bridge class binds completely."""
import pytest

PLUMBING = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]


def described_classes(api):
    return [t for t in api.types if not t.is_enum]


def python_type(tabrix, t):
    module = tabrix
    for part in t.module.split(".")[2:]:
        module = getattr(module, part)
    return getattr(module, t.name)


@pytest.fixture
def types(tabrix, api):
    return {t.name: python_type(tabrix, t) for t in api.types}


def test_every_described_type_is_in_its_module(tabrix, api, types):
    for t in api.types:
        cls = types[t.name]
        assert cls.__name__ == t.name
        if not t.is_enum:
            assert cls.__module__ == t.module and cls.__qualname__ == t.name


def test_every_bridge_class_binds_completely(api, types):
    # `_type_of` checks the status, which binds every member of the table.
    for t in api.types:
        assert type(types[t.name]._type_of()).__name__ == "Type", t.name


def test_method_and_property_tables_follow_the_description(api, types):
    for t in described_classes(api):
        cls = types[t.name]
        names = list(vars(cls))
        methods = (["__enter__", "__exit__"] if t.disposable else []) + [m.py_name for m in t.methods]
        methods += PLUMBING[:1] + ["set_" + p.py_name for p in t.props if p.static and p.writable] + PLUMBING[1:]
        assert [n for n in names if n in methods] == methods, t.name
        props = [p.py_name for p in t.props if not p.static]
        assert [n for n in names if n in props] == props, t.name
        for name in props:
            assert type(vars(cls)[name]).__name__ == "getset_descriptor"


def test_static_and_instance_methods(api, types):
    for t in described_classes(api):
        cls = types[t.name]
        for name in ["_type_of", "_cast_to", "_reinterpret_obj", "_cast_as", "_is_assignable"]:
            assert type(vars(cls)[name]).__name__ == "staticmethod", (t.name, name)
        for m in t.methods:
            kind = type(vars(cls)[m.py_name]).__name__
            assert kind == ("staticmethod" if m.static else "method_descriptor"), (t.name, m.py_name)


def instance_members(t):
    """Whether the type has members to call on an instance: only then is one
    made."""
    return bool(t.methods) or any(not p.static for p in t.props)


def test_overload_counts(api, types, wrap):
    for t in described_classes(api):
        if not instance_members(t):
            continue
        instance = wrap(types[t.name], t.full_name)
        for m in t.methods:
            method = getattr(instance, m.py_name)
            if len(m.overloads) == 1 and not m.overloads[0].params:
                with pytest.raises(TypeError, match="takes no arguments"):
                    method(object())
                continue
            with pytest.raises(TypeError) as info:
                method(object())
            errors = info.value.args[0]
            if len(m.overloads) == 1:
                assert isinstance(errors, str), (t.name, m.py_name)
            else:
                assert isinstance(errors, list) and len(errors) == len(m.overloads), (t.name, m.py_name)


def test_property_access(api, types, wrap):
    for t in described_classes(api):
        if not instance_members(t):
            continue
        instance = wrap(types[t.name], t.full_name)
        for p in t.props:
            if p.static:
                continue
            getattr(instance, p.py_name)
            # A value no converter takes: a setter rejects it, a read-only
            # property has no setter at all. Deleting is refused by the
            # setter with TypeError, by a read-only property with the
            # interpreter's AttributeError.
            with pytest.raises(TypeError if p.writable else AttributeError):
                setattr(instance, p.py_name, object())
            with pytest.raises(TypeError if p.writable else AttributeError) as info:
                delattr(instance, p.py_name)
            if p.writable:
                assert str(info.value) == (f"cannot delete the property '{p.py_name}' of "
                                           f"'{type(instance).__module__}.{type(instance).__name__}' objects")


def test_constructors(api, types):
    for t in described_classes(api):
        cls = types[t.name]
        if not t.ctors:
            with pytest.raises(TypeError, match="type has no available constructor"):
                cls()
        elif any(not o.params for o in t.ctors):
            assert type(cls()) is cls


def test_dictionary_markers(tabrix, api, types):
    interop = tabrix._bindrel._interop
    for t in described_classes(api):
        entries = vars(types[t.name])
        assert entries["_varnox_clr_host"] is (Ellipsis if t.kind == "struct" else None)
        assert entries["_varnox_clr_castable_obj"] is None
        if t.interfaces:
            expected = {getattr(interop, name) for name in t.interfaces}
            assert entries["_additional_interfaces"] == expected == entries["_implicit_interfaces"]
        else:
            assert "_additional_interfaces" not in entries and "_implicit_interfaces" not in entries


def test_the_root_is_a_package_with_its_submodules(tabrix, api):
    """Every module is importable by its full name and is an attribute of
    its parent; a module with submodules is a package."""
    assert tabrix.__package__ == "varnox.tabrix" and tabrix.__path__ == []
    import importlib
    for module in api.modules():
        if module != "varnox.tabrix":
            parent_name, short = module.rsplit(".", 1)
            sub = importlib.import_module(module)
            assert sub is getattr(importlib.import_module(parent_name), short)
            if api.submodules(module):
                assert sub.__package__ == module and sub.__path__ == []
            else:
                assert sub.__package__ == parent_name and not hasattr(sub, "__path__")
