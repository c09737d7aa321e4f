"""Files that the spreadsheet application and careful readers (LibreOffice,
POI, calamine, openpyxl) open although they break the format: the slips of
other writers, and the application's own strict dates. Each opens through
the module as those readers read it (its sheets in order and their cells),
saves a file the validator accepts, and that file opens again, through the
module and through openpyxl, holding the same. Files that are no XLSX
package though their name says so are refused saying what they are."""
import datetime
import io

import openpyxl
import pytest

import handmade_xlsx as handmade
from handmade_xlsx import as_module_reads, cells_of, saved_again
from openpyxl_compat import JULIAN_DATES

D = datetime.datetime
REFUSED = "Proxy error(System.NotSupportedException): "


def module_sheets(book):
    """[(name, {cell: value})] of the workbook's sheets, in order."""
    return [(sheet.name, {name: value for name, (value, _) in cells_of(sheet).items()}) for sheet in book.worksheets]


def openpyxl_sheets(path):
    """[(title, {cell: value})] of the sheets openpyxl reads in the file, in order."""
    book = openpyxl.load_workbook(path)
    return [(ws.title, {c.coordinate: as_module_reads(c.value) for c in ws._cells.values() if c.value is not None})
            for ws in book.worksheets]


def case(package, sheets, check=None, theirs=None):
    """A slip: the package (what handmade_xlsx.parts_of takes, or the
    bytes of the file), the sheets the module reads in it
    ([(name, {cell: value})]), a check of what else a workbook read of it
    shows (run on the one opened and on the one its save opens), and what
    openpyxl reads in the saved file where that is not the same."""
    return package, sheets, check, theirs


def bytes_of(package):
    if isinstance(package, bytes):
        return package
    return handmade.packed(handmade.parts_of(**package))


def parts(change, sheets, **given):
    """The bytes of the parts handmade_xlsx makes of the sheets (and what parts_of takes), changed by `change(files)`."""
    files = handmade.parts_of(sheets, **given)
    change(files)
    return handmade.packed(files)


def listed(sheets, states=(), active_tab=None):
    """The parts of the sheets ({name: sheet data}), the entries of the workbook's sheet list taking the
    states given in order (None: none), and a workbook view naming the tab where one is given."""
    views = "" if active_tab is None else f'<bookViews><workbookView activeTab="{active_tab}"/></bookViews>'

    def change(files):
        for n, state in enumerate(states, 1):
            if state is not None:
                files["xl/workbook.xml"] = files["xl/workbook.xml"].replace(f'sheetId="{n}"', f'sheetId="{n}" state="{state}"')
    return parts(change, sheets, workbook_extra=views)


def opens_on(index, visible):
    """A check: the workbook is active on the sheet of the index, its sheets visible as `visible` says."""
    def check(book):
        assert book.worksheets.active_sheet_index == index
        assert [s.is_visible for s in book.worksheets] == visible
    return check


def rows_laid_out(rows):
    """A check: the first sheet's rows (by number, from 1) have the heights and hidden flags given,
    (height, hidden), None for the standard height."""
    def check(book):
        cells = book.worksheets[0].cells
        assert {n: (cells.get_row_height(n - 1), cells.is_row_hidden(n - 1)) for n in rows} == \
            {n: (cells.standard_height if height is None else height, hidden) for n, (height, hidden) in rows.items()}
    return check


def formulas_and_count(formulas, count):
    """A check: the first sheet holds the formulas given ({cell: formula}) and no others, in `count` cells."""
    def check(book):
        cells = book.worksheets[0].cells
        assert {n: f for n, (_, f) in cells_of(book.worksheets[0]).items() if f} == formulas
        assert cells.count == count
    return check


def merged(areas):
    """A check: the first sheet's merged areas, (first row, first column, last row, last column) from 0."""
    def check(book):
        assert [(a.start_row, a.start_column, a.end_row, a.end_column)
                for a in book.worksheets[0].cells.get_merged_areas()] == areas
    return check


