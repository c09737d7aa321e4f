"""The root module's initializer when an enumeration cannot be built: the
import fails with the start-up's root-module error, chained to the
enumeration's own error and to what the enum module raised, and leaves no
submodule behind."""
import json


def test_a_failing_enumeration_builder_fails_the_import(run_py):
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
        ["ImportError", "Type initialization internal error (-1013) <varnox.tabrix.AccessCacheOptions>"],
        ["RuntimeError", "no enumerations here"],
    ]
    assert modules == []
