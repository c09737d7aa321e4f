"""The errors the interpreter reports as unraisable (PyErr_WriteUnraisable)
inside a block: `with unraisable_reports() as reports:` leaves in `reports`
an (object, exception) pair for each report once the block is done.

From 3.8 on they are what sys.unraisablehook is handed. The interpreter's
report record is not tracked by the collector, so it is not kept: a test
holding it in a reference cycle would leak the cycle. Before 3.8, which has
no sys.unraisablehook, the interpreter writes each report to sys.stderr:
"Exception ignored in: " and the object's repr where there is an object,
the traceback if there is one, and the exception's line; there the pairs are
the object's repr (None without an object) and the exception's line, as
written (`HOOKED` tells which)."""
import contextlib
import io
import sys

HOOKED = sys.version_info >= (3, 8)


def written_reports(text):
    """(object's repr, exception's line) of each report in what the
    interpreter wrote: a report names its object first where it has one
    (None where it has not), gives the traceback if there is one and ends
    with the exception's line."""
    reports, named = [], None
    for line in text.splitlines():
        if line.startswith("Exception ignored in: "):
            named = line[len("Exception ignored in: "):]
        elif line != "Traceback (most recent call last):" and not line.startswith("  "):
            reports.append((named, line))
            named = None
    return reports


@contextlib.contextmanager
def unraisable_reports():
    reports = []
    if HOOKED:
        old, sys.unraisablehook = sys.unraisablehook, lambda args: reports.append((args.object, args.exc_value))
        try:
            yield reports
        finally:
            sys.unraisablehook = old
    else:
        old, sys.stderr = sys.stderr, io.StringIO()
        try:
            yield reports
        finally:
            written, sys.stderr = sys.stderr.getvalue(), old
            reports += written_reports(written)
