"""A whole task in a fresh process, as a user runs it: start, write 100,000
cells, save the workbook as XLSX, open the file again and read every cell
back. Each run is a new interpreter (so every bridge and library method runs
for the first time in it); the figures are the medians of the runs, per
phase and in all.

    source scripts/env.sh build/stage && /usr/bin/python3 bench/whole_task.py [--runs N] [--rows R]

A first run of the same task happens before the timed ones (file caches).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

COLUMNS = 10

TASK = r"""
import json, sys, time
t0 = time.perf_counter()
import varnox.tabrix as tabrix
t1 = time.perf_counter()
rows, columns, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
values = [(i, i + 0.5, f"text {i}") for i in range(rows)]
with tabrix.Workbook() as book:
    cells = book.worksheets[0].cells
    for r in range(rows):
        row = values[r]
        for c in range(columns):
            cells.get(r, c).put_value(row[c % 3])
    t2 = time.perf_counter()
    book.save(path)
t3 = time.perf_counter()
with tabrix.Workbook(path) as book:
    t4 = time.perf_counter()
    cells = book.worksheets[0].cells
    read = [cells.get(r, c).value for r in range(rows) for c in range(columns)]
t5 = time.perf_counter()
expected = [values[r][c % 3] for r in range(rows) for c in range(columns)]
if read != expected:
    sys.exit("the cells read back differ from those written")
print(json.dumps({"import": t1 - t0, "write": t2 - t1, "save": t3 - t2, "open": t4 - t3, "read": t5 - t4,
                  "whole": t5 - t0}))
"""

PHASES = ("import", "write", "save", "open", "read", "whole")


def run_once(rows, path):
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")  # the reference host keeps no journal, as in use
    done = subprocess.run([sys.executable, "-c", TASK, str(rows), str(COLUMNS), path], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=600,
                          check=False)
    if done.returncode != 0:
        raise SystemExit(f"the task failed: {done.stderr.strip()}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rows", type=int, default=10_000, help="rows of %d cells (default: 100,000 cells)" % COLUMNS)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "task.xlsx")
        run_once(args.rows, path)
        runs = [run_once(args.rows, path) for _ in range(args.runs)]
    print(f"whole task, {args.rows * COLUMNS:,} cells, median of {args.runs} fresh processes (s):")
    for phase in PHASES:
        values = [r[phase] for r in runs]
        print(f"  {phase:<7} {statistics.median(values):7.3f}  (min {min(values):.3f}, max {max(values):.3f})")


if __name__ == "__main__":
    main()
