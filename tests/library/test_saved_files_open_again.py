"""Every file a save writes opens again. A part of one long repeated text
inflates by far more than a hundred times its compressed size, and is read
back whole (the reader lets any package inflate to 32 MiB, and 32 times its
size more); a save that would pass one of the reader's bounds is refused
before anything is written, so the reader never meets a file of this
library's it cannot read. The hostile packages the reader refuses are in
test_read_bounds.py."""
import re
import zipfile

import openpyxl
import pytest

MIB = 1 << 20
LONG = 1_200_000  # characters of one repeated text: a part of over 1 MiB
LABEL = 32_767  # the longest totals label a file holds
OLD = b"the old file, which a refused save must leave as it was\n"


def put_cell(wb, text):
    wb.worksheets[0].cells.get("A1").put_value(text)


def put_formula(wb, text):
    wb.worksheets[0].cells.get("A1").formula = '="' + text + '"'


def put_title(wb, text):
    wb.built_in_document_properties.title = text


def put_custom(wb, text):
    wb.custom_document_properties.add("Note", text)


LABELS = LONG // LABEL + 1  # columns whose labels together pass 1 MiB


def put_labels(wb, text):
    cells = wb.worksheets[0].cells
    for column in range(LABELS):
        cells.get(0, column).put_value(f"h{column}")
        cells.get(1, column).put_value(column)
    table = wb.worksheets[0].list_objects[wb.worksheets[0].list_objects.add(0, 0, 1, LABELS - 1, True)]
    table.show_totals = True
    for column in table.list_columns:
        column.totals_row_label = text[:LABEL]


def labels(wb):
    return "".join(c.totals_row_label for c in wb.worksheets[0].list_objects[0].list_columns)


# Each place: how a long text is put there, how the module reads it back,
# and the part that holds it.
PLACES = {
    "cell value": (put_cell, lambda wb: wb.worksheets[0].cells.get("A1").value, "xl/sharedStrings.xml"),
    "formula": (put_formula, lambda wb: wb.worksheets[0].cells.get("A1").formula[2:-1], "xl/worksheets/sheet1.xml"),
    "title": (put_title, lambda wb: wb.built_in_document_properties.title, "docProps/core.xml"),
    "custom property": (put_custom, lambda wb: wb.custom_document_properties[0].value, "docProps/custom.xml"),
    "totals labels": (put_labels, labels, "xl/tables/table1.xml"),
}


@pytest.mark.parametrize("place", PLACES)
def test_a_part_of_one_long_repeated_text_opens_again(tabrix, tmp_path, place):
    put, read, part = PLACES[place]
    text = "ab" * (LONG // 2)
    wb = tabrix.Workbook()
    put(wb, text)
    path = tmp_path / "long.xlsx"
    wb.save(str(path))
    with zipfile.ZipFile(path) as package:
        info = package.getinfo(part)
        assert info.file_size > MIB and info.file_size > 100 * info.compress_size
    back = read(tabrix.Workbook(str(path)))
    expected = text[:LABEL] * LABELS if place == "totals labels" else text
    assert (len(back), back == expected) == (len(expected), True)
    openpyxl.load_workbook(path)


def text_cells(count, size):
    """Puts `count` cells of `size` characters each on the first sheet."""
    def put(wb):
        cells = wb.worksheets[0].cells
        for row in range(count):
            cells.get(row, 0).put_value(chr(ord("a") + row) * size)
    return put


def formula_sheets(count, size):
    """Puts a formula of `size` characters on each of `count` sheets."""
    def put(wb):
        for n in range(count):
            sheet = wb.worksheets.add(f"S{n}") if n else wb.worksheets[0]
            sheet.cells.get("A1").formula = '="' + chr(ord("a") + n) * size + '"'
    return put


# The bound a package of some size passes as it inflates (its figures depend
# on how well the package compresses).
INFLATED = (r"inflates the package past [\d,]+ bytes, the most read of a package of [\d,]+ bytes "
            r"\(32 MiB and 32 times its size more, at most 2 GiB\)")


def assert_refused(save, path, why):
    kept = path.read_bytes()
    with pytest.raises(RuntimeError) as raised:
        save(str(path))
    assert re.fullmatch(re.escape(
        "Proxy error(System.NotSupportedException): The workbook cannot be saved as a file that opens again: ")
        + why + r"\.", str(raised.value)), str(raised.value)
    assert path.read_bytes() == kept


def far_apart(wb):
    """Puts a cell at A1 and one near the far corner of the sheet: a text
    file holds the rectangle between them."""
    cells = wb.worksheets[0].cells
    cells.get("A1").put_value(1)
    cells.get(1_048_000, 16_000).put_value(2)


@pytest.mark.parametrize("put, name, why", [
    (text_cells(1, 40 * MIB), "book.xlsx", "its part 'xl/sharedStrings.xml' " + INFLATED),
    (formula_sheets(3, 22 * MIB), "book.xlsx", "its part 'xl/worksheets/sheet2.xml' " + INFLATED),
    (far_apart, "book.csv", re.escape("it takes more than 256 MiB, the most read of a file or stream")),
], ids=["part", "package", "text file"])
def test_a_save_past_what_the_reader_reads_is_refused(tabrix, tmp_path, put, name, why):
    wb = tabrix.Workbook()
    put(wb)
    path = tmp_path / name
    path.write_bytes(OLD)
    assert_refused(wb.save, path, why)


def test_metadata_saved_past_the_bound_is_refused(tabrix, tmp_path):
    md = tabrix.metadata
    path = tmp_path / "book.xlsx"
    tabrix.Workbook().save(str(path))
    meta = md.WorkbookMetadata(str(path), md.MetadataOptions(md.MetadataType.DOCUMENT_PROPERTIES))
    meta.built_in_document_properties.title = "t" * (40 * MIB)
    assert_refused(meta.save, path, "its part 'docProps/core.xml' " + INFLATED)
