"""Runtime discovery, loading, the domain start and its trace, and failures of
the runtime host during start-up (code -1007 with a TypeError cause)."""
import json
import os
import sys

import pytest

from host_probe import trace_lines

LOAD_ERROR_1007 = "One or more errors occurred while loading the module 'varnox.tabrix' (-1007)"
NETCORE_VAR = "NETCORE_WRAPPER_NETCORE_DIR_varnox"
ASSEMBLY_VAR = "NETCORE_WRAPPER_ASSEMBLY_DIR_varnox"
MISSING_METHOD = -2146233069  # COR_E_MISSINGMETHOD as a signed 32-bit value


def host_failure(result):
    """The TypeError text behind a -1007 import failure."""
    chain = result["chain"]
    assert chain[0] == ["ImportError", LOAD_ERROR_1007, True], chain
    assert chain[1][0] == "TypeError", chain
    assert len(chain) == 2, chain
    return chain[1][1]


def binding_text(cls, member, code):
    return (f"While initializing the host for the '{cls} (Assembly=BdrInterop.Varnox.Tabrix)' type, "
            f"an error occurred - Method '{member}' not found (error={code})")


def test_trace_of_a_successful_start_and_shutdown(import_probe, stage):
    result, run = import_probe(env={"COREHOST_TRACE": "1"})
    assert result["ok"], result
    runtime_dir = str(stage.runtime_dir)
    assemblies = f"{stage.assembly_root / 'tabrix'};{runtime_dir}"
    exe = os.path.realpath(sys.executable)
    assert trace_lines(run.stdout) == [
        "CLR host tracing enabled",
        "Initializing .NET Core host...",
        f"NETCORE_DIR: '{runtime_dir}'",
        f"PRODUCT_ASSEMBLY_DIR: '{assemblies}'",
        f"Loading: '{runtime_dir}/varnox.embed.ostrane.dll'",
        "Try get module...",
        "No existed module...",
        "wrap dll loaded",
        f"Loading2: '{runtime_dir}/coreclr.dll'",
        ".NET Core host ready.",
        "Creating default AppDomain...",
        f"APP_PATH: '{assemblies}'",
        f"APP_NI_PATHS: '{assemblies}'",
        f"NATIVE_DLL_SEARCH_DIRECTORIES: '{assemblies}'",
        f"HOST_EXE_PATH: '{exe}'",
        "Default AppDomain ready.",
        "Shutdowning .NET Core host...",
        ".NET Core host is down: 0",
    ]


@pytest.mark.parametrize("value, on", [("0", False), ("-1", False), ("abc", False), ("", False),
                                       ("1", True), ("2x", True), (" +3", True)])
def test_trace_switch(import_probe, value, on):
    result, run = import_probe(env={"COREHOST_TRACE": value})
    assert result["ok"]
    lines = trace_lines(run.stdout)
    assert (lines[:1] == ["CLR host tracing enabled"]) == on
    assert bool(lines) == on


def test_domain_properties(run_py, stage):
    """What the module gives the wrapper, and what the real runtime gets from it."""
    run = run_py(f"""
        import ctypes, json, os, sys
        import varnox.tabrix
        w = ctypes.CDLL({str(stage.wrapper)!r})
        for f in ("refhost_wrapper_domain_name", "refhost_wrapper_exe_path",
                  "refhost_wrapper_property_key", "refhost_wrapper_property_value"):
            getattr(w, f).restype = ctypes.c_char_p
        def props(passed):
            return [[w.refhost_wrapper_property_key(passed, i).decode(),
                     w.refhost_wrapper_property_value(passed, i).decode()]
                    for i in range(w.refhost_wrapper_property_count(passed))]
        print(json.dumps([w.refhost_wrapper_domain_name().decode(),
                          w.refhost_wrapper_exe_path().decode() == os.path.realpath(sys.executable),
                          props(0), props(1)]))
    """).check()
    domain, exe_matches, given, passed = json.loads(run.stdout)
    assemblies = f"{stage.assembly_root / 'tabrix'};{stage.runtime_dir}"
    assert domain == "VarnoxCLRHostDomain" and exe_matches
    assert given == [
        ["TRUSTED_PLATFORM_ASSEMBLIES", ""],
        ["APP_PATHS", assemblies],
        ["APP_NI_PATHS", assemblies],
        ["NATIVE_DLL_SEARCH_DIRECTORIES", assemblies],
        ["AppDomainCompatSwitch", "UseLatestBehaviorWhenTFMNotSpecified"],
    ]
    # The runtime gets the framework assemblies of its directory and ':'-joined path lists.
    tpa = passed[0][1].split(":")
    assert passed[0][0] == "TRUSTED_PLATFORM_ASSEMBLIES"
    assert f"{stage.runtime_dir}/System.Private.CoreLib.dll" in tpa
    assert all(p.endswith(".dll") and os.path.dirname(p) == str(stage.runtime_dir) for p in tpa)
    assert not {f"{stage.runtime_dir}/coreclr.dll", str(stage.wrapper)} & set(tpa)  # native, not managed
    assert passed[1:] == [[k, v.replace(";", ":")] for k, v in given[1:4]] + [given[4]]


