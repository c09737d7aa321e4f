"""A save to a path replaces the file only when the new one is whole: a save
that fails part-way (here under a file-size limit, in a fresh interpreter)
leaves the old file byte for byte and nothing beside it, and the failure
reaches Python as the proxy error of the .NET exception."""
import os
import stat

import pytest

OLD = b"the old file, which a failed save must leave as it was\n"

# Fills a workbook beyond the limit, then saves it over the file under a
# file-size limit (SIGXFSZ ignored, so the write fails instead of the process).
SAVE_UNDER_LIMIT = """
    import random, resource, signal
    import varnox.tabrix as t
    wb = t.Workbook()
    cells = wb.worksheets[0].cells
    rng = random.Random(5)
    for row in range(3000):
        cells.get(row, 0).put_value("%032x" % rng.getrandbits(128))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (8192, 8192))
    try:
        wb.save({path!r}, t.SaveFormat.{format})
    except RuntimeError as e:
        print(e)
    else:
        print("saved")
"""


@pytest.mark.parametrize("format", ["XLSX", "CSV", "TSV"])
def test_a_save_that_fails_part_way_leaves_the_old_file(run_py, tmp_path, format):
    path = tmp_path / f"book.{format.lower()}"
    path.write_bytes(OLD)
    run = run_py(SAVE_UNDER_LIMIT.format(path=str(path), format=format), timeout=120).check()
    # .NET's exception for a write refused with EFBIG
    assert run.stdout.startswith("Proxy error(System.ArgumentOutOfRangeException): Specified file length was too large"), \
        run.stdout
    assert path.read_bytes() == OLD
    assert os.listdir(tmp_path) == [path.name]


def test_a_save_replaces_the_file_and_keeps_its_permissions(tabrix, tmp_path):
    path = tmp_path / "book.xlsx"
    path.write_bytes(OLD)
    path.chmod(0o640)
    wb = tabrix.Workbook()
    wb.worksheets[0].cells.get("A1").put_value("new")
    wb.save(str(path))
    assert path.read_bytes()[:4] == b"PK\x03\x04" and stat.S_IMODE(path.stat().st_mode) == 0o640
    assert os.listdir(tmp_path) == ["book.xlsx"]
    assert tabrix.Workbook(str(path)).worksheets[0].cells.get("A1").value == "new"


def test_a_save_through_a_link_replaces_the_file_it_leads_to(tabrix, tmp_path):
    (tmp_path / "real").mkdir()
    target = tmp_path / "real" / "book.csv"
    target.write_bytes(OLD)
    link = tmp_path / "link.csv"
    link.symlink_to(target)
    wb = tabrix.Workbook()
    wb.worksheets[0].cells.get("A1").put_value("new")
    wb.save(str(link))
    assert link.is_symlink() and target.read_bytes() == b"new\r\n"
    assert sorted(os.listdir(tmp_path / "real")) == ["book.csv"]


@pytest.mark.parametrize("where, error", [
    ("missing/book.xlsx", "System.IO.DirectoryNotFoundException"),
    ("a directory", "System.IO.IOException"),
])
def test_a_save_that_cannot_be_made_leaves_nothing(tabrix, tmp_path, where, error):
    (tmp_path / "a directory").mkdir()
    (tmp_path / "a directory" / "inside").write_bytes(OLD)
    with pytest.raises(RuntimeError, match=rf"\({error}\)"):
        tabrix.Workbook().save(str(tmp_path / where), tabrix.SaveFormat.XLSX)
    assert sorted(os.listdir(tmp_path)) == ["a directory"]
    assert os.listdir(tmp_path / "a directory") == ["inside"]
