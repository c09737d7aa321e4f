"""Shapes on a worksheet, on the reference library: a user's script (pictures
from a PNG file and a Python stream, a text box with text and a check box,
found in the sheet's shapes and their own collections, grouped and ungrouped,
the picture data read back), the factories' kinds and places, the kind
collections' own adds, groups and the images shapes render to."""
import io
import struct
import zlib

import pytest
from png_images import png


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    zlib.decompress(data[41:41 + struct.unpack(">I", data[33:37])[0]])  # the pixel data inflates
    return struct.unpack(">II", data[16:24])


def test_a_users_script_adds_finds_groups_and_reads_back_shapes(tabrix, drawing, tmp_path):
    logo, photo = png(3, 2, 0x20), png(5, 4, 0xC0)
    (tmp_path / "logo.png").write_bytes(logo)
    sheet = tabrix.Workbook().worksheets[0]

    from_file = sheet.pictures[sheet.pictures.add(1, 1, str(tmp_path / "logo.png"))]
    from_stream = sheet.shapes.add_picture(6, 1, io.BytesIO(photo), 100, 100)
    text_box = sheet.shapes.add_text_box(2, 0, 4, 0, 40, 160)
    text_box.text = "Quarterly figures"
    check_box = sheet.shapes.add_check_box(9, 0, 1, 0, 20, 90)
    check_box.value = True

    shapes = sheet.shapes
    assert len(shapes) == 4 and all(type(s) is drawing.Shape for s in shapes)
    for shape, own in [(from_file, sheet.pictures), (from_stream, sheet.pictures),
                       (text_box, sheet.text_boxes), (check_box, sheet.check_boxes)]:
        assert shape in shapes and shape in own
        assert shapes.get(shape.name) == shape
    assert list(sheet.pictures) == [from_file, from_stream]
    assert sheet.text_boxes[0].text == "Quarterly figures" and sheet.check_boxes[0].value is True

    group = shapes.group([text_box, check_box])
    assert type(group) is drawing.GroupShape and group.is_group
    assert list(group) == [text_box, check_box] and text_box.is_in_group and check_box.group == group
    assert list(shapes) == [from_file, from_stream, group]
    shapes.ungroup(group)
    assert list(shapes) == [from_file, from_stream, text_box, check_box]
    assert not text_box.is_in_group and check_box.group is None

    assert from_file.data == logo and from_stream.data == photo
    assert type(from_stream.data) is bytearray
    assert (from_file.width, from_file.height, from_stream.width, from_stream.height) == (3, 2, 5, 4)


# Factory, its arguments, the class it declares, the kind's own collection.
CELL = (3, 0, 2, 0, 40, 120)  # upper_left_row, top, upper_left_column, left, height, width
FACTORIES = [
    ("add_check_box", CELL, "CheckBox", "check_boxes"),
    ("add_text_box", CELL, "TextBox", "text_boxes"),
    ("add_equation", CELL, "TextBox", "text_boxes"),
    ("add_spinner", CELL, "Spinner", None),
    ("add_combo_box", CELL, "ComboBox", None),
    ("add_label", CELL, "Label", None),
    ("add_rectangle", CELL, "RectangleShape", None),
    ("add_line", CELL, "LineShape", None),
    ("add_ole_object", CELL + (b"\x01\x02",), "OleObject", "ole_objects"),
    ("add_svg", CELL + (b"<svg/>", None), "Picture", "pictures"),
]


@pytest.mark.parametrize("factory, args, cls, own", FACTORIES, ids=[f[0] for f in FACTORIES])
def test_a_factory_makes_its_kind_at_the_cell_and_size(sheet, drawing, factory, args, cls, own):
    shape = getattr(sheet.shapes, factory)(*args)
    assert type(shape) is getattr(drawing, cls)
    assert (shape.upper_left_row, shape.upper_left_column, shape.height, shape.width) == (3, 2, 40, 120)
    assert list(sheet.shapes) == [shape]
    assert getattr(drawing, cls)._cast_to(sheet.shapes[0]).value == shape
    for other in ["pictures", "text_boxes", "check_boxes", "ole_objects"]:
        assert list(getattr(sheet, other)) == ([shape] if other == own else [])


@pytest.mark.parametrize("drawing_type, cls", [("RECTANGLE", "RectangleShape"), ("CHECK_BOX", "CheckBox"),
                                               ("OVAL", "Oval")])
def test_add_shape_makes_the_kind_of_its_drawing_type(sheet, drawing, drawing_type, cls):
    shape = sheet.shapes.add_shape(drawing.MsoDrawingType[drawing_type], *CELL)
    assert type(shape) is drawing.Shape and shape.mso_drawing_type is drawing.MsoDrawingType[drawing_type]
    assert getattr(drawing, cls)._cast_as(shape).value == shape
    assert not drawing.Picture._cast_as(shape).success


