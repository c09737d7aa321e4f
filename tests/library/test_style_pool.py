"""Cells that share a formatting: a workbook keeps each distinct formatting
once and its cells, rows and columns name it, so one cell given another
style, a style changed after it was set, a sheet copied into another
workbook and a file of thousands of formats must each leave every cell
showing what it was given, and a sheet of many styled cells must cost no
style object a cell."""
import openpyxl
import pytest

import handmade_xlsx


def parts(cell):
    style = cell.get_style()
    return style.number, style.custom or "", style.font.is_bold, style.font.is_italic


@pytest.fixture
def book(tabrix):
    return tabrix.Workbook()


def made(book, number=0, custom=None, bold=False, italic=False):
    style = book.create_style()
    style.number = number
    if custom is not None:
        style.custom = custom
    style.font.is_bold = bold
    style.font.is_italic = italic
    return style


def test_cells_given_one_style_keep_theirs_when_one_is_given_another(book):
    cells = book.worksheets[0].cells
    bold = made(book, number=4, bold=True)
    for name in ("A1", "A2", "A3"):
        cells.get(name).set_style(bold)
    cells.get("A2").set_style(made(book, custom="0.000", italic=True))
    assert [parts(cells.get(n)) for n in ("A1", "A2", "A3")] == [
        (4, "", True, False), (0, "0.000", False, True), (4, "", True, False)]


def test_a_style_changed_after_it_was_set_or_read_changes_no_cell(book):
    cells = book.worksheets[0].cells
    style = made(book, number=2)
    cells.get("A1").set_style(style)
    cells.get("A2").set_style(style)
    style.number = 10
    style.font.is_bold = True
    read = cells.get("A1").get_style()
    read.font.is_italic = True
    assert parts(cells.get("A1")) == parts(cells.get("A2")) == (2, "", False, False)
    cells.get("A1").set_style(read)
    assert parts(cells.get("A1")) == (2, "", False, True)
    assert parts(cells.get("A2")) == (2, "", False, False)


def test_a_flag_applies_its_parts_over_what_each_cell_showed(tabrix, book):
    cells = book.worksheets[0].cells
    cells.get("A1").set_style(made(book, bold=True))
    cells.get("A2").set_style(made(book, italic=True))
    flag = tabrix.StyleFlag()
    flag.number_format = True
    cells.create_range("A1:A3").apply_style(made(book, number=3, bold=True, italic=True), flag)
    assert [parts(cells.get(n)) for n in ("A1", "A2", "A3")] == [
        (3, "", True, False), (3, "", False, True), (3, "", False, False)]


def test_a_sheet_copied_into_another_workbook_keeps_its_cells_formatting(tabrix, book, tmp_path, schema_errors):
    cells = book.worksheets[0].cells
    styles = [made(book, number=n, bold=n % 2 == 1) for n in range(1, 6)]
    for r in range(50):
        cells.get(r, 0).put_value(r)
        cells.get(r, 0).set_style(styles[r % 5])
    other = tabrix.Workbook()
    other.worksheets[0].cells.get("A1").set_style(made(other, custom="0.0%"))
    copy = other.worksheets[other.worksheets.add()]
    copy.copy(book.worksheets[0])
    expected = [(r % 5 + 1, "", r % 5 % 2 == 0, False) for r in range(50)]
    assert [parts(copy.cells.get(r, 0)) for r in range(50)] == expected
    cells.get("A1").set_style(made(book, custom="@"))  # the source changed after the copy
    assert parts(copy.cells.get("A1")) == expected[0]
    again = handmade_xlsx.saved_again(tabrix, other, tmp_path, schema_errors)
    assert [parts(again.worksheets[1].cells.get(r, 0)) for r in range(50)] == expected
    assert parts(again.worksheets[0].cells.get("A1")) == (0, "0.0%", False, False)


FORMATS = 3000


