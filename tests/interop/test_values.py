"""Every variant kind through the reference host: the InteropArg of a Python
object held here is read by .NET through the value readers the module handed
over, and the value .NET made of it is built back through the value builders
(the control exports of refhost/assembly/control_variant.cpp, reached with
ctypes while varnox.tabrix is imported in this process)."""
import ctypes
import datetime as dtm
import decimal
import sys
import re
import uuid
from ctypes import POINTER, Structure, c_char_p, c_int32, c_uint64
from datetime import date, datetime, time, timedelta, timezone
from decimal import Decimal

import pytest
from control_binding import ControlLibrary

CALLBACK_ERROR = "Proxy error(Varnox.Bindrel.Interop.PythonCallbackException): "
PLUS2 = timezone(timedelta(hours=2))
MINUS2 = timezone(timedelta(hours=-2))


class InteropArg(Structure):
    _fields_ = [("kind", c_int32), ("payload", c_uint64)]


class Codec:
    """The codec's control exports; a .NET exception arrives as the pending
    RuntimeError, which PyDLL raises."""

    def __init__(self):
        lib = ControlLibrary(keep_gil=True)  # keeps the interpreter lock: the codec calls back into Python
        self._round_trip = lib.refhost_variant_round_trip
        self._round_trip.restype, self._round_trip.argtypes = ctypes.py_object, [POINTER(InteropArg)]
        self._text = lib.refhost_variant_text
        self._text.restype, self._text.argtypes = c_char_p, [POINTER(InteropArg)]
        self._equals = lib.refhost_variant_equals
        self._equals.restype, self._equals.argtypes = c_int32, [POINTER(InteropArg), POINTER(InteropArg)]

    @staticmethod
    def arg(kind, value):
        return InteropArg(kind, id(value))

    def round_trip(self, kind, value):
        return self._round_trip(self.arg(kind, value))

    def text(self, kind, value):
        return self._text(self.arg(kind, value)).decode()

    def equals(self, a, b):
        return self._equals(self.arg(*a), self.arg(*b)) == 1


@pytest.fixture(scope="module")
def codec(tabrix, stage):
    return Codec()


class BadOffset(datetime):
    def utcoffset(self):
        return 5


def ticks(value):
    """The .NET ticks of a naive datetime."""
    return (value - datetime(1, 1, 1)) // timedelta(microseconds=1) * 10