ONE = '<row r="1"><c r="A1"><v>1</v></c></row>'
TWO = '<row r="1"><c r="A1"><v>2</v></c></row>'
THREE = '<row r="1"><c r="A1"><v>3</v></c></row>'
BOOK = {"A": ONE, "B": TWO, "C": THREE}
READ = [("A", {"A1": 1}), ("B", {"A1": 2}), ("C", {"A1": 3})]
SHEET_TYPE = handmade.KINDS["sheet"][0]


def prefixed(xml, root, prefix):
    """The part's XML with its namespace under the prefix, as ElementTree writes a part it rewrites."""
    return (xml.replace(f"<{root} xmlns=", f"<{prefix}:{root} xmlns:{prefix}=").replace(f"</{root}>", f"</{prefix}:{root}>")
            .replace("<Default ", f"<{prefix}:Default ").replace("<Override ", f"<{prefix}:Override ")
            .replace("<Relationship ", f"<{prefix}:Relationship "))


def under_prefixes(files):
    files["[Content_Types].xml"] = prefixed(files["[Content_Types].xml"], "Types", "ns0")
    for name in [n for n in files if n.endswith(".rels")]:
        files[name] = prefixed(files[name], "Relationships", "ns8")


def only_first_sheet_typed(files):
    """The content types of a writer that lists only the sheet it made first."""
    for n in (2, 3):
        files["[Content_Types].xml"] = files["[Content_Types].xml"].replace(
            f'<Override PartName="/xl/worksheets/sheet{n}.xml" ContentType="{SHEET_TYPE}"/>', "")


def typed_by_a_workbook_default(files):
    """Content types whose xml default is the workbook's type, as some writers give every XML part, listing only the first sheet."""
    only_first_sheet_typed(files)
    files["[Content_Types].xml"] = files["[Content_Types].xml"].replace(
        '<Default Extension="xml" ContentType="application/xml"/>',
        f'<Default Extension="xml" ContentType="{handmade.CT}spreadsheetml.sheet.main+xml"/>')


def renamed(old, new):
    """The sheet part `old` under the name `new`, its relationship following, its content type not."""
    def change(files):
        files[new] = files.pop(old)
        files["xl/_rels/workbook.xml.rels"] = files["xl/_rels/workbook.xml.rels"].replace(
            old[len("xl/"):], new[len("xl/"):])
    return change


def untyped_at_all(files):
    """Content types of the workbook alone: no default for XML or relationship parts."""
    files["[Content_Types].xml"] = (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        f'<Override PartName="/xl/workbook.xml" ContentType="{handmade.CT}spreadsheetml.sheet.main+xml"/></Types>')


def cased(files):
    """Part names in another case than the content types and relationships give them."""
    for old, new in (("[Content_Types].xml", "[content_types].xml"), ("xl/sharedStrings.xml", "xl/SharedStrings.xml"),
                     ("xl/worksheets/sheet1.xml", "xl/WorkSheets/SHEET1.xml"), ("xl/_rels/workbook.xml.rels", "XL/_RELS/WORKBOOK.XML.RELS")):
        files[new] = files.pop(old)


PIVOT = "xl/pivotCache/pivotCacheDefinition1.xml"


def incomplete_relationships(files):
    """A pivot cache whose relationships lack an Id and a Target."""
    files[PIVOT] = (f'<pivotCacheDefinition xmlns="{handmade.MAIN}" xmlns:r="{handmade.REL}" r:id="rId1" recordCount="0">'
                    '<cacheSource type="worksheet"><worksheetSource ref="A1:A1" sheet="A"/></cacheSource>'
                    '<cacheFields count="1"><cacheField name="x" numFmtId="0"><sharedItems/></cacheField></cacheFields>'
                    '</pivotCacheDefinition>')
    files["xl/pivotCache/_rels/pivotCacheDefinition1.xml.rels"] = handmade.relationships_part([]).replace(
        "</Relationships>", f'<Relationship Type="{handmade.REL}/pivotCacheRecords" Target="pivotCacheRecords1.xml"/>'
                            f'<Relationship Id="rId2" Type="{handmade.REL}/pivotCacheRecords"/></Relationships>')
    files["xl/_rels/workbook.xml.rels"] = files["xl/_rels/workbook.xml.rels"].replace(
        "</Relationships>", f'<Relationship Id="rId90" Type="{handmade.REL}/pivotCacheDefinition" '
                            'Target="pivotCache/pivotCacheDefinition1.xml"/></Relationships>')
    files["[Content_Types].xml"] = files["[Content_Types].xml"].replace(
        "</Types>", f'<Override PartName="/{PIVOT}" ContentType="{handmade.CT}spreadsheetml.pivotCacheDefinition+xml"/></Types>')