def many_formats_styles():
    """A styles part of FORMATS cell formats, format n (from 1) with the
    number format code '0.' followed by n zeros' worth of digits and a font
    of size 8 + n % 20 that is bold on even n."""
    codes = "".join(f'<numFmt numFmtId="{163 + n}" formatCode="{code(n)}"/>' for n in range(1, FORMATS + 1))
    fonts = "".join(f'<font>{"<b/>" if n % 2 == 0 else ""}<sz val="{8 + n % 20}"/><name val="Arial"/></font>'
                    for n in range(1, FORMATS + 1))
    xfs = "".join(f'<xf numFmtId="{163 + n}" fontId="{n}" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/>'
                  for n in range(1, FORMATS + 1))
    return (f'<styleSheet xmlns="{handmade_xlsx.MAIN}"><numFmts count="{FORMATS}">{codes}</numFmts>'
            f'<fonts count="{FORMATS + 1}"><font><sz val="11"/><name val="Calibri"/></font>{fonts}</fonts>'
            '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            f'<cellXfs count="{FORMATS + 1}"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>{xfs}</cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>')


def code(n):
    return f"0.{n:04d}"


def test_a_file_of_thousands_of_formats_reads_saves_and_reads_back_the_same(tabrix, tmp_path, schema_errors):
    rows = "".join(f'<row r="{n}"><c r="A{n}" s="{n}"><v>{n}</v></c></row>' for n in range(1, FORMATS + 1))
    path = handmade_xlsx.write(tmp_path / "formats.xlsx", sheets={"Formats": rows}, styles=many_formats_styles())

    def formats(book):
        out = []
        for n in range(1, FORMATS + 1):
            style = book.worksheets[0].cells.get(n - 1, 0).get_style()
            out.append((style.custom, style.font.size, style.font.is_bold))
        return out

    expected = [(code(n), 8 + n % 20, n % 2 == 0) for n in range(1, FORMATS + 1)]
    book = tabrix.Workbook(str(path))
    assert formats(book) == expected
    again = handmade_xlsx.saved_again(tabrix, book, tmp_path, schema_errors)
    assert formats(again) == expected
    ws = openpyxl.load_workbook(tmp_path / "again.xlsx").active
    assert [(c.number_format, c.font.sz, bool(c.font.b)) for (c,) in ws.iter_rows(max_col=1)] == expected


# A sheet of 400,000 cells under five formats, read, walked, saved and read again within
# a managed heap that a style object for each cell (about 1.5 KB) exceeds.
READ_STYLED = """
import varnox.tabrix as tabrix
book = tabrix.Workbook({path!r})
numbers = {{}}
for cell in book.worksheets[0].cells:
    number = cell.get_style().custom
    numbers[number] = numbers.get(number, 0) + 1
book.save({saved!r})
del book, cell
again = tabrix.Workbook({saved!r}).worksheets[0].cells
print(sorted(numbers.items()), again.get("A7").get_style().custom, again.get("B7").get_style().custom)
"""


def test_a_sheet_of_styled_cells_holds_no_style_object_a_cell(run_py, tmp_path):
    styles = (f'<styleSheet xmlns="{handmade_xlsx.MAIN}"><numFmts count="5">'
              + "".join(f'<numFmt numFmtId="{164 + k}" formatCode="0.{"0" * (k + 1)}"/>' for k in range(5)) + "</numFmts>"
              '<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="6"><xf/>'
              + "".join(f'<xf numFmtId="{164 + k}" fontId="{k % 2}" applyNumberFormat="1"/>' for k in range(5)) + "</cellXfs></styleSheet>")
    rows = "".join(f'<row r="{r}"><c r="A{r}" s="{r % 5 + 1}"><v>{r}</v></c><c r="B{r}" s="{(r + 1) % 5 + 1}"><v>1</v></c></row>'
                   for r in range(1, 200_001))
    path = handmade_xlsx.write(tmp_path / "styled.xlsx", sheets={"Styled": rows}, styles=styles)
    run = run_py(READ_STYLED.format(path=str(path), saved=str(tmp_path / "saved.xlsx")),
                 env={"DOTNET_GCHeapHardLimit": "0x5000000", "VARNOX_REFHOST_QUIET": "1"}, timeout=300).check()
    assert run.stdout == repr(sorted((f"0.{'0' * (k + 1)}", 80_000) for k in range(5))) + " 0.000 0.0000\n"
