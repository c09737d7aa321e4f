"""Sheets in the forms other writers give them, which this library's writer
never makes: rows and cells that name no place (r), phonetic runs in
strings, ISO 8601 date cells, merges of whole columns and broken
attributes, each read as the file holds it (beside what openpyxl reads of
it), saved, validated and read again, or refused naming what is wrong."""
import datetime
import io

import openpyxl
import pytest

import handmade_xlsx as handmade
from handmade_xlsx import MAIN, REL, as_module_reads, cells_of, saved_again
from openpyxl_compat import COUNTED_PLACES, ROUGH_ISO_DATES

D = datetime.datetime
REFUSED = "Proxy error(System.NotSupportedException): "
UNREADABLE = REFUSED + "The file is not a readable XLSX workbook: "
SHEET_PART = "The part 'xl/worksheets/sheet1.xml' "
WHOLE = "which is not a whole number from 0 to 4,294,967,295."


def openpyxl_values(path):
    """{name: value} of the cells of the first sheet that openpyxl reads a value in (those it holds:
    its rows reach the sheet's last cell, past which iter_rows would take ages)."""
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return {c.coordinate: as_module_reads(c.value) for c in sheet._cells.values() if c.value is not None}


def values_of(sheet):
    return {name: value for name, (value, _) in cells_of(sheet).items()}


def read_round(tabrix, tmp_path, schema_errors, path, values, theirs=True):
    """Opens the file through the module, compares its values with `values`
    (and openpyxl's reading of the file with them, where `theirs` is True, or
    with `theirs`, where it gives what openpyxl reads otherwise), saves it,
    validates the save and compares again; the book opened and the one read back."""
    book = tabrix.Workbook(str(path))
    assert values_of(book.worksheets[0]) == values
    if theirs:
        assert openpyxl_values(path) == (values if theirs is True else theirs)
    again = saved_again(tabrix, book, tmp_path, schema_errors)
    assert values_of(again.worksheets[0]) == values
    return book, again


def refusal(tabrix, data):
    """The message of the module's refusal of the package's bytes."""
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(io.BytesIO(data))
    return str(raised.value)


# Rows and cells without r, among ones with it: each sheet's data, the values
# read, and the heights and hidden flags of rows (by number, from 1).
HEIGHT = 'customHeight="1" ht'
PLACES = {
    "no place named": ('<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>',
                       {"A1": 1, "B1": 2, "A2": 3}, {}),
    "mixed with places named": (
        '<row r="2"><c><v>1</v></c><c r="D2"><v>2</v></c><c><v>3</v></c></row>'
        '<row><c r="B3"><v>4</v></c><c><v>5</v></c></row><row r="6"><c><v>6</v></c></row>',
        {"A2": 1, "D2": 2, "E2": 3, "B3": 4, "C3": 5, "A6": 6}, {}),
    "empty cells hold their places": ('<row><c/><c s="0"/><c><v>1</v></c></row><row/><row><c/><c><v>2</v></c></row>',
                                      {"C1": 1, "B3": 2}, {}),
    "heights at implied rows": (
        f'<row {HEIGHT}="20"><c><v>1</v></c></row><row/><row {HEIGHT}="30" hidden="1"/><row r="7"/>'
        f'<row hidden="1"><c><v>2</v></c></row>',
        {"A1": 1, "A8": 2}, {1: (20, False), 2: (None, False), 3: (30, True), 8: (None, True)}),
    # a cell's own r wins over its row's, and the next without r follows on
    # from it in its row element's row (as openpyxl reads it)
    "a cell naming another row": ('<row r="5"><c r="C3"><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>',
                                  {"C3": 1, "D5": 2, "A6": 3}, {}),
    "the sheet's last row and column": ('<row r="1048575"><c r="XFD1048575"><v>1</v></c></row>'
                                        '<row><c r="XFC1048576"><v>2</v></c><c><v>3</v></c></row>',
                                        {"XFD1048575": 1, "XFC1048576": 2, "XFD1048576": 3}, {}),
}


