"""The interop core's folders keep the layering its README gives: no file
includes a header of a folder below its own, and every folder is named there."""
import re
from pathlib import Path

INTEROP = Path(__file__).resolve().parents[2] / "src" / "interop"


def folder_order():
    rows = re.findall(r"^\| `([a-z_]+)/` \|", (INTEROP / "README.md").read_text(), re.M)
    return rows + ["."]  # the top files stand above every folder


def test_every_folder_is_named_in_order():
    folders = sorted(p.name for p in INTEROP.iterdir() if p.is_dir())
    assert sorted(folder_order()[:-1]) == folders


def test_no_include_runs_down_the_list():
    order = folder_order()
    home = {}
    for folder in order:
        for path in (INTEROP / folder).glob("*"):
            if path.suffix in (".h", ".cpp"):
                assert path.name not in home, f"{path.name} stands in two folders"
                home[path.name] = folder
    upward = []
    for name, folder in home.items():
        for included in re.findall(r'#include "([^"]+)"', (INTEROP / folder / name).read_text()):
            if included in home and order.index(home[included]) > order.index(folder):
                upward.append(f"{folder}/{name} includes {home[included]}/{included}")
    assert upward == []
