"""The whole task at the size of a real workbook, beside openpyxl: ROWS rows
of 10 columns, once of numbers and once of distinct short strings. For each
library, one fresh process builds the sheet cell by cell and saves it as
XLSX, another opens the file and reads every cell by its place, a third
opens it and walks its cells (`for cell in cells`; openpyxl's cells of
`iter_rows()`), and one more builds the sheet alone, to show what the save
adds; each process's peak resident size (ru_maxrss) and wall time, its
start included, are measured from outside, with the ratio of ours to
openpyxl's.

The styled kind holds the numbers in five formats, one a column in turn
(two number formats, a date format, a bold font, an italic font with a
thousands format), each made once, and beside every styled task runs the
same task without the styles (plain): building alone, building and saving
(also through XlsxWriter, whose files the reads open, foreign to both
readers), and opening a file and reading every cell's value and number
format, with the ratios styled over plain and ours over openpyxl's, and the
targets the styled figures are held to.

    source scripts/env.sh && /usr/bin/python3 bench/whole_task_size.py [--rows R] [--kinds numbers,strings,styled]

`--rows 1048576 --kinds numbers` is the full height of a sheet. The styled
kind installs Debian's python3-xlsxwriter where it is missing.
"""
import argparse
import importlib.util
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


# The styled kind: the numbers of the numbers kind, once in the five styles
# of styled_cells.py, a column's cells in one of them in turn (c % 5), and
# once without them (plain), each library's styles made once. The date
# column holds serials that stay within the year 9999 at any height (the
# same as the numbers kind's up to 400,000 rows), since readers turn them
# into dates. A reader reads every cell's value and number format and counts
# the formats that are not the ones written.
STYLED_VALUES = f"""
import sys
sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})
""" + r"""
from styled_cells import GENERAL_FORMAT, READ_FORMATS, STYLES
variant, rows, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
COLUMNS = 10
DATE_COLUMN, DATE_SERIALS = 2, 4_000_000
def value(r, c):
    i = r * COLUMNS + c
    return (i % DATE_SERIALS if c % STYLES == DATE_COLUMN else i) * 0.5
def formats(library):  # what the library's reader finds in each column of the five
    return READ_FORMATS[library] if variant == "styled" else [GENERAL_FORMAT[library]] * STYLES
def check(count, last, wrong):
    if count != rows * COLUMNS or last != value(rows - 1, COLUMNS - 1) or wrong:
        sys.exit(f"read {count} cells, the last {last!r}, {wrong} in another number format")
"""

# Each build as its plain code and the line that styles the cell in its
# loop's body (`cell`, at r, c), which the styled build adds.
STYLED_BUILDS = {
    "ours": (STYLED_VALUES + r"""
import varnox.tabrix as tabrix
from styled_cells import module_styles
book = tabrix.Workbook()
if variant == "styled":
    styles = module_styles(book)
cells = book.worksheets[0].cells
for r in range(rows):
    for c in range(COLUMNS):
        cell = cells.get(r, c)
        cell.put_value(value(r, c))
""", "        cell.set_style(styles[c % STYLES])\n"),
    "openpyxl": (STYLED_VALUES + r"""
import openpyxl
from styled_cells import openpyxl_styles
book = openpyxl.Workbook()
sheet = book.active
if variant == "styled":
    styles = openpyxl_styles()
for r in range(rows):
    for c in range(COLUMNS):
        cell = sheet.cell(r + 1, c + 1, value(r, c))
""", r"""        number_format, font = styles[c % STYLES]
        if number_format:
            cell.number_format = number_format
        if font:
            cell.font = font
"""),
}

STYLED_READS = {
    "ours": STYLED_VALUES + r"""
import varnox.tabrix as tabrix
expected = formats("ours")
with tabrix.Workbook(path) as book:
    cells = book.worksheets[0].cells
    count, wrong, last = 0, 0, None
    for r in range(rows):
        for c in range(COLUMNS):
            cell = cells.get(r, c)
            last = cell.value
            style = cell.get_style()
            wrong += (style.custom or style.number) != expected[c % STYLES]
            count += last is not None
check(count, last, wrong)
""",
    "openpyxl": STYLED_VALUES + r"""
import openpyxl
expected = formats("openpyxl")
book = openpyxl.load_workbook(path)
count, wrong, last = 0, 0, None
for row in book.active.iter_rows():
    for c, cell in enumerate(row):
        last = cell.value
        wrong += cell.number_format != expected[c % STYLES]
        count += last is not None
check(count, last, wrong)
""",
}

