"""The shape model of the drawing module where it goes beyond the member
shapes: the three overloads of Shape.to_image, byte-array arguments held for
one call and released on every path, Guid properties as uuid.UUID, the
signature line's constructor, and the five shape collections as lists of
their element type."""
import io
import re
import uuid

import pytest
from generated_support import bridge

SHAPE = bridge("Drawing.Shape")
SHAPES = bridge("Drawing.ShapeCollection")
PICTURE = bridge("Drawing.Picture")
OLE = bridge("Drawing.OleObject")
OLES = bridge("Drawing.OleObjectCollection")
SIGNATURE = bridge("Drawing.SignatureLine")
# Bytes and bytes_le differ: the byte order that crosses shows.
ID = uuid.UUID("00112233-4455-6677-8899-aabbccddeeff")
FREE = "Varnox.Bindrel.Interop.ExchangeHost.FreeInstance"


@pytest.fixture
def drawing(tabrix):
    return tabrix.drawing


@pytest.fixture
def make(drawing, wrap):
    """make(name): a wrapper of the drawing class over a new reference object."""
    def build(name):
        return wrap(getattr(drawing, name), "Varnox.Tabrix.Drawing." + name)
    return build


def calls(journal, prefix):
    """The member calls under a bridge class, the handle dropped."""
    return [re.sub(r"h=0x[0-9a-f]+(, )?", "", e) for e in journal(prefix) if not e.startswith("btp_")]


def handle_text(obj, journal):
    journal.clear()
    obj.get_type()
    return re.search(r"h=(0x[0-9a-f]+)", journal("Varnox.Bindrel.Interop.ObjectHost.GetObjType")[-1]).group(1)


def resizable(buffer):
    """True when no buffer export of the bytearray is held any more."""
    try:
        buffer.extend(b"+")
    except BufferError:
        return False
    del buffer[-1]
    return True


# --- to_image: (stream, image_type), (image_file, options), (stream, options)

@pytest.fixture
def options(tabrix, wrap):
    return wrap(tabrix.rendering.ImageOrPrintOptions, "Varnox.Tabrix.Rendering.ImageOrPrintOptions")


@pytest.mark.parametrize("args, kwargs, expected", [
    (("stream", "PNG"), {}, "call_000_ToImage(stream=<python object>, image_type=6)"),
    ((None, "PNG"), {}, "call_000_ToImage(stream=null, image_type=6)"),
    (("f.png", "options"), {}, 'call_001_ToImage(image_file="f.png", options=OPTIONS)'),
    ((None, "options"), {}, "call_001_ToImage(image_file=null, options=OPTIONS)"),
    ((None, None), {}, "call_001_ToImage(image_file=null, options=null)"),
    (("stream", "options"), {}, "call_002_ToImage(stream=<python object>, options=OPTIONS)"),
    ((), {"stream": None, "options": "options"}, "call_002_ToImage(stream=null, options=OPTIONS)"),
])
def test_to_image_takes_the_first_overload_that_parses(drawing, make, options, journal, args, kwargs, expected):
    shape = make("Shape")
    values = {"stream": io.BytesIO(), "PNG": drawing.ImageType.PNG, "options": options}
    args = [values.get(a, a) if isinstance(a, str) else a for a in args]
    kwargs = {k: values.get(v, v) for k, v in kwargs.items()}
    opts = handle_text(options, journal)
    journal.clear()
    assert shape.to_image(*args, **kwargs) is None
    assert calls(journal, SHAPE) == [expected.replace("OPTIONS", opts)]


def test_to_image_that_no_overload_takes_lists_the_three_errors(drawing, make, journal):
    shape = make("Shape")
    journal.clear()
    with pytest.raises(TypeError) as info:
        shape.to_image("f.png", drawing.ImageType.PNG)
    assert info.value.args == (["can't build Stream from 'str'",
                                "can't build ImageOrPrintOptions value from 'ImageType'",
                                "can't build Stream from 'str'"],)
    assert calls(journal, SHAPE) == []


