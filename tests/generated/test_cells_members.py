"""Every member of the cell, row, column and range types, and of their
options, factories and scenarios, reaches its bridge member with the
arguments it was given (calls synthesized from the API description); the
object elements of a list argument cross as values."""
import re

import pytest

import member_journal

CLASSES = [
    "Cells", "Cell", "CellArea", "CellValue", "CellRichValue", "Range", "UnionRange", "RangeCollection",
    "Row", "RowCollection", "Column", "ColumnCollection", "SubtotalSetting", "TabrixFactory",
    "TabrixDataTableFactory", "ITabrixDataTable", "ISmartMarkerCallBack", "FindOptions", "ReplaceOptions",
    "CopyOptions", "PasteOptions", "InsertOptions", "DeleteOptions", "DeleteBlankOptions", "Scenario",
    "ScenarioCollection", "ScenarioInputCell", "ScenarioInputCellCollection",
]


@pytest.mark.parametrize("case", member_journal.params(CLASSES))
def test_member_reaches_its_bridge_member(case, tabrix, wrap, journal, refhost):
    member_journal.check(case, tabrix, wrap, journal, refhost)


def test_object_array_elements_are_read_as_values(tabrix, wrap, journal):
    cells = wrap(tabrix.Cells)
    cells.import_object_array([1, "a", None], 0, 0, True)
    cell = wrap(tabrix.Cell)
    cell.set_array_formula("=A1", 1, 1, None, [[1, 2], None])
    first_arguments = [re.search(r"\(h=0x[0-9a-f]+, (\w+)=(\[[^\]]*\]|\"[^\"]*\")", e).groups()
                       for e in journal("") if "Import" in e or "SetArray" in e]
    assert first_arguments == [("obj_array", '[Int32(1), String("a"), Null]'), ("array_formula", '"=A1"')]
    assert 'values=[[Int32(1), Int32(2)], null]' in journal("")[-1]  # an inner array is read as an array
