"""Cost of one generated member call, from Python to the reference host and
back: the conversion of the arguments, the delegate call and the conversion
of the result. Prints nanoseconds per call. The journal of the reference host
is paused for the measurement, but the host still decodes each call's
arguments into text and looks its scripts up by name, which is most of these
figures (perf shows it); compare runs, not absolute values.

    scripts/build.sh && source scripts/env.sh && /usr/bin/python3 bench/member_calls.py
"""
import ctypes
import io
import os
import sys
import timeit

import varnox.tabrix as tabrix

workbook = tabrix.Workbook()
workbook.file_name = "book.xlsx"
stream = io.BytesIO()
helper = tabrix.TabrixHelper

CASES = [
    ("int32 property read", lambda: workbook.count_of_styles_in_pool),
    ("str property read", lambda: workbook.file_name),
    ("str property write", lambda: setattr(workbook, "file_name", "other.xlsx")),
    ("enumeration property read", lambda: workbook.file_format),
    ("method without arguments", lambda: workbook.remove_unused_styles()),
    ("method, first overload", lambda: workbook.replace("p", "v")),
    ("method, third overload", lambda: workbook.replace("p", 1.5)),
    ("method taking an enumeration", lambda: workbook.start_access_cache(tabrix.AccessCacheOptions.ALL)),
    ("method taking a stream", lambda: workbook.save(stream, tabrix.SaveFormat.XLSX)),
    ("static property read", lambda: helper.dpi),
    ("static method with out lists", lambda: helper.cell_name_to_index("B2", [], [])),
    ("class property read (new wrapper)", lambda: workbook.settings),
]


def pause_journal():
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
    from control_binding import CONTROL, bind
    bind(CONTROL, "refhost_journal_enable", None, ctypes.c_int32)(0)


def main():
    pause_journal()
    width = max(len(name) for name, _ in CASES)
    for name, call in CASES:
        call()  # binds the type's table outside the measurement
        runs = 20000
        best = min(timeit.repeat(call, number=runs, repeat=5)) / runs
        print(f"{name:<{width}}  {best * 1e9:8.0f} ns")


if __name__ == "__main__":
    main()