def test_to_image_refuses_a_plain_int_as_image_type(make):
    with pytest.raises(TypeError) as info:
        make("Shape").to_image(io.BytesIO(), 6)
    assert info.value.args[0][0] == "can't build ImageType value from 'int'"


# --- byte arrays: one buffer (two for add_svg and add_icons) for one call ----

def test_a_byte_array_setter_passes_the_bytes_and_lets_go_of_them(make, journal):
    picture = make("Picture")
    data = bytearray(b"\x89PNG")
    journal.clear()
    picture.data = data
    picture.data = None
    assert calls(journal, PICTURE) == ["set_Data(value=bytes[4])", "set_Data(value=null)"]
    assert resizable(data)


def test_a_byte_array_getter_gives_the_bytearray_dotnet_built(make, refhost):
    ole = make("OleObject")
    refhost.returns(OLE + "get_FullObjectBin", "OLE")
    assert (lambda data: (type(data), bytes(data)))(ole.full_object_bin) == (bytearray, b"OLE")


@pytest.mark.parametrize("value, error, message", [
    (5, TypeError, "can't build byte[] from 'int'"),
    ("text", TypeError, "can't build byte[] from 'str'"),
    (memoryview(bytearray(8))[::2], BufferError, "can't get internal buffer"),
])
def test_a_byte_array_setter_refuses_before_dotnet(make, journal, value, error, message):
    picture = make("Picture")
    journal.clear()
    with pytest.raises(error) as info:
        picture.data = value
    assert str(info.value) == message
    assert calls(journal, PICTURE) == []


# Each call converts its byte array and then fails: a later argument refused
# (in every overload), or .NET raising. No buffer stays held.
BYTE_ARRAY_FAILURES = [
    ("OleObject", lambda o, b: o.set_embedded_object(True, b, "f", False, "l", 5), None,
     TypeError, ["function takes at most 5 arguments (6 given)", "can't build bool from 'int'"]),
    ("OleObject", lambda o, b: o.set_embedded_object(True, b, "f", False, 5), None,
     TypeError, ["can't build String from 'int'"] * 2),
    ("OleObjectCollection", lambda o, b: o.add(0, 0, 9, 9, b, 5), None,
     TypeError, ["function takes at most 5 arguments (6 given)", "can't build String from 'int'"]),
    ("ShapeCollection", lambda o, b: o.add_svg(0, 0, 0, 0, 9, 9, b, 5), None,
     TypeError, "can't build byte[] from 'int'"),
    ("OleObject", lambda o, b: o.set_embedded_object(True, b, "f", False, "l"),
     OLE + "call_000_SetEmbeddedObject", RuntimeError, "Proxy error(System.InvalidOperationException): scripted"),
    ("OleObject", lambda o, b: setattr(o, "object_data", b),
     OLE + "set_ObjectData", RuntimeError, "Proxy error(System.InvalidOperationException): scripted"),
    ("ShapeCollection", lambda o, b: o.add_ole_object(0, 0, 0, 0, 9, 9, b),
     SHAPES + "call_000_AddOleObject", RuntimeError, "Proxy error(System.InvalidOperationException): scripted"),
]


@pytest.mark.parametrize("cls, call, throws, error, expected", BYTE_ARRAY_FAILURES)
def test_no_byte_buffer_stays_held_after_a_failed_call(make, refhost, cls, call, throws, error, expected):
    obj = make(cls)
    data = bytearray(b"payload")
    if throws:
        refhost.throw(throws)
    with pytest.raises(error) as info:
        call(obj, data)
    assert (info.value.args[0] if isinstance(expected, list) else str(info.value)) == expected
    assert resizable(data)


@pytest.mark.parametrize("svg, compatible, expected", [
    (None, None, "svg_data=null, compatible_image_data=null"),
    (bytearray(b"<svg/>"), b"PNG", "svg_data=bytes[6], compatible_image_data=bytes[3]"),
])
def test_add_svg_holds_two_buffers_for_the_call(make, journal, svg, compatible, expected):
    shapes = make("ShapeCollection")
    journal.clear()
    shapes.add_svg(1, 2, 3, 4, 5, 6, svg, compatible)
    assert calls(journal, SHAPES) == ["call_000_AddSvg(upper_left_row=1, top=2, upper_left_column=3, left=4, "
                                      f"height=5, width=6, {expected})"]
    assert svg is None or resizable(svg)


