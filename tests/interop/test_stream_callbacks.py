"""The stream callbacks: .NET driving Python file objects (io.BytesIO, a raw
file, varnox.tessorn BytesAsStream and misbehaving streams) through the
thirteen callbacks the module handed over, and the buffer view it lends them."""
import ctypes
import io
from ctypes import POINTER, c_char_p, c_int32, c_int64, c_uint64, c_void_p, py_object

import pytest
from control_binding import ControlLibrary
from unraisable_reports import HOOKED, unraisable_reports

SLOTS = {name: i for i, name in enumerate(
    ["write", "write_byte", "readinto", "read_byte", "seek", "set_length", "flush", "close",
     "readable", "writable", "seekable", "tell", "length"])}
INT64_MIN = -(1 << 63)


class Host:
    """The assembly's stream controls, called with the interpreter lock held."""

    def __init__(self):
        self.lib = lib = ControlLibrary(keep_gil=True)
        sigs = {
            "refhost_stream_callback": (c_int64, py_object, c_int32, c_void_p, c_int64, c_int64, POINTER(c_int64)),
            "refhost_pystream_write": (c_int64, py_object, c_char_p, c_int64, c_int32),
            "refhost_pystream_read": (c_int64, py_object, c_void_p, c_int64, c_int32),
            "refhost_pystream_copy_from_memory": (c_int64, c_uint64, py_object, c_int32),
            "refhost_pystream_copy_to_memory": (c_int64, py_object, c_uint64, c_int32),
            "refhost_pystream_op": (c_int64, py_object, c_char_p, c_int64, c_int64),
            "refhost_pystream_describe": (c_char_p, py_object),
            "refhost_memory_stream_new": (c_uint64, c_char_p, c_int64, c_int32, c_int32),
            "refhost_memory_stream_contents": (c_int64, c_uint64, c_void_p, c_int64),
            "refhost_memory_stream_position": (c_int64, c_uint64),
            "refhost_release": (c_int32, c_uint64),
        }
        for name, (res, *args) in sigs.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args

    def slot(self, stream, name, a=0, b=0, buffer=None):
        """(result, exception left pending by the callback or None)."""
        result = c_int64(INT64_MIN)
        try:
            self.lib.refhost_stream_callback(stream, SLOTS[name], buffer, a, b, ctypes.byref(result))
            error = None
        except Exception as exc:  # the error the callback left pending
            error = exc
        assert result.value != INT64_MIN, "the stream callbacks were not handed over"
        return result.value, error

    def ok(self, stream, name, a=0, b=0, buffer=None):
        result, error = self.slot(stream, name, a, b, buffer)
        assert error is None, repr(error)
        return result

    def write(self, stream, data):
        buffer = ctypes.create_string_buffer(data, len(data) or 1)
        return self.slot(stream, "write", len(data), buffer=ctypes.addressof(buffer))

    def readinto(self, stream, count):
        buffer = ctypes.create_string_buffer(count or 1)
        result, error = self.slot(stream, "readinto", count, buffer=ctypes.addressof(buffer))
        return result, error, buffer.raw[:max(result, 0)]

    def op(self, stream, member, a=0, b=0):
        return self.lib.refhost_pystream_op(stream, member.encode(), a, b)

    def memory_stream(self, data=b""):
        return self.lib.refhost_memory_stream_new(data, len(data), 0, 0)

    def contents(self, handle):
        size = self.lib.refhost_memory_stream_contents(handle, None, 0)
        buffer = ctypes.create_string_buffer(max(size, 1))
        self.lib.refhost_memory_stream_contents(handle, buffer, size)
        return buffer.raw[:size]


@pytest.fixture(scope="module")
def host(tabrix, stage):
    return Host()


@pytest.fixture(params=["BytesIO", "FileIO", "BytesAsStream"])
def new_stream(request, tmp_path):
    """Makes a stream of the kind holding the bytes, positioned at 0."""
    opened = []

    def make(data=b""):
        if request.param == "BytesIO":
            return io.BytesIO(data)
        if request.param == "FileIO":
            path = tmp_path / f"stream{len(opened)}.bin"
            path.write_bytes(data)
            stream = open(path, "rb+", buffering=0)
            opened.append(stream)
            return stream
        from varnox.tessorn import BytesAsStream
        return BytesAsStream(data)

    yield make
    for stream in opened:
        stream.close()


