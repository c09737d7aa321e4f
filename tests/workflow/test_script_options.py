"""scripts/test.sh and scripts/build.sh check their own options before they
install or build anything, and explain them: a wrong one is refused at once
(exit 2)."""
import os
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
TEST_SH = ROOT / "scripts" / "test.sh"
BUILD_SH = ROOT / "scripts" / "build.sh"


def run(*args):
    return subprocess.run(["bash", str(TEST_SH), *args],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=30)


@pytest.mark.parametrize("args, message", [
    (["--jobs", "0"], "--jobs takes a positive number of processes, not '0'"),
    (["--jobs", "x"], "--jobs takes a positive number of processes, not 'x'"),
    (["--jobs=", "-k", "startup"], "--jobs takes a positive number of processes, not ''"),
    (["-k", "startup", "--jobs"], "--jobs needs a value"),
    (["--build-dir"], "--build-dir needs a value"),
    (["-DVARNOX_READY_TO_RUN=OFF"], "-DVARNOX_READY_TO_RUN=OFF changes the options of a build directory, "
                                    "which keeps them: name one with --build-dir DIR"),
    (["--python"], "--python needs a value"),
    (["--python", "3.11"], "--python takes 3.6, 3.8, 3.9, 3.10, 3.12 or 3.13, not '3.11'"),
    (["--python=3.7"], "--python takes 3.6, 3.8, 3.9, 3.10, 3.12 or 3.13, not '3.7'"),
    (["--python", "3.9", "--leak-hunt"], "--debug-python and --leak-hunt run on Debian's python3.11-dbg, "
                                         "not with --python"),
])
def test_a_wrong_option_is_refused_before_anything_is_built(args, message):
    result = run(*args)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.splitlines() == [f"test.sh: {message}", "test.sh: see scripts/test.sh --help"]


def test_help_names_the_options_and_builds_nothing():
    result = run("--jobs", "0", "--help")  # --help answers before the options are judged
    assert (result.returncode, result.stderr) == (0, "")
    for option in ("--sanitize", "--debug-python", "--leak-hunt", "--python VERSION", "--jobs N", "--build-dir DIR",
                   "-DNAME=VALUE", "goes to pytest"):
        assert option in result.stdout, option


