"""Memory over a long run in the default environment (the quick-start's):
rounds of typical calls (property writes and reads, a stream kept by .NET and
let go of), printing the process's resident size after each round. Flat
figures after the first rounds are the expected result; a journal switched
on (VARNOX_REFHOST_JOURNAL=1) shows as steady growth.

    source scripts/env.sh && /usr/bin/python3 bench/long_run_memory.py [ROUNDS] [CALLS]
"""
import ctypes
import io
import os
import sys

import varnox.tabrix as t

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from control_binding import CONTROL, bind  # noqa: E402


def resident_mb():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20


def one_round(calls):
    wb = t.Workbook()
    cell = wb.worksheets[0].cells.get("A1")
    for i in range(calls // 4):
        wb.file_name = "book"
        cell.put_value(i)
        cell.value
        if i % 100 == 0:  # each holder released collects .NET's garbage: not in every round of calls
            options = t.StreamProviderOptions()
            options.stream = io.BytesIO(b"x" * 4096)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    # What the reference host does, not what the environment asks for
    # (VARNOX_REFHOST_QUIET=1 keeps the journal off even where
    # VARNOX_REFHOST_JOURNAL=1 asks for it).
    journal = bind(CONTROL, "refhost_journal_enabled", ctypes.c_int32)()
    print(f"journal: {'on, keeping every entry' if journal else 'off'}")
    for n in range(1, rounds + 1):
        one_round(calls)
        print(f"round {n:3}: {n * calls:>10} calls, resident {resident_mb():8.1f} MB", flush=True)


if __name__ == "__main__":
    main()
