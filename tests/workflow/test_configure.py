"""Configuring a build tree for an interpreter: a virtual environment's is
found with the headers and library of the interpreter it was made from, and
one it cannot build for stops with a message that names what is missing."""
import re
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
CMAKE = shutil.which("cmake")


@pytest.mark.skipif(CMAKE is None, reason="cmake is not installed")
def test_an_interpreter_that_does_not_run_stops_the_configure(tmp_path):
    not_python = tmp_path / "python3"
    not_python.write_text("#!/bin/sh\nexit 1\n")
    not_python.chmod(0o755)
    result = subprocess.run([CMAKE, "-S", str(ROOT), "-B", str(tmp_path / "tree"), f"-DVARNOX_PYTHON={not_python}"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=300)
    assert result.returncode != 0
    # CMake wraps the message's lines
    assert f"VARNOX_PYTHON: '{not_python}' is no Python interpreter that runs here." in " ".join(result.stderr.split())
    # it stops before anything of the build is made
    assert not (tmp_path / "tree" / "build.ninja").exists()


@pytest.mark.skipif(CMAKE is None, reason="cmake is not installed")
def test_a_virtual_environment_is_built_for_with_its_base_interpreter(tmp_path):
    # a venv has no python3.x-config beside its interpreter: its headers and
    # library are those of the interpreter it was made from
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", str(venv)], check=True, timeout=120)
    result = subprocess.run([CMAKE, "-S", str(ROOT), "-B", str(tmp_path / "tree"), f"-DVARNOX_PYTHON={venv}/bin/python"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=300)
    assert result.returncode == 0, result.stderr
    version = "{}.{}".format(*sys.version_info[:2])
    found = re.search(r"^-- Python: (\S+) \(([\d.]+): (\S+), (\S+)\)$", result.stdout, re.M)
    assert found, result.stdout
    assert found.groups()[:2] == (f"{venv}/bin/python", version)
    assert (Path(found.group(3)) / "Python.h").is_file()
    assert found.group(4) == sysconfig.get_config_var("EXT_SUFFIX")
