"""Re-entrant calls: Python code that .NET calls back during a call (a
sequence's `__len__`, an element reader's `__getitem__`, a stream's
`readinto`) calling the module again, which calls .NET again. However high
the recursion limit and however small the thread's stack, the nesting ends
in RecursionError, at a fixed depth on the default stacks, and the refused
call never reaches .NET and leaves nothing behind."""
import ctypes
import io
import json
import subprocess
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
    # the same depth under both limits, far below what either would allow: on
    # a default stack the count ends it (on 3.12 the C recursion budget, less
    # what the test's own callers took of it, and a level through ctypes
    # takes more)
    assert depths[0] == depths[1]
    if sys.version_info[:2] != (3, 12):
        assert depths[0] == 400
    elif via != "readinto":
        assert 300 <= depths[0] <= 325
    else:
        assert 100 <= depths[0] < 325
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


# A child interpreter nests a public route without end: a sequence whose
# `__len__` hands .NET another such sequence, or a stream whose `readinto`
# opens a workbook on another such stream. It prints what ended the nesting
# (the innermost error of the chain), how many calls the nesting made and how
# many of them reached .NET, and whether the module works afterwards.
SCRIPT = """
import io, json, sys, threading
import varnox.tabrix as t
from refhost_control import RefHost

route, stack, limit = {route!r}, {stack!r}, {limit!r}
sys.setrecursionlimit(limit)
wb = t.Workbook()
refhost = RefHost()
calls = 0

def nested_call():
    global calls
    calls += 1
    if route == "__len__":
        wb.replace("p", Sized(), True)
    else:
        t.Workbook(Raw())

class Sized:
    def __len__(self):
        nested_call()
        return 0

    def __getitem__(self, index):
        raise IndexError(index)

class Raw(io.RawIOBase):
    def readable(self):
        return True

    def readinto(self, buffer):
        nested_call()
        return 0

def nest():
    refhost.journal_clear()
    try:
        nested_call()
        innermost = None
    except Exception as error:
        while error.__cause__ or error.__context__:
            error = error.__cause__ or error.__context__
        innermost = f"{{type(error).__name__}}: {{error}}"
    member = "call_003_Replace(" if route == "__len__" else "ctor_003_Workbook("
    reached = sum(member in entry for entry in refhost.journal())
    wb.file_name = "still.xlsx"
    print(json.dumps(dict(innermost=innermost, calls=calls, reached=reached, alive=wb.file_name)), flush=True)

if stack == "main":
    nest()
else:
    if stack:
        threading.stack_size(stack)
    worker = threading.Thread(target=nest)
    worker.start()
    worker.join()
"""

KB = 1024
# Where the nesting runs: (thread stack, or "main"; the main thread's stack
# limit in KB, or None for the caller's).
STACKS = {
    "256 KB thread": (256 * KB, None),
    "512 KB thread": (512 * KB, None),
    "1 MB thread": (1024 * KB, None),
    "main thread, 512 KB limit": ("main", 512),
    "thread": (0, None),
    "main thread": ("main", None),
}
CASES = [(route, stack, limit)
         for route in ("__len__", "readinto")
         for stack in STACKS
         for limit in ((1000, 100_000) if STACKS[stack][1] or STACKS[stack][0] else (100_000,))]


@pytest.mark.parametrize("route, stack, limit", CASES)
def test_unbounded_nesting_ends_in_recursion_error_on_any_stack(stage, route, stack, limit):
    """However small the thread's stack and however high the recursion limit,
    the nesting ends in RecursionError (the module's, or the interpreter's
    where its limit comes first), never in an abort or a hang; a call the
    module refuses never reaches .NET, and the module goes on working."""
    thread_stack, stack_limit_kb = STACKS[stack]
    command = [sys.executable, "-c", SCRIPT.format(route=route, stack=thread_stack, limit=limit)]
    if stack_limit_kb:
        command = ["/bin/sh", "-c", f'ulimit -s {stack_limit_kb} && exec "$@"', "sh"] + command
    proc = subprocess.run(command, env=stage.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=240)
    assert proc.returncode == 0, f"exit {proc.returncode}\n{proc.stderr.decode(errors='replace')[-3000:]}"
    result = json.loads(proc.stdout.decode().splitlines()[-1])
    assert result["innermost"].startswith("RecursionError: maximum recursion depth exceeded")
    refused_by_module = result["innermost"] == "RecursionError: " + REFUSED
    # the call the module refused never reached .NET; one the interpreter's
    # own limit stopped may have stopped before or inside the module
    assert result["calls"] - result["reached"] in ((1,) if refused_by_module else (0, 1))
    assert result["alive"] == "still.xlsx"
    if thread_stack == 256 * KB:
        # real code nests a few levels; a small stack still takes tens
        assert refused_by_module and result["calls"] > 20
    elif stack_limit_kb is None and thread_stack in (0, "main") and limit == 100_000:
        # on the default stacks the count stands where it stood: the nesting
        # starts from the top of the child, so 3.12's budget allows 325 levels
        assert refused_by_module
        assert result["calls"] - 1 == (325 if sys.version_info[:2] == (3, 12) else 400)
