"""Every path a README names in backticks exists. A span counts as a path when
it is one word of path characters (an optional ":line" after it) with a "/"
in it or a source file's extension; it must resolve under the repository root
or under the README's own folder, and a bare name (`Wire.cs`, `core/`) must
stand somewhere below the README's folder. Paths of the build and stage trees,
which a fresh clone does not have, are named in ELSEWHERE."""
import os
import re
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
SPAN = re.compile(r"`([^`\n]+)`")
PATH_WORD = re.compile(r"[A-Za-z0-9_.+/-]+(?::\d+)?")
SOURCE_EXTENSION = re.compile(r"[^./]\.(py|h|cpp|cs|md|sh|cmake|txt|api|module|csproj|map)$")
# Made by a build: build trees (build/, build-asan/ ...) and, inside a stage
# tree, its three folders. Not a path: a ratio of the benchmark's table.
ELSEWHERE = ("build/", "build-", "python/varnox/", "assemblies/", "runtime/")
NOT_PATHS = {"own/floor"}


def tree():
    """(files and folders relative to the root, the README files), build trees left out."""
    entries, readmes = set(), []
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build")) and d != "__pycache__"]
        here = Path(folder).relative_to(ROOT)
        entries.update(str(here / name) for name in dirs + files)
        readmes += [here / name for name in files if name == "README.md"]
    return entries, sorted(readmes)


ENTRIES, READMES = tree()


def named_paths(readme):
    """(line number, path) of every path the README names."""
    for number, line in enumerate((ROOT / readme).read_text(encoding="utf-8").splitlines(), 1):
        for span in SPAN.findall(line):
            if not PATH_WORD.fullmatch(span) or span.startswith(("/", "-")) or span in NOT_PATHS:
                continue
            path = re.sub(r":\d+$", "", span)
            if "/" in path or SOURCE_EXTENSION.search(path):
                yield number, path


def exists(readme, path):
    if path.startswith(ELSEWHERE):
        return True
    name = path.rstrip("/")
    folder = readme.parent
    if "/" not in name:
        return any(entry == name or entry.endswith("/" + name) for entry in ENTRIES
                   if folder == Path(".") or entry.startswith(f"{folder}/"))
    return any(os.path.normpath(base / name) in ENTRIES for base in (Path("."), folder))


def test_the_readmes_are_found():
    assert Path("README.md") in READMES and Path("siblings/README.md") in READMES


@pytest.mark.parametrize("readme", READMES, ids=str)
def test_every_path_a_readme_names_exists(readme):
    missing = [f"{readme}:{number}: {path}" for number, path in named_paths(readme) if not exists(readme, path)]
    assert missing == []
