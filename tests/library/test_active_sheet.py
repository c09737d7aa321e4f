"""The active sheet of a workbook: the index `worksheets.active_sheet_index`
keeps, whose sheet `active_sheet_name` names and sets, and which XLSX files
carry as the activeTab of the workbook's view, the active sheet's own view
being its selected tab. A file another writer made opens on its active
sheet; one saved opens where the workbook's index says, as openpyxl and the
module read it, and is valid. A save names a visible sheet (a hidden active
sheet gives its place to the next visible one, else to the last visible one
before it) and refuses an index that names no sheet; a file whose activeTab
names none of its sheets opens on its first visible sheet."""
import warnings

import openpyxl
import pytest

import handmade_xlsx

NAMES = ["North", "South", "East", "West", "Centre"]
OLD = b"the old file, which a refused save leaves as it was\n"


def module_active(wb):
    sheets = wb.worksheets
    return sheets.active_sheet_index, sheets.active_sheet_name


def openpyxl_active(path):
    """The sheet openpyxl opens the file on (None for none) and the sheets whose tab it reads as selected."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        book = openpyxl.load_workbook(path)
    active = book.active
    return (None if active is None else book.worksheets.index(active),
            [i for i, ws in enumerate(book.worksheets) if ws.sheet_view.tabSelected])


def saved(tabrix, wb, path, schema_errors):
    """The workbook saved to `path`, validated: what openpyxl and the module read of its active sheet."""
    wb.save(str(path))
    assert schema_errors(path) == []
    return openpyxl_active(path), module_active(tabrix.Workbook(str(path)))


def opening_on(index, names=NAMES):
    """What `saved` reads of a file that opens on the sheet of the index: its tab selected (a file that
    opens on its first sheet names no view), the sheet's index and name."""
    return (index, [index] if index else []), (index, names[index])


def book_of(tabrix, names=NAMES, hidden=()):
    wb = tabrix.Workbook()
    wb.worksheets[0].name = names[0]
    for name in names[1:]:
        wb.worksheets.add(name)
    for i in hidden:
        wb.worksheets[i].is_visible = False
    return wb


# --- files openpyxl wrote ---

def openpyxl_file(path, active, selected):
    """A file of five sheets that openpyxl wrote to open on the sheet `active`, whose tab is selected when `selected`."""
    book = openpyxl.Workbook()
    book.active.title = NAMES[0]
    for name in NAMES[1:]:
        book.create_sheet(name)
    book.active = active
    if selected:
        for i, ws in enumerate(book.worksheets):
            ws.sheet_view.tabSelected = i == active
    book.save(path)
    return path


@pytest.mark.parametrize("selected", [True, False], ids=["tab selected", "no tab selected"])
@pytest.mark.parametrize("active", [2, 4], ids=["third", "fifth"])
def test_a_file_openpyxl_wrote_opens_on_its_active_sheet_and_keeps_it_when_saved(tabrix, tmp_path, schema_errors, active,
                                                                                 selected):
    path = openpyxl_file(tmp_path / "theirs.xlsx", active, selected)
    wb = tabrix.Workbook(str(path))
    assert module_active(wb) == (active, NAMES[active])
    assert saved(tabrix, wb, tmp_path / "ours.xlsx", schema_errors) == opening_on(active)


# --- set through the module ---

def by_index(wb, active):
    wb.worksheets.active_sheet_index = active


def by_name(wb, active):
    wb.worksheets.active_sheet_name = NAMES[active]


def by_name_in_other_case(wb, active):
    wb.worksheets.active_sheet_name = NAMES[active].upper()


@pytest.mark.parametrize("active", [2, 4, 1])
@pytest.mark.parametrize("make_active", [by_index, by_name, by_name_in_other_case])
def test_the_active_sheet_set_is_the_one_the_saved_file_opens_on(tabrix, tmp_path, schema_errors, make_active, active):
    wb = book_of(tabrix)
    make_active(wb, active)
    assert module_active(wb) == (active, NAMES[active])
    assert saved(tabrix, wb, tmp_path / "book.xlsx", schema_errors) == opening_on(active)
    # The module's own file, saved again, opens there too.
    again = tabrix.Workbook(str(tmp_path / "book.xlsx"))
    assert saved(tabrix, again, tmp_path / "again.xlsx", schema_errors) == opening_on(active)


def test_a_new_workbook_is_active_on_its_first_sheet_and_the_name_follows_the_index(tabrix):
    wb = book_of(tabrix, NAMES[:3])
    assert module_active(wb) == (0, "North")
    wb.worksheets.active_sheet_index = 2
    assert module_active(wb) == (2, "East")
    wb.worksheets[2].name = "Renamed"
    assert module_active(wb) == (2, "Renamed")
    wb.worksheets.active_sheet_index = 3  # kept as set; it names no sheet
    assert module_active(wb) == (3, None)


