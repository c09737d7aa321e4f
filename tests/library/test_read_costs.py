"""What the XLSX reader does with each element costs the same whatever area
it covers and however many came before: a col element spanning every column
is kept as its span, and the names of sheets, tables and custom properties
are checked in one lookup each. Each case is a small generated file that
the old reader took tens of seconds over (column by column, or name
against name); the names taken before are refused as they were."""
import io
import zipfile

import pytest
from handmade_xlsx import packed

MANY = 20_000
R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def saved_parts(tabrix, build=None):
    book = tabrix.Workbook()
    book.worksheets[0].cells.get("A1").put_value(1)
    if build:
        build(book)
    saved = io.BytesIO()
    book.save(saved, tabrix.SaveFormat.XLSX)
    with zipfile.ZipFile(saved) as package:
        return {name: package.read(name) for name in package.namelist()}


def with_columns(parts, cols):
    sheet = "xl/worksheets/sheet1.xml"
    return {**parts, sheet: parts[sheet].replace(b"<x:sheetData>", b"<x:cols>" + cols + b"</x:cols><x:sheetData>", 1)}


def opened(tabrix, parts):
    return tabrix.Workbook(io.BytesIO(packed(parts)))


def test_col_elements_cost_the_same_whatever_columns_they_span(tabrix):
    cols = b"".join(b'<x:col min="1" max="16384" width="%d" customWidth="1"/>' % (9 + i % 2) for i in range(MANY))
    cells = opened(tabrix, with_columns(saved_parts(tabrix), cols)).worksheets[0].cells
    # the last element sets every column: 10 in the file, less its padding (as it
    # is, since to ten decimal places it would not give the file's 10 back)
    assert {cells.get_column_width(c) for c in (0, 5000, 16383)} == {10 - 5 / 7}


def test_overlapping_col_elements_keep_the_last_width_and_every_hidden_flag(tabrix):
    cols = (b'<x:col min="1" max="3" width="10" customWidth="1"/>'
            b'<x:col min="2" max="2" width="20" customWidth="1" hidden="1"/>'
            b'<x:col min="3" max="5" hidden="1"/>')
    cells = opened(tabrix, with_columns(saved_parts(tabrix), cols)).worksheets[0].cells
    standard = cells.standard_width
    widths = [round(cells.get_column_width(c) + 5 / 7, 6) for c in range(6)]
    assert widths == [10, 20, 10, round(standard + 5 / 7, 6), round(standard + 5 / 7, 6), round(standard + 5 / 7, 6)]
    assert [cells.is_column_hidden(c) for c in range(6)] == [False, True, True, True, True, False]


@pytest.mark.parametrize("shifts", [[(3, 2)], [(0, -1)], [(2, -3), (16380, 1)], [(4, 16000), (1, -2)]],
                         ids=["insert", "delete", "delete across spans, insert at the end", "push past the end"])
def test_column_spans_move_with_inserts_and_deletes(tabrix, shifts):
    """Widths and hidden flags, kept as spans, move as columns are inserted and
    deleted, as a model of one entry a column says; what passes the sheet's
    end goes."""
    cols = (b'<x:col min="2" max="6" width="12" customWidth="1"/><x:col min="4" max="5" hidden="1"/>'
            b'<x:col min="16380" max="16384" width="30" customWidth="1" hidden="1"/>')
    cells = opened(tabrix, with_columns(saved_parts(tabrix), cols)).worksheets[0].cells
    watched = list(range(0, 12)) + list(range(16370, 16384))
    model = {c: (cells.get_column_width(c), cells.is_column_hidden(c)) for c in range(16384)}
    standard = (cells.standard_width, False)
    for at, count in shifts:
        if count > 0:
            cells.insert_columns(at, count)
        else:
            cells.delete_columns(at, -count, True)
        moved = {}
        for c, setting in model.items():
            if c < at:
                moved[c] = setting
            elif count > 0 and c + count < 16384:
                moved[c + count] = setting
            elif count < 0 and c >= at - count:
                moved[c + count] = setting
        model = {c: moved.get(c, standard) for c in range(16384)}
    assert [(cells.get_column_width(c), cells.is_column_hidden(c)) for c in watched] == [model[c] for c in watched]


def with_sheet_entries(parts, names):
    book = parts["xl/workbook.xml"]
    entries = "".join(f'<x:sheet name="{name}" sheetId="{i + 2}" />' for i, name in enumerate(names)).encode()
    return {**parts, "xl/workbook.xml": book.replace(b"</x:sheets>", entries + b"</x:sheets>")}


def test_sheet_names_are_checked_in_one_lookup_each(tabrix):
    book = opened(tabrix, with_sheet_entries(saved_parts(tabrix), [f"S{i}" for i in range(MANY)]))
    assert len(book.worksheets) == MANY + 1
    assert book.worksheets[MANY].name == f"S{MANY - 1}"


@pytest.mark.parametrize("names", [["Two", "two"], ["sheet1"]])
def test_a_sheet_name_taken_before_regardless_of_case_is_still_refused(tabrix, names):
    with pytest.raises(RuntimeError) as raised:
        opened(tabrix, with_sheet_entries(saved_parts(tabrix), names))
    assert str(raised.value) == f"Proxy error(System.ArgumentException): A worksheet named '{names[-1]}' already exists."


def with_custom_properties(parts, names):
    name = "docProps/custom.xml"
    data = parts[name]
    entries = "".join(f'<op:property fmtid="{{D5CDD505-2E9C-101B-9397-08002B2CF9AE}}" pid="{i + 3}" name="{n}">'
                      f'<vt:i4>{i}</vt:i4></op:property>' for i, n in enumerate(names)).encode()
    end = data.rindex(b"</")
    return {**parts, name: data[:end] + entries + data[end:]}


def test_custom_property_names_are_checked_in_one_lookup_each(tabrix):
    parts = saved_parts(tabrix, lambda book: book.custom_document_properties.add("First", "kept"))
    book = opened(tabrix, with_custom_properties(parts, [f"P{i}" for i in range(MANY)] + ["first", "P7"]))
    properties = book.custom_document_properties
    assert len(properties) == MANY + 1
    # a name read again, regardless of case, sets the property read first
    assert (properties[0].name, properties[0].value, properties[8].value) == ("First", MANY, MANY + 1)


def tables_on_sheets(book):
    for n in range(3):
        sheet = book.worksheets[0] if n == 0 else book.worksheets.add(f"T{n}")
        sheet.cells.get("A1").put_value("head")
        sheet.list_objects.add(0, 0, 1, 0, True)


def test_a_table_name_taken_on_an_earlier_sheet_regardless_of_case_is_still_refused(tabrix):
    parts = saved_parts(tabrix, tables_on_sheets)
    assert opened(tabrix, parts).worksheets[2].list_objects[0].display_name == "Table3"
    parts["xl/tables/table3.xml"] = parts["xl/tables/table3.xml"].replace(b'"Table3"', b'"table1"')
    with pytest.raises(RuntimeError) as raised:
        opened(tabrix, parts)
    assert str(raised.value) == \
        "Proxy error(System.ArgumentException): A table named 'table1' already exists. (Parameter 'value')"
