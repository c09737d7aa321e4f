"""Helpers for start-up tests: every import runs in a fresh interpreter."""
import shutil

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
    """Builds a root of runtime directories; `make(name, wrapper=True, coreclr=True)`."""
    root = tmp_path / "runtimes"
    root.mkdir()

    def make(name, wrapper=True, coreclr=True):
        directory = root / name
        directory.mkdir()
        if wrapper:
            shutil.copy(stage.wrapper, directory / stage.wrapper.name)
        if coreclr:
            shutil.copy(stage.coreclr, directory / stage.coreclr.name)
        return directory
    make.root = root
    return make
