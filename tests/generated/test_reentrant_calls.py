"""Re-entrant calls: Python code that .NET calls back during a call (a
sequence's `__len__`, an element reader's `__getitem__`, a stream's
`readinto`) calling the module again, which calls .NET again. However high
the recursion limit, the nesting ends in RecursionError at a fixed depth, on
the main thread and on worker threads, and the refused call never reaches
.NET and leaves nothing behind."""
import ctypes
import io
import sys

import pytest
from control_binding import ControlLibrary

from generated_support import WORKBOOK

REFUSED = "maximum recursion depth exceeded while calling into .NET"
NESTING_MEMBER = "call_003_Replace"  # Workbook.replace(str, str[], bool): .NET reads the sequence


@pytest.fixture
def recursion_limit():
    """recursion_limit(n) sets the interpreter's limit for the test."""
    kept = sys.getrecursionlimit()
    yield sys.setrecursionlimit
    sys.setrecursionlimit(kept)


@pytest.fixture(scope="module")
def read_python_stream(tabrix):
    """read_python_stream(stream): .NET reads a few bytes from a Python stream."""
    lib = ControlLibrary(keep_gil=True)
    read = lib.refhost_pystream_read
    read.restype, read.argtypes = ctypes.c_int64, (ctypes.py_object, ctypes.c_void_p, ctypes.c_int64, ctypes.c_int32)
    buffer = ctypes.create_string_buffer(4)
    return lambda stream: read(stream, buffer, 4, 4)


class Nesting:
    """Nests calls of Workbook.replace: each level hands .NET a sequence whose
    callback (`via`) makes the next call, until the module refuses one. The
    innermost level keeps the RecursionError, then runs `at_bottom` at the same
    depth and keeps what that raised (None when it returned)."""

    def __init__(self, wb, via, read_python_stream, at_bottom=None):
        self.wb, self.via, self.read_python_stream = wb, via, read_python_stream
        self.at_bottom = at_bottom
        self.levels = 0
        self.refused = []
        self.bottom_outcome = "not reached"

    def run(self):
        self.wb.replace("p", self.sequence(), True)
        return self

    def reenter(self):
        self.levels += 1
        try:
            self.run()
        except RecursionError as refused:
            self.refused.append(str(refused))
            self.bottom_outcome = None
            if self.at_bottom:
                try:
                    self.at_bottom()
                except RecursionError as error:
                    self.bottom_outcome = str(error)

    def sequence(self):
        nesting = self

        class Raw(io.RawIOBase):
            def readable(self):
                return True

            def readinto(self, buffer):
                nesting.reenter()
                return 0

        class Sequence:
            def __len__(self):
                if nesting.via == "__len__":
                    nesting.reenter()
                    return 0
                if nesting.via == "readinto":
                    nesting.read_python_stream(Raw())
                    return 0
                return 1

            def __getitem__(self, index):
                if index:
                    raise IndexError(index)
                nesting.reenter()
                return "item"

        return Sequence()


@pytest.mark.parametrize("via", ["__len__", "__getitem__", "readinto"])
def test_nesting_ends_in_recursion_error_at_a_fixed_depth(tabrix, refhost, recursion_limit, read_python_stream, via):
    wb = tabrix.Workbook()
    depths = []
    for limit in (100_000, 1_000_000):
        recursion_limit(limit)
        nesting = Nesting(wb, via, read_python_stream).run()
        assert nesting.refused == [REFUSED]
        depths.append(nesting.levels)
    # the same depth under both limits, and far below what either would allow
    assert depths[0] == depths[1]
    assert 100 <= depths[0] < 1000
    # the module goes on working
    refhost.journal_clear()
    wb.replace("p", ["after"], True)
    entry, = refhost.journal(WORKBOOK)
    assert entry.startswith(f"{NESTING_MEMBER}(") and entry.endswith('new_values=["after"], is_vertical=True)')


# What the innermost level calls once the nesting was refused: every kind of
# call into .NET is refused at that depth as well.
AT_BOTTOM = {
    "constructor": lambda t, wb: t.Workbook(),
    "method with a buffer": lambda t, wb: wb.save(io.BytesIO(), t.SaveFormat.XLSX),
    "method with an overload chain": lambda t, wb: wb.save("deep.xlsx"),
    "setter": lambda t, wb: setattr(wb, "file_name", "deep.xlsx"),
    "getter": lambda t, wb: wb.file_name,
    "type plumbing": lambda t, wb: t.Workbook._type_of(),
    "interop table": lambda t, wb: t._bindrel._interop._StreamWrapper._type_of(),
    "object host": lambda t, wb: repr(wb),
    "equality": lambda t, wb: wb == t.Workbook.__new__(t.Workbook),
}


@pytest.mark.parametrize("call", list(AT_BOTTOM))
def test_a_refused_call_never_reaches_dotnet(tabrix, refhost, recursion_limit, read_python_stream, call):
    recursion_limit(100_000)
    wb = tabrix.Workbook()
    refhost.journal_clear()
    nesting = Nesting(wb, "__len__", read_python_stream, lambda: AT_BOTTOM[call](tabrix, wb)).run()
    assert nesting.bottom_outcome == REFUSED
    # nothing but the nesting itself reached .NET (releases of earlier garbage aside)
    reached = [e for e in refhost.journal() if ".FreeInstance(" not in e]
    assert reached == [e for e in reached if e.startswith(WORKBOOK + NESTING_MEMBER + "(")]
    assert len(reached) == nesting.levels
    assert wb.file_name is None


SCRIPT = """
import sys, threading
import varnox.tabrix as t

sys.setrecursionlimit(100_000)
wb = t.Workbook()

class Sized:
    def __len__(self):
        wb.replace("p", Sized(), True)  # nothing stops this but the module
        return 0

    def __getitem__(self, index):
        raise IndexError(index)

def chain(error):
    while error is not None:
        yield f"{type(error).__name__}: {error}"
        error = error.__cause__ or error.__context__

def nest():
    try:
        wb.replace("p", Sized(), True)
    except Exception as error:
        print("ended", any("RecursionError: maximum recursion depth exceeded while calling into .NET" in text
                           for text in chain(error)), flush=True)
    wb.file_name = "still.xlsx"
    print("alive", wb.file_name, flush=True)

if {stack_size} is not None:
    if {stack_size}:
        threading.stack_size({stack_size})
    worker = threading.Thread(target=nest)
    worker.start()
    worker.join()
else:
    nest()
"""


# The thread that nests: the main thread, or a worker with the default stack
# size (0) or with 2 MB, the smallest stack the bound is made for.
@pytest.mark.parametrize("stack_size", [None, 0, 2 << 20], ids=["main thread", "worker thread", "2 MB worker thread"])
def test_unbounded_nesting_does_not_overflow_the_stack(run_py, stack_size):
    result = run_py(SCRIPT.replace("{stack_size}", str(stack_size)), timeout=120).check()
    assert result.stdout.splitlines() == ["ended True", "alive still.xlsx"]