# (slot, arguments, expected result, expected content afterwards or None), run in order on
# one stream that starts with b"0123456789".
SCENARIO = [
    ("readable", (), 1, None),
    ("writable", (), 1, None),
    ("seekable", (), 1, None),
    ("length", (), 10, None),
    ("tell", (), 0, None),
    ("seek", (3, 0), 3, None),
    ("length", (), 10, None),          # measuring keeps the position
    ("tell", (), 3, None),
    ("read_byte", (), ord("3"), None),
    ("write_byte", (0x1FF,), 1, b"0123\xff56789"),  # the low byte only
    ("seek", (-1, 2), 9, None),
    ("read_byte", (), ord("9"), None),
    ("read_byte", (), -1, None),       # the end of the data
    ("set_length", (4,), 0, b"0123"),  # the position moves back inside
    ("tell", (), 4, None),
    ("seek", (1, 0), 1, None),
    ("set_length", (3,), 0, b"012"),   # a position inside stays
    ("tell", (), 1, None),
    ("flush", (), 0, None),
]


def content(stream):
    position = stream.tell()
    stream.seek(0)
    data = stream.read()
    stream.seek(position)
    return data


def test_scenario_on_each_stream_kind(host, new_stream):
    stream = new_stream(b"0123456789")
    for name, args, expected, after in SCENARIO:
        assert host.ok(stream, name, *args) == expected, (name, args)
        if after is not None:
            assert content(stream) == after, (name, args)


def test_write_and_readinto_through_views(host, new_stream):
    stream = new_stream()
    assert host.write(stream, b"abc") == (3, None)
    assert host.write(stream, b"") == (0, None)
    assert host.ok(stream, "seek", 0, 0) == 0
    assert host.readinto(stream, 2) == (2, None, b"ab")
    assert host.readinto(stream, 10) == (1, None, b"c")
    assert host.readinto(stream, 10) == (0, None, b"")   # the end of the data
    assert content(stream) == b"abc"


@pytest.mark.parametrize("name", ["readable", "writable", "seekable", "length"])
def test_closed_stream_answers_without_asking(host, new_stream, name):
    stream = new_stream(b"xyz")
    assert host.ok(stream, "close") == 0
    assert stream.closed
    assert host.ok(stream, name) == (-3 if name == "length" else 0)


class Scripted(io.RawIOBase):
    """A raw stream whose methods answer as scripted: a value, a function of the
    arguments, or an exception to raise. Unscripted methods answer as an open,
    capable stream would."""

    DEFAULTS = {"readable": True, "writable": True, "seekable": True, "flush": None}

    def __init__(self, **answers):
        self.answers = answers
        self.calls = []

    def _answer(self, name, *args):
        self.calls.append(name)
        answer = self.answers.get(name, self.DEFAULTS.get(name))
        if isinstance(answer, BaseException):
            # the scripted instance is shared by every run of a test: raise
            # it afresh rather than onto the traceback of the last run
            raise answer.with_traceback(None)
        return answer(*args) if callable(answer) else answer

    def readable(self): return self._answer("readable")
    def writable(self): return self._answer("writable")
    def seekable(self): return self._answer("seekable")
    def write(self, b): return self._answer("write", b)
    def readinto(self, b): return self._answer("readinto", b)
    def seek(self, *args): return self._answer("seek", *args)
    def tell(self): return self._answer("tell")
    def truncate(self, size=None): return self._answer("truncate", size)
    def flush(self): return self._answer("flush")
    def close(self): pass  # finalization must not run the scripted flush


class NoClosed:
    """A file-like object without a "closed" attribute."""

    def readable(self):
        return True


class ClosedIsInt(Scripted):
    closed = 1


