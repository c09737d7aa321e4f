"""The whole task at the size of a real workbook, beside openpyxl: ROWS rows
of 10 columns, once of numbers and once of distinct short strings. For each
library, one fresh process builds the sheet cell by cell and saves it as
XLSX, another opens the file and reads every cell by its place, a third
opens it and walks its cells (`for cell in cells`; openpyxl's cells of
`iter_rows()`), and one more builds the sheet alone, to show what the save
adds; each process's peak resident size (ru_maxrss) and wall time, its
start included, are measured from outside, with the ratio of ours to
openpyxl's.

    source scripts/env.sh && /usr/bin/python3 bench/whole_task_size.py [--rows R] [--kinds numbers,strings]

`--rows 1048576 --kinds numbers` is the full height of a sheet.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

COLUMNS = 10

# Each task reads its kind, rows and path from argv; the value of a cell is
# the same in every task, and the reader checks it back.
VALUES = r"""
import sys
kind, rows, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
COLUMNS = 10
def value(r, c):
    i = r * COLUMNS + c
    return i * 0.5 if kind == "numbers" else f"s{i}"
def check(count, last):
    if count != rows * COLUMNS or last != value(rows - 1, COLUMNS - 1):
        sys.exit(f"read {count} cells, the last {last!r}")
"""

# The build alone, without the save, shows what the save adds to the workbook it holds.
BUILDS = {
    "ours": VALUES + r"""
import varnox.tabrix as tabrix
book = tabrix.Workbook()
cells = book.worksheets[0].cells
for r in range(rows):
    for c in range(COLUMNS):
        cells.get(r, c).put_value(value(r, c))
""",
    "openpyxl": VALUES + r"""
import openpyxl
book = openpyxl.Workbook()
sheet = book.active
for r in range(rows):
    for c in range(COLUMNS):
        sheet.cell(r + 1, c + 1, value(r, c))
""",
}

TASKS = {
    **{(library, "build"): code for library, code in BUILDS.items()},
    ("ours", "save"): BUILDS["ours"] + "book.save(path)\n",
    ("openpyxl", "save"): BUILDS["openpyxl"] + "book.save(path)\n",
    ("ours", "open"): VALUES + r"""
import varnox.tabrix as tabrix
with tabrix.Workbook(path) as book:
    cells = book.worksheets[0].cells
    count, last = 0, None
    for r in range(rows):
        for c in range(COLUMNS):
            last = cells.get(r, c).value
            count += last is not None
check(count, last)
""",
    ("ours", "walk"): VALUES + r"""
import varnox.tabrix as tabrix
with tabrix.Workbook(path) as book:
    count, last = 0, None
    for cell in book.worksheets[0].cells:
        last = cell.value
        count += last is not None
check(count, last)
""",
    ("openpyxl", "walk"): VALUES + r"""
import openpyxl
book = openpyxl.load_workbook(path)
count, last = 0, None
for row in book.active.iter_rows():
    for cell in row:
        last = cell.value
        count += last is not None
check(count, last)
""",
    ("openpyxl", "open"): VALUES + r"""
import openpyxl
book = openpyxl.load_workbook(path)
sheet = book.active
count, last = 0, None
for row in sheet.iter_rows(values_only=True):
    for last in row:
        count += last is not None
check(count, last)
""",
}


STEPS = ("build", "save", "open", "walk")


def run(library, step, kind, rows, path):
    """Peak resident size (MB) and wall time (s) of one fresh process."""
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")  # the reference host keeps no journal, as in use
    start = time.perf_counter()
    child = subprocess.Popen([sys.executable, "-c", TASKS[library, step], kind, str(rows), path], env=env,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace").strip()
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        # A process the machine kills (out of memory) is reported, and the run goes on.
        print(f"{library} {step} of {kind} failed ({child.returncode}): {error}", file=sys.stderr, flush=True)
        return None
    return usage.ru_maxrss / 1024, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rows", type=int, default=200_000)
    parser.add_argument("--kinds", default="numbers,strings", help="comma-separated: numbers, strings")
    parser.add_argument("--libraries", default="ours,openpyxl", help="comma-separated: ours, openpyxl")
    args = parser.parse_args()
    libraries = args.libraries.split(",")
    print(f"whole task, {args.rows:,} rows x {COLUMNS} columns, one fresh process per step "
          "(peak RSS in MB, wall time in s, start included)")
    header = f"{'kind':<8} {'step':<5}" + "".join(f" {name + ' MB':>12} {name + ' s':>11}" for name in libraries)
    if libraries == ["ours", "openpyxl"]:
        header += f" {'MB ratio':>9} {'s ratio':>8}"
    print(header)
    with tempfile.TemporaryDirectory() as tmp:
        for kind in args.kinds.split(","):
            for step in STEPS:
                figures = []
                for library in libraries:
                    path = os.path.join(tmp, f"{library}-{kind}.xlsx")
                    figures.append(run(library, step, kind, args.rows, path))
                line = f"{kind:<8} {step:<5}" + "".join(f" {'failed':>12} {'':>11}" if f is None else f" {f[0]:12.0f} {f[1]:11.2f}"
                                                        for f in figures)
                if len(figures) == 2 and None not in figures:
                    (ours_mb, ours_s), (their_mb, their_s) = figures
                    line += f" {ours_mb / their_mb:9.2f} {ours_s / their_s:8.2f}"
                print(line, flush=True)
            paths = [os.path.join(tmp, f"{library}-{kind}.xlsx") for library in libraries]
            sizes = "".join(f" {os.path.getsize(p) / 1e6:11.1f}MB" if os.path.exists(p) else f" {'none':>13}" for p in paths)
            print(f"{kind:<8} file {sizes}")


if __name__ == "__main__":
    main()