# What openpyxl 3.0.3 reads where it places a cell otherwise: at the cell's
# position among its row element's cells.
COUNTED = {
    "mixed with places named": {"A2": 1, "D2": 2, "C2": 3, "B3": 5, "A6": 6},
    "a cell naming another row": {"C3": 1, "B5": 2, "A6": 3},
    "the sheet's last row and column": {"XFD1048575": 1, "XFC1048576": 2, "B1048576": 3},
}


@pytest.mark.parametrize("data, values, rows, theirs",
                         [(*case, COUNTED.get(name, True) if COUNTED_PLACES else True) for name, case in PLACES.items()],
                         ids=PLACES.keys())
def test_rows_and_cells_stand_where_the_sheet_places_them(tabrix, tmp_path, schema_errors, data, values, rows, theirs):
    path = handmade.write(tmp_path / "places.xlsx", sheets={"Data": data})
    book, again = read_round(tabrix, tmp_path, schema_errors, path, values, theirs)
    standard = tabrix.Workbook().worksheets[0].cells.get_row_height(0)
    for read in (book, again):
        cells = read.worksheets[0].cells
        assert {n: (cells.get_row_height(n - 1), cells.is_row_hidden(n - 1)) for n in rows} == \
            {n: (height or standard, hidden) for n, (height, hidden) in rows.items()}
    theirs = openpyxl.load_workbook(path).worksheets[0].row_dimensions
    assert {n: (theirs[n].height, theirs[n].hidden) for n in rows} == rows


# Places past the sheet's edge, and row 0: the sheet data, and the refusal.
LAST = "past its last row, 1,048,576."
MISPLACED = {
    "row 0": ('<row r="0"/>', "lists row 0; its rows count from 1."),
    "a row past the last": ('<row r="1048577"/>', f"lists row 1048577, {LAST}"),
    "a row after the last": ('<row r="1048576"/><row/>', "lists a row after row 1,048,576, past its last row."),
    "a cell after the last column": ('<row><c r="XFD1"/><c><v>1</v></c></row>', "lists a cell after XFD1, past its last column, XFD."),
    "a cell past the last column": ('<row><c r="XFE1"><v>1</v></c></row>', "lists the cell XFE1, past its last column, XFD."),
    "a cell past the last row": ('<row><c r="A99999999999"><v>1</v></c></row>', f"lists the cell A99999999999, {LAST}"),
}


@pytest.mark.parametrize("data, message", MISPLACED.values(), ids=MISPLACED.keys())
def test_a_place_past_the_edge_is_refused_naming_the_sheet(tabrix, data, message):
    data = handmade.packed(handmade.parts_of({"First": "", "Data": data}))
    assert refusal(tabrix, data) == f"{REFUSED}The sheet 'Data' {message}"


# Strings with phonetic runs (a reading guide, not text): the shared strings,
# the sheet data, and the texts read.
READING = '<rPh sb="0" eb="2"><t>ホンダ</t></rPh><rPh sb="2" eb="3"><t>クルマ</t></rPh><phoneticPr fontId="0" type="Hiragana"/>'
RUNS = '<r><t>本田</t></r><r><rPr><b/></rPr><t xml:space="preserve">車 株式会社</t></r>'
PHONETIC = {
    "a shared string": ([f"<t>本田車株式会社</t>{READING}"], '<row r="1"><c r="A1" t="s"><v>0</v></c></row>',
                        {"A1": "本田車株式会社"}),
    "a shared string of runs": ([RUNS + READING, f"<t>東京</t><phoneticPr fontId=\"0\"/>"],
                                '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>',
                                {"A1": "本田車 株式会社", "B1": "東京"}),
    "an inline string": (None, f'<row r="1"><c r="A1" t="inlineStr"><is><t>本田車株式会社</t>{READING}</is></c></row>',
                         {"A1": "本田車株式会社"}),
    "an inline string of runs": (None, f'<row r="1"><c r="A1" t="inlineStr"><is>{RUNS}{READING}</is></c></row>',
                                 {"A1": "本田車 株式会社"}),
}


