"""varnox.kelvash: Color and Size values, the enumerations and the handle
classes, and their capsule converters and builders."""
import ctypes
import enum

import pytest


class ColorRecord(ctypes.Structure):
    _fields_ = [("argb", ctypes.c_uint32), ("known_color", ctypes.c_uint16), ("state", ctypes.c_uint16)]


class SizeRecord(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int32), ("height", ctypes.c_int32)]


assert ctypes.sizeof(ColorRecord) == 8


@pytest.fixture(scope="module")
def color_api(capsule_slot):
    name = "varnox.kelvash._C_APITV1_Color"
    return (capsule_slot(name, 0, ctypes.c_int, ctypes.py_object, ctypes.POINTER(ColorRecord)),
            capsule_slot(name, 1, ctypes.py_object, ctypes.POINTER(ColorRecord)))


@pytest.fixture(scope="module")
def size_api(capsule_slot):
    name = "varnox.kelvash._C_APITV1_Size"
    return (capsule_slot(name, 0, ctypes.c_int, ctypes.py_object, ctypes.POINTER(SizeRecord)),
            capsule_slot(name, 1, ctypes.py_object, ctypes.POINTER(SizeRecord)))


@pytest.mark.parametrize("args, argb", [
    ((0xFF112233,), 0xFF112233),
    ((-1,), 0xFFFFFFFF),
    ((-2**31,), 0x80000000),
    ((0,), 0),
    ((1, 2, 3, 4), 0x01020304),
    ((255, 0, 128, 255), 0xFF0080FF),
])
def test_color_from_argb(sib, args, argb):
    color = sib.kelvash.Color.from_argb(*args)
    assert (color.a, color.r, color.g, color.b) == tuple(argb.to_bytes(4, "big"))
    assert color.to_argb() == argb and not color.is_empty
    assert repr(color) == "Color [A=%d, R=%d, G=%d, B=%d]" % tuple(argb.to_bytes(4, "big"))
    assert color == sib.kelvash.Color.from_argb(argb) and hash(color) == hash(sib.kelvash.Color.from_argb(argb))


@pytest.mark.parametrize("args, error, message", [
    ((2**32,), OverflowError, "argb must fit in 32 bits"),
    ((-2**31 - 1,), OverflowError, "argb must fit in 32 bits"),
    ((1, 2, 3, 256), ValueError, "b must be in the range 0..255, got 256"),
    ((-1, 2, 3, 4), ValueError, "a must be in the range 0..255, got -1"),
    ((1, 2), TypeError, r"from_argb\(\) takes 1 or 4 arguments \(2 given\)"),
    (("1",), TypeError, "'str' object cannot be interpreted as an integer"),
    ((1.0,), TypeError, "'float' object cannot be interpreted as an integer"),
])
def test_color_from_argb_refuses(sib, args, error, message):
    with pytest.raises(error, match=message):
        sib.kelvash.Color.from_argb(*args)


def test_color_value_semantics(sib):
    Color = sib.kelvash.Color
    empty = Color()
    assert empty.is_empty and empty.to_argb() == 0 and repr(empty) == "Color [Empty]"
    assert empty == Color() and empty != Color.from_argb(0)
    assert Color.from_argb(1) != Color.from_argb(2) and Color.from_argb(1) != 1
    with pytest.raises(AttributeError):
        Color.from_argb(1).a = 2
    with pytest.raises(TypeError):
        Color(1)
    with pytest.raises(TypeError):
        type("Sub", (Color,), {})


@pytest.mark.parametrize("record", [
    (0xFF112233, 0, 1),
    (0, 0, 0),              # the empty color
    (0xFF00FF00, 79, 3),    # a known color: the record is kept as it is
])
def test_color_builder_converter_round_trip(sib, color_api, record):
    convert, build = color_api
    color = build(ColorRecord(*record))
    assert isinstance(color, sib.kelvash.Color)
    assert color.is_empty == (record[2] & 1 == 0)
    out = ColorRecord()
    assert convert(color, out) == 1
    assert (out.argb, out.known_color, out.state) == record


