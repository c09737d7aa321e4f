"""What re-entry through .NET costs of a thread's stack.

Python code that .NET calls back during a call (a sequence's `__len__` or
items, a stream's `readinto`, `write` or `seek`) calls the module again,
which calls .NET again, until the module refuses a call for want of stack.
For each route this measures, on a worker thread of a given stack, in a
fresh interpreter each time (the first refusal of a process is the one that
finds nothing warmed up):

- levels: how deep the nesting went before the refusal;
- level: the stack one level takes, from the stack pointer each level's
  callback saw;
- need: how far below the stack pointer of the refused level's callback the
  stack was used while the refusal unwound (raising, formatting the Python
  error for .NET, .NET throwing and catching it, the levels above unwinding),
  read from a pattern painted over the unused stack first;
- left: the stack that stayed untouched at the end.

A call made inside another is refused while less than the module's reserve
is left below the check, so the reserve must hold `need` plus one level
(the level that passed the check last may end a level lower); `reserve >=`
gives that sum.

    source scripts/env.sh [STAGE] && python3 bench/nesting_stack.py [--stacks KB,...] [--routes R,...]

x86_64 Linux only (the stack pointer is read from getcontext's record).
"""
import argparse
import ctypes
import io
import json
import os
import subprocess
import sys
import threading

ROUTES = ("__len__", "__getitem__", "readinto", "write", "seek")
PATTERN = 0xA5
# glibc's ucontext_t on x86_64: uc_mcontext.gregs[REG_RSP] (15) lies at 40 + 15 * 8.
RSP_OFFSET = 160

libc = ctypes.CDLL(None)


def stack_pointer():
    record = ctypes.create_string_buffer(1024)
    if libc.getcontext(record) != 0:
        raise OSError("getcontext failed")
    return ctypes.c_uint64.from_buffer(record, RSP_OFFSET).value


def thread_stack_low():
    attributes = ctypes.create_string_buffer(128)  # pthread_attr_t is 56 bytes on x86_64
    libc.pthread_self.restype = ctypes.c_void_p
    if libc.pthread_getattr_np(ctypes.c_void_p(libc.pthread_self()), attributes) != 0:
        raise OSError("pthread_getattr_np failed")
    low, size = ctypes.c_void_p(), ctypes.c_size_t()
    libc.pthread_attr_getstack(attributes, ctypes.byref(low), ctypes.byref(size))
    libc.pthread_attr_destroy(attributes)
    return low.value


class Nesting:
    def __init__(self, t, route):
        self.t, self.route = t, route
        self.wb = t.Workbook()
        self.sps = []
        if route == "seek":
            from control_binding import ControlLibrary
            op = ControlLibrary(keep_gil=True).refhost_pystream_op
            op.restype = ctypes.c_int64
            op.argtypes = (ctypes.py_object, ctypes.c_char_p, ctypes.c_int64, ctypes.c_int64)
            self.seek = lambda stream: op(stream, b"Seek", 0, 0)

    def level(self):
        self.sps.append(stack_pointer())

    def run(self):
        t, wb, nesting = self.t, self.wb, self

        class Sequence:
            def __len__(self):
                if nesting.route == "__len__":
                    nesting.level()
                    nesting.run()
                    return 0
                if nesting.route == "seek":
                    nesting.seek(Stream())
                    return 0
                return 1

            def __getitem__(self, index):
                if index:
                    raise IndexError(index)
                nesting.level()
                nesting.run()
                return "item"

        class Stream(io.RawIOBase):
            def readable(self):
                return True

            def writable(self):
                return True

            def seekable(self):
                return True

            def readinto(self, buffer):
                nesting.level()
                nesting.run()
                return 0

            def write(self, data):
                nesting.level()
                nesting.run()
                return len(data)

            def seek(self, offset, whence=0):
                nesting.level()
                nesting.run()
                return 0

        if self.route == "readinto":
            t.Workbook(Stream())
        elif self.route == "write":
            wb.save(Stream(), t.SaveFormat.XLSX)
        else:
            wb.replace("p", Sequence(), True)


def child(route, stack_kb):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
    import varnox.tabrix as t
    sys.setrecursionlimit(100_000)
    result = {}

    def measure():
        nesting = Nesting(t, route)
        low = thread_stack_low()
        painted = stack_pointer() - 32 * 1024 - low
        ctypes.memset(low, PATTERN, painted)
        try:
            nesting.run()
            result["outcome"] = "no error"
        except Exception as error:  # the error of the outermost level
            chain = []
            while error is not None:
                chain.append(type(error).__name__)
                error = error.__cause__ or error.__context__
            result["outcome"] = chain[-1]
        image = ctypes.string_at(low, painted)
        untouched = len(image) - len(image.lstrip(bytes([PATTERN])))
        sps = nesting.sps
        result.update(levels=len(sps), left=untouched, need=sps[-1] - (low + untouched),
                      level=(sps[0] - sps[-1]) / max(1, len(sps) - 1))
        nesting.wb.file_name = "alive.xlsx"
        result["alive"] = nesting.wb.file_name == "alive.xlsx"

    threading.stack_size(stack_kb * 1024)
    worker = threading.Thread(target=measure)
    worker.start()
    worker.join()
    print(json.dumps(result))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--routes", default=",".join(ROUTES))
    parser.add_argument("--stacks", default="384,385,386,387,512", help="worker thread stacks in KiB")
    parser.add_argument("--child", nargs=2, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        return child(args.child[0], int(args.child[1]))
    print(f"{sys.version.split()[0]} {sys.executable}")
    print(f"{'route':12} {'stack':>6} {'levels':>6} {'level':>7} {'need':>7} {'left':>7} {'reserve >=':>10}  outcome")
    worst = {}
    for route in args.routes.split(","):
        for stack in (int(s) for s in args.stacks.split(",")):
            proc = subprocess.run([sys.executable, __file__, "--child", route, str(stack)],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
            lines = proc.stdout.decode().splitlines()
            if proc.returncode or not lines:
                tail = proc.stderr.decode().strip().splitlines()[-3:]
                print(f"{route:12} {stack:>5}K  exit {proc.returncode}: {' | '.join(tail)}")
                worst[route] = float("inf")
                continue
            r = json.loads(lines[-1])
            bound = r["need"] + r["level"]
            worst[route] = max(worst.get(route, 0), bound)
            print(f"{route:12} {stack:>5}K {r['levels']:>6} {r['level']:>7.0f} {r['need']:>7} {r['left']:>7} "
                  f"{bound:>10.0f}  {r['outcome']}{'' if r['alive'] else ', module dead'}")
    print("reserve >= " + ", ".join(f"{route} {bound:.0f}" for route, bound in worst.items()))


if __name__ == "__main__":
    main()