@pytest.mark.parametrize("shared, data, values", PHONETIC.values(), ids=PHONETIC.keys())
def test_phonetic_runs_are_no_part_of_a_text(tabrix, tmp_path, schema_errors, shared, data, values):
    path = handmade.write(tmp_path / "phonetic.xlsx", sheets={"Data": data}, shared_strings=shared)
    read_round(tabrix, tmp_path, schema_errors, path, values)


# Date cells (t="d") in the ISO forms, and what they hold. A zone is dropped:
# the date and time stay as written, as openpyxl reads them (but its 3.0.3,
# which cannot read these forms: see openpyxl_compat).
ISO_DATES = {
    "dates, dates and times, and a time of day": (
        ["2024-03-01", "2024-03-01T10:10:10", "2024-03-01T10:10:10.125", "10:10:10"],
        [D(2024, 3, 1), D(2024, 3, 1, 10, 10, 10), D(2024, 3, 1, 10, 10, 10, 125000), D(1, 1, 1, 10, 10, 10)]),
    "times of day": (["10:10:10.5", "23:59", "00:00:00"],
                     [D(1, 1, 1, 10, 10, 10, 500000), D(1, 1, 1, 23, 59), D(1, 1, 1)]),
    "zones": (["2024-03-01T10:10:10.25Z", "2024-03-01T23:10:10+14:00", "2024-03-01T01:10:10-12:00", "10:10:10Z"],
              [D(2024, 3, 1, 10, 10, 10, 250000), D(2024, 3, 1, 23, 10, 10), D(2024, 3, 1, 1, 10, 10), D(1, 1, 1, 10, 10, 10)]),
}


def date_cells(texts):
    return '<row r="1">' + "".join(f'<c r="{chr(65 + i)}1" t="d"><v>{t}</v></c>' for i, t in enumerate(texts)) + "</row>"


@pytest.mark.parametrize("texts, dates", ISO_DATES.values(), ids=ISO_DATES.keys())
def test_a_date_cell_holds_its_iso_date_time_or_time_of_day(tabrix, tmp_path, schema_errors, texts, dates):
    path = handmade.write(tmp_path / "dates.xlsx", sheets={"Data": date_cells(texts)})
    book, again = read_round(tabrix, tmp_path, schema_errors, path, {f"{chr(65 + i)}1": d for i, d in enumerate(dates)},
                             theirs=not ROUGH_ISO_DATES)
    for read in (book, again):
        assert {c.name: c.type for c in read.worksheets[0].cells} == \
            {f"{chr(65 + i)}1": tabrix.CellValueType.IS_DATE_TIME for i in range(len(texts))}


# Lengths of time of years, months or weeks have no fixed length; a fraction
# stands on the seconds alone.
NOT_ISO = ["2024-13-01", "2024-03-01 10:10:10", "01/03/2024", "March 1, 2024", "10:10:10 PM", "24:00:00",
           "2024-03-01T10:10:10+15:00", "T10:10:10", "10:10:10z", "10:10.5", "10:10:10.",
           "P1Y", "P1M", "P2W", "PT1.5H", "PT", "P1DT", "+P1D"]


@pytest.mark.parametrize("text", NOT_ISO)
def test_a_date_cell_of_another_form_is_refused_naming_the_cell_and_sheet(tabrix, text):
    data = handmade.packed(handmade.parts_of({"Dates": f'<row r="2"><c r="C2" t="d"><v>{text}</v></c></row>'}))
    assert refusal(tabrix, data) == (
        f"{REFUSED}The cell C2 of the sheet 'Dates' holds the date '{text}', which is not an ISO 8601 date (2024-03-01), "
        "date and time (2024-03-01T10:10:10) or time of day (10:10:10).")