@pytest.fixture
def build_sh(tmp_path):
    """Runs scripts/build.sh with a cmake on PATH that only notes that it ran."""
    (tmp_path / "cmake").write_text(f"#!/bin/sh\ntouch {tmp_path / 'ran'}\n")
    (tmp_path / "cmake").chmod(0o755)
    env = {**os.environ, "PATH": f"{tmp_path}:{os.environ['PATH']}"}

    def run_build(*args):
        result = subprocess.run(["bash", str(BUILD_SH), *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                                timeout=30, env=env)
        assert not (tmp_path / "ran").exists(), "cmake ran"
        assert not any((ROOT / arg).exists() for arg in args if arg.startswith("-")), "a folder named as an option"
        return result
    return run_build


@pytest.mark.parametrize("args", [["--help"], ["-h"], ["--target", "stage", "--help"], ["build", "--help"],
                                  ["build", "-DX=1", "-h"], ["--bogus", "--help"]])
def test_build_help_names_its_options_and_builds_nothing(build_sh, args):
    result = build_sh(*args)
    assert (result.returncode, result.stderr) == (0, "")
    for option in ("--target NAME", "BUILD_DIR", "CMAKE_ARGS", "-h, --help"):
        assert option in result.stdout, option


@pytest.mark.parametrize("args, message", [
    (["--bogus"], "unknown option '--bogus'"),
    (["--target", "stage", "-x", "build"], "unknown option '-x'"),
    (["--target"], "--target needs a target name"),
    (["-DVARNOX_READY_TO_RUN=OFF"], "-DVARNOX_READY_TO_RUN=OFF configures a build directory: "
                                    "name the directory first (scripts/build.sh DIR -DVARNOX_READY_TO_RUN=OFF)"),
])
def test_build_refuses_an_unknown_option_and_builds_nothing(build_sh, args, message):
    result = build_sh(*args)
    assert (result.returncode, result.stdout) == (2, "")
    assert result.stderr.splitlines() == [f"build.sh: {message}", "build.sh: see scripts/build.sh --help"]



@pytest.fixture
def build_sh_calls(tmp_path):
    """Runs scripts/build.sh with a cmake on PATH that notes its arguments, one
    call a line, and returns those calls."""
    calls = tmp_path / "calls"
    (tmp_path / "cmake").write_text(f'#!/bin/sh\nprintf "%s|" "$@" >> {calls}\necho >> {calls}\n')
    (tmp_path / "cmake").chmod(0o755)
    env = {**os.environ, "PATH": f"{tmp_path}:{os.environ['PATH']}"}

    def run_build(*args):
        result = subprocess.run(["bash", str(BUILD_SH), *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                                timeout=30, env=env, cwd=tmp_path)
        assert (result.returncode, result.stderr) == (0, ""), result.stderr
        return [line.split("|")[:-1] for line in calls.read_text().splitlines()]
    return run_build


@pytest.mark.parametrize("args, cmake_args, targets", [
    (["DIR", "--target", "stage"], [], ["stage"]),
    (["--target=stage", "DIR", "-DA=1", "--target", "x", "-DB=2"], ["-DA=1", "-DB=2"], ["stage", "x"]),
    (["DIR", "--", "--help", "-Wno-dev"], ["--help", "-Wno-dev"], []),
    (["--target", "stage", "--", "DIR", "--target"], ["--target"], ["stage"]),
])
def test_build_takes_options_anywhere_and_ends_them_at_a_double_dash(build_sh_calls, tmp_path, args, cmake_args,
                                                                     targets):
    tree = str(tmp_path / "tree")
    calls = build_sh_calls(*[tree if arg == "DIR" else arg for arg in args])
    assert calls == [["-S", str(ROOT), "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", *cmake_args],
                     ["--build", tree, *(word for target in targets for word in ("--target", target))]]


# An apt-get for scripts/python.sh, by what it is asked to do: the exit code
# and the error it prints; every other command succeeds.
OFFLINE = {"update": (100, "E: Failed to fetch http://deb.debian.org/debian/dists/bullseye/InRelease  "
                           "Temporary failure resolving 'deb.debian.org'")}
NO_SOURCE = {"source": (100, "E: Unable to find a source package for python3.9")}
NO_TOOLS = {"download": (100, "E: Can't find a source to download version '8.3.5-2' of 'python3-pytest:amd64'")}


def fake_machine(tmp_path, answers, interpreters=()):
    """The environment of a run with that apt-get on PATH, an empty
    interpreter cache and a pyenv that knows only the interpreters named
    (VERSION, PREFIX)."""
    folder = tmp_path / "bin"
    folder.mkdir()
    cases = "".join(f'*" {verb} "*) echo "{error}" >&2; exit {code} ;;\n'
                    for verb, (code, error) in answers.items())
    (folder / "apt-get").write_text(f'#!/bin/sh\ncase " $* " in\n{cases}esac\nexit 0\n')
    known = "".join(f'"prefix {version}") echo "{prefix}"; exit 0 ;;\n' for version, prefix in interpreters)
    (folder / "pyenv").write_text(f'#!/bin/sh\ncase "$*" in\n{known}esac\n'
                                  'echo "pyenv: version \\`$2\' not installed" >&2\nexit 1\n')
    for tool in ("apt-get", "pyenv"):
        (folder / tool).chmod(0o755)
    return {**os.environ, "PATH": f"{folder}:{os.environ['PATH']}", "VARNOX_PYTHON_CACHE": str(tmp_path / "cache")}


def run_python(tmp_path, answers, version):
    env = fake_machine(tmp_path, answers)
    return subprocess.run(["bash", str(TEST_SH), "--python", version], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, universal_newlines=True, timeout=120, env=env)


@pytest.mark.parametrize("answers, version, step, log", [
    (OFFLINE, "3.9", "fetching the package lists of bullseye", "3.9/logs/update.log"),
    (NO_SOURCE, "3.9", "fetching the source package python3.9 of bullseye", "3.9/logs/source.log"),
])
def test_an_interpreter_that_cannot_be_built_stops_the_run_naming_the_step_and_its_log(tmp_path, answers, version,
                                                                                         step, log):
    result = run_python(tmp_path, answers, version)
    logs = tmp_path / "cache"
    error = next(iter(answers.values()))[1]
    # the run stops there: nothing is built, and no suite runs on another interpreter
    assert result.returncode == 1 and result.stdout == "", result.stdout
    assert result.stderr.splitlines()[-2:] == [error, f"python.sh: python{version}: {step} failed; "
                                                      f"its log is {logs / log}"]
    assert error in (logs / log).read_text()
    assert not (tmp_path / "cache" / version / "prefix").exists()


def test_tools_that_cannot_be_fetched_stop_the_run_naming_the_step_and_its_log(tmp_path):
    # the machine's own 3.12, which pyenv knows
    prefix = tmp_path / "versions" / "3.12.1"
    (prefix / "bin").mkdir(parents=True)
    (prefix / "bin" / "python3.12").symlink_to(sys.executable)
    env = fake_machine(tmp_path, NO_TOOLS, [("3.12", prefix)])
    result = subprocess.run(["bash", str(ROOT / "scripts" / "python.sh"), "3.12"], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, universal_newlines=True, timeout=120, env=env)
    log = tmp_path / "cache" / "tools-trixie" / "logs" / "tools.log"
    error = NO_TOOLS["download"][1]
    assert result.returncode == 1 and result.stdout == "", result.stdout
    assert result.stderr.splitlines()[-2:] == [
        error, f"python.sh: python3.12: fetching the test tools of trixie and bookworm failed; its log is {log}"]
    assert error in log.read_text()


@pytest.mark.parametrize("version", ["3.6", "3.8", "3.10", "3.12"])
def test_a_version_the_machine_lacks_stops_the_run_naming_what_is_missing(tmp_path, version):
    result = run_python(tmp_path, {}, version)
    assert result.returncode == 1 and result.stdout == "", result.stdout
    assert result.stderr.splitlines()[-1] == (
        f"python.sh: the machine has no CPython {version}: pyenv lists none (pyenv versions), and only 3.9 and "
        f"3.13 are built here from Debian's source packages; install CPython {version} with pyenv "
        f"(pyenv install {version})")
    # nothing was fetched for it
    assert not (tmp_path / "cache" / version / "logs").exists()
