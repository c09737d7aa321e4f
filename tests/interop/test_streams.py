"""`_StreamWrapper`: a raw binary file object over a .NET memory stream of the
reference host, checked through what it returns and through the journal of
the SiApiStream members it reached."""
import ctypes
import io
import re
from ctypes import c_char_p, c_int32, c_int64, c_uint64, c_void_p

import pytest

SIAPI = "Varnox.Bindrel.Interop.SiApiStream."
NOT_SEEKABLE, NOT_READABLE, NOT_WRITABLE = 1, 2, 4
CLOSED = "I/O operation on closed stream"


class Streams:
    """Memory streams of the reference host behind new `_StreamWrapper`s."""

    def __init__(self, refhost, to_object, interop):
        self.host = refhost
        self.lib = lib = refhost.lib
        sigs = {
            "refhost_memory_stream_new": (c_uint64, c_char_p, c_int64, c_int32, c_int32),
            "refhost_memory_stream_contents": (c_int64, c_uint64, c_void_p, c_int64),
            "refhost_memory_stream_position": (c_int64, c_uint64),
            "refhost_memory_stream_closed": (c_int32, c_uint64),
        }
        for name, (res, *args) in sigs.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args
        self.to_object = to_object
        self.interop = interop

    def new(self, data=b"", flags=0, max_read=0):
        """(wrapper, durnett Object of the same .NET stream for inspection)."""
        handle = self.lib.refhost_memory_stream_new(data, len(data), flags, max_read)
        obj = self.to_object(handle)   # owns the handle from here on
        wrapper = self.interop._StreamWrapper._reinterpret_obj(obj)
        assert type(wrapper) is self.interop._StreamWrapper
        self.host.journal_clear()
        return wrapper, obj

    def contents(self, obj):
        size = self.lib.refhost_memory_stream_contents(obj.handle, None, 0)
        buffer = ctypes.create_string_buffer(max(size, 1))
        self.lib.refhost_memory_stream_contents(obj.handle, buffer, size)
        return buffer.raw[:size]

    def position(self, obj):
        return self.lib.refhost_memory_stream_position(obj.handle)

    def closed(self, obj):
        return self.lib.refhost_memory_stream_closed(obj.handle)

    def journal(self):
        """The SiApiStream members reached since the stream was made, with their arguments."""
        return self.host.journal(SIAPI)

    def members(self):
        return self.host.members(SIAPI)

    def throw(self, member, message):
        self.host.throw(member, "System.IO.IOException", message)

    def read_counts(self):
        return [int(re.search(r"count=(\d+)", e).group(1)) for e in self.journal() if e.startswith("Read(")]


@pytest.fixture
def streams(refhost, durnett_object, interop):
    return Streams(refhost, durnett_object, interop)


def test_read_forms(streams):
    w, obj = streams.new(b"ab\ncd")
    assert w.read(0) == b""
    assert w.read(2) == b"ab"
    assert w.read() == b"\ncd"
    assert w.read() == b"" and w.readall() == b""
    w.seek(0)
    buffer = bytearray(4)
    assert w.readinto(buffer) == 4 and buffer == b"ab\nc"
    assert w.readinto(memoryview(buffer)[1:3]) == 1 and buffer == b"ad\nc"
    assert w.readinto(bytearray()) == 0
    assert w.read(None) == b""


def test_read_n_makes_one_read_call(streams):
    w, _ = streams.new(b"0123456789", max_read=3)
    assert w.read(8) == b"012"     # a short read, as raw files give
    assert streams.read_counts() == [8]
    assert w.readinto(bytearray(5)) == 3
    assert w.read() == b"6789"


def test_readall_grows_the_buffer(streams):
    data = (bytes(range(256)) * 274)[:70000]
    w, _ = streams.new(data)
    assert w.read() == data
    # Buffer sizes 1024, 5120, 9216, 27648, 82944: each call asks for the free space.
    assert streams.read_counts() == [1024, 4096, 4096, 18432, 55296, 12944]