# (answers, slot, arguments, expected result, expected exception type, its text or None)
RESULTS = [
    ({"write": None}, "write", (b"abc",), 0, None, None),          # a raw stream that would block
    ({"write": "3"}, "write", (b"abc",), -1, TypeError, "integer argument expected, got 'str'"),
    ({"write": True}, "write", (b"abc",), -1, TypeError, "integer argument expected, got 'bool'"),
    ({"write": 2 ** 31}, "write", (b"abc",), -1, OverflowError, None),
    ({"write": -(2 ** 31)}, "write", (b"abc",), -(2 ** 31), None, None),
    ({"write": ValueError("boom")}, "write", (b"abc",), -1, ValueError, "boom"),
    ({"write": 1.0}, "write_byte", (7,), -1, TypeError, "integer argument expected, got 'float'"),
    # None from readinto is "no data yet", never the end of the data
    ({"readinto": None}, "readinto", (4,), -1, OSError, "no bytes are available for reading"),
    ({"readinto": None}, "read_byte", (), -2, OSError, "no bytes are available for reading"),
    # a one-byte read that reports any count but 0 or 1 has no byte to give
    *[({"readinto": count}, "read_byte", (), -2, OSError,
       f"The Python stream reported {count} bytes for a transfer of 1.")
      for count in (2, 5, -1, 2 ** 31 - 1, -(2 ** 31))],
    ({"readinto": 1}, "read_byte", (), 0, None, None),   # the cell as the stream left it
    ({"readinto": "1"}, "read_byte", (), -2, TypeError, "integer argument expected, got 'str'"),
    ({"readinto": KeyError("k")}, "read_byte", (), -2, KeyError, None),
    ({"seek": 1.5}, "seek", (1, 0), -1, TypeError, "integer argument expected, got 'float'"),
    ({"seek": 2 ** 63}, "seek", (1, 0), -1, OverflowError, None),
    ({"tell": "x"}, "tell", (), -1, TypeError, "integer argument expected, got 'str'"),
    ({"tell": 2 ** 40}, "tell", (), 2 ** 40, None, None),
    ({"flush": OSError("disk")}, "flush", (), -1, OSError, "disk"),
    ({"readable": 1}, "readable", (), -1, TypeError, "can't build bool from 'int'"),
    ({"writable": None}, "writable", (), -1, TypeError, "can't build bool from 'NoneType'"),
    ({"seekable": False}, "seekable", (), 0, None, None),
    ({"seekable": False}, "length", (), -2, None, None),
    ({"truncate": ValueError("no")}, "set_length", (3,), -1, ValueError, "no"),
    # truncation stands even when the position cannot be read afterwards
    ({"truncate": 3, "tell": RuntimeError("lost")}, "set_length", (3,), 0, None, None),
    ({"truncate": 3, "tell": "x"}, "set_length", (3,), 0, None, None),
    ({"truncate": 3, "tell": 9, "seek": OSError("stuck")}, "set_length", (3,), 0, None, None),
]


def run_slot(host, stream, name, args):
    if name == "write":
        return host.write(stream, args[0])
    if name == "readinto":
        result, error, _ = host.readinto(stream, args[0])
        return result, error
    return host.slot(stream, name, *args)


@pytest.mark.parametrize("answers, name, args, expected, exc_type, text", RESULTS)
def test_results_of_the_stream_methods(host, answers, name, args, expected, exc_type, text):
    result, error = run_slot(host, Scripted(**answers), name, args)
    assert result == expected
    if exc_type is None:
        assert error is None
    else:
        assert type(error) is exc_type
        if text is not None:
            assert str(error) == text


def test_set_length_keeps_the_position_inside(host):
    stream = Scripted(truncate=4, tell=8, seek=lambda *args: args[0])
    assert host.ok(stream, "set_length", 4) == 0
    assert stream.calls == ["truncate", "tell", "seek"]
    stream = Scripted(truncate=4, tell=2)
    assert host.ok(stream, "set_length", 4) == 0
    assert stream.calls == ["truncate", "tell"]


