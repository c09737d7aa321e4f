"""The root module's initializer when an enumeration cannot be built: the
import fails with the start-up's root-module error, chained to the
enumeration's own error and to what the enum module raised, and leaves no
submodule behind."""
import json
import textwrap

import pytest


def creation_order(api, module="varnox.tabrix"):
    """Every module in the order the import creates it: a package creates
    its submodules, in the order of its list, before its own types."""
    for sub in api.submodules(module):
        yield from creation_order(api, sub)
    yield module


def enumerations(api, module):
    order = api.orders.get(module)
    enums = [t.name for t in api.module_types(module) if t.is_enum]
    return sorted(enums, key=order.enums.index) if order else enums


def first_enumeration(api):
    """The full name of the first enumeration the import builds."""
    for module in creation_order(api):
        if enumerations(api, module):
            return f"{module}.{enumerations(api, module)[0]}"
    raise AssertionError("no enumeration described")


REFUSE_EVERY_ENUMERATION = """
    def refuse(*args, **kwargs):
        raise RuntimeError("no enumerations here")
    fake.IntEnum = fake.IntFlag = refuse
"""
# Refuses one enumeration by name and builds every other with the real enum.
REFUSE_ONE_ENUMERATION = """
    import enum
    def refusing(factory):
        def build(name, *args, **kwargs):
            if name == REFUSED:
                raise RuntimeError("no enumerations here")
            return factory(name, *args, **kwargs)
        return build
    fake.IntEnum, fake.IntFlag = refusing(enum.IntEnum), refusing(enum.IntFlag)
"""


def import_failing(run_py, refuse, refused=""):
    """Imports the module with `enum` replaced by a module whose factories
    `refuse` gives; the error chain and the varnox.tabrix modules left."""
    code = textwrap.dedent("""
        import json, sys, types
        import varnox.kelvash, varnox.durnett, varnox.brivale, varnox.tessorn  # they use the real enum
        fake = types.ModuleType("enum")
        REFUSED = %r
        """ % refused) + textwrap.dedent(refuse) + textwrap.dedent("""
        sys.modules["enum"] = fake
        chain = []
        try:
            import varnox.tabrix
        except ImportError as e:
            while e is not None:
                chain.append([type(e).__name__, str(e)])
                e = e.__cause__
        print(json.dumps([chain, sorted(m for m in sys.modules if m.startswith("varnox.tabrix"))]))
        """)
    return json.loads(run_py(code).check().stdout.splitlines()[-1])


def test_a_failing_enumeration_builder_fails_the_import(run_py, api):
    chain, modules = import_failing(run_py, REFUSE_EVERY_ENUMERATION)
    assert chain == [
        ["ImportError", "One or more errors occurred while loading the module 'varnox.tabrix' (-1006)"],
        ["ImportError", f"Type initialization internal error (-1013) <{first_enumeration(api)}>"],
        ["RuntimeError", "no enumerations here"],
    ]
    assert modules == []


def test_a_failure_in_the_last_nested_submodule_leaves_no_module_behind(run_py, api):
    """The modules created before the failing one, nested ones among them,
    leave sys.modules again."""
    nested = [m for m in creation_order(api) if m.count(".") > 2 and enumerations(api, m)]
    if not nested:
        pytest.skip("no nested submodule with an enumeration is described")
    module = nested[-1]
    refused = enumerations(api, module)[0]
    chain, modules = import_failing(run_py, REFUSE_ONE_ENUMERATION, refused)
    assert chain[1] == ["ImportError", f"Type initialization internal error (-1013) <{module}.{refused}>"]
    assert modules == []
