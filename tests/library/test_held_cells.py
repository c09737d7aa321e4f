"""Cells as Python holds them, over a store that keeps no object per cell: a
cell read twice is the same cell while it is held, follows its place when
rows or columns move, still reads what it held once its row is deleted, and
a cell let go and asked for again (after the .NET collector ran) holds what
it held, down to what was set on its Cell object itself."""
import pytest


@pytest.fixture
def cells(tabrix):
    return tabrix.Workbook().worksheets[0].cells


def bold(cell):
    style = cell.get_style()
    style.font.is_bold = True
    cell.set_style(style)


def test_a_cell_let_go_and_read_again_holds_what_it_held(cells, refhost):
    cells.get("B2").put_value("kept")
    cells.get("C3").formula = "=B2"
    bold(cells.get("B2"))
    cells.get("D4").html_string = "<b>own</b>"  # kept on the Cell object itself
    refhost.collect_garbage()
    assert (cells.get("B2").value, cells.get("B2").get_style().font.is_bold) == ("kept", True)
    assert (cells.get("C3").formula, cells.get("C3").is_style_set, cells.get("D4").html_string) == \
        ("=B2", False, "<b>own</b>")
    assert [c.name for c in cells] == ["B2", "C3", "D4"]


def test_two_reads_are_one_cell_while_held(cells, refhost):
    held = cells.get(4, 2)
    refhost.collect_garbage()
    assert held == cells.get("C5") and held == cells.get_cell(4, 2) and held.equals(cells.rows[4][2])
    assert held != cells.get("C6")


@pytest.mark.parametrize("change, place", [
    (lambda c: c.insert_rows(1, 3), "C8"),
    (lambda c: c.delete_rows(0, 2), "C3"),
    (lambda c: c.insert_columns(0, 2), "E5"),
    (lambda c: c.delete_columns(1, 1, True), "B5"),
    (lambda c: c.insert_rows(6, 1), "C5"),  # behind the cell: it stays
])
def test_a_held_cell_follows_its_place(cells, refhost, change, place):
    held = cells.get("C5")
    held.put_value(5.5)
    neighbour = cells.get("D5")
    neighbour.put_value("next")
    change(cells)
    refhost.collect_garbage()
    assert (held.name, held.value) == (place, 5.5)
    assert held == cells.get(place) and cells.get(place).value == 5.5
    assert neighbour.value == "next" and cells.get(neighbour.name) == neighbour


def test_a_cell_whose_row_is_deleted_still_reads_what_it_held(cells):
    gone = cells.get("A2")
    gone.put_value(2)
    gone.formula = "=1+1"
    bold(gone)
    below = cells.get("A3")
    below.put_value("below")
    cells.delete_rows(1, 1)
    assert (gone.formula, gone.get_style().font.is_bold, gone.row) == ("=1+1", True, 1)
    assert gone != cells.get("A2") and cells.get("A2") == below and cells.get("A2").value == "below"
    gone.put_value("after")  # the deleted cell keeps it; the sheet does not see it
    assert (gone.value, cells.get("A2").value, cells.count) == ("after", "below", 1)


def test_cells_of_one_row_keep_their_parts_apart(cells, tabrix):
    # Put out of column order, then columns inserted and deleted between
    # them: each cell keeps its own value, formula and style.
    for name, value in [("F1", "text"), ("B1", 2), ("D1", True), ("A1", 1.5), ("E1", None)]:
        cells.get(name).put_value(value)
    cells.get("E1").formula = "=A1"
    bold(cells.get("D1"))
    cells.insert_columns(2, 2)
    cells.delete_columns(0, 1, True)
    got = [(c.name, c.value, c.formula, c.is_style_set) for c in cells]
    assert got == [("A1", 2, None, False), ("E1", True, None, True), ("F1", None, "=A1", False),
                   ("G1", "text", None, False)]
    assert (cells.max_column, cells.max_data_column, cells.min_column, cells.get_last_data_row(4)) == (6, 6, 0, 0)