# --- Guids: uuid.UUID in both directions, bytes_le across -------------------

@pytest.mark.parametrize("cls, prop, bridge", [
    ("Shape", "create_id", SHAPE + "set_CreateId"),
    ("SignatureLine", "id", SIGNATURE + "set_Id"),
    ("SignatureLine", "provider_id", SIGNATURE + "set_ProviderId"),
])
def test_a_guid_property_takes_and_gives_a_uuid(make, journal, cls, prop, bridge):
    obj = make(cls)
    journal.clear()
    setattr(obj, prop, ID)
    prefix, member = bridge.rsplit(".", 1)
    assert calls(journal, prefix + ".") == [f"{member}(value={{{ID.bytes_le.hex()}}})"]
    back = getattr(obj, prop)
    assert type(back) is uuid.UUID and back == ID


@pytest.mark.parametrize("value, name", [(str(ID), "str"), (None, "NoneType"), (ID.bytes_le, "bytes")])
def test_a_guid_property_takes_nothing_but_a_uuid(make, journal, value, name):
    line = make("SignatureLine")
    journal.clear()
    with pytest.raises(TypeError) as info:
        line.id = value
    assert str(info.value) == f"can't build Guid from '{name}'"
    assert calls(journal, SIGNATURE) == []


# --- SignatureLine: its public constructor -----------------------------------

def test_signature_line_construction(drawing, refhost, journal):
    line = drawing.SignatureLine()
    assert calls(journal, SIGNATURE) == ["ctor_000_SignatureLine()"]
    old = handle_text(line, journal)
    live = refhost.live_handles()
    journal.clear()
    line.__init__()  # a second construction releases the handle it replaces
    assert refhost.live_handles() == live
    assert [re.search(r"h=(0x[0-9a-f]+)", e).group(1) for e in journal(FREE)] == [old]
    assert handle_text(line, journal) != old
    with pytest.raises(TypeError):
        drawing.SignatureLine(1)
    with pytest.raises(TypeError):
        drawing.SignatureLine(signer="x")


# --- the five shape collections are lists of their element type -------------

LIST_METHODS = ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append", "remove",
                "clear", "contains"]


@pytest.mark.parametrize("collection, element, own", [
    ("ShapeCollection", "Shape", ["add_shape_in_chart", "add_shape_in_chart_by_scale", "add_picture", "copy_to"]),
    ("PictureCollection", "Picture", ["add", "copy_to", "index_of", "last_index_of", "camera"]),
    ("OleObjectCollection", "OleObject", ["add", "copy_to", "index_of", "last_index_of", "binary_search"]),
    ("TextBoxCollection", "TextBox", ["copy_to", "index_of", "last_index_of", "get", "add"]),
    ("CheckBoxCollection", "CheckBox", ["copy_to", "index_of", "last_index_of", "add", "binary_search"]),
])
def test_shape_collections_are_lists_of_their_element(drawing, make, collection, element, own):
    cls = getattr(drawing, collection)
    methods = [name for name, v in vars(cls).items() if type(v).__name__ == "method_descriptor"]
    assert methods[:12 + len(own)] == LIST_METHODS + own
    assert list(vars(cls)).index("length") < list(vars(cls)).index("capacity")
    c = make(collection)
    items = [make(element) for _ in range(4)]
    c.extend(items)
    assert [type(x) for x in c] == [getattr(drawing, element)] * 4 and list(c) == items
    c[::-1] = c  # read completely before the first write
    assert c.copy() == items[::-1]
    assert c.pop(None) == items[3] and len(c) == 3  # None pops at index 0, as 0 does
    with pytest.raises(MemoryError):
        c * (2**62)
    with pytest.raises(TypeError, match=rf"^can't build {element} value from 'int'$"):
        c.append(5)
    assert len(c) == 3