# Broken attributes that have a plain reading: an empty one says nothing.
PLAIN = {
    "an empty style": ('<row r="1"><c r="A1" s=""><v>1</v></c></row>', {"A1": 1}, False),
    "empty places": ('<row r=""><c r=""><v>1</v></c><c r=""><v>2</v></c></row>', {"A1": 1, "B1": 2}, False),
    "an empty height and flag": ('<row r="1" ht="" hidden=""><c r="A1"><v>1</v></c></row>', {"A1": 1}, False),
}


@pytest.mark.parametrize("data, values, theirs", PLAIN.values(), ids=PLAIN.keys())
def test_an_empty_attribute_reads_as_an_absent_one(tabrix, tmp_path, schema_errors, data, values, theirs):
    path = handmade.write(tmp_path / "plain.xlsx", sheets={"Data": data})
    standard = tabrix.Workbook().worksheets[0].cells.get_row_height(0)
    for read in read_round(tabrix, tmp_path, schema_errors, path, values, theirs):
        assert (read.worksheets[0].cells.get_row_height(0), read.worksheets[0].cells.is_row_hidden(0)) == (standard, False)


# Merges over whole columns written as columns alone, as other writers write
# them: the merge ref, and the area it merges (first row, first column, last
# row, last column, from 0), the columns from the first row to the last.
# openpyxl makes a cell of each of the million rows of a merged column, so
# the file is read without it (whole rows are among test_forgiven_slips').
WHOLE_COLUMNS = {
    "a column": ("A:A", (0, 0, 1048575, 0)),
    "columns, the last named first": ("$D:B", (0, 1, 1048575, 3)),
}


@pytest.mark.parametrize("ref, area", WHOLE_COLUMNS.values(), ids=WHOLE_COLUMNS.keys())
def test_a_merge_of_whole_columns_merges_them_from_the_first_row_to_the_last(tabrix, tmp_path, schema_errors, ref, area):
    data = handmade.worksheet('<row r="1"><c r="B1"><v>1</v></c></row>', after=f'<mergeCells count="1"><mergeCell ref="{ref}"/></mergeCells>')
    path = handmade.write(tmp_path / "columns.xlsx", sheets={"Data": data})
    for read in read_round(tabrix, tmp_path, schema_errors, path, {"B1": 1}, theirs=False):
        assert [(a.start_row, a.start_column, a.end_row, a.end_column) for a in read.worksheets[0].cells.get_merged_areas()] == [area]


def styles(xf='numFmtId="0" fontId="0"', font='<sz val="11"/>', fill="none"):
    return (f'<styleSheet xmlns="{MAIN}"><fonts count="1"><font>{font}<name val="Calibri"/></font></fonts>'
            f'<fills count="2"><fill><patternFill patternType="{fill}"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0"/></cellStyleXfs>'
            f'<cellXfs count="2"><xf numFmtId="0" fontId="0"/><xf {xf}/></cellXfs></styleSheet>')