def sheets_without_parts(files):
    """Sheets whose r:id is empty, names no relationship, or names a part the package lacks; the second hidden."""
    book = files["xl/workbook.xml"]
    files["xl/workbook.xml"] = (book.replace('sheetId="2" r:id="rId2"', 'sheetId="2" state="hidden" r:id=""')
                                .replace('r:id="rId3"', 'r:id="rId99"'))
    del files["xl/worksheets/sheet4.xml"]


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
    # A time rounded up to the next midnight is a whole day: serial 1 (which
    # openpyxl 3.0.3 reads as 1899-12-31).
    "a time of day rounding up to midnight": case(
        dated(("23:59:59.99999999", None), ("23:59:59.99999999", TIME), ("23:59:59.99999999", DATE)),
        [("Dates", {"A1": 1, "B1": D(1900, 1, 1), "C1": D(1900, 1, 1)})],
        theirs=[("Dates", {"A1": 1, "B1": D(1899, 12, 31), "C1": D(1899, 12, 31)})] if JULIAN_DATES else None),
    # Under a date format a time alone is its serial, a time of day 0;
    # openpyxl reads a serial below 1 as a time of day whatever its format.
    "a time of day under a date format": case(
        dated(("10:30:00", DATE)), [("Dates", {"A1": D(1899, 12, 31, 10, 30)})],
        theirs=[("Dates", {"A1": D(1, 1, 1, 10, 30)})]),
    # Lengths of time are serials in days, read as numbers under their
    # format; openpyxl reads an elapsed-time format as a timedelta (3.0.3 as
    # the dates of its serials 0, 1 and 58).
    "lengths of time under an elapsed-time format": case(
        dated(("PT0H0M0.000S", ELAPSED), ("PT24H0M0.000S", ELAPSED), ("PT1392H0M0.000S", ELAPSED)),
        [("Dates", {"A1": D(1, 1, 1), "B1": D(1900, 1, 1), "C1": D(1900, 2, 27)})],
        theirs=[("Dates", {"A1": D(1899, 12, 30), "B1": D(1899, 12, 31), "C1": D(1900, 2, 27)})] if JULIAN_DATES else
        [("Dates", {"A1": datetime.timedelta(0), "B1": datetime.timedelta(days=1), "C1": datetime.timedelta(days=58)})]),
    "lengths of time under no date format and under a date format": case(
        dated(("P1DT12H", None), ("-PT6H", None), ("PT1H30M0.5S", None), ("P1DT12H", DATE)),
        [("Dates", {"A1": 1.5, "B1": -0.25, "C1": 5400.5 / 86400, "D1": D(1900, 1, 1, 12)})]),
    # The application writes day 0 both as 1899-12-30 and 1899-12-31: a save
    # writes serial 0 (and 0.25), which openpyxl reads as a time of day (3.0.3
    # serial 0 as 1899-12-30), and not the day before (-1, which it reads as
    # 1899-12-29).
    "day 0 written as 1899-12-30 and as 1899-12-31": case(
        dated(("1899-12-30", DATE), ("1899-12-31", DATE), ("1899-12-30T06:00:00", DATE_TIME)),
        [("Dates", {"A1": D(1899, 12, 31), "B1": D(1899, 12, 31), "C1": D(1899, 12, 31, 6)})],
        theirs=[("Dates", {"A1": D(1899, 12, 30), "B1": D(1899, 12, 30), "C1": D(1, 1, 1, 6)})] if JULIAN_DATES else
        [("Dates", {"A1": D(1, 1, 1), "B1": D(1, 1, 1), "C1": D(1, 1, 1, 6)})]),
    # Under a time format a date of day 0 is its time of day, as its serial is.
    "day 0 under a time format": case(
        dated(("1899-12-30T10:00:00", TIME), ("1899-12-31T10:00:00", TIME), ("1900-01-01T10:00:00", TIME)),
        [("Dates", {"A1": D(1, 1, 1, 10), "B1": D(1, 1, 1, 10), "C1": D(1900, 1, 1, 10)})]),
    # Day 0 of the 1904 system is 1904-01-01; 1899-12-30 is a day of its own there.
    "day 0 of the 1904 system under a time format": case(
        dated(("1904-01-01T10:00:00", TIME), ("1899-12-30T10:00:00", TIME), workbook_extra='<workbookPr date1904="1"/>'),
        [("Dates", {"A1": D(1, 1, 1, 10), "B1": D(1899, 12, 30, 10)})]),

    # --- sheets, rows and cells ---
    "an active tab of -1 opens on the first visible sheet": case(
        listed({"A": ONE, "B": ONE, "C": ONE}, ["hidden"], active_tab="-1"),
        [("A", {"A1": 1}), ("B", {"A1": 1}), ("C", {"A1": 1})], opens_on(1, [False, True, True])),
    "an active tab that is no number opens on the first visible sheet": case(
        listed({"A": ONE, "B": ONE, "C": ONE}, ["veryHidden", "hidden"], active_tab="first"),
        [("A", {"A1": 1}), ("B", {"A1": 1}), ("C", {"A1": 1})], opens_on(2, [False, False, True])),
    "a sheet state the schema does not name is visible": case(
        listed({"Shown": ONE, "Hidden": ONE}, ["show", "hidden"]),
        [("Shown", {"A1": 1}), ("Hidden", {"A1": 1})], opens_on(0, [True, False])),
    # a .NET report writer's sheet: a row element for each cell; the heights
    # and hidden flags its elements give add up, the later given winning
    "a row listed again for each of its cells": case(
        {"sheets": {"Data": '<row r="1" ht="20" customHeight="1"><c r="A1"><v>1</v></c></row>'
                            '<row r="1" hidden="1"><c r="B1"><v>2</v></c></row>'
                            '<row r="2" hidden="1"><c r="A2"><v>3</v></c></row>'
                            '<row r="2" ht="25" customHeight="1" hidden="0"><c r="C2"><v>4</v></c></row>'}},
        [("Data", {"A1": 1, "B1": 2, "A2": 3, "C2": 4})], rows_laid_out({1: (20, True), 2: (25, False)})),
    # a row without r follows the row element before it, wherever that stands
    "rows out of order": case(
        {"sheets": {"Data": '<row r="3" ht="30" customHeight="1"><c r="B3"><v>3</v></c><c r="A3"><v>5</v></c></row>'
                            '<row r="1"><c r="B1"><v>1</v></c></row><row><c><v>2</v></c><c><v>4</v></c></row>'}},
        [("Data", {"A3": 5, "B3": 3, "B1": 1, "A2": 2, "B2": 4})], rows_laid_out({1: (None, False), 2: (None, False), 3: (30, False)})),
    # a later cell that holds nothing leaves its place empty
    "a later cell of a place replaces the earlier": case(
        {"sheets": {"Data": '<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c><c r="C1"><v>3</v></c></row>'
                            '<row r="1"><c r="B1" t="inlineStr"><is><t>two</t></is></c><c r="C1"/></row>'}},
        [("Data", {"A1": 1, "B1": "two"})], formulas_and_count({}, 2)),
    # A3 comes before its group's formula (in A2) and A1 after it, above it;
    # B1, met before the formula too, is replaced by a later B1 of no group
    "the cells of a shared formula out of order": case(
        {"sheets": {"Data": '<row r="3"><c r="A3"><f t="shared" si="0"/><v>3</v></c></row>'
                            '<row r="1"><c r="B1"><f t="shared" si="0"/><v>9</v></c><c r="B1"><v>7</v></c></row>'
                            '<row r="2"><c r="A2"><f t="shared" ref="A1:A3" si="0">C2+1</f><v>2</v></c></row>'
                            '<row r="1"><c r="A1"><f t="shared" si="0"/><v>1</v></c></row>'}},
        [("Data", {"A1": 1, "A2": 2, "A3": 3, "B1": 7})], formulas_and_count({"A1": "=C1+1", "A2": "=C2+1", "A3": "=C3+1"}, 4),
        theirs=[("Data", {"A1": "=C1+1", "A2": "=C2+1", "A3": "=C3+1", "B1": 7})]),
    "a row height that is no number": case(
        {"sheets": {"Data": '<row r="1" ht="string" customHeight="1"><c r="A1"><v>1</v></c></row><row r="2" ht="30" customHeight="1"/>'}},
        [("Data", {"A1": 1})], rows_laid_out({1: (None, False), 2: (30, False)})),
    # "2B", and column numbers where a cell name belongs: each cell takes the
    # next place of its row element, as one without r does
    "cell places that name no cell": case(
        {"sheets": {"Data": '<row r="2"><c r="2B"><v>1</v></c><c r="C2"><v>2</v></c><c r="1"><v>3</v></c>'
                            '<c r="0"><v>4</v></c></row>'}},
        [("Data", {"A2": 1, "C2": 2, "D2": 3, "E2": 4})]),
    # (whole columns, over which openpyxl makes a million cells each, are
    # read in test_foreign_sheet_forms)
    "merges over whole rows written as rows alone": case(
        {"sheets": {"Data": handmade.worksheet('<row r="1"><c r="A1"><v>1</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>',
                                               after='<mergeCells count="2"><mergeCell ref="1:1"/><mergeCell ref="3:$4"/></mergeCells>')}},
        [("Data", {"A1": 1, "A3": 3})], merged([(0, 0, 0, 16383), (2, 0, 3, 16383)])),

    # --- packages ---
    "content types and relationships under namespace prefixes": case(parts(under_prefixes, BOOK), READ),
    "sheets the content types do not list": case(parts(only_first_sheet_typed, BOOK), READ),
    "sheets the content types do not list, under an xml default of the workbook's type": case(
        parts(typed_by_a_workbook_default, BOOK), READ),
    "sheets the content types do not list, in the strict form": case(parts(only_first_sheet_typed, BOOK, strict=True), READ),
    "a sheet under another name than the content types list": case(
        parts(renamed("xl/worksheets/sheet2.xml", "xl/worksheets/data.xml"), BOOK), READ),
    "parts without any content type": case(parts(untyped_at_all, BOOK, shared_strings=["s"]), READ),
    "entry names with backslashes": case(handmade.packed((n.replace("/", "\\"), d) for n, d in handmade.parts_of(BOOK).items()), READ),
    # an entry with backslashes beside the same part with slashes is no part, as it always was
    "an entry with backslashes beside its part": case(
        handmade.packed([*handmade.parts_of({"A": ONE}).items(), ("xl\\worksheets\\sheet1.xml", TWO)]), [("A", {"A1": 1})]),
    "part names in another case": case(parts(cased, {"A": '<row r="1"><c r="A1" t="s"><v>0</v></c></row>'}, shared_strings=["s"]),
                                       [("A", {"A1": "s"})]),
    "relationships without an Id or a Target": case(parts(incomplete_relationships, BOOK), READ),
    "sheets without a part": case(parts(sheets_without_parts, {**BOOK, "D": ONE, "E": TWO}),
                                  [("A", {"A1": 1}), ("B", {}), ("C", {}), ("D", {}), ("E", {"A1": 2})],
                                  opens_on(0, [True, False, True, True, True])),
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


