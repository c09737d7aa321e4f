"""What a fresh interpreter's import attempt gave, and the host's trace lines."""
import json

# Prints, as one JSON line, what an import attempt gave: the module's version
# or the chain of exceptions (type, message) from the import error down.
IMPORT_PROBE = r'''
import json, sys
def chain(exc):
    out = []
    while exc is not None:
        out.append([type(exc).__name__, str(exc), exc.__cause__ is exc.__context__])
        exc = exc.__cause__
    return out
try:
    import varnox.tabrix as t
    result = {"ok": True, "version": str(t.VERSION)}
except BaseException as exc:
    result = {"ok": False, "chain": chain(exc)}
print("PROBE " + json.dumps(result))
'''


def probe_result(run):
    for line in run.stdout.splitlines():
        if line.startswith("PROBE "):
            return json.loads(line[len("PROBE "):])
    raise AssertionError(f"no probe output\nstdout:\n{run.stdout}\nstderr:\n{run.stderr}")


def trace_lines(text):
    """The host's trace lines: CR LF ended lines of the C runtime's output."""
    return [line[:-1] for line in text.split("\n") if line.endswith("\r")]