# A removal keeps the same sheet active; a removed active sheet gives its
# place to the one after it, or to the one before where it was the last.
@pytest.mark.parametrize("active, removed, stays", [
    (3, 1, "West"), (3, 4, "West"), (2, 2, "West"), (4, 4, "West"), (0, 0, "South"),
], ids=["before", "after", "the active one", "the active last one", "the first active one"])
@pytest.mark.parametrize("remove", [
    lambda wb, i: wb.worksheets.remove_by_index(i),
    lambda wb, i: wb.worksheets.remove_at(wb.worksheets[i].name),
], ids=["by index", "by name"])
def test_a_removed_sheet_leaves_the_same_sheet_active(tabrix, tmp_path, schema_errors, active, removed, stays, remove):
    wb = book_of(tabrix)
    wb.worksheets.active_sheet_index = active
    remove(wb, removed)
    names = [n for i, n in enumerate(NAMES) if i != removed]
    assert module_active(wb) == (names.index(stays), stays)
    assert saved(tabrix, wb, tmp_path / "book.xlsx", schema_errors) == opening_on(names.index(stays), names)


@pytest.mark.parametrize("name", ["Nowhere", "", None])
def test_a_name_of_no_sheet_is_refused_and_the_active_sheet_stays(tabrix, name):
    wb = book_of(tabrix, NAMES[:3])
    wb.worksheets.active_sheet_index = 1
    with pytest.raises(RuntimeError) as raised:
        wb.worksheets.active_sheet_name = name
    assert str(raised.value) == f"Proxy error(System.ArgumentException): There is no worksheet named '{name or ''}'."
    assert module_active(wb) == (1, "South")


# --- edge cases: hidden sheets, indexes that name no sheet ---

# Sheets hidden, the index set, the sheet the file opens on.
HIDDEN = {
    "the next visible sheet": ([1, 2], 1, 3),
    "the last visible sheet before it, where none follows": ([3, 4], 3, 2),
    "the first sheet hidden and active": ([0], 0, 1),
    "a visible sheet between hidden ones": ([1, 3], 2, 2),
}


@pytest.mark.parametrize("hidden, active, opens_on", HIDDEN.values(), ids=HIDDEN.keys())
def test_a_hidden_active_sheet_gives_the_file_a_visible_one(tabrix, tmp_path, schema_errors, hidden, active, opens_on):
    wb = book_of(tabrix, hidden=hidden)
    wb.worksheets.active_sheet_index = active
    assert saved(tabrix, wb, tmp_path / "book.xlsx", schema_errors) == opening_on(opens_on)
    assert module_active(wb) == (active, NAMES[active])  # the workbook keeps what was set


@pytest.mark.parametrize("active", [5, -1, 2 ** 31 - 1, -2 ** 31])
def test_an_index_of_no_sheet_is_refused_at_the_save_and_nothing_is_written(tabrix, tmp_path, active):
    wb = book_of(tabrix)
    wb.worksheets.active_sheet_index = active
    path = tmp_path / "book.xlsx"
    path.write_bytes(OLD)
    with pytest.raises(RuntimeError) as raised:
        wb.save(str(path))
    assert str(raised.value) == ("Proxy error(System.NotSupportedException): The workbook cannot be saved: its active sheet "
                                 f"index {active} names none of its 5 worksheets.")
    assert path.read_bytes() == OLD
    assert module_active(wb) == (active, None)


# --- files whose views say other things ---

def handmade(path, active_tab, hidden=()):
    """A file of the sheets A, B and C whose workbook view names the tab, the sheets `hidden` hidden."""
    views = f'<bookViews><workbookView activeTab="{active_tab}"/></bookViews>'
    files = handmade_xlsx.parts_of({name: '<row r="1"><c r="A1"><v>1</v></c></row>' for name in "ABC"}, workbook_extra=views)
    for i in hidden:
        files["xl/workbook.xml"] = files["xl/workbook.xml"].replace(f'sheetId="{i + 1}"', f'sheetId="{i + 1}" state="hidden"')
    path.write_bytes(handmade_xlsx.packed(files))
    return path


# The file's activeTab, its hidden sheets; the sheet the module opens on; where the file it saves opens.
VIEWS = {
    "a tab within the sheets": ("2", (), (2, "C"), 2),
    "a tab past the sheets opens on the first visible sheet": ("3", (0,), (1, "B"), 1),
    "a tab far past the sheets": ("4294967295", (0, 1), (2, "C"), 2),
    "a tab past the sheets, all hidden, opens on the first": ("3", (0, 1, 2), (0, "A"), 0),
    "a hidden tab, kept as the file says": ("1", (1,), (1, "B"), 2),
}


@pytest.mark.parametrize("active_tab, hidden, opened, saved_on", VIEWS.values(), ids=VIEWS.keys())
def test_a_file_opens_on_the_sheet_its_view_names(tabrix, tmp_path, schema_errors, active_tab, hidden, opened, saved_on):
    path = handmade(tmp_path / "theirs.xlsx", active_tab, hidden=hidden)
    wb = tabrix.Workbook(str(path))
    assert module_active(wb) == opened
    assert saved(tabrix, wb, tmp_path / "ours.xlsx", schema_errors) == opening_on(saved_on, "ABC")