def test_color_converter_fills_from_argb(sib, color_api):
    out = ColorRecord()
    assert color_api[0](sib.kelvash.Color.from_argb(0x80FF0001), out) == 1
    assert (out.argb, out.known_color, out.state) == (0x80FF0001, 0, 1)


@pytest.mark.parametrize("value, type_name", [("red", "str"), (0xFF112233, "int"), (None, "NoneType")])
def test_color_converter_refuses(sib, color_api, value, type_name):
    out = ColorRecord()
    with pytest.raises(TypeError, match=f"^can't build Color from '{type_name}'$"):
        color_api[0](value, out)
    assert bytes(out) == bytes(8)


def test_size(sib, size_api):
    Size = sib.kelvash.Size
    size = Size(3, height=-4)
    assert (size.width, size.height) == (3, -4) and repr(size) == "Size(width=3, height=-4)"
    assert size == Size(3, -4) and hash(size) == hash(Size(3, -4)) and size != Size(4, -3)
    assert Size() == Size(0, 0)
    with pytest.raises(OverflowError):
        Size(2**31)
    with pytest.raises(AttributeError):
        size.width = 1
    convert, build = size_api
    out = SizeRecord()
    assert convert(size, out) == 1 and (out.width, out.height) == (3, -4)
    assert build(SizeRecord(-7, 2**31 - 1)) == Size(-7, 2**31 - 1)
    with pytest.raises(TypeError, match="^can't build Size from 'tuple'$"):
        convert((3, 4), out)


ENUMS = [
    ("text", "TextRenderingHint", "ANTI_ALIAS", 4),
    ("drawing2d", "SmoothingMode", "INVALID", -1),
    ("imaging", "PixelFormat", "FORMAT_32BPP_ARGB", 0x26200A),
    ("imaging", "EmfType", "EMF_PLUS_DUAL", 5),
]


@pytest.mark.parametrize("submodule, name, member, value", ENUMS)
def test_enum_capsule(sib, capsule_slot, submodule, name, member, value):
    cls = getattr(getattr(sib.kelvash, submodule), name)
    assert issubclass(cls, enum.IntEnum) and cls.__module__ == f"varnox.kelvash.{submodule}"
    capsule = f"varnox.kelvash.{submodule}._C_APIT_{name}"
    convert = capsule_slot(capsule, 0, ctypes.c_int, ctypes.py_object, ctypes.POINTER(ctypes.c_int32))
    build = capsule_slot(capsule, 1, ctypes.py_object, ctypes.c_int32)
    out = ctypes.c_int32()
    assert convert(cls[member], out) == 1 and out.value == value
    assert build(value) is cls[member]
    with pytest.raises(ValueError):
        build(12345)
    others = [getattr(getattr(sib.kelvash, s), n) for s, n, _, _ in ENUMS if n != name]
    for refused in (value, str(value), next(iter(others[0]))):
        with pytest.raises(TypeError, match=f"^can't build {name} from '{type(refused).__name__}'$"):
            convert(refused, out)


HANDLE_CLASSES = [("imaging", "ImageFormat"), ("printing", "PrinterSettings"), ("printing", "PrintPageEventArgs")]


@pytest.mark.parametrize("submodule, name", HANDLE_CLASSES)
def test_handle_capsule(sib, capsule_slot, submodule, name):
    cls = getattr(getattr(sib.kelvash, submodule), name)
    capsule = f"varnox.kelvash.{submodule}._C_APIT_{name}"
    convert = capsule_slot(capsule, 0, ctypes.c_int, ctypes.py_object, ctypes.POINTER(ctypes.c_uint64))
    build = capsule_slot(capsule, 1, ctypes.py_object, ctypes.c_uint64)
    obj = build(0x1_0000_002A)
    assert type(obj) is cls and obj.handle == 0x1_0000_002A
    assert repr(obj) == f"<varnox.kelvash.{submodule}.{name} handle=0x10000002a>"
    assert build(0) is None
    out = ctypes.c_uint64(5)
    assert convert(obj, out) == 1 and out.value == 0x1_0000_002A
    assert convert(None, out) == 1 and out.value == 0
    with pytest.raises(TypeError, match=f"^can't build {name} from 'int'$"):
        convert(42, out)
    with pytest.raises(TypeError, match="cannot create"):
        cls()
