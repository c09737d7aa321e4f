"""Worksheet parts are read as streams, element by element, straight into the
sheet's cells: an element that holds nothing (an empty <c/>, an empty
<row/>) costs nothing, and an element the library does not read is skipped,
nested as it may be. Each file is generated small and opened, by path and by
stream, in a fresh interpreter, under a bound on the managed heap that a
document of the whole sheet would pass."""
import io
import zipfile

import pytest
from handmade_xlsx import pack

SHEET = "xl/worksheets/sheet1.xml"

# Opens the file by path or as a stream and prints each sheet's cells.
OPEN = """
import io
import varnox.tabrix as t
path = {path!r}
source = path if {by_path} else io.BytesIO(open(path, "rb").read())
book = t.Workbook(source)
for sheet in book.worksheets:
    print(sheet.name, [(c.name, c.value) for c in sheet.cells])
"""


def package_with(tabrix, tmp_path, in_sheet_data=b"", after_sheet_data=b""):
    """A saved workbook of A1 = 1 and B1 = 2 whose sheet has the XML added
    after its row (in its sheet data) and after its sheet data."""
    book = tabrix.Workbook()
    book.worksheets[0].cells.get("A1").put_value(1)
    book.worksheets[0].cells.get("B1").put_value(2)
    saved = io.BytesIO()
    book.save(saved, tabrix.SaveFormat.XLSX)
    with zipfile.ZipFile(saved) as package:
        parts = {name: package.read(name) for name in package.namelist()}
    parts[SHEET] = parts[SHEET].replace(b"</x:row>", b"</x:row>" + in_sheet_data, 1) \
                               .replace(b"</x:sheetData>", b"</x:sheetData>" + after_sheet_data, 1)
    path = tmp_path / "book.xlsx"
    pack(path, parts)
    return path


BY = pytest.mark.parametrize("by_path", [True, False], ids=["by path", "by stream"])
READ = "Sheet1 [('A1', 1), ('B1', 2)]\n"


@BY
def test_empty_cells_and_rows_cost_nothing(tabrix, run_py, tmp_path, by_path):
    # 300,000 empty cells and 150,000 rows (an 8 MiB part, 1.2 MB of file):
    # a document of them takes past 64 MiB of managed heap, the stream none.
    empty = "".join(f'<x:row r="{r}"><x:c r="A{r}"/><x:c r="B{r}" /></x:row>' for r in range(2, 150_002)) + \
        "".join(f'<x:row r="{r}"/>' for r in range(150_002, 300_002))
    path = package_with(tabrix, tmp_path, in_sheet_data=empty.encode())
    run = run_py(OPEN.format(path=str(path), by_path=by_path), env={"DOTNET_GCHeapHardLimit": "0x4000000"}).check()
    assert run.stdout == READ


# Deep, but within what a package may nest (deeper is refused before any part is read).
NESTED = 200


@BY
@pytest.mark.parametrize("where", ["after the sheet data", "in a cell"])
def test_nesting_the_sheet_reader_does_not_know_is_skipped(tabrix, run_py, tmp_path, by_path, where):
    if where == "in a cell":
        nested = b'<x:row r="3"><x:c r="C3"><x:extra>' + b"<x:more>" * NESTED + b"</x:more>" * NESTED + \
            b"</x:extra></x:c></x:row>"
        path = package_with(tabrix, tmp_path, in_sheet_data=nested)
    else:
        nested = b"<x:extLst><x:ext uri='{0}'>" + b"<deep>" * NESTED + b"</deep>" * NESTED + b"</x:ext></x:extLst>"
        path = package_with(tabrix, tmp_path, after_sheet_data=nested)
    run = run_py(OPEN.format(path=str(path), by_path=by_path)).check()
    assert run.stdout == READ