# What a factory refuses, raised as .NET's exception; nothing is added.
@pytest.mark.parametrize("call, error", [
    (lambda s, d: s.shapes.add_check_box(-1, 0, 0, 0, 10, 10), "System.ArgumentException"),
    (lambda s, d: s.shapes.add_text_box(0, 0, 0, 0, -5, 10), "System.ArgumentException"),
    (lambda s, d: s.shapes.add_shape(d.MsoDrawingType.GROUP, *CELL), "System.ArgumentException"),
    (lambda s, d: s.shapes.add_picture(0, 0, io.BytesIO(b"not an image"), 100, 100), "System.ArgumentException"),
    (lambda s, d: s.pictures.add(0, 0, "/nonexistent/picture.png"), "System.IO.DirectoryNotFoundException"),
], ids=["negative row", "negative height", "group by type", "not an image", "missing file"])
def test_a_refused_factory_adds_nothing(sheet, drawing, call, error):
    with pytest.raises(RuntimeError, match=rf"^Proxy error\({error}\)"):
        call(sheet, drawing)
    assert len(sheet.shapes) == 0 and len(sheet.pictures) == 0


# The kind collections' own adds: an index in the collection; the shape joins the sheet's shapes.
@pytest.mark.parametrize("collection, args, size", [
    ("pictures", (1, 2, 4, 6, "stream"), (5, 4)),
    ("pictures", (1, 2, "file"), (5, 4)),
    ("pictures", (1, 2, "stream", 200, 50), (10, 2)),
    ("text_boxes", (1, 2, 30, 80), (80, 30)),
    ("check_boxes", (1, 2, 30, 80), (80, 30)),
    ("ole_objects", (1, 2, 30, 80, b"data"), (80, 30)),
    ("ole_objects", (1, 2, 30, 80, b"data", "linked.bin"), (80, 30)),
])
def test_a_kind_collection_adds_at_the_index_it_returns(sheet, tmp_path, collection, args, size):
    image = png(5, 4)
    (tmp_path / "p.png").write_bytes(image)
    def arguments():  # a stream is read to its end: a new one each time
        return (io.BytesIO(image) if a == "stream" else str(tmp_path / "p.png") if a == "file" else a for a in args)
    own = getattr(sheet, collection)
    assert [own.add(*arguments()), own.add(*arguments())] == [0, 1]
    shape = own[1]
    assert shape in sheet.shapes and len(sheet.shapes) == 2
    assert (shape.upper_left_row, shape.upper_left_column, shape.width, shape.height) == (1, 2) + size


def test_a_picture_knows_its_image(sheet, drawing):
    picture = sheet.shapes.add_picture(0, 0, io.BytesIO(png(7, 3)), 100, 100)
    assert picture.image_type is drawing.ImageType.PNG
    assert (picture.original_width, picture.original_height, picture.width_scale) == (7, 3, 100)
    picture.data = b"replaced"
    assert picture.data == b"replaced"


def test_shapes_are_found_and_removed_by_the_collection(sheet):
    box = sheet.shapes.add_text_box(*CELL)
    oval = sheet.shapes.add_oval(*CELL)
    assert box.name != oval.name and sheet.text_boxes.get(box.name) == box
    assert sheet.shapes.get("no such shape") is None and sheet.text_boxes.get(oval.name) is None
    group = sheet.shapes.group([box, oval])  # a grouped text box is still one of the text boxes
    assert sheet.text_boxes.get(box.name) == box and sheet.shapes.get(box.name) is None
    sheet.shapes.ungroup(group)
    sheet.shapes.delete_shape(box)
    assert list(sheet.shapes) == [oval] and len(sheet.text_boxes) == 0
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\)"):
        sheet.shapes.remove_a_shape(box)


def test_a_group_holds_its_members_until_it_is_ungrouped(sheet, drawing):
    a, b, c = (sheet.shapes.add_rectangle(*CELL) for _ in range(3))
    group = sheet.shapes.group([c, a])
    assert list(sheet.shapes) == [group, b]
    assert [group[0], group[1]] == [a, c] and a in group
    with pytest.raises(IndexError):
        group[2]
    assert list(group.get_grouped_shapes()) == [a, c]
    group.ungroup()
    assert list(sheet.shapes) == [a, c, b] and len(group.get_grouped_shapes()) == 0


@pytest.mark.parametrize("members", [
    lambda s, other: [s[0]],
    lambda s, other: [s[0], s[0]],
    lambda s, other: [s[0], other],
    lambda s, other: [s[0], None],
], ids=["one shape", "twice", "another sheet's", "None"])
def test_grouping_refuses_what_is_no_set_of_the_sheets_shapes(tabrix, sheet, members):
    sheet.shapes.add_oval(*CELL)
    other = tabrix.Workbook().worksheets[0].shapes.add_oval(*CELL)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.Argument(Null)?Exception\)"):
        sheet.shapes.group(members(sheet.shapes, other))
    assert len(sheet.shapes) == 1 and not sheet.shapes[0].is_in_group


def test_a_shape_renders_to_an_image_of_its_size(sheet, drawing, tmp_path):
    shape = sheet.shapes.add_text_box(0, 0, 0, 0, 30, 70)
    into = io.BytesIO()
    shape.to_image(into, drawing.ImageType.PNG)
    assert png_size(into.getvalue()) == (70, 30)
    bmp = io.BytesIO()
    shape.to_image(bmp, drawing.ImageType.BMP)
    assert bmp.getvalue()[:2] == b"BM" and struct.unpack("<ii", bmp.getvalue()[18:26]) == (70, 30)
    shape.to_image(str(tmp_path / "shape.png"), None)
    assert png_size((tmp_path / "shape.png").read_bytes()) == (70, 30)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NotSupportedException\)"):
        shape.to_image(io.BytesIO(), drawing.ImageType.EMF)
