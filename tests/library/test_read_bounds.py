"""Hostile sources are read within bounds: a path that names no regular file
(a FIFO, a device, a directory) is refused before anything is opened, a file
or stream larger than the source bound or endless ends in an error, a zip
part that inflates too far and a workbook that gives one part to several
sheets are refused, and format detection reads only what tells the format.
Whatever could block or read without end runs in a fresh interpreter with a
time limit."""
import io
import os
import zipfile

import pytest
from handmade_xlsx import packed

MIB = 1 << 20
SOURCE_LIMIT = 256 * MIB  # the most read of one file or stream
# What the parts of a package of `size` bytes may inflate to, and the
# elements they may hold, together (a grace, and more for each byte).
INFLATE_GRACE, INFLATE_PER_BYTE = 32 * MIB, 32
ELEMENT_GRACE, ELEMENTS_PER_BYTE = 1 << 20, 4

# Members that read a file by path or a stream, as code run on `source`.
READERS = {
    "Workbook": "t.Workbook(source)",
    "Workbook, load options": "t.Workbook(source, t.LoadOptions(t.LoadFormat.CSV))",
    "detect_file_format": "t.FileFormatUtil.detect_file_format(source)",
    "pictures.add": "t.Workbook().worksheets[0].pictures.add(0, 0, source)",
    "import_csv": "t.Workbook().worksheets[0].cells.import_csv(source, ',', True, 0, 0)",
    "WorkbookMetadata": "t.metadata.WorkbookMetadata(source, t.metadata.MetadataOptions("
                        "t.metadata.MetadataType.DOCUMENT_PROPERTIES))",
}

# Prints the error the code raises ("no error" when it raises none).
CALL = """
import varnox.tabrix as t
{setup}
try:
    {code}
    print("no error")
except RuntimeError as e:
    print(e)
"""

# An endless stream that starts as `head` (a zip's signature looks like a
# package, and every reader must take more than the start).
ENDLESS = """
import io

class Endless(io.RawIOBase):
    def __init__(self, head):
        self.head = head

    def readable(self):
        return True

    def readinto(self, buffer):
        view = memoryview(buffer)
        n = min(len(self.head), len(view))
        view[:n], self.head = self.head[:n], self.head[n:]
        view[n:] = b"a" * (len(view) - n)
        return len(view)

source = Endless({head!r})
"""


def error_of(run_py, code, setup=""):
    return run_py(CALL.format(setup=setup, code=code), timeout=30).check().stdout.strip()


def not_regular(path, kind):
    return f"Proxy error(System.IO.IOException): The path '{path}' names {kind}, not a regular file."


@pytest.fixture(params=["fifo", "device", "directory"])
def no_regular_file(request, tmp_path):
    """A path (named as a workbook) that is no regular file, and what it names."""
    if request.param == "device":
        return "/dev/zero", "a character device"
    path = tmp_path / "book.xlsx"
    if request.param == "fifo":
        os.mkfifo(path)  # no writer ever comes: an open for reading would block
        return str(path), "a FIFO"
    path.mkdir()
    return str(path), "a directory"


@pytest.mark.parametrize("member", READERS)
def test_a_path_that_is_no_regular_file_is_refused_before_it_is_opened(run_py, no_regular_file, member):
    path, kind = no_regular_file
    assert error_of(run_py, READERS[member], f"source = {path!r}") == not_regular(path, kind)


def test_the_file_layer_refuses_a_path_that_is_no_regular_file(run_py, no_regular_file):
    path, kind = no_regular_file
    code = f"""
        from refhost_control import RefHost
        import varnox.tabrix
        host = RefHost()
        assert host.files_read({path.encode()!r}, b"xlsx") is None
        print(host.files_error().decode())
    """
    message = run_py(code, timeout=30).check().stdout.strip()
    assert message == f"System.IO.IOException: The path '{path}' names {kind}, not a regular file."