def test_read_with_a_huge_size_grows_as_data_arrives(streams):
    w, _ = streams.new(b"x" * 3000)
    assert w.read(2 ** 40) == b"x" * 3000
    assert w.read(2 ** 62) == b""
    assert streams.read_counts() == [1024, 4096, 2120, 1024]


def test_readline_seeks_back_over_what_it_read_ahead(streams):
    w, obj = streams.new(b"ab\ncd")
    assert w.readline() == b"ab\n"
    assert streams.position(obj) == 3 and w.tell() == 3
    assert [e for e in streams.journal() if e.startswith("Seek(")][0].endswith("offset=-2, origin=1)")
    assert w.readline() == b"cd"
    assert w.readline() == b""
    w.seek(0)
    assert w.readline(1) == b"a"
    assert w.readline(0) == b""
    assert w.readline(None) == b"b\n"


def test_long_lines_and_line_iteration(streams):
    long_line = b"y" * 3000 + b"\n"
    w, _ = streams.new(long_line + b"a\nb")
    assert w.readline() == long_line
    assert list(w) == [b"a\n", b"b"]
    w.seek(0)
    assert w.readlines() == [long_line, b"a\n", b"b"]


@pytest.mark.parametrize("hint, expected", [
    (-1, [b"ab\n", b"cd\n", b"ef"]),
    (0, [b"ab\n", b"cd\n", b"ef"]),
    (1, [b"ab\n"]),
    (3, [b"ab\n"]),
    (4, [b"ab\n", b"cd\n"]),
    (None, [b"ab\n", b"cd\n", b"ef"]),
])
def test_readlines_hint(streams, hint, expected):
    w, _ = streams.new(b"ab\ncd\nef")
    assert (w.readlines() if hint == -1 else w.readlines(hint)) == expected


def test_write_forms(streams):
    w, obj = streams.new()
    assert w.write(b"abc") == 3
    assert w.write(bytearray(b"de")) == 2
    assert w.write(memoryview(b"xfx")[1:2]) == 1
    assert w.write(b"") == 0
    assert w.writelines([b"g", bytearray(b"h"), memoryview(b"i")]) is None
    assert streams.contents(obj) == b"abcdefghi"
    assert [e.split(", ")[-1] for e in streams.journal() if e.startswith("Write(")] == [
        "count=3)", "count=2)", "count=1)", "count=0)", "count=1)", "count=1)", "count=1)"]


def test_writelines_stops_at_the_first_bad_item(streams):
    w, obj = streams.new()
    with pytest.raises(TypeError, match="write argument must be bytes-like object, not 'int'"):
        w.writelines([b"a", 5, b"b"])
    assert streams.contents(obj) == b"a"
    def failing():
        yield b"c"
        raise KeyError("iteration")
    with pytest.raises(KeyError):
        w.writelines(failing())
    assert streams.contents(obj) == b"ac"
    with pytest.raises(TypeError):
        w.writelines(3)


@pytest.mark.parametrize("method, value, text", [
    ("write", "abc", "write argument must be bytes-like object, not 'str'"),
    ("write", None, "write argument must be bytes-like object, not 'None'"),
    # A simple buffer is asked for: a strided memoryview has none to give.
    ("write", memoryview(b"abcd")[::2], "write argument must be bytes-like object, not 'memoryview'"),
    ("readinto", b"abc", "readinto argument must be read-write bytes-like object, not 'bytes'"),
    ("readinto", None, "readinto argument must be read-write bytes-like object, not 'None'"),
    ("readinto", memoryview(bytearray(4))[::2],
     "readinto argument must be read-write bytes-like object, not 'memoryview'"),
])
def test_buffer_arguments_refused(streams, method, value, text):
    w, _ = streams.new(b"data")
    with pytest.raises(TypeError) as info:
        getattr(w, method)(value)
    assert str(info.value) == text
    assert streams.journal() == []


