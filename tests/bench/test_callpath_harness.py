"""The call-path benchmark harness runs: one short run of every case through
the module and the hand-written floor, reported with its ratios. Nothing here
reads a figure."""
import os
import subprocess
import sys

HARNESS = os.path.join(os.path.dirname(__file__), "..", "..", "bench", "callpath.py")


def test_every_case_runs_once():
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")
    run = subprocess.run([sys.executable, HARNESS, "--quick"], env=env, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    for case in ("int32 property read", "replace, last overload (8)", "returned object wrapped",
                 "Cell.put_value over a block", "Cell.value over a block", "collection iteration", "array indexing"):
        assert any(line.startswith(case) for line in lines), case
    assert "Goals" in lines


def test_the_whole_task_runs_in_fresh_processes():
    task = os.path.join(os.path.dirname(HARNESS), "whole_task.py")
    run = subprocess.run([sys.executable, task, "--runs", "1", "--rows", "20"], capture_output=True, text=True,
                         timeout=180)
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith("whole task, 200 cells")
    assert [line.split()[0] for line in run.stdout.splitlines()[1:]] == ["import", "write", "save", "open", "read",
                                                                         "whole"]