@pytest.mark.parametrize("stream, cause", [
    (NoClosed(), AttributeError),
    (ClosedIsInt(readable=True), TypeError),
])
@pytest.mark.parametrize("name", ["readable", "writable", "seekable", "length"])
def test_closed_check_failure_is_chained(host, stream, cause, name):
    result, error = host.slot(stream, name)
    assert result == -1
    assert type(error) is TypeError
    assert str(error) == "An error occurred while checking if the stream is closed"
    assert type(error.__cause__) is cause and error.__context__ is error.__cause__


@pytest.mark.parametrize("answers, cause", [
    ({"seekable": RuntimeError("probe")}, RuntimeError),
    ({"seekable": 0}, TypeError),
    ({"seekable": True, "seek": OSError("moved")}, OSError),
    ({"seekable": True, "seek": lambda *args: "end"}, TypeError),
])
def test_length_failure_is_chained(host, answers, cause):
    result, error = host.slot(Scripted(**answers), "length")
    assert result == -1
    assert str(error) == "While calculating the length of the stream, an error occurred."
    assert type(error.__cause__) is cause


def test_length_restores_the_position_with_the_stream_default_origin(host):
    seeks = []
    stream = Scripted(seekable=True, seek=lambda *args: seeks.append(args) or {1: 5, 2: 42}.get(args[-1], 5))
    assert host.ok(stream, "length") == 42
    assert seeks == [(0, 1), (0, 2), (5,)]


def test_close_keeps_a_pending_error(host):
    stream = io.BytesIO(b"abc")
    with unraisable_reports() as reports:
        result, error = host.slot(stream, "close", 1)
    assert stream.closed and result == 0
    assert type(error) is RuntimeError and "The operation failed before the stream was closed." in str(error)
    assert reports == []


class FailingClose(io.BytesIO):
    """Fails its first close; the close of its finalizer passes, so that no
    second report reaches whatever hook is active when it is collected."""

    def close(self):
        first = not self.closed
        super().close()
        if first:
            raise OSError("close failed")


@pytest.mark.parametrize("pending", [0, 1])
def test_failing_close_is_reported_as_unraisable(host, pending):
    stream = FailingClose()
    with unraisable_reports() as reports:
        result, error = host.slot(stream, "close", pending)
    assert result == 0 and stream.closed
    assert (error is None) if not pending else (type(error) is RuntimeError)
    assert len(reports) == 1
    if HOOKED:
        assert reports[0][0] is stream and str(reports[0][1]) == "close failed"
    else:
        assert reports[0] == (repr(stream), "OSError: close failed")


class ViewKeeper(io.RawIOBase):
    """Keeps the views it is lent, and memoryviews of them, beyond the call."""

    def __init__(self, data=b""):
        self.data = bytearray(data)
        self.views, self.memoryviews, self.seen = [], [], []

    def readable(self): return True
    def writable(self): return True

    def write(self, b):
        m = memoryview(b)
        self.views.append(b)
        self.memoryviews.append(m)
        self.seen.append((m.readonly, m.format, m.nbytes, bytes(b)))
        with pytest.raises(TypeError):
            m[0:1] = b"x"   # read-only
        self.data += bytes(b)
        return m.nbytes

    def readinto(self, b):
        m = memoryview(b)
        self.views.append(b)
        self.memoryviews.append(m)
        self.seen.append((m.readonly, m.format, m.nbytes, bytes(b)))
        n = min(len(self.data), m.nbytes)
        m[:n] = self.data[:n]
        del self.data[:n]
        return n


def test_views_lent_for_write(host):
    stream = ViewKeeper()
    buffer = ctypes.create_string_buffer(b"hello", 5)
    assert host.ok(stream, "write", 5, buffer=ctypes.addressof(buffer)) == 5
    assert stream.seen == [(True, "B", 5, b"hello")]
    assert bytes(stream.data) == b"hello"


def test_views_lent_for_readinto_accept_slice_assignment(host):
    stream = ViewKeeper(b"abc")
    assert host.readinto(stream, 5) == (3, None, b"abc")
    assert stream.seen[0][:3] == (False, "B", 5)
    assert host.ok(stream, "read_byte") == -1


