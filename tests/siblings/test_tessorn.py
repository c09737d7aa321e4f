"""varnox.tessorn.BytesAsStream behaves as io.BytesIO does (the oracle), without
deriving from any io class."""
import array
import io

import pytest

CLOSED = (ValueError, "I/O operation on closed file.")

# (initial bytes, [(method, *args)]); "closed" reads the attribute.
SCRIPTS = {
    "write-read": (b"", [("write", b"hello"), ("tell",), ("seek", 0), ("read",), ("seek", 1), ("read", 2),
                         ("read", -1), ("read", None), ("read", 10), ("getvalue",)]),
    "initial": (b"abc", [("tell",), ("read", 1), ("getvalue",), ("seek", 0, 2), ("write", b"d"), ("getvalue",)]),
    "overwrite-extend": (b"abcdef", [("seek", 2), ("write", b"XY"), ("tell",), ("write", b"1234"), ("getvalue",)]),
    "gap": (b"", [("seek", 5), ("read",), ("write", b"x"), ("getvalue",), ("tell",), ("write", b"")]),
    "readinto": (b"abc", [("readinto", bytearray(2)), ("readinto", bytearray(4)), ("readinto", bytearray(0)),
                          ("readinto", memoryview(bytearray(3))), ("readinto", b"xy"), ("readinto", "xy")]),
    "seek": (b"abc", [("seek", -1, 2), ("seek", -10, 1), ("seek", 10), ("seek", 1, 1), ("seek", -1),
                      ("seek", 0, 3), ("seek", 1.5), ("seek", 2**63), ("tell",)]),
    "truncate": (b"abcdef", [("truncate", 4), ("getvalue",), ("tell",), ("seek", 1), ("truncate",),
                             ("getvalue",), ("tell",), ("truncate", 10), ("getvalue",), ("truncate", -1),
                             ("truncate", "1"), ("truncate", None), ("getvalue",)]),
    "bytes-like": (b"", [("write", bytearray(b"ab")), ("write", memoryview(b"cd")),
                         ("write", array.array("H", [0x4645])), ("write", "s"),
                         ("write", memoryview(b"abcdef")[::2]), ("read", "x"), ("getvalue",)]),
    "capabilities": (b"", [("readable",), ("writable",), ("seekable",), ("flush",), ("closed",)]),
    "closed": (b"abc", [("close",), ("close",), ("closed",), ("read",), ("readinto", bytearray(1)),
                        ("write", b"x"), ("seek", 0), ("tell",), ("truncate",), ("flush",), ("readable",),
                        ("writable",), ("seekable",), ("getvalue",), ("__enter__",)]),
}


def run_script(stream, ops):
    outcomes = []
    for name, *args in ops:
        args = [bytearray(a) if isinstance(a, bytearray) else a for a in args]  # fresh per stream
        try:
            result = stream.closed if name == "closed" else getattr(stream, name)(*args)
            outcomes.append((result, [bytes(a) for a in args if isinstance(a, (bytearray, memoryview))]))
        except Exception as e:  # noqa: BLE001 - the oracle raises the same
            outcomes.append((type(e), str(e)))
    return outcomes


@pytest.mark.parametrize("script", SCRIPTS)
def test_like_bytesio(sib, script):
    initial, ops = SCRIPTS[script]
    expected = run_script(io.BytesIO(initial), ops)
    assert run_script(sib.tessorn.BytesAsStream(initial), ops) == expected
    if script == "closed":
        assert CLOSED in expected


def test_not_an_io_class(sib):
    cls = sib.tessorn.BytesAsStream
    assert cls.__mro__ == (cls, object)
    assert not isinstance(cls(), (io.IOBase, io.RawIOBase, io.BufferedIOBase))


def test_construction_and_with(sib):
    cls = sib.tessorn.BytesAsStream
    assert cls().getvalue() == b"" and cls(initial=bytearray(b"ab")).getvalue() == b"ab"
    with pytest.raises(TypeError):
        cls("text")
    with cls(b"x") as stream:
        assert stream.read() == b"x"
    assert stream.closed