def test_newest_runtime_directory_holding_the_wrapper_wins(import_probe, runtime_tree):
    runtime_tree("netcore6.0")
    chosen = runtime_tree("netcore8.0")
    runtime_tree("netcore10.0", wrapper=False)
    for name in ("netcore12", "netcore12.0.1", "netcore.0", "NetCore12.0", "netcore12.x", "xnetcore12.0"):
        runtime_tree(name)  # not runtime directories: skipped
    (runtime_tree.root / "netcore13.0").write_text("a file, not a directory")
    result, run = import_probe(env={NETCORE_VAR: runtime_tree.root, "COREHOST_TRACE": "1"})
    assert result["ok"], result
    assert f"NETCORE_DIR: '{chosen}'" in trace_lines(run.stdout)


def test_leading_zeros_in_runtime_directory_names(import_probe, runtime_tree):
    runtime_tree("netcore8.0")
    chosen = runtime_tree("netcore08.01")
    result, run = import_probe(env={NETCORE_VAR: runtime_tree.root, "COREHOST_TRACE": "1"})
    assert result["ok"], result
    assert f"NETCORE_DIR: '{chosen}'" in trace_lines(run.stdout)


def test_a_runtime_root_under_a_long_path_is_found(import_probe, runtime_tree, tmp_path, stage):
    # The platform's own path limit holds, not a 259-unit cap on each join:
    # the root, its runtime directory and the wrapper's path all exceed it.
    runtime_tree("netcore8.0")
    long_dir = tmp_path / ("d" * 120) / ("e" * 120) / ("f" * 40)
    long_dir.mkdir(parents=True)
    root = long_dir / "runtimes"
    root.symlink_to(runtime_tree.root)
    chosen = root / "netcore8.0"
    assert len(str(root)) > 277 and len(str(chosen / stage.wrapper.name)) > 277
    result, run = import_probe(env={NETCORE_VAR: root, "COREHOST_TRACE": "1"})
    assert result["ok"], result
    assert f"NETCORE_DIR: '{chosen}'" in trace_lines(run.stdout)


def test_runtime_directory_version_beyond_32_bits(import_probe, runtime_tree):
    runtime_tree("netcore8.0")
    runtime_tree("netcore99999999999.0", wrapper=False)
    result, _ = import_probe(env={NETCORE_VAR: runtime_tree.root})
    assert host_failure(result) == "stoi argument out of range"


@pytest.mark.parametrize("value", ["", "/nonexistent/runtimes"])
def test_no_runtime_directory_falls_back_to_the_executable_directory(import_probe, value):
    result, run = import_probe(env={NETCORE_VAR: value, "COREHOST_TRACE": "1"})
    exe_dir = os.path.dirname(os.path.realpath(sys.executable)) + "/"
    assert f"NETCORE_DIR: '{exe_dir}'" in trace_lines(run.stdout)
    assert host_failure(result) == "DynamicLibrary::load"


def test_neither_variable_set(import_probe):
    result, run = import_probe(env={NETCORE_VAR: None, ASSEMBLY_VAR: None, "COREHOST_TRACE": "1"})
    exe_dir = os.path.dirname(os.path.realpath(sys.executable)) + "/"
    lines = trace_lines(run.stdout)
    assert f"NETCORE_DIR: '{exe_dir}'" in lines
    assert f"PRODUCT_ASSEMBLY_DIR: '{exe_dir}'" in lines  # the one directory, once
    assert host_failure(result) == "DynamicLibrary::load"


