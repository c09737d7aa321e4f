"""Python errors raised in Python code that .NET calls during a call (an
item or the length of a sequence, an iterator, a stream's readinto or write):
when the .NET call returns, KeyboardInterrupt, SystemExit and MemoryError
arrive as themselves; any other error arrives as the RuntimeError of the
PythonCallbackException that .NET made of its text, caused by the original
exception."""
import ctypes
import io
import traceback
from ctypes import POINTER, byref, c_char_p, c_int32, c_int64, c_uint64, c_void_p, py_object

import pytest
from control_binding import ControlLibrary, bind

SIAPI = "Varnox.Bindrel.Interop.SiApi"
CALLBACK_ERROR = "Proxy error(Varnox.Bindrel.Interop.PythonCallbackException): "


class Interrupted(KeyboardInterrupt):
    pass


FATAL = [
    pytest.param(lambda: KeyboardInterrupt(), id="KeyboardInterrupt"),
    pytest.param(lambda: SystemExit(3), id="SystemExit"),
    pytest.param(lambda: MemoryError(), id="MemoryError"),
    pytest.param(lambda: Interrupted("subclass"), id="KeyboardInterrupt-subclass"),
]

# (error, the last line of its text)
OTHER = [
    pytest.param(lambda: ValueError("bad"), "ValueError: bad\n", id="ValueError"),
    pytest.param(lambda: RuntimeError("own"), "RuntimeError: own\n", id="RuntimeError"),
    pytest.param(lambda: GeneratorExit(), "GeneratorExit\n", id="GeneratorExit"),
    # the text crosses to .NET and back with its unpaired surrogate
    pytest.param(lambda: OSError("disk \ud800"), "OSError: disk \ud800\n", id="OSError-surrogate"),
]


class Failing:
    """A sequence whose length or items raise the error, as asked."""

    def __init__(self, error, at):
        self.error, self.at = error, at

    def __len__(self):
        if self.at == "length":
            raise self.error
        return 2

    def __getitem__(self, index):
        if self.at == "item" and index == 1:
            raise self.error
        if index >= 2:
            raise IndexError(index)
        return index


class FailingStream(io.RawIOBase):
    """A raw stream whose readinto and write raise the error."""

    def __init__(self, error):
        self.error = error

    def readable(self): return True
    def writable(self): return True
    def seekable(self): return False
    def readinto(self, b): raise self.error
    def write(self, b): raise self.error


class FailingIterator:
    """An iterator whose second step raises the error."""

    def __init__(self, error):
        self.error, self.steps = error, 0

    def __iter__(self):
        return self

    def __next__(self):
        self.steps += 1
        if self.steps > 1:
            raise self.error
        return 1


class Host:
    """The members through which .NET calls back into the Python objects."""

    def __init__(self):
        self.lib = lib = ControlLibrary(keep_gil=True)  # the controls call back into Python
        for name, (res, *args) in {
            "refhost_pystream_write": (c_int64, py_object, c_char_p, c_int64, c_int32),
            "refhost_pystream_read": (c_int64, py_object, c_void_p, c_int64, c_int32),
            "refhost_pystream_op": (c_int64, py_object, c_char_p, c_int64, c_int64),
            "refhost_release": (c_int32, c_uint64),
        }.items():
            fn = getattr(lib, name)
            fn.restype, fn.argtypes = res, args
        self.from_sequence = self.creator("CntList", "CreateInstanceFromPySequence")
        self.from_iterable = self.creator("CntCollection", "CreateInstanceFromPyIterable")

    def creator(self, cls, name):
        """.NET making a collection of the Python source: the collection made
        is given back at once; a failure makes nothing."""
        create = bind(f"{SIAPI}{cls}", name, c_int32, py_object, POINTER(c_uint64), keep_gil=True)

        def call(source):
            handle = c_uint64()
            try:
                create(source, byref(handle))
            except BaseException:
                assert handle.value == 0
                raise
            self.lib.refhost_release(handle.value)
        return call

    def read(self, stream):
        buffer = ctypes.create_string_buffer(16)
        return self.lib.refhost_pystream_read(stream, buffer, 16, 0)


