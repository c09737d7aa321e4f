"""The root module's initializer when an enumeration cannot be built: the
import fails with the start-up's root-module error, chained to the
enumeration's own error and to what the enum module raised, and leaves no
submodule behind."""
import json


def first_enumeration(api):
    """The full name of the first enumeration the import builds: the root
    creates its submodules, in the order of its list, before its own types."""
    root = api.orders["varnox.tabrix"]
    for module in ["varnox.tabrix." + name for name in root.submodules] + ["varnox.tabrix"]:
        order = api.orders.get(module)
        enums = [t.name for t in api.module_types(module) if t.is_enum]
        if enums:
            first = min(enums, key=order.enums.index) if order else enums[0]
            return f"{module}.{first}"
    raise AssertionError("no enumeration described")


def test_a_failing_enumeration_builder_fails_the_import(run_py, api):
    code = """
    import json, sys, types
    import varnox.kelvash, varnox.durnett, varnox.brivale, varnox.tessorn  # they use the real enum
    fake = types.ModuleType("enum")
    def refuse(*args, **kwargs):
        raise RuntimeError("no enumerations here")
    fake.IntEnum = fake.IntFlag = refuse
    sys.modules["enum"] = fake
    chain = []
    try:
        import varnox.tabrix
    except ImportError as e:
        while e is not None:
            chain.append([type(e).__name__, str(e)])
            e = e.__cause__
    print(json.dumps([chain, sorted(m for m in sys.modules if m.startswith("varnox.tabrix"))]))
    """
    chain, modules = json.loads(run_py(code).check().stdout.splitlines()[-1])
    assert chain == [
        ["ImportError", "One or more errors occurred while loading the module 'varnox.tabrix' (-1006)"],
        ["ImportError", f"Type initialization internal error (-1013) <{first_enumeration(api)}>"],
        ["RuntimeError", "no enumerations here"],
    ]
    assert modules == []
