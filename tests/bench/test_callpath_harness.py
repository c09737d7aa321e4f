"""The call-path benchmark harness runs: one short run of every case through
the module and the hand-written floor, reported with its ratios and with no
verdict, which so short a run cannot give. Nothing here reads a figure."""
import os
import subprocess
import sys
import textwrap

HARNESS = os.path.join(os.path.dirname(__file__), "..", "..", "bench", "callpath.py")


def test_every_case_runs_once():
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")
    run = subprocess.run([sys.executable, HARNESS, "--quick"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True, timeout=120)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    for case in ("int32 property read", "replace, last overload (8)", "returned object wrapped",
                 "Cell.put_value over a block", "Cell.value over a block", "collection iteration", "array indexing"):
        assert any(line.startswith(case) for line in lines), case
    assert not any("met" in line.split() for line in lines), run.stdout
    assert lines[-1].startswith("No verdicts: one short run of each case is too short to judge a goal by")


# Each `<name>_tuple` twin of the floor against its METH_FASTCALL method, in a
# fresh interpreter (the harness's setup binds the floor to the bridge): the
# same answer, and keywords and a wrong count refused as hand-written C does.
TWINS = textwrap.dedent("""
    import sys
    sys.path.insert(0, sys.argv[1])
    import callpath
    ns = callpath.setup()
    fwb, cell = ns["fwb"], ns["fblock"][0]
    for name, target, args in [
            ("unprotect", fwb, ("book.xlsx",)), ("replace", fwb, ("p", "book.xlsx")),
            ("replace_with_options", fwb, ("p", "book.xlsx", ns["fopts"])), ("create_style", fwb, ()),
            ("cell_index_to_name", ns["floor"].Workbook, (1, 2)), ("put_value", cell, (3,))]:
        fast, twin = getattr(target, name), getattr(target, name + "_tuple")
        answers = fast(*args), twin(*args, **{})
        same = answers[0] == answers[1] if name != "create_style" else type(answers[0]) is type(answers[1])
        print(name, "same" if same else answers)
        for bad_args, bad_keywords in ((args, {"x": 1}), (args + (1,), {})):
            try:
                twin(*bad_args, **bad_keywords)
                print("  accepted", bad_args, bad_keywords)
            except TypeError as error:
                print(" ", error)
""")


def test_the_floor_twins_answer_as_their_fastcall_methods_under_the_module_convention():
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")
    run = subprocess.run([sys.executable, "-c", TWINS, os.path.dirname(HARNESS)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
    assert run.returncode == 0, run.stderr
    counts = {"unprotect": 1, "replace": 2, "replace_with_options": 3, "create_style": 0, "cell_index_to_name": 2,
              "put_value": 1}
    expected = []
    for name, count in counts.items():
        expected += [f"{name} same", f"  {name}_tuple() takes no keyword arguments",
                     f"  {name}_tuple() takes exactly {count} arguments ({count + 1} given)"]
    assert run.stdout.splitlines() == expected


def test_the_whole_task_runs_in_fresh_processes():
    task = os.path.join(os.path.dirname(HARNESS), "whole_task.py")
    run = subprocess.run([sys.executable, task, "--runs", "1", "--rows", "20"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=180)
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith("whole task, 200 cells")
    assert [line.split()[0] for line in run.stdout.splitlines()[1:]] == ["import", "write", "save", "open", "read",
                                                                         "whole"]