@pytest.mark.parametrize("call, exc_type, text", [
    # The stream methods word the bound of 1 with a plural ending.
    (lambda w: w.read(1, 2), TypeError, "read() takes at most 1 arguments (2 given)"),
    (lambda w: w.readline(1, 2), TypeError, "readline() takes at most 1 arguments (2 given)"),
    (lambda w: w.readlines(1, 2, 3), TypeError, "readlines() takes at most 1 arguments (3 given)"),
    (lambda w: w.truncate(1, 2), TypeError, "truncate() takes at most 1 arguments (2 given)"),
    (lambda w: w.read("1"), TypeError, "argument should be integer or None, not 'str'"),
    (lambda w: w.readline(1.0), TypeError, "argument should be integer or None, not 'float'"),
    (lambda w: w.read(2 ** 64), OverflowError, None),
    (lambda w: w.truncate(True), TypeError, "integer argument expected, got 'bool'"),
    (lambda w: w.truncate("2"), TypeError, "integer argument expected, got 'str'"),
    (lambda w: w.seek("0"), TypeError, "integer argument expected, got 'str'"),
    (lambda w: w.seek(0, 3), ValueError, "invalid whence (3, should be 0, 1 or 2)"),
    (lambda w: w.seek(0, -1), ValueError, "invalid whence (-1, should be 0, 1 or 2)"),
    (lambda w: w.seek(-1), ValueError, "negative seek value -1"),
    (lambda w: w.seek(0, 1.5), TypeError, None),
    (lambda w: w.read(size=1), TypeError, None),
])
@pytest.mark.parametrize("closed", [False, True])
def test_arguments_are_checked_before_the_closed_flag(streams, call, exc_type, text, closed):
    w, _ = streams.new(b"data")
    if closed:
        w.close()
    streams.host.journal_clear()
    with pytest.raises(exc_type) as info:
        call(w)
    if text is not None:
        assert str(info.value) == text
    assert streams.journal() == []


def test_seek_tell_truncate(streams):
    w, obj = streams.new(b"0123456789")
    assert w.seek(3) == 3 and w.tell() == 3
    assert w.seek(2, 1) == 5
    assert w.seek(-1, 2) == 9
    assert w.seek(-9, 1) == 0
    assert w.seek(20) == 20 and w.read() == b""
    w.seek(6)
    assert w.truncate() == 6 and streams.contents(obj) == b"012345"
    assert w.truncate(None) == 6
    assert w.truncate(2) == 2 and w.tell() == 2
    assert [e.split(", ", 1)[1] for e in streams.journal() if e.startswith("SetLength(")] == [
        "use_position=1, length=0)", "use_position=1, length=0)", "use_position=0, length=2)"]


# (call, the SiApiStream members it reaches, the result)
MEMBERS = [
    (lambda w: w.flush(), ["Flush"], None),
    (lambda w: w.readable(), ["CanRead"], True),
    (lambda w: w.seekable(), ["CanSeek"], True),
    (lambda w: w.writable(), ["CanWrite"], True),
    (lambda w: w.tell(), ["Position"], 0),
    (lambda w: w.seek(1), ["Seek"], 1),
    (lambda w: w.truncate(1), ["SetLength"], 1),
    (lambda w: w.write(b"z"), ["Write"], 1),
    (lambda w: w.read(1), ["Read"], b"0"),
    (lambda w: w.readinto(bytearray(1)), ["Read"], 1),
    (lambda w: w.readline(), ["CanSeek", "Read", "Seek"], b"01\n"),
    (lambda w: w.isatty(), [], False),
    (lambda w: w.close(), ["Close"], None),
    (lambda w: w.closed, [], False),
]


@pytest.mark.parametrize("call, members, result", MEMBERS)
def test_each_method_reaches_its_member(streams, call, members, result):
    w, _ = streams.new(b"01\n23")
    assert call(w) == result
    assert streams.members() == members


