"""Files that the spreadsheet application and careful readers (LibreOffice,
POI, calamine, openpyxl) open although they break the format: the slips of
other writers, and the application's own strict dates. Each opens through
the module as those readers read it (its sheets in order and their cells),
saves a file the validator accepts, and that file opens again, through the
module and through openpyxl, holding the same. Files that are no XLSX
package though their name says so are refused saying what they are."""
import datetime
import io
import zipfile

import openpyxl
import pytest

import handmade_xlsx as handmade
from handmade_xlsx import cells_of, saved_again

D = datetime.datetime
REFUSED = "Proxy error(System.NotSupportedException): "


def as_module_reads(value):
    """A value openpyxl reads, as the module gives it: a date at midnight, a
    time of day on the first day of year 1."""
    if isinstance(value, datetime.time):
        return D(1, 1, 1, value.hour, value.minute, value.second, value.microsecond)
    if isinstance(value, datetime.date) and not isinstance(value, D):
        return D(value.year, value.month, value.day)
    return value


def module_sheets(book):
    """[(name, {cell: value})] of the workbook's sheets, in order."""
    return [(sheet.name, {name: value for name, (value, _) in cells_of(sheet).items()}) for sheet in book.worksheets]


def openpyxl_sheets(path):
    """[(title, {cell: value})] of the sheets openpyxl reads in the file, in order."""
    book = openpyxl.load_workbook(path)
    return [(ws.title, {c.coordinate: as_module_reads(c.value) for c in ws._cells.values() if c.value is not None})
            for ws in book.worksheets]


def case(package, sheets, check=None, theirs=None):
    """A slip: the package (what handmade_xlsx.parts_of takes, the parts
    whole, or the bytes of the file), the sheets the module reads in it
    ([(name, {cell: value})]), a check of what else a workbook read of it
    shows (run on the one opened and on the one its save opens), and what
    openpyxl reads in the saved file where that is not the same."""
    return package, sheets, check, theirs


def bytes_of(package):
    if isinstance(package, bytes):
        return package
    return handmade.packed(package if "[Content_Types].xml" in package else handmade.parts_of(**package))


def parts(change, sheets, **given):
    """The parts handmade_xlsx makes of the sheets (and what parts_of takes), changed by `change(files)`."""
    files = handmade.parts_of(sheets, **given)
    change(files)
    return files


def zipped(entries):
    """The bytes of a zip of the entries, in order: [(name, data)], names as they stand."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries:
            package.writestr(name, data.encode() if isinstance(data, str) else data)
    return out.getvalue()


ONE = '<row r="1"><c r="A1"><v>1</v></c></row>'

# The slips, one a row: what each file holds and what it reads as.
SLIPS = {
    # --- dates of the application's strict save ---

    # --- sheets, rows and cells ---

    # --- packages ---
}


@pytest.mark.parametrize("package, sheets, check, theirs", SLIPS.values(), ids=SLIPS.keys())
def test_a_slip_other_readers_forgive_reads_as_they_read_it(tabrix, tmp_path, schema_errors, package, sheets, check, theirs):
    path = tmp_path / "theirs.xlsx"
    path.write_bytes(bytes_of(package))
    book = tabrix.Workbook(str(path))
    assert module_sheets(book) == sheets
    if check:
        check(book)
    again = saved_again(tabrix, book, tmp_path, schema_errors)
    assert module_sheets(again) == sheets
    if check:
        check(again)
    assert openpyxl_sheets(tmp_path / "again.xlsx") == (sheets if theirs is None else theirs)