# XlsxWriter writes the files the styled reads open: its plain code, the
# write of a plain cell, of a styled one, and its end.
XLSXWRITER_SAVE = (STYLED_VALUES + r"""
import xlsxwriter
from styled_cells import XLSXWRITER_FORMATS
book = xlsxwriter.Workbook(path)
sheet = book.add_worksheet()
if variant == "styled":
    styles = [book.add_format(f) for f in XLSXWRITER_FORMATS]
for r in range(rows):
    for c in range(COLUMNS):
""", "        sheet.write(r, c, value(r, c))\n", "        sheet.write(r, c, value(r, c), styles[c % STYLES])\n",
                   "book.close()\n")


def styled_task(library, step, variant):
    """The code of a task of the styled kind."""
    if library == "xlsxwriter":
        head, plain, styled, tail = XLSXWRITER_SAVE
        return head + (styled if variant == "styled" else plain) + tail
    if step == "open":
        return STYLED_READS[library]
    code, styling = STYLED_BUILDS[library]
    code += styling if variant == "styled" else ""
    return code + "book.save(path)\n" if step == "save" else code


# Steps of the styled kind, with the libraries that take them; the reads
# open the files of XlsxWriter's save.
STYLED_STEPS = {"build": ("ours", "openpyxl"), "save": ("ours", "openpyxl", "xlsxwriter"), "open": ("ours", "openpyxl")}
VARIANTS = ("plain", "styled")

# (step, what is compared, (numerator, denominator), limit): the targets of
# the styled kind, each a ratio of the table (memory or time).
STYLED_TARGETS = [
    ("open", "styled / plain memory, ours", ("ours styled MB", "ours plain MB"), 1.25),
    ("open", "ours / openpyxl memory, styled", ("ours styled MB", "openpyxl styled MB"), 0.5),
    ("open", "ours / openpyxl time, styled", ("ours styled s", "openpyxl styled s"), 0.5),
    ("save", "styled / plain memory, ours", ("ours styled MB", "ours plain MB"), 1.25),
    ("save", "styled / plain time, ours", ("ours styled s", "ours plain s"), 1.5),
    ("save", "ours / openpyxl time, styled", ("ours styled s", "openpyxl styled s"), 0.6),
]


def ensure_xlsxwriter():
    """Installs Debian's python3-xlsxwriter where the interpreter finds no xlsxwriter."""
    if importlib.util.find_spec("xlsxwriter"):
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    print("installing python3-xlsxwriter (the styled kind's writer) from Debian", file=sys.stderr, flush=True)
    # apt's lines go to stderr, out of the table's way.
    subprocess.run(sudo + ["apt-get", "update", "-qq"], env=env, check=True, stdout=sys.stderr)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "python3-xlsxwriter"], env=env, check=True,
                   stdout=sys.stderr)
    importlib.invalidate_caches()


def run(library, step, kind, rows, path):
    """Peak resident size (MB) and wall time (s) of one fresh process."""
    return measure(TASKS[library, step], f"{library} {step} of {kind}", kind, rows, path)


