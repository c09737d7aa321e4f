"""scripts/test.sh checks its own options before it installs or builds
anything, and explains them: a wrong one is refused at once (exit 2)."""
import subprocess
from pathlib import Path

import pytest

TEST_SH = Path(__file__).resolve().parents[2] / "scripts" / "test.sh"


def run(*args):
    return subprocess.run(["bash", str(TEST_SH), *args], capture_output=True, text=True, timeout=30)


@pytest.mark.parametrize("args, message", [
    (["--jobs", "0"], "--jobs takes a positive number of processes, not '0'"),
    (["--jobs", "x"], "--jobs takes a positive number of processes, not 'x'"),
    (["--jobs=", "-k", "startup"], "--jobs takes a positive number of processes, not ''"),
    (["-k", "startup", "--jobs"], "--jobs needs a value"),
    (["--build-dir"], "--build-dir needs a value"),
    (["-DVARNOX_READY_TO_RUN=OFF"], "-DVARNOX_READY_TO_RUN=OFF changes the options of a build directory, "
                                    "which keeps them: name one with --build-dir DIR"),
])
def test_a_wrong_option_is_refused_before_anything_is_built(args, message):
    result = run(*args)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.splitlines() == [f"test.sh: {message}", "test.sh: see scripts/test.sh --help"]


def test_help_names_the_options_and_builds_nothing():
    result = run("--jobs", "0", "--help")  # --help answers before the options are judged
    assert (result.returncode, result.stderr) == (0, "")
    for option in ("--sanitize", "--debug-python", "--leak-hunt", "--jobs N", "--build-dir DIR", "-DNAME=VALUE",
                   "goes to pytest"):
        assert option in result.stdout, option
