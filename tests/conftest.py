"""Shared fixtures: the stage tree and fresh interpreters for import-time tests."""
import atexit
import os
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

STAGE = Path(os.environ.get("VARNOX_STAGE", Path(__file__).resolve().parents[1] / "build" / "stage"))
PY_DIR = STAGE / "python"
RUNTIME_ROOT = STAGE / "runtime"
ASSEMBLY_ROOT = STAGE / "assemblies"
TESTS_DIR = Path(__file__).resolve().parent


def _runtime_version(path):
    return tuple(int(part) for part in path.name[len("netcore"):].split("."))


# The newest runtime directory of the stage tree, as the host chooses it.
RUNTIME_DIR = max(RUNTIME_ROOT.glob("netcore*.*"), key=_runtime_version, default=RUNTIME_ROOT / "netcore10.0")
WRAPPER = RUNTIME_DIR / "varnox.embed.ostrane.dll"
CORECLR = RUNTIME_DIR / "coreclr.dll"
ASSEMBLY = ASSEMBLY_ROOT / "tabrix" / "BdrInterop.Varnox.Tabrix.dll"

NETCORE_VAR = "NETCORE_WRAPPER_NETCORE_DIR_varnox"
ASSEMBLY_VAR = "NETCORE_WRAPPER_ASSEMBLY_DIR_varnox"

# In-process tests import from the stage tree too.
os.environ.setdefault(NETCORE_VAR, str(RUNTIME_ROOT))
os.environ.setdefault(ASSEMBLY_VAR, str(ASSEMBLY_ROOT))
# The tests read the reference host's journal, which is off unless asked for:
# here, in fresh interpreters (Stage.env) and in whatever they start.
JOURNAL_VAR = "VARNOX_REFHOST_JOURNAL"
os.environ[JOURNAL_VAR] = "1"
if str(PY_DIR) not in sys.path:
    sys.path.insert(0, str(PY_DIR))


def _close_worker_stdio():
    """A pytest-xdist worker runs under execnet, which points sys.stdin and
    sys.stdout at /dev/null through file objects of its own and never closes
    them: a debug interpreter reports each at exit ("ResourceWarning: unclosed
    file <_io.TextIOWrapper name=0 ...>"). They are closed here, descriptors 0
    and 1 staying open on /dev/null for whatever writes after."""
    for name, fd, mode in (("stdin", 0, "r"), ("stdout", 1, "w")):
        stream = getattr(sys, name)
        try:
            if stream is None or stream is getattr(sys, f"__{name}__") or stream.closed or stream.fileno() != fd:
                continue
        except (OSError, ValueError):  # not a file of its own
            continue
        spare = os.dup(fd)
        stream.close()
        os.dup2(spare, fd)
        os.close(spare)
        setattr(sys, name, open(fd, mode, closefd=False))


def pytest_configure(config):
    if hasattr(config, "workerinput"):  # a pytest-xdist worker
        atexit.register(_close_worker_stdio)


class Stage:
    # The PYTHONPATH this run was started with, each entry made absolute (an
    # empty one names the working folder, as the interpreter reads it): where
    # an interpreter of one's own finds the test tools (pytest, pytest-xdist,
    # openpyxl), which fresh interpreters need as much as this one.
    caller_path = [os.path.abspath(entry) for entry in os.environ["PYTHONPATH"].split(os.pathsep)] \
        if os.environ.get("PYTHONPATH") else []
    py_dir = PY_DIR
    runtime_root = RUNTIME_ROOT
    runtime_dir = RUNTIME_DIR
    assembly_root = ASSEMBLY_ROOT
    wrapper = WRAPPER
    coreclr = CORECLR
    assembly = ASSEMBLY

    @staticmethod
    def env(**changes):
        """The environment of a run from the stage tree, with changes (None
        removes). Its PYTHONPATH (the stage tree and the tests, or the one
        given) ends with this run's own."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("VARNOX_REFHOST_", "VARNOX_STANDIN_", "COREHOST_TRACE"))}
        # the tests folder too: fresh interpreters bind control members with control_binding
        env["PYTHONPATH"] = os.pathsep.join([str(PY_DIR), str(TESTS_DIR)])
        env[NETCORE_VAR] = str(RUNTIME_ROOT)
        env[ASSEMBLY_VAR] = str(ASSEMBLY_ROOT)
        env[JOURNAL_VAR] = "1"
        for key, value in changes.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = str(value)
        if "PYTHONPATH" in env:
            # The caller's entries come after the stage tree and the tests (or
            # the path a test gives), so that another stage tree on the
            # caller's path cannot shadow the one under test.
            entries = env["PYTHONPATH"].split(os.pathsep)
            entries += [entry for entry in Stage.caller_path if entry not in entries]
            env["PYTHONPATH"] = os.pathsep.join(entries)
        return env


@pytest.fixture(scope="session")
def stage():
    assert WRAPPER.exists(), f"stage tree not built: {WRAPPER} is missing"
    return Stage


class Run:
    def __init__(self, proc):
        self.returncode = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr

    def check(self):
        assert self.returncode == 0, f"exit {self.returncode}\nstdout:\n{self.stdout}\nstderr:\n{self.stderr}"
        return self


@pytest.fixture
def run_py(stage):
    """Runs code in a fresh interpreter with the stage environment (plus changes)."""
    def run(code, env=None, cwd=None, timeout=60):
        proc = subprocess.run(
            [sys.executable, "-c", textwrap.dedent(code)],
            env=stage.env(**(env or {})), cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        result = Run(proc)
        result.stdout = proc.stdout.decode("utf-8", "replace")
        result.stderr = proc.stderr.decode("utf-8", "replace")
        return result
    return run


@pytest.fixture(scope="session")
def tabrix(stage):
    """varnox.tabrix, imported into this process (which starts the runtime).
    Nothing imports it while tests are collected: tests that need it in this
    process take this fixture; the others run in fresh interpreters."""
    import varnox.tabrix
    return varnox.tabrix
