"""The start-up sequence of `import varnox.tabrix`: success and each step's failure."""
import os
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

import pytest


LOAD_ERROR = "One or more errors occurred while loading the module 'varnox.tabrix' ({code})"
DEP_PREFIX = "Unable to import module dependencies. Cannot import the {name} module. "


def test_import_starts_runtime_and_adds_versions(run_py, stage):
    run = run_py(f"""
        import ctypes
        import varnox.tabrix as t
        from control_binding import ControlLibrary
        asm = ControlLibrary()
        asm.refhost_journal_entry.restype = ctypes.c_char_p
        asm.refhost_journal_count.restype = ctypes.c_int64
        asm.refhost_journal_entry.argtypes = (ctypes.c_int64,)
        journal = [asm.refhost_journal_entry(i).decode() for i in range(asm.refhost_journal_count())]
        print(str(t.VERSION), str(t._BACKWARD_COMPATIBILITY_THRESHOLD))
        print(t._bindrel.__name__, t._bindrel._interop.__name__, t._bindrel._generic.__name__)
        print(t.__package__, t.__path__, type(t._ModuleVersionType).__name__)
        print(asm.refhost_init_services_calls())
        print(" ".join(e.split("(")[0].rsplit(".", 1)[1] for e in journal))
    """).check()
    lines = run.stdout.splitlines()
    assert lines[0] == "25.6.0.0 22.6.0.0"
    assert lines[1] == "varnox.tabrix._bindrel varnox.tabrix._bindrel._interop varnox.tabrix._bindrel._generic"
    assert lines[2] == "varnox.tabrix [] type"
    assert lines[3] == "1"
    # every callback table, in hand-over order, then InitServices
    assert lines[4] == ("SetExceptionCallback SetCatchAndClearErrorCallback SetU16StrBuilderCallback "
                        "SetPyStrBuilderCallback SetPyUnraisableStrBuilderCallback SetPyObjApiCallbacks "
                        "SetPyStaticCallbacks SetPyGenericCallbacks SetPyBytesBuilderCallback InitServices")


@pytest.mark.parametrize("sibling, code", [
    ("varnox.kelvash", -1009),
    ("varnox.durnett", -1009),
    ("varnox.brivale", -1008),
])
def test_missing_sibling(import_probe, sibling, code):
    result, _ = import_probe(f"import sys; sys.modules[{sibling!r}] = None")
    chain = result["chain"]
    assert chain[0] == ["ImportError", LOAD_ERROR.format(code=code), True]
    assert chain[1] == ["ImportError", DEP_PREFIX.format(name=sibling)
                        + "The module not found or errors occurred while initializing it.", True]
    assert chain[2][0] == "ModuleNotFoundError"


@pytest.mark.parametrize("env, message", [
    ({"VARNOX_STANDIN_KELVASH_VERSION": "24.5.2.9"},
     "The varnox.kelvash module found has a version ('24.5.2.9') that is lower than the referenced "
     "version of that module ('24.5.3.0')."),
    ({"VARNOX_STANDIN_KELVASH_VERSION": "25.0.0.0", "VARNOX_STANDIN_KELVASH_THRESHOLD": "24.6.0.0"},
     "The installed version of the module ('25.0.0.0') is not compatible with the referenced vesion of the "
     "module ('24.5.3.0'). The installed version of the module is not compatible with the module versions "
     "< '24.6.0.0'. Update dendend module 'varnox.tabrix' to a latest version."),
    # the parts compare as signed integers, not as text
    ({"VARNOX_STANDIN_KELVASH_VERSION": "24.5.-1.9"},
     "The varnox.kelvash module found has a version ('24.5.-1.9') that is lower than the referenced "
     "version of that module ('24.5.3.0')."),
])
def test_outdated_sibling(import_probe, env, message):
    result, _ = import_probe(env=env)
    chain = result["chain"]
    assert chain[0][1] == LOAD_ERROR.format(code=-1009)
    assert chain[1] == ["ImportError", DEP_PREFIX.format(name="varnox.kelvash") + message, True]
    assert len(chain) == 2


@pytest.mark.parametrize("env", [
    {"VARNOX_STANDIN_KELVASH_VERSION": "24.5.3.0", "VARNOX_STANDIN_KELVASH_THRESHOLD": "24.5.3.0"},
    {"VARNOX_STANDIN_KELVASH_VERSION": "24.10.0.0", "VARNOX_STANDIN_KELVASH_THRESHOLD": "1.0.0.0"},
])
def test_compatible_sibling_versions_are_accepted(import_probe, env):
    result, _ = import_probe(env=env)
    assert result == {"ok": True, "version": "25.6.0.0"}