def measure(code, label, kind, rows, path):
    """Peak resident size (MB) and wall time (s) of one fresh process running `code` (None: failed)."""
    env = dict(os.environ, VARNOX_REFHOST_QUIET="1")  # the reference host keeps no journal, as in use
    start = time.perf_counter()
    child = subprocess.Popen([sys.executable, "-c", code, kind, str(rows), path], env=env,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace").strip()
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        # A process the machine kills (out of memory) is reported, and the run goes on.
        print(f"{label} failed ({child.returncode}): {error}", file=sys.stderr, flush=True)
        return None
    return usage.ru_maxrss / 1024, wall


def ratio(a, b):
    return a / b if a is not None and b else None


def styled_kind(rows, libraries, tmp):
    """Runs the styled kind: each step of each library plain then styled,
    interleaved, and prints a table of three lines a step (plain, styled
    and styled / plain), the targets, and the files' sizes."""
    print("styled: the numbers in five formats by column (0.00, #,##0.000, yyyy-mm-dd, bold, italic #,##0) "
          "and plain; the reads open XlsxWriter's files")
    print(f"{'kind':<8} {'step':<5} {'cells':<6}"
          + "".join(f" {name + ' MB':>12} {name + ' s':>11}" for name in libraries)
          + f" {'MB ratio':>9} {'s ratio':>8} {'xlsxwriter MB':>14} {'xlsxwriter s':>13}")
    figures = {}
    for step, takers in STYLED_STEPS.items():
        for variant in VARIANTS:
            for library in takers:
                if library not in libraries and library != "xlsxwriter":
                    continue
                writer = "xlsxwriter" if step == "open" else library
                path = os.path.join(tmp, f"{writer}-{variant}.xlsx")
                f = measure(styled_task(library, step, variant), f"{library} {step} of {variant}", variant, rows, path)
                figures[step, library, variant] = f
            print(styled_line(step, variant, libraries, figures), flush=True)
        print(styled_line(step, "st/pl", libraries, figures), flush=True)
    names = [f"{library}-{variant}" for library in (*libraries, "xlsxwriter") for variant in VARIANTS]
    paths = {name: os.path.join(tmp, name + ".xlsx") for name in names}
    sizes = " ".join(f"{name} {os.path.getsize(p) / 1e6:.1f}MB" if os.path.exists(p) else f"{name} none"
                     for name, p in paths.items())
    print(f"{'styled':<8} file  {sizes}")
    print("(st/pl: the styled figure over the plain one of the same library, in its columns; "
          "MB ratio, s ratio: ours over openpyxl's)")
    print("targets of the styled kind")
    for step, text, (top, bottom), limit in STYLED_TARGETS:
        value = ratio(figure(figures, step, top), figure(figures, step, bottom))
        mark = "-" if value is None else "met" if value <= limit else "NOT met"
        shown = f"{value:.2f}" if value is not None else "-"
        print(f"  {step + ': ' + text:<44} {shown:>6} (<= {limit}) {mark}")


def figure(figures, step, name):
    """The MB or s figure named "<library> <variant> MB|s" of a step (None where it failed or did not run)."""
    library, variant, unit = name.split()
    f = figures.get((step, library, variant))
    return None if f is None else f[0] if unit == "MB" else f[1]


def styled_line(step, variant, libraries, figures):
    """One line of the styled table: a variant's figures, or in each
    library's columns its styled figures over its plain ones (variant
    'st/pl'); a library that does not take the step leaves its columns empty."""
    def pair(library, width_mb, width_s):
        if (step, library, "plain") not in figures:
            return f" {'':>{width_mb}} {'':>{width_s}}"
        if variant == "st/pl":
            plain, styled = figures[step, library, "plain"], figures.get((step, library, "styled"))
            if plain is None or styled is None:
                return f" {'-':>{width_mb}} {'-':>{width_s}}"
            return f" {styled[0] / plain[0]:{width_mb}.2f} {styled[1] / plain[1]:{width_s}.2f}"
        f = figures.get((step, library, variant))
        return f" {'failed':>{width_mb}} {'':>{width_s}}" if f is None else f" {f[0]:{width_mb}.0f} {f[1]:{width_s}.2f}"
    line = f"{'styled':<8} {step:<5} {variant:<6}" + "".join(pair(library, 12, 11) for library in libraries)
    ours, theirs = figures.get((step, "ours", variant)), figures.get((step, "openpyxl", variant))
    if variant != "st/pl" and ours and theirs:
        line += f" {ours[0] / theirs[0]:9.2f} {ours[1] / theirs[1]:8.2f}"
    else:
        line += f" {'':>9} {'':>8}"
    return (line + pair("xlsxwriter", 14, 13)).rstrip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rows", type=int, default=200_000)
    parser.add_argument("--kinds", default="numbers,strings", help="comma-separated: numbers, strings, styled")
    parser.add_argument("--libraries", default="ours,openpyxl", help="comma-separated: ours, openpyxl")
    args = parser.parse_args()
    libraries = args.libraries.split(",")
    kinds = args.kinds.split(",")
    if "styled" in kinds:
        ensure_xlsxwriter()
    print(f"whole task, {args.rows:,} rows x {COLUMNS} columns, one fresh process per step "
          "(peak RSS in MB, wall time in s, start included)")
    header = f"{'kind':<8} {'step':<5}" + "".join(f" {name + ' MB':>12} {name + ' s':>11}" for name in libraries)
    if libraries == ["ours", "openpyxl"]:
        header += f" {'MB ratio':>9} {'s ratio':>8}"
    if kinds != ["styled"]:
        print(header)
    with tempfile.TemporaryDirectory() as tmp:
        for kind in kinds:
            if kind == "styled":
                styled_kind(args.rows, libraries, tmp)
                continue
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
