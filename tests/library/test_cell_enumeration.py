"""Cells enumerated one at a time: a sheet's, a row's and a range's cells come
in row-major order, each the first stored cell after the one given before as
the sheet stands at that step, so the enumeration holds no cell but the one in
hand, and a change made meanwhile is seen as the README says."""
import pytest

import handmade_xlsx


@pytest.fixture
def cells(tabrix):
    cells = tabrix.Workbook().worksheets[0].cells
    for name in ("B1", "D1", "A2", "C3", "A5"):
        cells.get(name).put_value(name)
    return cells


def names(cells):
    return [c.name for c in cells]


def test_sheets_rows_and_ranges_give_their_cells_in_order(cells):
    assert names(cells) == ["B1", "D1", "A2", "C3", "A5"]
    assert names(cells.rows[0]) == ["B1", "D1"]
    assert names(cells.create_range("B1:C5")) == ["B1", "C3"]
    assert names(cells.rows[3]) == []


# What a change made after the cell C3 was given does to the rest of the walk.
@pytest.mark.parametrize("change, rest", [
    (lambda c: c.get("B4").put_value(1), ["B4", "A5"]),             # put behind: reached
    (lambda c: c.get("A1").put_value(1), ["A5"]),                   # put before: not given again
    (lambda c: c.delete_rows(4, 1), []),                            # deleted before it is reached
    (lambda c: c.insert_rows(0, 2), ["A7"]),                        # moved on with the cell given
    (lambda c: c.delete_rows(0, 1), ["A4"]),
    (lambda c: c.delete_rows(2, 1), ["A4"]),                        # the cell given deleted: on from its place
    (lambda c: c.insert_columns(0, 1), ["B5"]),
], ids=["put behind", "put before", "delete ahead", "insert above", "delete above", "delete the cell given",
        "insert left"])
def test_a_change_meanwhile_is_seen_from_the_place_of_the_cell_given(cells, change, rest):
    walk = iter(cells)
    assert [next(walk).name for _ in range(4)] == ["B1", "D1", "A2", "C3"]
    change(cells)
    assert [c.name for c in walk] == rest


# Enumerates every cell of a 400,000-cell sheet in a managed heap that holds
# the sheet but not an entry for each of its cells (the journal of calls,
# which would keep one, switched off).
ENUMERATE = """
import varnox.tabrix as t
count = 0
for cell in t.Workbook({path!r}).worksheets[0].cells:
    count += cell.value is not None
print(count)
"""


def test_enumerating_holds_only_the_cell_in_hand(run_py, tmp_path):
    rows = "".join(f'<row r="{r}"><c r="A{r}"><v>{r}</v></c><c r="B{r}"><v>1</v></c></row>' for r in range(1, 200_001))
    path = handmade_xlsx.write(tmp_path / "tall.xlsx", sheets={"Tall": rows})
    run = run_py(ENUMERATE.format(path=str(path)), env={"DOTNET_GCHeapHardLimit": "0x5000000", "VARNOX_REFHOST_QUIET": "1"},
                 timeout=300).check()  # the debug interpreter takes its time
    assert run.stdout == "400000\n"
