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

# The cell formats of the date cells below, as number_styles numbers them.
DATE_TIME, TIME, DATE, ELAPSED = 1, 2, 3, 4


def dated(*cells, workbook_extra=""):
    """The strict package of a sheet 'Dates' of one row of date cells
    (t="d"), each (text, cell format: None, DATE_TIME, TIME, DATE or ELAPSED)."""
    def cell(column, text, style):
        styled = "" if style is None else f' s="{style}"'
        return f'<c r="{column}1"{styled} t="d"><v>{text}</v></c>'
    row = "".join(cell(chr(65 + i), text, style) for i, (text, style) in enumerate(cells))
    return dict(sheets={"Dates": f'<row r="1">{row}</row>'}, styles=handmade.number_styles([22, 21, 14, "[h]:mm:ss"]),
                workbook_extra=workbook_extra, strict=True)

# The slips, one a row: what each file holds and what it reads as.
SLIPS = {
    # --- dates of the application's strict save ---
    # A fraction rounds to the tick, carrying into the seconds and days.
    "a date and time of more fraction digits than ticks": case(
        dated(("2009-01-01T11:00:00.00000020954757600", DATE_TIME), ("2009-12-31T23:59:59.99999999996", None)),
        [("Dates", {"A1": D(2009, 1, 1, 11), "B1": D(2010, 1, 1)})]),
    "a time of day of more fraction digits than ticks": case(
        dated(("10:59:59.9999999999984025", TIME), ("08:00:00.12499999999999", None)),
        [("Dates", {"A1": D(1, 1, 1, 11), "B1": D(1, 1, 1, 8, 0, 0, 125000)})]),
    # A time rounded up to the next midnight is a whole day: serial 1.
    "a time of day rounding up to midnight": case(
        dated(("23:59:59.99999999", None), ("23:59:59.99999999", TIME), ("23:59:59.99999999", DATE)),
        [("Dates", {"A1": 1, "B1": D(1900, 1, 1), "C1": D(1900, 1, 1)})]),
    # Under a date format a time alone is its serial, a time of day 0;
    # openpyxl reads a serial below 1 as a time of day whatever its format.
    "a time of day under a date format": case(
        dated(("10:30:00", DATE)), [("Dates", {"A1": D(1899, 12, 31, 10, 30)})],
        theirs=[("Dates", {"A1": D(1, 1, 1, 10, 30)})]),
    # Lengths of time are serials in days, read as numbers under their
    # format; openpyxl reads an elapsed-time format as a timedelta.
    "lengths of time under an elapsed-time format": case(
        dated(("PT0H0M0.000S", ELAPSED), ("PT24H0M0.000S", ELAPSED), ("PT1392H0M0.000S", ELAPSED)),
        [("Dates", {"A1": D(1, 1, 1), "B1": D(1900, 1, 1), "C1": D(1900, 2, 27)})],
        theirs=[("Dates", {"A1": datetime.timedelta(0), "B1": datetime.timedelta(days=1), "C1": datetime.timedelta(days=58)})]),
    "lengths of time under no date format and under a date format": case(
        dated(("P1DT12H", None), ("-PT6H", None), ("PT1H30M0.5S", None), ("P1DT12H", DATE)),
        [("Dates", {"A1": 1.5, "B1": -0.25, "C1": 5400.5 / 86400, "D1": D(1900, 1, 1, 12)})]),
    # The application writes day 0 both as 1899-12-30 and 1899-12-31: a save
    # writes serial 0 (and 0.25), which openpyxl reads as a time of day, and
    # not the day before (-1, which it reads as 1899-12-29).
    "day 0 written as 1899-12-30 and as 1899-12-31": case(
        dated(("1899-12-30", DATE), ("1899-12-31", DATE), ("1899-12-30T06:00:00", DATE_TIME)),
        [("Dates", {"A1": D(1899, 12, 31), "B1": D(1899, 12, 31), "C1": D(1899, 12, 31, 6)})],
        theirs=[("Dates", {"A1": D(1, 1, 1), "B1": D(1, 1, 1), "C1": D(1, 1, 1, 6)})]),
    # Under a time format a date of day 0 is its time of day, as its serial is.
    "day 0 under a time format": case(
        dated(("1899-12-30T10:00:00", TIME), ("1899-12-31T10:00:00", TIME), ("1900-01-01T10:00:00", TIME)),
        [("Dates", {"A1": D(1, 1, 1, 10), "B1": D(1, 1, 1, 10), "C1": D(1900, 1, 1, 10)})]),
    # Day 0 of the 1904 system is 1904-01-01; 1899-12-30 is a day of its own there.
    "day 0 of the 1904 system under a time format": case(
        dated(("1904-01-01T10:00:00", TIME), ("1899-12-30T10:00:00", TIME), workbook_extra='<workbookPr date1904="1"/>'),
        [("Dates", {"A1": D(1, 1, 1, 10), "B1": D(1899, 12, 30, 10)})]),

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