def test_assembly_directories_put_kelvash_last(import_probe, tmp_path, stage):
    root = tmp_path / "assemblies"
    for name in ("a", "kelvash", "b", "c"):
        (root / name).mkdir(parents=True)
    (root / "not-a-dir").write_text("")
    (root / "tabrix").symlink_to(stage.assembly.parent)
    result, run = import_probe(env={ASSEMBLY_VAR: root, "COREHOST_TRACE": "1"})
    assert result["ok"], result
    # the others in reverse enumeration order, then kelvash, then the runtime directory
    others = [str(root / n) for n in reversed(os.listdir(root)) if n not in ("kelvash", "not-a-dir")]
    expected = ";".join(others + [str(root / "kelvash"), str(stage.runtime_dir)])
    assert f"PRODUCT_ASSEMBLY_DIR: '{expected}'" in trace_lines(run.stdout)


def test_runtime_directory_already_among_assembly_directories(import_probe, tmp_path, runtime_tree, stage):
    chosen = runtime_tree("netcore8.0")
    os.symlink(stage.assembly, chosen / stage.assembly.name)
    result, run = import_probe(env={NETCORE_VAR: runtime_tree.root, ASSEMBLY_VAR: runtime_tree.root,
                                    "COREHOST_TRACE": "1"})
    assert result["ok"], result
    assert f"PRODUCT_ASSEMBLY_DIR: '{chosen}'" in trace_lines(run.stdout)


@pytest.mark.parametrize("setup, env, text", [
    ("no coreclr", {}, "init ostrane"),
    ("stage", {"VARNOX_REFHOST_FAIL_LOAD": "1"}, "init ostrane"),
    ("stage", {"VARNOX_REFHOST_INITIALIZE_RESULT": "-1"}, "coreclr_initialize failed (0xffffffff)"),
    ("stage", {"VARNOX_REFHOST_INITIALIZE_RESULT": "0x80004005"}, "coreclr_initialize failed (0x80004005)"),
])
def test_runtime_start_failures(import_probe, runtime_tree, stage, setup, env, text):
    if setup == "no coreclr":
        runtime_tree("netcore8.0", coreclr=False)
        env = dict(env, **{NETCORE_VAR: runtime_tree.root})
    result, _ = import_probe(env=env)
    message = host_failure(result)
    assert message.startswith(text)
    if text.startswith("coreclr_initialize"):
        assemblies = f"{stage.assembly_root / 'tabrix'};{stage.runtime_dir}"
        exe = os.path.realpath(sys.executable)
        assert message == (
            f"{text} [<APP_DOMAIN_NAME>='VarnoxCLRHostDomain',<HOST_EXE_PATH>='{exe}',"
            f"<TRUSTED_PLATFORM_ASSEMBLIES>='',<APP_PATHS>='{assemblies}',<APP_NI_PATHS>='{assemblies}',"
            f"<NATIVE_DLL_SEARCH_DIRECTORIES>='{assemblies}',"
            "<AppDomainCompatSwitch>='UseLatestBehaviorWhenTFMNotSpecified']")


def test_failed_domain_start_is_not_shut_down(import_probe):
    result, run = import_probe(env={"VARNOX_REFHOST_INITIALIZE_RESULT": "-1", "COREHOST_TRACE": "1"})
    assert not result["ok"]
    lines = trace_lines(run.stdout)
    assert "Default AppDomain ready." not in lines
    assert not any(line.startswith("Shutdowning") for line in lines)


def test_missing_wrapper_export(import_probe, runtime_tree, tmp_path, stage):
    # A library under the wrapper's file name without its entry points: the
    # runtime library itself.
    directory = runtime_tree("netcore8.0", wrapper=False)
    (directory / stage.wrapper.name).symlink_to(stage.coreclr)
    result, _ = import_probe(env={NETCORE_VAR: runtime_tree.root})
    assert host_failure(result) == "No such symbol: ostrane_initialize"


