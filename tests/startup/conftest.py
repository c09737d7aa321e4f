"""Helpers for start-up tests: every import runs in a fresh interpreter."""
import pytest

from host_probe import IMPORT_PROBE, probe_result


@pytest.fixture
def import_probe(run_py):
    """Imports varnox.tabrix in a fresh interpreter, after `prelude`, and
    returns (result, run)."""
    def probe(prelude="", env=None):
        run = run_py(prelude + "\n" + IMPORT_PROBE, env=env)
        return probe_result(run), run
    return probe


@pytest.fixture
def runtime_tree(tmp_path, stage):
    """Builds a root of runtime directories; `make(name, wrapper=True, coreclr=True)`.
    Each is a link to every file of the stage's runtime directory (the runtime
    needs its JIT and framework beside it), less the wrapper or coreclr.dll."""
    root = tmp_path / "runtimes"
    root.mkdir()
    left_out = {stage.wrapper.name: "wrapper", stage.coreclr.name: "coreclr"}

    def make(name, wrapper=True, coreclr=True):
        directory = root / name
        directory.mkdir()
        wanted = {"wrapper": wrapper, "coreclr": coreclr}
        for entry in stage.runtime_dir.iterdir():
            if wanted.get(left_out.get(entry.name), True):
                (directory / entry.name).symlink_to(entry.resolve() if entry.name != stage.wrapper.name else entry)
        return directory
    make.root = root
    return make
