"""How the overloaded members of the worksheet classes are told apart: the
overload a call reaches, and the error list of a call none accepts."""
import pytest

import member_journal


@pytest.fixture
def objects(tabrix, wrap):
    """Wrappers over fresh reference objects, by class name."""
    made = {}

    def get(name):
        if name not in made:
            made[name] = wrap(getattr(tabrix, name))
        return made[name]
    return get


def reached(journal, class_name):
    """The bridge members of `class_name` the journal shows, in order."""
    t = member_journal.description().type(class_name)
    return [e.partition("(")[0] for e in journal(member_journal.bridge_of(t) + ".")]


@pytest.mark.parametrize("class_name, call, bridge", [
    ("WorksheetCollection", lambda o, t: o.add(t.SheetType.CHART), "call_000_Add"),
    ("WorksheetCollection", lambda o, t: o.add(), "call_001_Add"),
    ("WorksheetCollection", lambda o, t: o.add("Data"), "call_002_Add"),
    ("WorksheetCollection", lambda o, t: o.get(-1), "call_000_Get"),
    ("WorksheetCollection", lambda o, t: o.get(sheet_name="x"), "call_001_Get"),
    ("WorksheetCollection", lambda o, t: o.copy_to(None), "call_000_CopyTo"),
    ("WorksheetCollection", lambda o, t: o.register_add_in_function(1, "f"), "call_001_RegisterAddInFunction"),
    ("WorksheetCollection", lambda o, t: o.refresh_pivot_tables(), "call_000_RefreshPivotTables"),
    ("Worksheet", lambda o, t: o.protect(t.ProtectionType.ALL), "call_000_Protect"),
    ("Worksheet", lambda o, t: o.protect(t.ProtectionType.ALL, None, None), "call_001_Protect"),
    ("Worksheet", lambda o, t: o.unprotect(None), "call_001_Unprotect"),
    ("Worksheet", lambda o, t: o.freeze_panes("B2", 1, 1), "call_001_FreezePanes"),
    ("Worksheet", lambda o, t: o.auto_fit_row(3), "call_003_AutoFitRow"),
    ("Worksheet", lambda o, t: o.auto_fit_rows(True), "call_001_AutoFitRows"),
    ("Worksheet", lambda o, t: o.calculate_formula(None, True), "call_003_CalculateFormula"),
    ("WorkbookDesigner", lambda o, t: o.set_data_source("v", None), "call_000_SetDataSource"),
    ("WorkbookDesigner", lambda o, t: o.set_data_source("v", [1, 2]), "call_001_SetDataSource"),
    ("WorkbookDesigner", lambda o, t: o.process(True), "call_002_Process"),
    ("WorkbookDesigner", lambda o, t: o.process(0, True), "call_003_Process"),
    ("WorkbookDesigner", lambda o, t: o.process(None, False), "call_000_Process"),
    ("ExternalLinkCollection", lambda o, t: o.add(t.DirectoryType.SAME_VOLUME, "b.xlsx", ("Sheet1",)),
     "call_001_Add"),
    ("ExternalLinkCollection", lambda o, t: o.clear(update_references_as_local=True), "call_001_Clear"),
    ("ProtectedRangeCollection", lambda o, t: o.last_index_of(None, 0), "call_001_LastIndexOf"),
])
def test_the_call_reaches_its_overload(tabrix, objects, journal, class_name, call, bridge):
    target = objects(class_name)
    journal.clear()
    try:
        call(target, tabrix)
    except RuntimeError:  # what the library answers is not the point here
        pass
    assert reached(journal, class_name) == [bridge]


@pytest.mark.parametrize("class_name, call, count, first", [
    ("WorksheetCollection", lambda o, t: o.add(1), 3, "can't build SheetType value from 'int'"),
    ("WorksheetCollection", lambda o, t: o.get(True), 2, "integer argument expected, got 'bool'"),
    ("WorksheetCollection", lambda o, t: o.copy_to(5), 2, "can't build Array value from 'int'"),
    ("Worksheet", lambda o, t: o.protect(type=t.ProtectionType.ALL, password="p"), 2, None),
    ("Worksheet", lambda o, t: o.freeze_panes(1.0, 2, 3, 4), 2, None),
    ("Worksheet", lambda o, t: o.auto_fit_rows(1), 5, "function takes at most 0 arguments (1 given)"),
    ("Worksheet", lambda o, t: o.auto_fit_columns("x"), 6, None),
    ("ExternalLinkCollection", lambda o, t: o.remove_at(0, 1), 2, None),
    ("ProtectedRangeCollection", lambda o, t: o.index_of(None), 2, None),
    ("ProtectedRangeCollection", lambda o, t: o.copy_to(5), 2, "can't build Array value from 'int'"),
])
def test_a_call_no_overload_takes_lists_every_overload_error(tabrix, objects, journal, class_name, call, count, first):
    target = objects(class_name)
    journal.clear()
    with pytest.raises(TypeError) as info:
        call(target, tabrix)
    (errors,) = info.value.args
    assert isinstance(errors, list) and len(errors) == count
    if first:
        assert errors[0] == first
    assert reached(journal, class_name) == []


def test_the_designer_constructs_with_no_workbook_or_one(tabrix, journal):
    designer = tabrix.WorkbookDesigner
    designer()
    designer(None)
    designer(tabrix.Workbook())
    assert reached(journal, "WorkbookDesigner") == ["ctor_000_WorkbookDesigner"] + ["ctor_001_WorkbookDesigner"] * 2
    with pytest.raises(TypeError) as info:
        designer(1)
    assert len(info.value.args[0]) == 2


def test_freezed_panes_come_back_in_the_lists(refhost, objects, journal):
    sheet = objects("Worksheet")
    t = member_journal.description().type("Worksheet")
    refhost.returns(member_journal.bridge_of(t) + ".call_000_GetFreezedPanes", "1 | out row=3 | out freezed_rows=2")
    row, column, rows, columns = [], [7], [None], []
    assert sheet.get_freezed_panes(row, column, rows, columns) is True
    assert (row, column, rows, columns) == ([3], [0], [2], [0])
    for bad, message in [((), "argument should be empty list or list contains default value, not 'tuple'"),
                         (["x"], "integer argument expected, got 'str'")]:
        with pytest.raises(TypeError) as info:
            sheet.get_freezed_panes([], [], [], bad)
        assert info.value.args == (message,)