@pytest.fixture(scope="module")
def host(tabrix, stage):
    return Host()


# (the place .NET calls back into, how .NET is driven there)
DRIVERS = [
    pytest.param(lambda host, error: host.from_sequence(Failing(error, "item")), id="sequence-item"),
    pytest.param(lambda host, error: host.from_sequence(Failing(error, "length")), id="sequence-length"),
    pytest.param(lambda host, error: host.from_iterable(FailingIterator(error)), id="iterator"),
    pytest.param(lambda host, error: host.read(FailingStream(error)), id="stream-read"),
    pytest.param(lambda host, error: host.lib.refhost_pystream_op(FailingStream(error), b"ReadByte", 0, 0),
                 id="stream-read-byte"),
    pytest.param(lambda host, error: host.lib.refhost_pystream_write(FailingStream(error), b"abc", 3, 0),
                 id="stream-write"),
]


def raised_in_callback(error):
    """The frames of the error's traceback name the Python code .NET called."""
    frames = "".join(traceback.format_tb(error.__traceback__))
    return any(name in frames for name in ("__getitem__", "__len__", "__next__", "readinto", "write"))


@pytest.mark.parametrize("drive", DRIVERS)
@pytest.mark.parametrize("make", FATAL)
def test_interruptions_exits_and_exhausted_memory_arrive_as_themselves(host, drive, make):
    error = make()
    with pytest.raises(BaseException) as info:
        drive(host, error)
    assert info.value is error
    assert raised_in_callback(error)


@pytest.mark.parametrize("drive", DRIVERS)
@pytest.mark.parametrize("make, last_line", OTHER)
def test_other_errors_are_the_cause_of_the_proxy_error(host, drive, make, last_line):
    error = make()
    with pytest.raises(RuntimeError) as info:
        drive(host, error)
    message = str(info.value)
    assert message.startswith(CALLBACK_ERROR) and message.endswith(last_line)
    assert info.value.__cause__ is error
    assert info.value.__suppress_context__
    assert raised_in_callback(error)


class Nesting:
    """A sequence whose item 0 makes .NET read another Python source: the
    inner error either escapes the item or is handled there."""

    def __init__(self, host, inner, handle):
        self.host, self.inner, self.handle = host, inner, handle

    def __len__(self):
        return 1

    def __getitem__(self, index):
        if index:
            raise IndexError(index)
        try:
            self.host.from_sequence(self.inner)
        except RuntimeError:
            if not self.handle:
                raise
        return 0


def test_nested_calls_pass_a_fatal_error_through_every_level(host):
    error = KeyboardInterrupt()
    with pytest.raises(KeyboardInterrupt) as info:
        host.from_sequence(Nesting(host, Failing(error, "item"), handle=False))
    assert info.value is error


def test_nested_calls_chain_the_causes_level_by_level(host):
    error = ValueError("innermost")
    with pytest.raises(RuntimeError) as info:
        host.from_sequence(Nesting(host, Failing(error, "item"), handle=False))
    inner = info.value.__cause__
    assert type(inner) is RuntimeError and str(inner).startswith(CALLBACK_ERROR)
    assert inner.__cause__ is error
    assert str(info.value).endswith(str(inner) + "\n")  # the outer text ends with the inner error's line


def test_an_error_handled_inside_a_callback_attaches_to_nothing_later(host):
    # The inner error is taken and reported within the callback, which goes on.
    host.from_sequence(Nesting(host, Failing(ValueError("handled"), "item"), handle=True))
    # A later .NET exception of its own has no cause; a later Python error is
    # the cause of its own proxy error.
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.MissingMethodException\)") as info:
        host.lib.refhost_pystream_op(io.BytesIO(), b"Unknown", 0, 0)
    assert info.value.__cause__ is None
    later = KeyError("later")
    with pytest.raises(RuntimeError) as info:
        host.from_sequence(Failing(later, "item"))
    assert info.value.__cause__ is later