def with_table(header_rows):
    table = (f'<table xmlns="{MAIN}" id="1" name="T" displayName="T" ref="A1:A2" headerRowCount="{header_rows}">'
             '<tableColumns count="1"><tableColumn id="1" name="A"/></tableColumns></table>')
    return dict(sheets={"Data": handmade.worksheet('<row r="1"><c r="A1" t="inlineStr"><is><t>A</t></is></c></row>',
                                                   after='<tableParts count="1"><tablePart r:id="rId1"/></tableParts>')},
                parts={"xl/tables/table1.xml": table, "xl/worksheets/_rels/sheet1.xml.rels":
                       '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       f'<Relationship Id="rId1" Type="{REL}/table" Target="../tables/table1.xml"/></Relationships>'},
                content_types={"/xl/tables/table1.xml": handmade.CT + "spreadsheetml.table+xml"})


def cell(attributes="", value="1"):
    return {"sheets": {"Data": f'<row r="1"><c r="A1" {attributes}><v>{value}</v></c></row>'}}


def sheet(data, **given):
    return {"sheets": {"Data": data}, **given}


STYLED = '<row r="1"><c r="A1" s="1"><v>1</v></c></row>'
# Broken files: what the package holds (the parts given to handmade_xlsx, or
# the parts whole), and the refusal, naming the part and what is wrong.
BROKEN = {
    "a style past its range": (cell('s="4294967296"'), f'{SHEET_PART}holds s="4294967296" in the cell A1, {WHOLE}'),
    "a negative style": (cell('s="-1"'), f'{SHEET_PART}holds s="-1" in the cell A1, {WHOLE}'),
    "a row past its range": (sheet('<row r="99999999999"/>'), f'{SHEET_PART}holds r="99999999999" in <row>, {WHOLE}'),
    "a column past its range": (sheet(handmade.worksheet("", before='<cols><col min="99999999999" max="2" width="3"/></cols>')),
                                f'{SHEET_PART}holds min="99999999999" in <col>, {WHOLE}'),
    "a width that is no number": (sheet(handmade.worksheet("", before='<cols><col min="1" max="2" width="wide"/></cols>')),
                                  f'{SHEET_PART}holds width="wide" in <col>, which is not a number.'),
    "a hidden flag that is no flag": (sheet('<row hidden="yes"/>'), f'{SHEET_PART}holds hidden="yes" in row 1, which is neither true nor false.'),
    "a standard height that is no number": (
        sheet(handmade.worksheet("", before='<sheetFormatPr defaultRowHeight="tall" customHeight="1"/>')),
        f'{SHEET_PART}holds defaultRowHeight="tall" in <sheetFormatPr>, which is not a number.'),
    "a shared string past its range": (sheet('<row r="1"><c r="B1" t="s"><v>99999999999</v></c></row>', shared_strings=["a"]),
                                       f"{SHEET_PART}holds <v>99999999999</v> in the cell B1, {WHOLE}"),
    "a number that is none": (cell(value="one"), f"{SHEET_PART}holds <v>one</v> in the cell A1, which is not a number."),
    "a type that is none": (cell('t="x"'), f'{SHEET_PART}holds t="x" in the cell A1, which is not one of the values of t.'),
    "a number format past its range": (sheet(STYLED, styles=styles(xf='numFmtId="4294967296"')),
                                       f"The part 'xl/styles.xml' holds numFmtId=\"4294967296\" in <xf>, {WHOLE}"),
    "a font size that is no number": (sheet(STYLED, styles=styles(xf='fontId="0"', font='<sz val="big"/>')),
                                      "The part 'xl/styles.xml' holds val=\"big\" in <sz>, which is not a number."),
    "a bold flag that is no flag": (sheet(STYLED, styles=styles(font='<b val="bold"/>')),
                                    "The part 'xl/styles.xml' holds val=\"bold\" in <b>, which is neither true nor false."),
    "a fill pattern that is none": (sheet(STYLED, styles=styles(fill="dots")),
                                    "The part 'xl/styles.xml' holds patternType=\"dots\" in <patternFill>, "
                                    "which is not one of the values of patternType."),
    "a date system flag that is no flag": (sheet("", workbook_extra='<workbookPr date1904="yes"/>'),
                                           "The part 'xl/workbook.xml' holds date1904=\"yes\" in <workbookPr>, "
                                           "which is neither true nor false."),
    "a table's header count that is no number": (with_table("one"), "The part 'xl/tables/table1.xml' holds "
                                                 "headerRowCount=\"one\" in <table>, " + WHOLE),
}


@pytest.mark.parametrize("package, message", BROKEN.values(), ids=BROKEN.keys())
def test_a_broken_file_is_refused_naming_the_part_and_what_is_wrong(tabrix, package, message):
    files = package if "[Content_Types].xml" in package else handmade.parts_of(**package)
    assert refusal(tabrix, handmade.packed(files)) == UNREADABLE + message
