"""The stage tree stays usable while it is rebuilt: a build with nothing to do
changes none of its files, and a file that does change is written beside its
place and renamed over it (cmake/stage.cmake), so that a process opening it
finds the old file or the new one, never none or half of one."""
import os
import shutil
import subprocess
import threading
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "cmake" / "stage.cmake"
CMAKE = shutil.which("cmake")

needs_cmake = pytest.mark.skipif(CMAKE is None, reason="cmake is not installed")


def stage(source, destination, mark=None):
    command = [CMAKE, f"-DSOURCE={source}", f"-DDESTINATION={destination}"]
    if mark:
        command.append(f"-DMARK={mark}")
    subprocess.run(command + ["-P", str(SCRIPT)], check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)


def snapshot(root):
    """{path: (inode, mtime, size, link target)} of every entry below root, links not followed."""
    entries = {}
    for path in [root, *root.rglob("*")]:
        info = path.lstat()
        entries[str(path.relative_to(root))] = (info.st_ino, info.st_mtime_ns, info.st_size,
                                                os.readlink(path) if path.is_symlink() else None)
    return entries


@needs_cmake
def test_a_staged_file_is_replaced_whole_while_it_is_read(tmp_path):
    # A reader opening the file over and over while it is staged again and
    # again sees one of the two contents in full every time.
    contents = [bytes([k]) * (1 << 21) for k in (1, 2)]
    sources = []
    for k, content in enumerate(contents):
        sources.append(tmp_path / f"built{k}.so")
        sources[-1].write_bytes(content)
    target = tmp_path / "stage" / "module.so"
    stage(sources[0], target)
    seen, stop = [], threading.Event()

    def read():
        while not stop.is_set():
            try:
                data = target.read_bytes()
            except FileNotFoundError:
                data = b"(missing)"
            if data not in contents:
                seen.append(data[:20] + f"... {len(data)} bytes".encode())

    reader = threading.Thread(target=read)
    reader.start()
    try:
        for k in range(12):
            stage(sources[(k + 1) % 2], target)
    finally:
        stop.set()
        reader.join()
    assert seen == []
    assert target.read_bytes() == contents[0]
    assert sorted(p.name for p in target.parent.iterdir()) == ["module.so"]  # nothing left beside it


@needs_cmake
def test_a_file_already_in_place_is_left_alone_but_its_date_tells_the_build(tmp_path):
    source, target = tmp_path / "built.so", tmp_path / "stage" / "module.so"
    source.write_bytes(b"same")
    stage(source, target)
    before = target.stat()
    os.utime(target, ns=(before.st_atime_ns, before.st_mtime_ns - 10**9))
    stage(source, target)
    after = target.stat()
    assert after.st_ino == before.st_ino and after.st_mtime_ns >= before.st_mtime_ns


@needs_cmake
def test_a_folder_is_staged_file_by_file_and_loses_what_its_source_no_longer_has(tmp_path):
    source, target = tmp_path / "out", tmp_path / "stage"
    (source / "sub").mkdir(parents=True)
    for name, text in [("a.dll", "a"), ("b.json", "b"), ("sub/c.dll", "c")]:
        (source / name).write_text(text)
    stage(source, target, mark=target / "a.dll")
    kept = snapshot(target)
    (source / "b.json").write_text("b, changed")
    (source / "sub" / "c.dll").unlink()
    stage(source, target, mark=target / "a.dll")
    assert (target / "b.json").read_text() == "b, changed"
    assert not (target / "sub" / "c.dll").exists()
    assert snapshot(target)["a.dll"][0] == kept["a.dll"][0]      # unchanged: the same file
    assert snapshot(target)["b.json"][0] != kept["b.json"][0]    # changed: a new file renamed in


# The build tree that made the stage tree under test, named by scripts/test.sh,
# which has just built it (by hand: VARNOX_BUILD_DIR=build after a build).
BUILD = os.environ.get("VARNOX_BUILD_DIR")


@pytest.mark.skipif(not BUILD or CMAKE is None, reason="VARNOX_BUILD_DIR names no build tree just built")
def test_a_build_with_nothing_to_do_changes_no_file_of_the_stage_tree(stage):
    # What scripts/build.sh does on a built tree, and a configure again too.
    root = stage.py_dir.parent
    before = snapshot(root)
    subprocess.run([CMAKE, "-S", str(ROOT), "-B", BUILD], check=True,
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    again = subprocess.run([CMAKE, "--build", BUILD], check=True,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=300)
    assert "no work to do" in again.stdout, again.stdout
    after = snapshot(root)
    changed = sorted(path for path in set(before) | set(after) if before.get(path) != after.get(path))
    assert changed == []
