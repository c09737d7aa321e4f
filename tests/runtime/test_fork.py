"""The runtime and fork(): a forked child never enters the parent's runtime
(every call raises one RuntimeError, and nothing is given back at its exit),
its exit does not wait for the runtime, and the parent goes on unharmed.
Parent and child run in a fresh interpreter, each run with a time limit that
ends the whole process group."""
import json
import os
import signal
import subprocess
import sys
import textwrap

import pytest

TIME_LIMIT = 90

# The parent's part of every script: a workbook with a value, then a fork
# whose child runs CHILD and ends as it ends; the parent waits for it (with a
# limit), then shows that its own runtime still works.
FORK_SCRIPT = r'''
import gc, io, json, os, pickle, sys, time
import varnox.tabrix as t


def exit_code(status):
    """A wait status as an exit code, a signal's as its negative number (os.waitstatus_to_exitcode, 3.9)."""
    return os.WEXITSTATUS(status) if os.WIFEXITED(status) else -os.WTERMSIG(status)


wb = t.Workbook()
cells = wb.worksheets[0].cells
cells.get("A1").put_value("before")
pid = os.fork()
if pid == 0:
    print("child started")  # not flushed: the child's exit must flush it
{child}
    sys.exit(0)
deadline = time.monotonic() + 60
while True:
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    if time.monotonic() > deadline:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        status = None
        break
    time.sleep(0.05)
cells.get("A2").put_value("after")
saved = io.BytesIO()
wb.save(saved, t.SaveFormat.XLSX)
again = t.Workbook(io.BytesIO(saved.getvalue()))
print("PARENT " + json.dumps({{
    "child_exit": None if status is None else exit_code(status),
    "values": [again.worksheets[0].cells.get(n).value for n in ("A1", "A2")],
}}), flush=True)
'''

# In the child: each call stands for a road into .NET; the outcome of each is
# printed as the child's result.
CALLS_IN_CHILD = r'''
    calls = {
        "property of a parent's object": lambda: wb.worksheets,
        "method of a parent's object": lambda: cells.get("A1"),
        "constructor": lambda: t.Workbook(),
        "type first used in the child": lambda: t.StreamProviderOptions(),
        "value type": lambda: t.CellArea(),
        "repr": lambda: repr(wb),
        "hash": lambda: hash(cells),
        "equality": lambda: wb == cells,
        "dispose": lambda: wb.__exit__(None, None, None),
        "static method": lambda: t.FileFormatUtil.detect_file_format(io.BytesIO(b"x")),
    }
    outcome = {}
    for name, call in calls.items():
        try:
            call()
            outcome[name] = "no error"
        except Exception as exc:
            again = pickle.loads(pickle.dumps(exc))
            outcome[name] = [type(again).__name__, list(again.args)]
    print("CHILD " + json.dumps(outcome))
    del wb, cells
    gc.collect()
'''


def run_script(stage, path, *args, timeout=TIME_LIMIT):
    """Runs a script in a fresh interpreter of the stage tree; on time-out
    the whole process group (forked children too) is killed."""
    proc = subprocess.Popen([sys.executable, str(path), *args], env=stage.env(), cwd=path.parent,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        pytest.fail(f"no end within {timeout} s\nstdout:\n{out.decode()}\nstderr:\n{err.decode()}")
    return proc.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def tagged(out, tag):
    for line in out.splitlines():
        if line.startswith(tag + " "):
            return json.loads(line[len(tag) + 1:])
    raise AssertionError(f"no {tag} line in:\n{out}")


def fork_run(tmp_path, stage, child):
    script = tmp_path / "fork_script.py"
    script.write_text(FORK_SCRIPT.format(child=textwrap.indent(textwrap.dedent(child), "    ")))
    code, out, err = run_script(stage, script)
    assert code == 0, f"parent exit {code}\nstdout:\n{out}\nstderr:\n{err}"
    return tagged(out, "PARENT"), out, err


def assert_forked_runtime_error(outcome):
    kind, args = outcome
    assert kind == "RuntimeError" and len(args) == 1, outcome
    assert "cannot be used after fork()" in args[0] and "'spawn' start method of multiprocessing" in args[0]


@pytest.mark.parametrize("ending, exit_code", [
    ("pass", 0),                      # falls through to sys.exit(0)
    ("sys.exit(3)", 3),
    ("raise ValueError('child')", 1),
    # a signal ends the child as it would have before the runtime came, and
    # reaches nothing of the parent's (a pool ends its workers so)
    ("import signal; os.kill(os.getpid(), signal.SIGTERM); time.sleep(30)", -15),
])
def test_a_child_that_never_uses_the_module_ends_with_its_status(tmp_path, stage, ending, exit_code):
    parent, out, err = fork_run(tmp_path, stage, ending)
    assert parent == {"child_exit": exit_code, "values": ["before", "after"]}
    assert "child started" in out.splitlines()


def test_every_call_in_a_child_raises_and_the_parent_is_unharmed(tmp_path, stage):
    parent, out, err = fork_run(tmp_path, stage, CALLS_IN_CHILD)
    outcome = tagged(out, "CHILD")
    assert outcome.keys() >= {"constructor", "repr", "dispose"}
    for result in outcome.values():
        assert_forked_runtime_error(result)
    # The parent's objects dropped in the child give nothing back and report nothing.
    assert "Exception ignored" not in err, err
    assert parent == {"child_exit": 0, "values": ["before", "after"]}


def test_a_grandchild_is_refused_too(tmp_path, stage):
    parent, out, err = fork_run(tmp_path, stage, r'''
        inner = os.fork()
        if inner == 0:
            try:
                t.Workbook()
            except RuntimeError as exc:
                print("GRANDCHILD " + json.dumps(str(exc)))
            sys.exit(5)
        os._exit(exit_code(os.waitpid(inner, 0)[1]))
    ''')
    assert "cannot be used after fork()" in tagged(out, "GRANDCHILD")
    assert parent == {"child_exit": 5, "values": ["before", "after"]}


POOL_SCRIPT = r'''
import json, multiprocessing, sys
import varnox.tabrix as t

def cell_text(text):
    wb = t.Workbook()
    wb.worksheets[0].cells.get("B2").put_value(text)
    return wb.worksheets[0].cells.get("B2").value

if __name__ == "__main__":
    wb = t.Workbook()  # the runtime runs in the parent before the pool starts
    with multiprocessing.get_context(sys.argv[1]).Pool(2) as pool:
        try:
            result = ["ok", pool.map(cell_text, ["x", "y", "z"], chunksize=1)]
        except Exception as exc:
            result = [type(exc).__name__, list(exc.args)]
    wb.worksheets[0].cells.get("A1").put_value("parent")
    result.append(wb.worksheets[0].cells.get("A1").value)
    print("POOL " + json.dumps(result), flush=True)
'''


@pytest.mark.parametrize("method", ["spawn", "fork"])
def test_multiprocessing_pool(tmp_path, stage, method):
    script = tmp_path / "pool_script.py"
    script.write_text(POOL_SCRIPT)
    code, out, err = run_script(stage, script, method)
    assert code == 0, f"exit {code}\nstdout:\n{out}\nstderr:\n{err}"
    kind, value, parent_value = tagged(out, "POOL")
    if method == "spawn":
        assert [kind, value] == ["ok", ["x", "y", "z"]]
    else:
        assert_forked_runtime_error([kind, value])
    assert parent_value == "parent"