@pytest.mark.parametrize("hidden, cls, member, code", [
    ("Varnox.Bindrel.Interop.ExchangeHost.GetTypeName", "Varnox.Bindrel.Interop.ExchangeHost",
     "GetTypeName", MISSING_METHOD),
    ("Varnox.Bindrel.Interop.ExchangeHost.SetPyStrBuilderCallback;"
     "Varnox.Bindrel.Interop.ExchangeHost.SetPyUnraisableStrBuilderCallback",
     "Varnox.Bindrel.Interop.ExchangeHost", "SetPyUnraisableStrBuilderCallback", MISSING_METHOD),
    ("Varnox.Bindrel.Interop.ExchangeHost.FreePendingArgs=-5", "Varnox.Bindrel.Interop.ExchangeHost",
     "FreePendingArgs", -5),
    ("Varnox.Bindrel.Interop.ExchangeHost.BoxStcTarget", "Varnox.Bindrel.Interop.ExchangeHost",
     "BoxStcTarget", MISSING_METHOD),
    ("Varnox.Bindrel.Interop.ObjectHost.ToStringOfObj", "Varnox.Bindrel.Interop.ObjectHost",
     "ToStringOfObj", MISSING_METHOD),
    ("Varnox.Bindrel.Interop.ObjectHost.Dispose", "Varnox.Bindrel.Interop.ObjectHost",
     "Dispose", MISSING_METHOD),
])
def test_missing_host_member(import_probe, hidden, cls, member, code):
    result, _ = import_probe(env={"VARNOX_REFHOST_HIDDEN_MEMBERS": hidden})
    assert host_failure(result) == binding_text(cls, member, code)


def test_object_host_failure_is_permanent(run_py, stage):
    # The second attempt rebinds ExchangeHost and hands the callbacks over
    # again, calls InitServices again, but does not bind ObjectHost again.
    run = run_py(f"""
        import ctypes, sys
        texts = []
        for attempt in range(2):
            try:
                import varnox.tabrix
            except ImportError as e:
                texts.append(str(e.__cause__))
        from control_binding import ControlLibrary
        asm = ControlLibrary()
        print(texts[0] == texts[1], asm.refhost_init_services_calls())
        print(texts[0])
    """, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": "Varnox.Bindrel.Interop.ObjectHost.Dispose"}).check()
    first, text = run.stdout.splitlines()
    assert first == "True 2"
    assert text == binding_text("Varnox.Bindrel.Interop.ObjectHost", "Dispose", MISSING_METHOD)


def test_wrapper_already_loaded_by_another_module(run_py, stage):
    # Another module owns the runtime: it loaded the wrapper library and
    # started the domain. The import reuses both and never shuts down.
    run = run_py(f"""
        import ctypes
        w = ctypes.CDLL({str(stage.wrapper)!r})
        assert w.ostrane_load({str(stage.coreclr)!r}.encode('utf-16-le') + bytes(2))
        paths = {f"{stage.assembly.parent}".encode()!r}
        keys = (ctypes.c_char_p * 1)(b"APP_PATHS")
        values = (ctypes.c_char_p * 1)(paths)
        assert w.ostrane_initialize(b"/x", b"OtherDomain", 1, keys, values) == 0
        import varnox.tabrix as t
        print("imported", t.VERSION)
    """, env={"COREHOST_TRACE": "1", NETCORE_VAR: "/nonexistent"}).check()
    lines = trace_lines(run.stdout)
    assert "Using existed module..." in lines
    assert not any(line.startswith(("Loading2", "Creating default AppDomain", "Shutdowning")) for line in lines)
    assert "imported 25.6.0.0" in run.stdout


def test_wrapper_already_loaded_without_a_domain(run_py, stage):
    run = run_py(f"""
        import ctypes
        ctypes.CDLL({str(stage.wrapper)!r})
        try:
            import varnox.tabrix
        except ImportError as e:
            print(e.__cause__)
    """, env={NETCORE_VAR: "/nonexistent"}).check()
    assert run.stdout.strip() == binding_text("Varnox.Bindrel.Interop.ExchangeHost", "GetTypeName", -2147418113)


def test_path_that_cannot_be_converted(import_probe, tmp_path, stage):
    # A name holding an unpaired surrogate (three-byte form) cannot become UTF-8.
    root = tmp_path / "assemblies"
    root.mkdir()
    os.mkdir(os.fsencode(root) + b"/\xed\xa0\x80")
    result, run = import_probe(env={ASSEMBLY_VAR: root, "COREHOST_TRACE": "1"})
    assert host_failure(result) == "bad conversion"
    # The trace still shows the directory, the unit in the form it has on disk.
    shown = (os.fsencode(root) + b"/\xed\xa0\x80;" + os.fsencode(stage.runtime_dir)).decode("utf-8", "replace")
    assert f"PRODUCT_ASSEMBLY_DIR: '{shown}'" in trace_lines(run.stdout)
