"""The generator's modules, importable from the source tree."""
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "bindgen"))

import apidesc  # noqa: E402


@pytest.fixture(scope="session")
def api():
    return apidesc.load(str(ROOT / "api"))


@pytest.fixture
def parse(tmp_path):
    """Parses description texts {file name: text} from a scratch directory."""
    def run(files):
        for name, text in files.items():
            (tmp_path / name).write_text(text)
        return apidesc.load(str(tmp_path))
    return run
