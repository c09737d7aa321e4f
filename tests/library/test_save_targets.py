"""What a save to a path does with its target. The new file made beside the
target has a name that fits the 255-byte limit of a name whatever the
target's name; a failed save names the caller's path, never that new file;
a target that exists but is no regular file (a FIFO, a device, a socket, a
directory) is refused before anything is written, as reading refuses it,
and stays what it was; a file the caller may not write (here in a child
process without CAP_DAC_OVERRIDE, so that root obeys the permission bits)
is refused with .NET's own UnauthorizedAccessException and left as it was."""
import os
import shutil
import socket
import stat
import subprocess
import sys
import textwrap

import openpyxl
import pytest

OLD = b"the old file, which a refused save must leave as it was\n"


def book(tabrix, text="new"):
    wb = tabrix.Workbook()
    wb.worksheets[0].cells.get("A1").put_value(text)
    return wb


# Names of up to 255 bytes, the longest a name may be; "é" takes two bytes.
NAMES = {
    "218 characters": "n" * 213 + ".xlsx",
    "255 characters": "n" * 250 + ".xlsx",
    "255 bytes of two-byte characters": "é" * 125 + ".xlsx",
    # the new file's name takes the first 217 bytes of the target's: not half a character
    "a four-byte character across the cut": "n" * 215 + "\U0001F600.xlsx",
}


@pytest.mark.parametrize("replacing", [False, True], ids=["new file", "over an old one"])
@pytest.mark.parametrize("name", NAMES.values(), ids=NAMES.keys())
def test_a_file_of_the_longest_name_is_saved(tabrix, tmp_path, schema_errors, name, replacing):
    path = tmp_path / name
    if replacing:
        path.write_bytes(OLD)
    book(tabrix).save(str(path))
    assert os.listdir(tmp_path) == [name]
    assert tabrix.Workbook(str(path)).worksheets[0].cells.get("A1").value == "new"
    assert openpyxl.load_workbook(path).active["A1"].value == "new"
    assert schema_errors(path) == []


def make_fifo(path):
    os.mkfifo(path)


def make_device(path):
    try:
        os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 7))  # as /dev/full, where every write fails
    except PermissionError:
        pytest.skip("no permission to make a device node (CAP_MKNOD)")


def make_socket(path):
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(str(path))
    return listener


def make_directory(path):
    path.mkdir()
    (path / "inside").write_bytes(OLD)


# Targets that are no regular file: how each is made, its kind as the error
# names it, and the test of its kind.
SPECIAL = {
    "FIFO": (make_fifo, "a FIFO", stat.S_ISFIFO),
    "device": (make_device, "a character device", stat.S_ISCHR),
    "socket": (make_socket, "a socket", stat.S_ISSOCK),
    "directory": (make_directory, "a directory", stat.S_ISDIR),
}


@pytest.mark.parametrize("through_link", [False, True], ids=["the target", "a link to it"])
@pytest.mark.parametrize("make, kind, is_kind", SPECIAL.values(), ids=SPECIAL.keys())
def test_a_target_that_is_no_regular_file_is_refused_and_kept(tabrix, tmp_path, make, kind, is_kind, through_link):
    target = tmp_path / "special.xlsx"
    keep = make(target)
    path = target
    if through_link:
        path = tmp_path / "link.xlsx"
        path.symlink_to(target)
    # a reader waits at a FIFO: the save must not reach it, nor block on it
    reader = os.open(target, os.O_RDONLY | os.O_NONBLOCK) if is_kind is stat.S_ISFIFO else None
    try:
        with pytest.raises(RuntimeError) as info:
            book(tabrix).save(str(path), tabrix.SaveFormat.XLSX)
        assert str(info.value) == f"Proxy error(System.IO.IOException): The path '{path}' names {kind}, not a regular file."
        assert is_kind(os.stat(target).st_mode)
        if reader is not None:
            assert os.read(reader, 100) == b""
    finally:
        if reader is not None:
            os.close(reader)
        if keep is not None:
            keep.close()
    assert sorted(os.listdir(tmp_path)) == sorted(["special.xlsx"] + (["link.xlsx"] if through_link else []))