@pytest.mark.parametrize("name", ["write", "readinto", "write_byte", "read_byte"])
def test_a_kept_view_is_unusable_after_the_call(host, name):
    stream = ViewKeeper(b"abcdef")
    buffer = ctypes.create_string_buffer(b"123456", 6)
    count = 1 if name.endswith("byte") else 6
    host.ok(stream, name, ord("z") if name == "write_byte" else count, buffer=ctypes.addressof(buffer))
    (view,), (kept,) = stream.views, stream.memoryviews
    for use in (memoryview, bytes, bytearray):
        with pytest.raises(ValueError, match="no longer valid"):
            use(view)
    # A memoryview taken during the call outlives it without reaching the
    # lender's memory: the lender's bytes change, the memoryview does not see
    # it, and writing through the memoryview does not reach the lender.
    before = bytes(kept)
    ctypes.memset(buffer, ord("#"), 6)
    assert bytes(kept) == before
    if not kept.readonly:
        kept[:] = b"!" * kept.nbytes
        assert buffer.raw[:6] == b"######"
    kept.release()


def test_buffer_view_type(interop):
    _ShlBufferView = interop._ShlBufferView
    assert not hasattr(_ShlBufferView, "_varnox_clr_host")
    with pytest.raises(TypeError):
        _ShlBufferView()
    with pytest.raises(TypeError):
        type("Sub", (_ShlBufferView,), {})


def test_a_writable_request_on_a_read_only_view_fails(host):
    get_buffer, release = ctypes.pythonapi.PyObject_GetBuffer, ctypes.pythonapi.PyBuffer_Release
    get_buffer.argtypes, release.argtypes = (py_object, c_void_p, ctypes.c_int), (c_void_p,)
    record = ctypes.create_string_buffer(80)  # a Py_buffer

    class AsksWritable(io.RawIOBase):
        def write(self, b):
            with pytest.raises(BufferError):
                get_buffer(b, record, 1)  # PyBUF_WRITABLE
            assert get_buffer(b, record, 0) == 0
            release(record)
            return 3

    assert host.write(AsksWritable(), b"abc") == (3, None)


# .NET methods taking a Stream, driving the Python object as .NET does.

@pytest.mark.parametrize("chunk", [0, 7, 4096])
def test_dotnet_writes_and_reads_back(host, new_stream, chunk):
    stream = new_stream()
    data = bytes(range(256)) * 800
    assert host.lib.refhost_pystream_write(stream, data, len(data), chunk) == len(data)
    assert host.lib.refhost_pystream_describe(stream) == (
        f"CanRead=1 CanWrite=1 CanSeek=1 Position={len(data)} Length={len(data)}".encode())
    assert host.op(stream, "Seek", 0, 0) == 0
    out = ctypes.create_string_buffer(len(data) + 10)
    assert host.lib.refhost_pystream_read(stream, out, len(out), chunk) == len(data)
    assert out.raw[:len(data)] == data


class Trickle(io.RawIOBase):
    """Accepts at most three bytes per write, and hands out at most two per readinto."""

    def __init__(self, data=b""):
        self.data, self.pos = bytearray(data), 0

    def readable(self): return True
    def writable(self): return True

    def write(self, b):
        part = bytes(b)[:3]
        self.data += part
        return len(part)

    def readinto(self, b):
        m = memoryview(b)
        part = self.data[self.pos:self.pos + min(2, m.nbytes)]
        m[:len(part)] = part
        self.pos += len(part)
        return len(part)


def test_dotnet_goes_on_after_partial_transfers(host):
    stream = Trickle()
    assert host.lib.refhost_pystream_write(stream, b"0123456789", 10, 0) == 10
    assert bytes(stream.data) == b"0123456789"
    out = ctypes.create_string_buffer(16)
    assert host.lib.refhost_pystream_read(stream, out, 16, 0) == 10
    assert out.raw[:10] == b"0123456789"