@pytest.mark.parametrize("prelude, attr", [
    ("del m.VERSION", "VERSION"),
    ("m.VERSION = (24, 5, 3, 0)", "VERSION"),  # not a version value: never read as one
    ("del m._BACKWARD_COMPATIBILITY_THRESHOLD", "BACKWARD_COMPATIBILITY_THRESHOLD"),
    ("m._BACKWARD_COMPATIBILITY_THRESHOLD = '1.0.0.0'", "BACKWARD_COMPATIBILITY_THRESHOLD"),
])
def test_sibling_without_version_values(import_probe, prelude, attr):
    result, _ = import_probe("import varnox.durnett as m\n" + prelude)
    chain = result["chain"]
    assert chain[0][1] == LOAD_ERROR.format(code=-1009)
    assert chain[1][1] == (DEP_PREFIX.format(name="varnox.durnett")
                           + f"The varnox.durnett module found does not have '{attr}' attribute to check "
                           "version compatibility.")
    assert len(chain) == 2


@pytest.mark.parametrize("module, attr, capsule, code", [
    ("varnox.kelvash", "_C_APITV1_Size", "varnox.kelvash._C_APITV1_Size", -1009),
    ("varnox.kelvash.imaging", "_C_APIT_EmfType", "varnox.kelvash.imaging._C_APIT_EmfType", -1009),
    ("varnox.durnett", "_C_APIT_Enum", "varnox.durnett._C_APIT_Enum", -1009),
    ("varnox.brivale", "_C_APIF", "varnox.brivale._C_APIF", -1008),
])
def test_missing_capsule(import_probe, module, attr, capsule, code):
    top, _, rest = module.partition(".")[2].partition(".")
    prelude = f"import varnox.{top} as m\n" + (f"m = m.{rest}\n" if rest else "") + f"del m.{attr}"
    result, _ = import_probe(prelude)
    chain = result["chain"]
    assert chain[0][1] == LOAD_ERROR.format(code=code)
    assert chain[1] == ["ImportError", f"can't import capsule '{capsule}'", True]
    assert chain[2][0] == "AttributeError"


def test_hook_dirs(run_py):
    run = run_py("""
        import os, varnox.tabrix as t
        d = os.path.dirname(t.__file__)
        dirs = t.get_pyinstaller_hook_dirs()
        assert dirs == [os.path.join(d, "__pyinstaller")] + [
            os.path.join(d, x, "__pyinstaller") for x in ("tabrix", "kelvash", "durnett", "brivale", "tessorn")], dirs
        try:
            t.get_pyinstaller_hook_dirs(1)
        except TypeError as e:
            print("TypeError", e)
        print(repr(t.get_pyinstaller_hook_dirs.__doc__))
    """).check()
    lines = run.stdout.splitlines()
    # the interpreter's own message: from 3.9 on it names the function by its module too
    name = "varnox.tabrix.get_pyinstaller_hook_dirs" if sys.version_info >= (3, 9) else "get_pyinstaller_hook_dirs"
    assert lines[0] == f"TypeError {name}() takes no arguments (1 given)"
    assert lines[1] == repr("Function required by PyInstaller. Returns paths to module\n"
                            "PyInstaller hooks. Not intended to be called explicitly.\n\n")


def dynamic_symbols(library):
    """The names a shared library defines for other libraries of the process."""
    listing = subprocess.run(["nm", "-D", "--defined-only", str(library)], stdout=subprocess.PIPE,
                             universal_newlines=True, check=True).stdout
    return [line.split()[-1] for line in listing.splitlines() if line.strip()]


def extension_modules(stage):
    """Every extension module the build makes: the module, the siblings and
    the benchmark's floor module (in the build tree, where the run names it)."""
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    found = sorted((stage.py_dir / "varnox").glob("*" + suffix))
    build = os.environ.get("VARNOX_BUILD_DIR")
    if build:
        found += sorted((Path(build) / "bench").glob("*" + suffix))
    return [(path.name[:-len(suffix)], path) for path in found]


@pytest.mark.skipif(shutil.which("nm") is None, reason="nm is not installed")
def test_every_extension_exports_its_entry_point(stage):
    # Before 3.9 PyMODINIT_FUNC says nothing of visibility, and the tree builds
    # with hidden visibility: an entry point left hidden cannot be imported.
    modules = extension_modules(stage)
    assert {name for name, _ in modules} >= {"tabrix", "kelvash", "durnett", "brivale", "tessorn"}
    for name, path in modules:
        assert "PyInit_" + name in dynamic_symbols(path), path


@pytest.mark.skipif(shutil.which("nm") is None, reason="nm is not installed")
def test_entry_point_is_the_only_export(stage):
    # Nothing else of the extension (no C++ template instantiation either) is
    # visible to other libraries of the process.
    extension = stage.py_dir / "varnox" / ("tabrix" + sysconfig.get_config_var("EXT_SUFFIX"))
    assert dynamic_symbols(extension) == ["PyInit_tabrix"]