def test_closed_stream(streams):
    w, obj = streams.new(b"data")
    assert w.closed is False
    assert w.close() is None and w.close() is None
    assert w.closed is True
    assert streams.members() == ["Close"]
    assert streams.closed(obj) == 1
    for call in [lambda: w.read(), lambda: w.read(1), lambda: w.readall(), lambda: w.readinto(bytearray(1)),
                 lambda: w.readline(), lambda: w.readlines(), lambda: iter(w), lambda: w.write(b"x"),
                 lambda: w.writelines([]), lambda: w.tell(), lambda: w.seek(0), lambda: w.truncate(),
                 lambda: w.flush(), lambda: w.readable(), lambda: w.seekable(), lambda: w.writable(),
                 lambda: w.isatty()]:
        with pytest.raises(ValueError) as info:
            call()
        assert str(info.value) == CLOSED
    assert streams.members() == ["Close"]


def test_fileno_is_refused_open_or_closed(streams):
    w, _ = streams.new()
    for _ in range(2):
        with pytest.raises(ValueError) as info:
            w.fileno()
        assert str(info.value) == "fileno method is not supported"
        w.close()


def test_context_manager_disposes_and_closes(streams):
    w, obj = streams.new(b"data")
    with w as entered:
        assert entered is w
        assert w.read(2) == b"da"
    assert w.closed
    assert streams.host.handle_disposed(obj.handle) == 1
    assert "Close" not in streams.members()
    with pytest.raises(ValueError, match=CLOSED):
        w.read()


def test_exit_reports_a_dispose_failure_and_still_closes(streams):
    w, _ = streams.new()
    streams.throw("Varnox.Bindrel.Interop.ObjectHost.Dispose", "busy")
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.IO.IOException\): busy"):
        w.__exit__(None, None, None)
    assert w.closed


def test_close_failure_still_closes(streams):
    w, _ = streams.new()
    streams.throw(SIAPI + "Close", "flush failed")
    with pytest.raises(RuntimeError, match="flush failed"):
        w.close()
    assert w.closed and w.close() is None


@pytest.mark.parametrize("call", [lambda w: iter(w), lambda w: w.readline(), lambda w: w.readlines(),
                                  lambda w: w.readlines(5)])
def test_line_reading_needs_a_seekable_stream(streams, call):
    w, _ = streams.new(b"a\nb", flags=NOT_SEEKABLE)
    with pytest.raises(TypeError) as info:
        call(w)
    assert str(info.value) == (
        "the operation supported only for seekable inner streams. the inner stream is not seekable")
    streams.throw(SIAPI + "CanSeek", "probe failed")
    with pytest.raises(TypeError) as info:
        call(w)
    assert str(info.value) == ("the operation supported only for seekable inner streams. "
                               "an exception was thrown during 'CanSeek' check")
    assert isinstance(info.value.__cause__, RuntimeError) and "probe failed" in str(info.value.__cause__)
    assert info.value.__context__ is info.value.__cause__


@pytest.mark.parametrize("flags, call, exception", [
    (NOT_WRITABLE, lambda w: w.write(b"x"), "System.NotSupportedException): Stream does not support writing."),
    (NOT_WRITABLE, lambda w: w.truncate(0), "System.NotSupportedException): Stream does not support writing."),
    (NOT_READABLE, lambda w: w.read(), "System.NotSupportedException): Stream does not support reading."),
    (NOT_READABLE, lambda w: w.readinto(bytearray(2)), "System.NotSupportedException): Stream does not support reading."),
    (NOT_SEEKABLE, lambda w: w.seek(0), "System.NotSupportedException): Stream does not support seeking."),
    (NOT_SEEKABLE, lambda w: w.tell(), "System.NotSupportedException): Stream does not support seeking."),
    (0, lambda w: w.seek(-5, 1), "System.IO.IOException): An attempt was made to move the position before"),
])
def test_dotnet_failures_arrive_as_proxy_errors(streams, flags, call, exception):
    w, _ = streams.new(b"data", flags=flags)
    with pytest.raises(RuntimeError) as info:
        call(w)
    assert str(info.value).startswith("Proxy error(" + exception)


