"""The leak hunt plugin, run on a small test file in a fresh pytest."""
import re
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

from leakhunt.plugin import consistent_growth, parse_leaks, parse_shard

TESTS_DIR = Path(__file__).resolve().parents[1]

SAMPLE = '''
import ctypes, sys
import varnox.tabrix  # starts the runtime
from control_binding import ControlLibrary
lib = ControlLibrary()
lib.refhost_new_object.restype, lib.refhost_new_object.argtypes = ctypes.c_uint64, (ctypes.c_char_p,)
lib.refhost_release.argtypes = (ctypes.c_uint64,)
kept = []

def test_clean():
    lib.refhost_release(lib.refhost_new_object(b"Varnox.Tests.Clean"))
    kept[:] = [object()]          # replaced, not grown

def test_handles_grow():
    lib.refhost_new_object(b"Varnox.Tests.Forgotten")

def test_references_grow():
    kept.append(object())

def test_fails_on_its_own():
    assert False, "its own failure"
'''


@pytest.mark.parametrize("parse, text, expected", [
    (parse_leaks, "2:4", (2, 4)), (parse_leaks, "0:1", (0, 1)), (parse_leaks, " 3 : 5 ", (3, 5)),
    (parse_shard, "0/1", (0, 1)), (parse_shard, "2/3", (2, 3)),
])
def test_parse(parse, text, expected):
    assert parse(text) == expected


@pytest.mark.parametrize("parse, text", [(parse_leaks, t) for t in ["2", "a:b", "2:0", "-1:2", "1:2:3", ""]] +
                                        [(parse_shard, t) for t in ["3/3", "1", "a/2", "-1/2", "0/0", "1/2/3"]])
def test_parse_refuses(parse, text):
    with pytest.raises(ValueError):
        parse(text)


def test_shards_share_the_tests(stage, tmp_path):
    """Every test runs in exactly one of the shards."""
    (tmp_path / "test_many.py").write_text("import pytest\n@pytest.mark.parametrize('i', range(7))\ndef test_i(i):\n    pass\n")
    ran = []
    for k in range(3):
        run = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p", "leakhunt.plugin",
                              f"--leak-shard={k}/3", "--collect-only", "."],
                             env=stage.env(PYTHONPATH=f"{TESTS_DIR}"), cwd=tmp_path,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
        assert run.returncode == 0, run.stdout + run.stderr
        ran += [line for line in run.stdout.splitlines() if "::" in line]
    assert sorted(ran) == sorted(f"test_many.py::test_i[{i}]" for i in range(7))


@pytest.mark.parametrize("deltas, leaked", [([1, 1, 1], True), ([3, 1, 2], True), ([1, 0, 1], False),
                                            ([0, 0, 0], False), ([2, -1, 2], False), ([], False)])
def test_consistent_growth(deltas, leaked):
    assert consistent_growth(deltas) is leaked


def test_hunt(stage, tmp_path):
    # Three warm-up runs: the interpreter's first executions of a function
    # specialise its code, which a debug interpreter counts as new references.
    sample = tmp_path / "test_sample.py"
    sample.write_text(SAMPLE)
    run = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p", "leakhunt.plugin", "--leaks=3:4",
         "-rf", str(sample)],
        env=stage.env(PYTHONPATH=f"{stage.py_dir}:{TESTS_DIR}", VARNOX_STAGE=stage.assembly.parents[2]),
        cwd=tmp_path, stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
    out = run.stdout
    failed = {line.split("::")[1].split(" ")[0] for line in out.splitlines() if line.startswith("FAILED")}
    expected = {"test_handles_grow", "test_fails_on_its_own"}
    if hasattr(sys, "gettotalrefcount"):   # references are counted by debug interpreters only
        expected.add("test_references_grow")
        # each run keeps one object; how many references that adds depends on the list's growth
        assert re.search(r"leaked \[[1-9]\d*(, [1-9]\d*){3}\] references, sum=\d+", out), out
    assert failed == expected, out
    assert "leaked [1, 1, 1, 1] reference-host handles, sum=4" in out
    assert "its own failure" in out


def test_bad_option_is_a_usage_error(stage, tmp_path):
    (tmp_path / "test_empty.py").write_text("def test_nothing():\n    pass\n")
    run = subprocess.run([sys.executable, "-m", "pytest", "-q", "-p", "leakhunt.plugin", "--leaks=3", "."],
                         env=stage.env(PYTHONPATH=f"{TESTS_DIR}"), cwd=tmp_path,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
    assert run.returncode == 4 and "--leaks expects WARMUP:RUNS" in run.stderr