# (kind, value, what .NET read, what comes back)
ROUND_TRIPS = [
    (0, None, "Null", None),
    (3, "abc", 'String("abc")', "abc"),
    (3, "caf\u00e9 \u20ac \U0001F600", 'String("caf\u00e9 \u20ac \U0001F600")', "caf\u00e9 \u20ac \U0001F600"),
    (3, "", 'String("")', ""),
    # unpaired surrogates: .NET holds them as they are, and they come back
    # (the UTF-8 of the control text has U+FFFD in their place)
    (3, "\ud800", 'String("\ufffd")', "\ud800"),
    (3, "a\udfff\ud800b", 'String("a\ufffd\ufffdb")', "a\udfff\ud800b"),
    (15, ["\udc00", "\U0001F600\ud83d"], 'Object[String("\ufffd"), String("\U0001F600\ufffd")]',
     ["\udc00", "\U0001F600\ud83d"]),
    (4, b"\x00\xff", "Byte[](00ff)", bytearray(b"\x00\xff")),
    (4, bytearray(b"ab"), "Byte[](6162)", bytearray(b"ab")),
    (4, memoryview(b"xyz")[1:], "Byte[](797a)", bytearray(b"yz")),
    (5, True, "Boolean(True)", True),
    (5, False, "Boolean(False)", False),
    (6, 5, "Int32(5)", 5),
    (6, -1, "Int32(-1)", -1),
    (6, 2**31 - 1, "Int32(2147483647)", 2**31 - 1),
    (6, 2**31, "Int64(2147483648)", 2**31),
    (6, -2**63, "Int64(-9223372036854775808)", -2**63),
    (6, 2**63, "UInt64(9223372036854775808)", 2**63),
    (6, 2**64 - 1, "UInt64(18446744073709551615)", 2**64 - 1),
    (7, 1.5, "Double(1.5)", 1.5),
    (7, -0.0, "Double(-0)", -0.0),
    (8, Decimal("1.50"), "Decimal(150, scale=2, negative=0)", Decimal("1.50")),
    (8, Decimal("-0"), "Decimal(0, scale=0, negative=0)", Decimal("0")),
    (8, Decimal(2**96 - 1), "Decimal(79228162514264337593543950335, scale=0, negative=0)", Decimal(2**96 - 1)),
    (8, Decimal("0." + "0" * 27 + "15"), "Decimal(2, scale=28, negative=0)", Decimal("2E-28")),
    (9, decimal.DecimalTuple(1, (2, 5), -1), "Decimal(25, scale=1, negative=1)", Decimal("-2.5")),
    (10, datetime(2000, 1, 1, 12, 30), f"DateTime(ticks={ticks(datetime(2000, 1, 1, 12, 30))}, kind=0)",
     datetime(2000, 1, 1, 12, 30)),
    (10, datetime(9999, 12, 31, 23, 59, 59, 999999), "DateTime(ticks=3155378975999999990, kind=0)",
     datetime(9999, 12, 31, 23, 59, 59, 999999)),
    # an aware datetime crosses as a DateTimeOffset: clock time and offset
    (10, datetime(2000, 1, 1, 2, 0, tzinfo=PLUS2),
     f"DateTimeOffset(ticks={ticks(datetime(2000, 1, 1, 2, 0))}, offset=72000000000)",
     datetime(2000, 1, 1, 2, 0, tzinfo=PLUS2)),
    (10, datetime(2000, 1, 1, tzinfo=timezone.utc), f"DateTimeOffset(ticks={ticks(datetime(2000, 1, 1))}, offset=0)",
     datetime(2000, 1, 1, tzinfo=timezone.utc)),
    (11, date(2024, 2, 29), f"DateTime(ticks={ticks(datetime(2024, 2, 29))}, kind=0)", datetime(2024, 2, 29)),
    (12, time(13, 5, 7, 8), f"DateTime(ticks={ticks(datetime(1, 1, 1, 13, 5, 7, 8))}, kind=0)",
     datetime(1, 1, 1, 13, 5, 7, 8)),
    (12, time(1, 0, tzinfo=MINUS2), "DateTimeOffset(ticks=36000000000, offset=-72000000000)",
     datetime(1, 1, 1, 1, 0, tzinfo=MINUS2)),
    (13, timedelta(microseconds=-1), "TimeSpan(-10)", timedelta(microseconds=-1)),
    (13, timedelta(days=1_000_000), "TimeSpan(864000000000000000)", timedelta(days=1_000_000)),
    (14, uuid.UUID("00112233-4455-6677-8899-aabbccddeeff"), "Guid(33221100554477668899aabbccddeeff)",
     uuid.UUID("00112233-4455-6677-8899-aabbccddeeff")),
    (15, [], "Object[]", []),
    (15, [1, "a", None, [2.5, True]], 'Object[Int32(1), String("a"), Null, Object[Double(2.5), Boolean(True)]]',
     [1, "a", None, [2.5, True]]),
    (16, (1, (2,), Decimal("3.0")), "Object[Int32(1), Object[Int32(2)], Decimal(30, scale=1, negative=0)]",
     [1, [2], Decimal("3.0")]),  # no tuple builder: a tuple comes back as a list
]


@pytest.mark.parametrize("kind, value, read, back", ROUND_TRIPS,
                         ids=[f"{k}-{type(v).__name__}-{i}" for i, (k, v, _, _) in enumerate(ROUND_TRIPS)])
def test_round_trip(codec, kind, value, read, back):
    before = sys.getrefcount(value)
    assert codec.text(kind, value) == read
    result = codec.round_trip(kind, value)
    assert type(result) is type(back)
    assert result == back
    if isinstance(back, (Decimal, float)):
        assert str(result) == str(back)  # scale and sign of zero kept
    if isinstance(back, datetime):
        assert result.utcoffset() == back.utcoffset()
    del result
    if not isinstance(value, (type(None), bool, int)):  # shared objects' counts move on their own
        assert sys.getrefcount(value) == before  # .NET kept no reference