@pytest.mark.parametrize("member", READERS)
def test_an_endless_stream_ends_at_the_source_bound(run_py, member):
    assert error_of(run_py, READERS[member], ENDLESS.format(head=b"PK\x03\x04")) == (
        "Proxy error(System.IO.IOException): The stream gives more than 256 MiB, the most read of a file or stream.")


def test_detection_tells_an_endless_text_by_its_start(run_py):
    code = "print(t.FileFormatUtil.detect_file_format(source).file_format_type.name)"
    assert error_of(run_py, code, ENDLESS.format(head=b"")) == "CSV\nno error"


class CountingStream(io.RawIOBase):
    """A text of `size` bytes that counts what was read of it."""

    def __init__(self, size):
        self.left, self.given = size, 0

    def readable(self):
        return True

    def readinto(self, buffer):
        view = memoryview(buffer)
        n = min(len(view), self.left)
        view[:n] = b"x" * n
        self.left -= n
        self.given += n
        return n


def test_detection_reads_no_more_of_a_text_than_it_needs(tabrix):
    stream = CountingStream(16 * MIB)
    assert tabrix.FileFormatUtil.detect_file_format(stream).file_format_type == tabrix.FileFormatType.CSV
    assert stream.given <= 64 * 1024


class RepeatingStream(io.RawIOBase):
    """An endless text of `unit` again and again that counts what was read of it."""

    def __init__(self, unit):
        self.block, self.given = unit * (65536 // len(unit)), 0

    def readable(self):
        return True

    def readinto(self, buffer):
        view = memoryview(buffer)
        n = min(len(view), len(self.block))
        view[:n] = self.block[:n]
        self.given += n
        return n


# How a text is read: by the workbook that opens it, or into a sheet's cells.
TEXT_READERS = {
    "Workbook": lambda t, source: t.Workbook(source, t.LoadOptions(t.LoadFormat.CSV)),
    "import_csv": lambda t, source: t.Workbook().worksheets[0].cells.import_csv(source, ",", True, 0, 0),
}


@pytest.mark.parametrize("reader", TEXT_READERS)
@pytest.mark.parametrize("unit, message", [
    (b"1,", "A CSV line has more fields than a sheet has columns."),
    (b"1\n", "The CSV text has more rows than a sheet holds."),
], ids=["fields", "rows"])
def test_a_text_past_the_sheet_is_refused_as_soon_as_it_passes(tabrix, reader, unit, message):
    stream = RepeatingStream(unit)
    with pytest.raises(RuntimeError) as raised:
        TEXT_READERS[reader](tabrix, stream)
    assert str(raised.value) == f"Proxy error(System.NotSupportedException): {message}"
    # what was read: the sheet's columns or rows, and a buffer more
    assert stream.given <= len(unit) * (1 << 20) + (1 << 20)


def test_a_file_larger_than_the_source_bound_is_not_read(tabrix, tmp_path):
    path = tmp_path / "huge.csv"
    with open(path, "wb") as f:
        f.truncate(SOURCE_LIMIT + 1)  # sparse: nothing is written
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(str(path))
    assert str(raised.value) == (f"Proxy error(System.IO.IOException): The file '{path}' holds more than 256 MiB, "
                                 "the most read of a file or stream.")


def saved_package(tabrix, *sheets):
    book = tabrix.Workbook()
    book.worksheets[0].cells.get("A1").put_value(1)
    for name in sheets:
        book.worksheets.add(name)
    saved = io.BytesIO()
    book.save(saved, tabrix.SaveFormat.XLSX)
    with zipfile.ZipFile(saved) as package:
        return {name: package.read(name) for name in package.namelist()}


def with_padded_sheet(parts, size):
    """The package with `size` bytes of blanks in a comment of its first sheet."""
    sheet = "xl/worksheets/sheet1.xml"
    padding = b"<!--" + b" " * size + b"-->"
    return {**parts, sheet: parts[sheet].replace(b"<x:sheetData", padding + b"<x:sheetData", 1)}


def with_extra_parts(parts, count, size):
    """The package with `count` more parts of `size` bytes each that deflate
    to about a hundredth (a random byte in every four hundred)."""
    block = b"".join(bytes([b]) + bytes(399) for b in os.urandom(1 << 12))
    data = (block * (size // len(block) + 1))[:size]
    return {**parts, **{f"extra/part{i}.bin": data for i in range(count)}}


def with_empty_cells(parts, count):
    """The package with a row of `count` empty cells on each sheet."""
    row = b"<x:row>" + b"<x:c/>" * count + b"</x:row>"
    return {name: data.replace(b"<x:sheetData />", b"<x:sheetData></x:sheetData>").replace(
                b"</x:sheetData>", row + b"</x:sheetData>")
            if name.startswith("xl/worksheets/") else data for name, data in parts.items()}


def with_shared_strings(parts, count):
    """The package with `count` empty shared strings."""
    name = "xl/sharedStrings.xml"
    return {**parts, name: parts[name].replace(b" />", b">" + b"<x:si><x:t/></x:si>" * count + b"</x:sst>")}


def bytes_bound(size):
    return (f"inflates the package past {INFLATE_GRACE + INFLATE_PER_BYTE * size:,} bytes, the most read of a "
            f"package of {size:,} bytes (32 MiB and 32 times its size more, at most 2 GiB)")


def elements_bound(size):
    return (f"brings the elements of the package past {ELEMENT_GRACE + ELEMENTS_PER_BYTE * size:,}, the most read of "
            f"a package of {size:,} bytes (1,048,576 and 4 more for each of its bytes)")


# Each hostile package: how it grows from a saved one, the sheets it is saved
# with, the part being read when a bound is passed, and that bound.
INFLATING = {
    "zip bomb": (lambda p: with_padded_sheet(p, 40 * MIB), (), "xl/worksheets/sheet1.xml", bytes_bound),
    "parts together": (lambda p: with_extra_parts(p, 3, 28 * MIB), (), "extra/part2.bin", bytes_bound),
    "empty cells": (lambda p: with_empty_cells(p, 1_000_000), ("Two",), "xl/worksheets/sheet2.xml", elements_bound),
    "shared strings": (lambda p: with_shared_strings(p, 2_000_000), (), "xl/sharedStrings.xml", elements_bound),
}


@pytest.mark.parametrize("case", INFLATING)
def test_a_package_that_inflates_too_far_is_refused(tabrix, case):
    grow, sheets, part, bound = INFLATING[case]
    data = packed(grow(saved_package(tabrix, *sheets)))
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(io.BytesIO(data))
    assert str(raised.value) == ("Proxy error(System.NotSupportedException): The file is not a readable XLSX "
                                 f"workbook: The part '{part}' {bound(len(data))}.")


def test_a_part_past_the_grace_that_compresses_as_real_parts_do_opens(tabrix):
    # 40 MiB of a sheet stored as it is: past any bound of bytes alone
    data = packed(with_padded_sheet(saved_package(tabrix), 40 * MIB), zipfile.ZIP_STORED)
    assert tabrix.Workbook(io.BytesIO(data)).worksheets[0].cells.get("A1").value == 1


def test_detection_does_not_inflate_a_bomb_of_content_types(tabrix):
    parts = saved_package(tabrix)
    types = "[Content_Types].xml"
    parts[types] = parts[types].replace(b"<Types", b"<!--" + b" " * (40 * MIB) + b"--><Types", 1)
    stream = io.BytesIO(packed(parts))
    assert tabrix.FileFormatUtil.detect_file_format(stream).file_format_type == tabrix.FileFormatType.UNKNOWN


def one_id_for_all(parts):
    """The workbook's second sheet and 50 more listed with the first sheet's relationship."""
    book = parts["xl/workbook.xml"].decode()
    first = book.split('r:id="')[1].split('"')[0]
    second = book.split('r:id="')[2].split('"')[0]
    extra = "".join(f'<x:sheet name="More{i}" sheetId="{i + 3}" r:id="{first}" xmlns:r="http://schemas.openxml'
                    f'formats.org/officeDocument/2006/relationships" />' for i in range(50))
    book = book.replace(second, first).replace("</x:sheets>", extra + "</x:sheets>")
    return {**parts, "xl/workbook.xml": book.encode()}


def one_target_for_all(parts):
    """The workbook's second relationship aimed at the first sheet's part."""
    rels = "xl/_rels/workbook.xml.rels"
    return {**parts, rels: parts[rels].replace(b"/xl/worksheets/sheet2.xml", b"/xl/worksheets/sheet1.xml")}


@pytest.mark.parametrize("aim", [one_id_for_all, one_target_for_all], ids=["one relationship", "one target"])
def test_one_part_is_the_content_of_one_sheet_only(tabrix, aim):
    data = packed(aim(saved_package(tabrix, "Two")))
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(io.BytesIO(data))
    assert str(raised.value) == \
        "Proxy error(System.NotSupportedException): The sheet 'Two' names the part of the sheet 'Sheet1'."


def full_package(tabrix):
    """The parts of a saved workbook holding a table, a shared string and
    document properties, core and custom."""
    book = tabrix.Workbook()
    cells = book.worksheets[0].cells
    cells.get("A1").put_value("head")
    cells.get("A2").put_value(1)
    book.worksheets[0].list_objects.add(0, 0, 1, 0, True)
    book.built_in_document_properties.title = "title"
    book.custom_document_properties.add("Note", "note")
    saved = io.BytesIO()
    book.save(saved, tabrix.SaveFormat.XLSX)
    with zipfile.ZipFile(saved) as package:
        return {name: package.read(name) for name in package.namelist()}


DEEP = 50_000  # nested elements: enough to overflow the stack of a parser that recurses


def nested(parts, name, depth=DEEP):
    """The package with `depth` nested unknown elements in the part `name`,
    at the end of its root element (where an extension list stands)."""
    data = parts[name]
    end = data.rindex(b"</")
    deep = b'<d:n xmlns:d="urn:deep">' + b"<d:n>" * (depth - 1) + b"</d:n>" * depth
    return {**parts, name: data[:end] + deep + data[end:]}


NESTED_PARTS = ["xl/worksheets/sheet1.xml", "xl/workbook.xml", "xl/styles.xml", "xl/sharedStrings.xml",
                "xl/tables/table1.xml", "docProps/core.xml", "docProps/custom.xml", "xl/_rels/workbook.xml.rels",
                "[Content_Types].xml"]


@pytest.mark.parametrize("by", ["path", "stream"])
@pytest.mark.parametrize("name", NESTED_PARTS)
def test_elements_nested_past_the_depth_bound_are_refused_before_a_parser_recurses(tabrix, tmp_path, by, name):
    parts = full_package(tabrix)
    assert name in parts
    path = tmp_path / "deep.xlsx"
    path.write_bytes(packed(nested(parts, name)))
    assert path.stat().st_size < 16 * 1024
    with pytest.raises(RuntimeError) as raised:
        tabrix.Workbook(str(path) if by == "path" else io.BytesIO(path.read_bytes()))
    assert str(raised.value) == ("Proxy error(System.NotSupportedException): The file is not a readable XLSX "
                                 f"workbook: The part '{name}' nests elements more than 256 deep, the most read.")


def test_metadata_refuses_elements_nested_past_the_depth_bound(tabrix, tmp_path):
    md = tabrix.metadata
    path = tmp_path / "deep.xlsx"
    path.write_bytes(packed(nested(full_package(tabrix), "docProps/core.xml")))
    with pytest.raises(RuntimeError) as raised:
        md.WorkbookMetadata(str(path), md.MetadataOptions(md.MetadataType.DOCUMENT_PROPERTIES))
    assert "The part 'docProps/core.xml' nests elements more than 256 deep, the most read." in str(raised.value)


def test_elements_nested_within_the_depth_bound_open(tabrix, tmp_path):
    path = tmp_path / "nested.xlsx"
    path.write_bytes(packed(nested(full_package(tabrix), "xl/worksheets/sheet1.xml", depth=200)))
    book = tabrix.Workbook(str(path))
    assert book.worksheets[0].cells.get("A2").value == 1
