"""Configuring a build tree for an interpreter it cannot build for stops
with a message that names what is missing."""
import shutil
import subprocess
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