def test_dotnet_copies_memory_streams_through_python_streams(host, new_stream):
    source = host.memory_stream(b"spreadsheet bytes" * 1000)
    target = host.memory_stream()
    try:
        stream = new_stream()
        assert host.lib.refhost_pystream_copy_from_memory(source, stream, 1000) == 17000
        assert host.op(stream, "Seek", 0, 0) == 0
        assert host.lib.refhost_pystream_copy_to_memory(stream, target, 999) == 17000
        assert host.contents(target) == b"spreadsheet bytes" * 1000
        assert host.lib.refhost_memory_stream_position(target) == 17000
    finally:
        host.lib.refhost_release(source)
        host.lib.refhost_release(target)


@pytest.mark.parametrize("make, member, text", [
    (lambda: Scripted(write=ValueError("no room")), "WriteByte", "ValueError: no room"),
    (lambda: Scripted(readinto=None), "ReadByte", "OSError: no bytes are available for reading"),
    (lambda: Scripted(seekable=False), "Length",
     "Proxy error(System.NotSupportedException): Stream does not support seeking."),
    (io.BytesIO, "Unknown", "Proxy error(System.MissingMethodException)"),
])
def test_dotnet_raises_what_the_python_stream_did(host, make, member, text):
    with pytest.raises(RuntimeError) as info:
        host.op(make(), member, 1)
    assert str(info.value).startswith("Proxy error(") and text in str(info.value)


class Stalls(io.RawIOBase):
    """Hands out its bytes, then answers readinto with None, as a non-blocking
    stream does while the rest of its data has not come yet."""

    def __init__(self, data):
        self.data = bytearray(data)

    def readable(self): return True

    def readinto(self, b):
        if not self.data:
            return None
        m = memoryview(b)
        n = min(len(self.data), m.nbytes)
        m[:n] = self.data[:n]
        del self.data[:n]
        return n


@pytest.mark.parametrize("drive", [
    lambda host, stream, _: host.lib.refhost_pystream_read(stream, ctypes.create_string_buffer(64), 64, 2),
    lambda host, stream, memory: host.lib.refhost_pystream_copy_to_memory(stream, memory, 2),
    lambda host, stream, _: [host.op(stream, "ReadByte") for _ in range(4)],
])
def test_dotnet_takes_no_data_yet_as_an_error_not_the_end(host, drive):
    memory = host.memory_stream()
    try:
        with pytest.raises(RuntimeError) as info:
            drive(host, Stalls(b"abc"), memory)
        assert "OSError: no bytes are available for reading" in str(info.value)
    finally:
        host.lib.refhost_release(memory)


@pytest.mark.parametrize("count", [2, 5, -1, -(2 ** 31)])
def test_dotnet_read_byte_refuses_the_counts_read_refuses(host, count):
    stream = Scripted(readinto=count)
    sentence = f"The Python stream reported {count} bytes for a transfer of 1."
    with pytest.raises(RuntimeError) as read:
        host.lib.refhost_pystream_read(stream, ctypes.create_string_buffer(1), 1, 1)
    assert str(read.value) == f"Proxy error(System.IO.IOException): {sentence}"
    with pytest.raises(RuntimeError) as read_byte:
        host.op(stream, "ReadByte")
    assert f"OSError: {sentence}" in str(read_byte.value)


def test_dotnet_refuses_a_closed_python_stream(host, new_stream):
    stream = new_stream(b"abc")
    stream.close()
    assert host.lib.refhost_pystream_describe(stream) == b"CanRead=0 CanWrite=0 CanSeek=0"
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.ObjectDisposedException\): Cannot access a closed"):
        host.op(stream, "Length")


def test_dotnet_reads_a_buffered_python_stream(host, tmp_path):
    path = tmp_path / "buffered.bin"
    path.write_bytes(b"x" * 10000)
    with open(path, "rb") as stream:   # io.BufferedReader: read-only
        assert host.lib.refhost_pystream_describe(stream) == b"CanRead=1 CanWrite=0 CanSeek=1 Position=0 Length=10000"
        out = ctypes.create_string_buffer(20000)
        assert host.lib.refhost_pystream_read(stream, out, len(out), 0) == 10000
        with pytest.raises(RuntimeError, match="UnsupportedOperation"):
            host.lib.refhost_pystream_write(stream, b"y", 1, 0)
