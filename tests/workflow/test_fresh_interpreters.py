"""The interpreters the tests start find what this run's PYTHONPATH gives
(the test tools of an interpreter of one's own), after the stage tree and the
tests, which nothing on that path can shadow."""
import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

TESTS_DIR = Path(__file__).resolve().parents[1]
WHERE = ("import json, control_binding, tool_of_the_caller, varnox; "
         "print(json.dumps([m.__file__ for m in (control_binding, tool_of_the_caller, varnox)]))")


@pytest.fixture
def caller_path(stage, tmp_path, monkeypatch):
    """This run's PYTHONPATH: a folder that is missing, then one with a tool,
    a stage tree of its own and a module of the tests' name."""
    folder = tmp_path / "caller"
    (folder / "varnox").mkdir(parents=True)
    for name in ("varnox/__init__.py", "control_binding.py", "tool_of_the_caller.py"):
        (folder / name).write_text("")
    monkeypatch.setattr(stage, "caller_path", [str(tmp_path / "missing"), str(folder)])
    return folder


@pytest.mark.parametrize("own_path", [False, True], ids=["the stage path", "a path of the test's own"])
def test_a_fresh_interpreter_finds_the_callers_path_after_the_stage_tree_and_the_tests(stage, caller_path, own_path):
    changes = {"PYTHONPATH": os.pathsep.join([str(stage.py_dir), str(TESTS_DIR)])} if own_path else {}
    run = subprocess.run([sys.executable, "-c", WHERE], env=stage.env(**changes), cwd=caller_path.parent,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=60)
    assert run.returncode == 0, run.stderr
    binding, tool, package = json.loads(run.stdout)
    assert (binding, tool, package) == (str(TESTS_DIR / "control_binding.py"),
                                        str(caller_path / "tool_of_the_caller.py"),
                                        str(stage.py_dir / "varnox" / "__init__.py"))


def test_a_test_that_removes_the_path_gets_none(stage, caller_path):
    assert "PYTHONPATH" not in stage.env(PYTHONPATH=None)