# The ids leave out object addresses: every process of a parallel run must
# name the cases alike.
@pytest.mark.parametrize("kind, value, error", [
    (6, 2**64, "TypeError: can't build integer value from 'int'\n"),
    (6, -2**63 - 1, "TypeError: can't build integer value from 'int'\n"),
    (8, Decimal(2**96), "OverflowError: value too large for .Net decimal\n"),
    (8, Decimal("Infinity"), "OverflowError: value too large for .Net 'Decimal'\n"),
    (8, Decimal("NaN"), "OverflowError: value is not a number\n"),
    (10, BadOffset(2000, 1, 1, tzinfo=timezone.utc), "TypeError: instance utcoffset() return wrong value\n"),
    (13, timedelta.max, "OverflowError: value too large or too small for .Net TimeSpan\n"),
    (4, 5, "BufferError: can't get internal buffer\n"),
    (4, memoryview(b"abcdef")[::2], "BufferError: can't get internal buffer\n"),
    (15, [1, object()], "TypeError: unknown variant type\n"),
], ids=lambda v: re.sub(r" at 0x[0-9a-f]+", "", repr(v))[:40])
def test_python_errors_surface_as_proxy_errors(codec, kind, value, error):
    """A Python error met while .NET reads or builds a value is taken with the
    catch-and-format callback and thrown; it reaches Python as the
    RuntimeError of the exception callback, carrying the formatted text and
    caused by the Python error itself."""
    with pytest.raises(RuntimeError) as caught:
        codec.round_trip(kind, value)
    assert str(caught.value) == CALLBACK_ERROR + error
    cause = caught.value.__cause__
    assert f"{type(cause).__name__}: {cause}\n" == error


def test_unknown_kind_and_deep_nesting(codec):
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): Unknown variant kind 99\.$"):
        codec.round_trip(99, None)
    nested = [1]
    nested.append(nested)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.InvalidOperationException\): The object graph"):
        codec.round_trip(15, nested)
    nested.clear()


def test_list_items_change_while_read(codec):
    """Reading an item may run Python code (here a zone's utcoffset) that
    empties the list: .NET holds each item while it reads it, and the shorter
    list then ends the read with the IndexError of the list reader."""
    items = []

    class Emptying(dtm.tzinfo):
        def utcoffset(self, moment):
            items.clear()
            return timedelta(hours=1)

    items.extend([datetime(2000, 1, 1, tzinfo=Emptying()), 5])
    with pytest.raises(RuntimeError) as caught:
        codec.round_trip(15, items)
    assert str(caught.value) == CALLBACK_ERROR + "IndexError: list index out of range\n"


def test_wrapped_objects(codec, net, wrap, unique_type):
    """A wrapper's handle is read as the .NET object; built back, the object
    needs a registered Python type: none is registered for a plain reference
    object, so the module refuses it (and gives the handle back)."""
    type_name = unique_type("Variant")
    wrapper = wrap(net(type_name))
    handle = c_uint64.from_address(id(wrapper) + object.__basicsize__).value
    arg = InteropArg(1, handle)
    assert codec._text(arg).decode() == f"Object({type_name})"
    with pytest.raises(RuntimeError) as caught:
        codec._round_trip(arg)
    assert str(caught.value) == CALLBACK_ERROR + "TypeError: unknown wrapper type\n"
    stale = InteropArg(1, 0)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NullReferenceException\)"):
        codec._text(stale)


@pytest.mark.parametrize("a, b, equal", [
    ((8, Decimal("1.5")), (8, Decimal("1.50")), True),
    ((8, Decimal("-0")), (8, Decimal("0.000")), True),
    ((6, 1), (6, 2**31), False),           # Int32 and Int64 are different boxed types
    ((6, 2**31), (6, 2**31), True),
    ((3, "a"), (3, "a"), True),
    ((3, "a"), (4, b"a"), False),
    ((10, datetime(2000, 1, 1, 2, tzinfo=PLUS2)), (10, datetime(2000, 1, 1, tzinfo=timezone.utc)), True),
    ((15, [1, "x"]), (16, (1, "x")), False),  # an array read from a list is not one read from a tuple
    ((15, [1, [2]]), (15, [1, [2]]), True),
])
def test_equality_of_read_values(codec, a, b, equal):
    assert codec.equals(a, b) is equal