def test_capabilities_of_restricted_streams(streams):
    for flags, expected in [(0, (True, True, True)), (NOT_SEEKABLE, (True, False, True)),
                            (NOT_READABLE | NOT_WRITABLE, (False, True, False))]:
        w, _ = streams.new(flags=flags)
        assert (w.readable(), w.seekable(), w.writable()) == expected


def test_buffered_and_text_layers_over_the_wrapper(streams):
    w, _ = streams.new("line one\nline two\nÿ\n".encode("utf-8"))
    reader = io.BufferedReader(w, buffer_size=8)
    assert reader.peek(1)[:1] == b"l"
    assert reader.read(5) == b"line "
    assert reader.readline() == b"one\n"
    text = io.TextIOWrapper(reader, encoding="utf-8")
    assert text.readlines() == ["line two\n", "ÿ\n"]
    text.close()
    assert w.closed


def test_buffered_writer_over_the_wrapper(streams):
    w, obj = streams.new()
    with io.BufferedWriter(w, buffer_size=4) as writer:
        writer.write(b"abcdefghij")
        writer.write(b"k")
    assert streams.contents(obj) == b"abcdefghijk"
    assert w.closed


def test_type_of_stream_wrapper(streams, interop):
    _IDisposableWrapper, _StreamWrapper = interop._IDisposableWrapper, interop._StreamWrapper
    with pytest.raises(TypeError, match="type has no available constructor"):
        _StreamWrapper()
    with pytest.raises(TypeError):
        type("Sub", (_StreamWrapper,), {})
    assert _StreamWrapper._implicit_interfaces == {_IDisposableWrapper}
    w, obj = streams.new()
    assert not isinstance(w, io.IOBase)
    assert w == _StreamWrapper._reinterpret_obj(obj) and w != 5
    assert streams.host.described_type(w.get_type().handle) == b"System.IO.MemoryStream"
    assert streams.host.described_type(_StreamWrapper._type_of().handle) == b"System.IO.Stream"


def test_dropping_the_wrapper_releases_the_handle_without_closing(streams):
    w, obj = streams.new(b"data")
    live = streams.host.live_handles()
    del w   # wrappers take no part in garbage collection: released at once
    assert streams.host.live_handles() == live - 1
    assert streams.closed(obj) == 0
    assert "Close" not in streams.members()


def test_a_stream_table_without_set_length_refuses_wrappers(run_py, stage):
    result = run_py("""
        import ctypes, os
        import varnox.tabrix as tabrix
        capsule_import = ctypes.pythonapi.PyCapsule_Import
        capsule_import.restype, capsule_import.argtypes = ctypes.c_void_p, (ctypes.c_char_p, ctypes.c_int)
        table = capsule_import(b"varnox.durnett._C_APIT_Object", 0)
        address = ctypes.c_void_p.from_address(table + ctypes.sizeof(ctypes.c_void_p)).value
        to_object = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_uint64)(address)
        from control_binding import ControlLibrary
        host = ControlLibrary()
        host.refhost_memory_stream_new.restype = ctypes.c_uint64
        host.refhost_memory_stream_new.argtypes = (ctypes.c_char_p, ctypes.c_int64, ctypes.c_int32, ctypes.c_int32)
        obj = to_object(host.refhost_memory_stream_new(b"", 0, 0, 0))
        for attempt in range(2):
            try:
                tabrix._bindrel._interop._StreamWrapper._reinterpret_obj(obj)
            except TypeError as exc:
                print(exc)
        """, env={"VARNOX_REFHOST_HIDDEN_MEMBERS": "Varnox.Bindrel.Interop.SiApiStream.SetLength"}).check()
    lines = result.stdout.splitlines()
    assert len(lines) == 2 and lines[0] == lines[1]
    assert lines[0].startswith("While initializing the host for the 'Varnox.Bindrel.Interop.SiApiStream (Assembly=")
    assert "Method 'SetLength' not found (error=" in lines[0]