def compound_file(names):
    """An OLE compound file of 512-byte sectors whose directory holds the root and streams of the names."""
    import struct
    entries = ["Root Entry", *names]
    directory_sectors = (len(entries) + 3) // 4
    fat = [0xFFFFFFFD] + [i + 2 for i in range(directory_sectors - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) + struct.pack("<HHHHH6xIIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, 0, 1, 1, 0,
                                                                             4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0, 0)
              + struct.pack("<108I", *[0xFFFFFFFF] * 108))
    directory = b""
    for n, name in enumerate(entries):
        encoded = name.encode("utf-16-le")
        directory += (encoded.ljust(64, b"\0") + struct.pack("<HBBIII", len(encoded) + 2, 5 if n == 0 else 2, 1,
                                                               0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
                      + bytes(16 + 4 + 16) + struct.pack("<IQ", 0xFFFFFFFE, 0))
    directory = directory.ljust(512 * directory_sectors, b"\0")
    return header + struct.pack("<128I", *fat) + directory


NOT_XLSX = "not an XLSX package; this library does not read that format."
# Files that are no XLSX package though their name says so, and what the refusal says they are.
FOREIGN = {
    "an encrypted workbook": (compound_file(["\x06DataSpaces", "EncryptionInfo", "EncryptedPackage"]),
                              "The file is an encrypted workbook (a workbook saved with a password to open it), which this library "
                              "cannot open."),
    "a legacy workbook": (compound_file(["Workbook", "\x05SummaryInformation", "\x05DocumentSummaryInformation"]),
                          f"The file is a legacy .xls workbook, {NOT_XLSX}"),
    "another compound file": (compound_file(["WordDocument"]),
                              "The file is an OLE compound file (as the documents of older office programs are), not an XLSX "
                              "package; this library does not read it."),
    "an OpenDocument spreadsheet": (handmade.packed([("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
                                            ("content.xml", "<office:document-content/>")]),
                                    f"The file is an OpenDocument spreadsheet, {NOT_XLSX}"),
}


@pytest.mark.parametrize("data, message", FOREIGN.values(), ids=FOREIGN.keys())
def test_a_file_of_another_format_named_xlsx_is_refused_saying_what_it_is(tabrix, tmp_path, data, message):
    path = tmp_path / "book.xlsx"
    path.write_bytes(data)
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(str(path))
    assert str(raised.value) == REFUSED + message


@pytest.mark.parametrize("data, message", [FOREIGN["an encrypted workbook"], FOREIGN["a legacy workbook"]],
                         ids=["an encrypted workbook", "a legacy workbook"])
def test_a_compound_file_is_refused_saying_what_it_is_whatever_its_name(tabrix, tmp_path, data, message):
    path = tmp_path / "book.csv"
    path.write_bytes(data)
    for source in (str(path), io.BytesIO(data)):
        with pytest.raises(RuntimeError) as raised:
            tabrix.Workbook(source)
        assert str(raised.value) == REFUSED + message


# Packages no careful reader opens, and the refusal.
UNREADABLE = REFUSED + "The file is not a readable XLSX workbook: "
STILL_REFUSED = {
    "two entries of one part, one in another case": (
        handmade.packed([*handmade.parts_of({"A": ONE}).items(), ("xl/WorkSheets/sheet1.xml", ONE)]),
        UNREADABLE + "The part 'xl/worksheets/sheet1.xml' is held by two entries of the package, 'xl/worksheets/sheet1.xml' "
        "and 'xl/WorkSheets/sheet1.xml'."),
    "content types that are not well formed": (
        handmade.packed([*[(n, d) for n, d in handmade.parts_of({"A": ONE}).items() if n != "[Content_Types].xml"],
                ("[Content_Types].xml", "<ns0:Types xmlns:ns0='http://schemas.openxmlformats.org/package/2006/content-types'>")]),
        UNREADABLE + "Required Types tag not found. Line 1, position 2."),
}


@pytest.mark.parametrize("data, message", STILL_REFUSED.values(), ids=STILL_REFUSED.keys())
def test_a_package_no_careful_reader_opens_stays_refused(tabrix, data, message):
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(io.BytesIO(data))
    assert str(raised.value) == message