@pytest.mark.parametrize("where", ["missing/book.xlsx", "missing/deeper/book.csv"])
def test_a_save_into_a_missing_directory_names_the_callers_path(tabrix, tmp_path, monkeypatch, where):
    monkeypatch.chdir(tmp_path)
    for path in (where, str(tmp_path / where)):
        with pytest.raises(RuntimeError) as info:
            book(tabrix).save(path)
        assert str(info.value) == f"Proxy error(System.IO.DirectoryNotFoundException): Could not find a part of the path '{path}'."
    assert os.listdir(tmp_path) == []


@pytest.fixture
def small_disk(tmp_path):
    """A file system of 8 KiB, mounted for the test where it may mount one."""
    where = tmp_path / "small"
    where.mkdir()
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", str(where)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if mounted.returncode != 0:
        pytest.skip("no permission to mount a file system (CAP_SYS_ADMIN)")
    try:
        yield where
    finally:
        subprocess.run(["umount", str(where)], check=True)


def test_a_save_onto_a_full_disk_names_the_callers_path(tabrix, small_disk):
    path = small_disk / "book.csv"
    path.write_bytes(OLD)
    wb = tabrix.Workbook()
    for row in range(1000):
        wb.worksheets[0].cells.get(row, 0).put_value("%032d" % row)
    with pytest.raises(RuntimeError) as info:
        wb.save(str(path))
    assert str(info.value) == f"Proxy error(System.IO.IOException): No space left on device : '{path}'"
    assert path.read_bytes() == OLD and os.listdir(small_disk) == ["book.csv"]


# Saves in a child process that holds no capabilities, so that root too
# obeys the permission bits; it prints what each save raised.
SAVE_WITHOUT_CAPABILITIES = """
    import varnox.tabrix as t
    wb = t.Workbook()
    wb.worksheets[0].cells.get("A1").put_value("new")
    for path in {paths!r}:
        try:
            wb.save(path, t.SaveFormat.XLSX)
        except RuntimeError as e:
            print(e)
        else:
            print("saved")
"""

# Then what Python's own open() raises for the first of them.
OPEN_WITHOUT_CAPABILITIES = """
    try:
        open({paths[0]!r}, "wb")
    except PermissionError as e:
        print(type(e).__name__)
"""


def run_without_capabilities(stage, tmp_path, code):
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        pytest.skip("setpriv (util-linux) is missing")
    command = [setpriv, "--inh-caps=-all", "--bounding-set=-all", sys.executable, "-c", textwrap.dedent(code)]
    run = subprocess.run(command, env=stage.env(), cwd=tmp_path, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         universal_newlines=True, timeout=120)
    assert run.returncode == 0, run.stderr
    return run.stdout.splitlines()


def test_a_read_only_file_is_refused_and_left_as_it_was(stage, tmp_path):
    path = tmp_path / "read-only.xlsx"
    path.write_bytes(OLD)
    path.chmod(0o444)
    code = SAVE_WITHOUT_CAPABILITIES + OPEN_WITHOUT_CAPABILITIES
    lines = run_without_capabilities(stage, tmp_path, code.format(paths=[str(path), path.name]))
    assert lines == [f"Proxy error(System.UnauthorizedAccessException): Access to the path '{path}' is denied.",
                     "Proxy error(System.UnauthorizedAccessException): Access to the path 'read-only.xlsx' is denied.",
                     "PermissionError"]
    assert path.read_bytes() == OLD and stat.S_IMODE(path.stat().st_mode) == 0o444
    assert os.listdir(tmp_path) == ["read-only.xlsx"]


def test_a_save_into_a_read_only_directory_names_the_callers_path(stage, tmp_path):
    folder = tmp_path / "folder"
    folder.mkdir()
    path = folder / "book.xlsx"
    path.write_bytes(OLD)
    folder.chmod(0o555)
    try:
        lines = run_without_capabilities(stage, tmp_path, SAVE_WITHOUT_CAPABILITIES.format(paths=[str(path)]))
    finally:
        folder.chmod(0o755)
    # the file itself may be written, but no new file can be made beside it
    assert lines == [f"Proxy error(System.UnauthorizedAccessException): Access to the path '{path}' is denied."]
    assert path.read_bytes() == OLD and os.listdir(folder) == ["book.xlsx"]
