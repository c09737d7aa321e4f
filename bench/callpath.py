"""The call path, measured side by side in one process run: each case through
the generated module, the hand-written floor (_bench_floor), for a method
that floor again under the module's own calling convention, the pybind11
peer (_bench_peer) and the bare delegate call from C (the bridge member's own
cost), every figure the median of several runs after a warm-up, with its
spread and its ratios. Held cells of a sheet of many styled cells:
put_value, set_style and get_style through the module alone, set_style and
get_style against put_value. Collections: indexing and iteration per element
against a C loop making the same delegate calls and a Python list of the
same length. Last, the import of the whole surface (fresh interpreters).

    bench/run.sh                  # builds what it needs, then runs this
    bench/run.sh --instructions   # instructions per call under callgrind, by library
    bench/run.sh --quick          # one run of each case (a smoke run): figures, no verdicts

Absolute times on shared machines are noise; read the ratios.
"""
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import timeit
from typing import NamedTuple, Optional

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
sys.path.insert(0, HERE)

from control_binding import bind as bind_control, wrapper_path  # noqa: E402

COLLECTION_SIZE = 10_000


class Case(NamedTuple):
    """A case: statements that run in a loop in the namespace of `setup()`
    (None: not bound there), the bare delegate case (None: none), and the
    calls of a run."""
    name: str
    module: str
    floor: Optional[str]
    peer: Optional[str]
    bare: Optional[str]
    calls: int
    block: bool = False  # the statement makes a call per cell of the block
    # The floor's `<name>_tuple` twin of a method, under the module's
    # METH_VARARGS | METH_KEYWORDS; a property's convention is the floor's already.
    same_convention: Optional[str] = None


CASES = [
    Case("int32 property read", "wb.count_of_styles_in_pool", "fwb.count_of_styles_in_pool",
         "pwb.count_of_styles_in_pool", "int32", 20000),
    Case("str property read", "wb.file_name", "fwb.file_name", "pwb.file_name", "str_read", 20000),
    Case("object property read", "wb.settings", "fwb.settings", "pwb.settings", "object_read", 10000),
    Case("str property write", "wb.file_name = 'book.xlsx'", "fwb.file_name = 'book.xlsx'",
         "pwb.file_name = 'book.xlsx'", "str_write", 20000),
    Case("enumeration property read", "wb.file_format", "fwb.file_format", "pwb.file_format", "enum_read", 10000),
    Case("method, one argument", "wb.unprotect('book.xlsx')", "fwb.unprotect('book.xlsx')",
         "pwb.unprotect('book.xlsx')", "one_argument", 20000,
         same_convention="fwb.unprotect_tuple('book.xlsx')"),
    Case("replace, first overload", "wb.replace('p', 'book.xlsx')", "fwb.replace('p', 'book.xlsx')",
         "pwb.replace('p', 'book.xlsx')", "replace_first", 20000,
         same_convention="fwb.replace_tuple('p', 'book.xlsx')"),
    Case("replace, last overload (8)", "wb.replace('p', 'book.xlsx', opts)",
         "fwb.replace_with_options('p', 'book.xlsx', fopts)", None, "replace_last", 5000,
         same_convention="fwb.replace_with_options_tuple('p', 'book.xlsx', fopts)"),
    Case("static method", "Helper.cell_index_to_name(1, 2)", "floor.Workbook.cell_index_to_name(1, 2)",
         "peer.Workbook.cell_index_to_name(1, 2)", "static", 20000,
         same_convention="floor.Workbook.cell_index_to_name_tuple(1, 2)"),
    Case("returned object wrapped", "wb.create_style()", "fwb.create_style()", "pwb.create_style()",
         "returned_object", 10000, same_convention="fwb.create_style_tuple()"),
    # The main road of a sheet, per cell over a block: values put in turn as
    # an int, a float and a str (the second, third and sixth of put_value's
    # eight overloads), and read back.
    Case("Cell.put_value over a block", "for c, v in zip(block, block_values): c.put_value(v)",
         "for c, v in zip(fblock, block_values): c.put_value(v)", None, "put_value", 200, block=True,
         same_convention="for c, v in zip(fblock, block_values): c.put_value_tuple(v)"),
    Case("Cell.value over a block", "for c in block: c.value", "for c in fblock: c.value", None, "cell_value", 200,
         block=True),
    # Held cells of a sheet of many styled cells, through the module alone:
    # put_value as above, set_style of one of the sheet's five styles (each
    # call another than the one the cell holds: the two lists of
    # `sblock_styles` in turn, run by run) and get_style, a new style each call.
    Case("put_value, styled sheet", "for c, v in zip(sblock, block_values): c.put_value(v)", None, None, None, 200,
         block=True),
    Case("set_style, styled sheet", "for c, s in zip(sblock, next(sblock_styles)): c.set_style(s)", None, None, None,
         200, block=True),
    Case("get_style, styled sheet", "for c in sblock: c.get_style()", None, None, None, 200, block=True),
]

# Cells of the block cases (rows x columns from A1).
BLOCK_ROWS, BLOCK_COLUMNS = 10, 10
BLOCK_SIZE = BLOCK_ROWS * BLOCK_COLUMNS


# The styled sheet: rows of 10 cells, each cell's style one of five by its
# column; fewer under callgrind (see `instructions`).
STYLED_ROWS, STYLED_ROWS_COUNTED = 5_000, 1_000


def elements(case):
    """The calls one run of a case's statement makes: the cells of the block
    for the block cases, else one."""
    return BLOCK_SIZE if case.block else 1


SAME_CONVENTION = "floor, same convention"
BINDINGS = ("module", "floor", SAME_CONVENTION, "peer", "bare")


def native_modules():
    """The floor and the peer, from the build tree beside the stage tree."""
    stage = os.environ.get("VARNOX_STAGE", os.path.join(HERE, "..", "build", "stage"))
    sys.path.insert(0, os.path.join(os.path.dirname(stage), "bench"))
    import _bench_floor
    try:
        import _bench_peer
    except ImportError:  # pybind11-dev missing at build time
        _bench_peer = None
    return _bench_floor, _bench_peer


def new_worksheet_wrappers(tabrix, count):
    """`count` Worksheet wrappers over new reference objects."""
    new_object = bind_control("Varnox.Refhost.Control", "refhost_new_object", ctypes.c_uint64, ctypes.c_char_p)
    capsule_import = ctypes.pythonapi.PyCapsule_Import
    capsule_import.restype, capsule_import.argtypes = ctypes.c_void_p, (ctypes.c_char_p, ctypes.c_int)
    table = capsule_import(b"varnox.durnett._C_APIT_Object", 0)
    address = ctypes.c_void_p.from_address(table + ctypes.sizeof(ctypes.c_void_p)).value
    durnett_object = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_uint64)(address)
    return [tabrix.Worksheet._reinterpret_obj(durnett_object(new_object(b"Varnox.Tabrix.Worksheet")))
            for _ in range(count)]


def reference_collection(kind, wrap_as, items):
    """(wrapper, handle): a reference-host collection of `kind` holding
    `items`, wrapped by the module as `wrap_as`; the handle is the
    collection's own, for the C loops (given back at exit)."""
    create = bind_control("Varnox.Refhost.Control", "refhost_lists_create", ctypes.c_uint64,
                          ctypes.c_char_p, ctypes.py_object, keep_gil=True)
    wrap = bind_control("Varnox.Refhost.Control", "refhost_lists_wrap", ctypes.py_object,
                        ctypes.c_uint64, ctypes.c_char_p, keep_gil=True)
    handle = create(kind.encode(), items)
    return wrap(handle, wrap_as.encode()), handle


def worksheet_collection(tabrix):
    """The collection cases' collection: 10,000 worksheets in a .NET list
    (`_IListWrapper`). Once the worksheet store lands, the one line below
    becomes `wb.worksheets` filled with 10,000 sheets."""
    return reference_collection("list", "ilist", new_worksheet_wrappers(tabrix, COLLECTION_SIZE))


def styled_sheet(tabrix, rows):
    """(workbook, styles): a workbook whose first sheet holds `rows` rows of
    10 numbers, each cell in one of the five styles of styled_cells.py (two
    number formats, a date format, a bold font, an italic font with a
    thousands format) by its column."""
    from styled_cells import STYLES, module_styles
    book = tabrix.Workbook()
    styles = module_styles(book)
    cells = book.worksheets[0].cells
    for r in range(rows):
        for c in range(BLOCK_COLUMNS):
            cell = cells.get(r, c)
            cell.put_value((r * BLOCK_COLUMNS + c) * 0.5)
            cell.set_style(styles[c % STYLES])
    return book, styles


def setup(styled_rows=STYLED_ROWS):
    import itertools
    import varnox.tabrix as tabrix
    floor, peer = native_modules()
    file_formats = dict(tabrix.FileFormatType._value2member_map_)
    floor.bind(wrapper_path(), file_formats)
    if peer:
        peer.bind(wrapper_path(), file_formats)
    ns = {"tabrix": tabrix, "floor": floor, "peer": peer, "Helper": tabrix.TabrixHelper,
          "wb": tabrix.Workbook(), "fwb": floor.Workbook(), "opts": tabrix.ReplaceOptions(),
          "fopts": floor.replace_options()}
    ns["pwb"] = peer.Workbook() if peer else None
    # Made before the script below, which makes create_style give bare objects.
    ns["swb"], styles = styled_sheet(tabrix, styled_rows)
    scells = ns["swb"].worksheets[0].cells
    ns["sblock"] = [scells.get(r, c) for r in range(BLOCK_ROWS) for c in range(BLOCK_COLUMNS)]
    # Each cell of the block holds styles[c % 5]; runs give it the next style, then the one after.
    ns["sblock_styles"] = itertools.cycle([[styles[(i + shift) % len(styles)] for i in range(BLOCK_SIZE)]
                                           for shift in (1, 2)])
    # A new style for each call (the model's default is null).
    script = bind_control("Varnox.Refhost.Control", "refhost_script_return", None, ctypes.c_char_p, ctypes.c_char_p)
    script(b"BdrNs_Varnox.BdrNs_Tabrix.BdrCs_Workbook_8390C5AB.call_000_CreateStyle", b"new")
    for book in ("wb", "fwb", "pwb"):
        if ns[book] is not None:
            ns[book].file_name = "book.xlsx"
    cells = ns["wb"].worksheets[0].cells
    ns["block"] = [cells.get(r, c) for r in range(BLOCK_ROWS) for c in range(BLOCK_COLUMNS)]
    ns["fblock"] = floor.cell_block(cells, BLOCK_ROWS, BLOCK_COLUMNS)
    ns["block_values"] = [(i, 0.5, "book.xlsx")[i % 3] for i in range(BLOCK_SIZE)]
    coll, coll_handle = worksheet_collection(tabrix)
    array, array_handle = reference_collection("array", "array", list(range(COLLECTION_SIZE)))
    ns.update(coll=coll, coll_h=coll_handle, array=array, array_h=array_handle,
              coll_list=list(coll), array_list=list(range(COLLECTION_SIZE)), indices=range(COLLECTION_SIZE))
    return ns


def statement(binding, case, ns):
    if binding == "bare":
        return case.bare and f"floor.bare({case.bare!r}, {'fblock' if case.block else 'fwb'}, _n)"
    if binding == "peer" and ns["peer"] is None:
        return None
    return {"module": case.module, "floor": case.floor, SAME_CONVENTION: case.same_convention,
            "peer": case.peer}[binding]


def time_per_call(stmt, ns, calls, per_run=1):
    """Seconds per call of one run of `calls` runs of a statement that makes
    `per_run` calls."""
    if stmt.startswith("floor.bare("):
        ns["_n"] = calls * per_run
        return timeit.Timer(stmt, globals=ns).timeit(1) / (calls * per_run)
    return timeit.Timer(stmt, globals=ns).timeit(calls) / (calls * per_run)


# Collections, per element: (name, statement, elements per run).
COLLECTION_CASES = [
    ("collection len", {"module": "len(coll)", "floor": "floor.length(coll_h)", "list": "len(coll_list)"}, 1),
    ("collection indexing", {"module": "for i in indices: coll[i]", "floor": "floor.index_loop(coll_h, _size, False)",
                             "list": "for i in indices: coll_list[i]"}, COLLECTION_SIZE),
    ("collection iteration", {"module": "for x in coll: pass", "floor": "floor.iter_loop(coll_h)",
                              "list": "for x in coll_list: pass"}, COLLECTION_SIZE),
    ("array indexing", {"module": "for i in indices: array[i]", "floor": "floor.index_loop(array_h, _size, True)",
                        "list": "for i in indices: array_list[i]"}, COLLECTION_SIZE),
    ("array iteration", {"module": "for x in array: pass", "floor": "floor.iter_loop(array_h)",
                         "list": "for x in array_list: pass"}, COLLECTION_SIZE),
]


def measure(ns, repeats):
    """{(case name, binding): [seconds per call or element, ...]}, runs interleaved."""
    samples = {}
    ns["_size"] = COLLECTION_SIZE
    jobs = []
    for case in CASES:
        for binding in BINDINGS:
            stmt = statement(binding, case, ns)
            if stmt:
                jobs.append((case.name, binding, stmt, case.calls, False, elements(case)))
    for name, stmts, count in COLLECTION_CASES:
        for binding, stmt in stmts.items():
            jobs.append((name, binding, stmt, 2000 if count == 1 else count, count > 1, 1))
    for name, binding, stmt, calls, per_element, per_run in jobs:  # warm-up: tables bound, code paths hot
        run_job(stmt, ns, calls, per_element, per_run, warm=True)
    for _ in range(repeats):
        for name, binding, stmt, calls, per_element, per_run in jobs:
            samples.setdefault((name, binding), []).append(run_job(stmt, ns, calls, per_element, per_run))
    return samples


def run_job(stmt, ns, calls, per_element, per_run, warm=False):
    if per_element:
        return timeit.Timer(stmt, globals=ns).timeit(1) / calls
    return time_per_call(stmt, ns, max(calls // 10, 1) if warm else calls, per_run)


def summary(values):
    median = statistics.median(values)
    spread = (max(values) - min(values)) / median * 100 if median else 0.0
    return median, spread


def report(samples, verdicts=True):
    med = {key: summary(values) for key, values in samples.items()}
    m = lambda name, binding: med.get((name, binding), (None, None))[0]  # noqa: E731
    print(f"{'case':<28} {'module':>9} {'floor':>9} {'same conv':>9} {'peer':>9} {'bare':>9}   "
          f"{'/floor':>6} {'/peer':>6} {'own/floor':>9}   spread% (m/f/s/p/b)")
    for case in CASES:
        name = case.name
        row = [m(name, b) for b in BINDINGS]
        module, floor, _, peer, bare = row
        own = (module - bare) / (floor - bare) if floor and bare is not None and floor > bare else None
        cells = " ".join(f"{v * 1e9:9.0f}" if v is not None else f"{'-':>9}" for v in row)
        spreads = "/".join(f"{med[(name, b)][1]:.0f}" if (name, b) in med else "-" for b in BINDINGS)
        print(f"{name:<28} {cells}   {ratio(module, floor):>6} {ratio(module, peer):>6} "
              f"{(f'{own:.2f}' if own else '-'):>9}   {spreads}")
    print("(ns per call, per cell for the block cases; same conv: the floor under the module's calling convention; "
          "own/floor: the module's overhead over the bridge against the floor's)")
    print()
    print(f"{'collection (10,000 items)':<28} {'module':>9} {'C loop':>9} {'list':>9}   {'/C loop':>7}  spread% (m/c/l)")
    for name, _, _ in COLLECTION_CASES:
        module, floor, lst = m(name, "module"), m(name, "floor"), m(name, "list")
        spreads = "/".join(f"{med[(name, b)][1]:.0f}" for b in ("module", "floor", "list"))
        print(f"{name:<28} {module * 1e9:9.0f} {floor * 1e9:9.0f} {lst * 1e9:9.0f}   {ratio(module, floor):>7}  {spreads}")
    print("(ns per element; len: ns per call)")
    print()
    if verdicts:
        goals(m)
    else:
        print("No verdicts: one short run of each case is too short to judge a goal by "
              "(bench/run.sh times them, bench/run.sh --instructions counts them).")


def ratio(a, b):
    return f"{a / b:.2f}" if a is not None and b else "-"


def goals(m):
    print("Goals")
    def line(text, value, limit):
        mark = "met" if value is not None and value <= limit else "NOT met"
        shown = f"{value:.2f}" if value is not None else "-"
        print(f"  {text:<58} {shown:>6} (<= {limit}) {mark}")
    for name in ("int32 property read", "str property read", "method, one argument"):
        line(f"{name}: module / floor", m(name, "module") / m(name, "floor"), 1.2)
        if m(name, "peer"):
            line(f"{name}: module / peer", m(name, "module") / m(name, "peer"), 0.33)
    line("replace: last overload / first overload",
         m("replace, last overload (8)", "module") / m("replace, first overload", "module"), 3)
    for name, limit in (("set_style", 2), ("get_style", 3)):
        line(f"held cell of a styled sheet: {name} / put_value",
             m(f"{name}, styled sheet", "module") / m("put_value, styled sheet", "module"), limit)
    for kind in ("collection", "array"):
        for what in ("indexing", "iteration"):
            name = f"{kind} {what}"
            line(f"{name}, per element: module / C loop", m(name, "module") / m(name, "floor"), 1.5)
        line(f"{kind}: iteration / indexing per element",
             m(f"{kind} iteration", "module") / m(f"{kind} indexing", "module"), 1.0)


def import_figures(runs):
    import import_surface
    import_surface.RUNS = runs
    runtime, runtime_spread = import_surface.median_seconds(import_surface.RUNTIME_ONLY % {"bench": __file__})
    whole, whole_spread = import_surface.median_seconds(import_surface.WHOLE_IMPORT)
    print()
    print(f"import: runtime start {runtime * 1e3:.1f} ms (spread {runtime_spread * 1e3:.1f}), "
          f"import varnox.tabrix {whole * 1e3:.1f} ms (spread {whole_spread * 1e3:.1f}), "
          f"module creation {(whole - runtime) * 1e3:.1f} ms (goal < 100 ms: "
          f"{'met' if whole - runtime < 0.1 else 'NOT met'})")


# Instruction counts: one callgrind run of this script in --count mode, which
# counts each case's loop of CALLS calls and of none, each segment dumped on
# its own; the difference over CALLS, split by the library the instructions
# ran in.
COUNT_CALLS = 200


def count_runs(case):
    """Runs of a case's statement in one counted segment: COUNT_CALLS calls
    in all (a block case's statement makes a call per cell)."""
    return max(COUNT_CALLS // elements(case), 1)


# The bindings counted: all but the bare delegate, which runs its loop in C.
COUNTED = BINDINGS[:-1]


def count_segments(ns):
    floor = ns["floor"]
    for case in CASES:
        for binding in COUNTED:
            stmt = statement(binding, case, ns)
            if not stmt:
                continue
            timer = timeit.Timer(stmt, globals=ns)
            timer.timeit(count_runs(case))  # warm: jitted, bound, cached
            for calls in (count_runs(case), 0):
                floor.counting(True, f"{case.name}|{binding}|{calls}")
                timer.timeit(calls)
                floor.counting(False, f"{case.name}|{binding}|{calls}")


def libraries(path):
    """'module', 'libpython', 'runtime and bridge' or 'rest' for an object file."""
    name = os.path.basename(path)
    if name.startswith(("tabrix.", "_bench_floor.", "_bench_peer.", "libstdc++")):
        return "module"
    if name.startswith(("python3", "libpython3")):
        return "libpython"
    if path == "???" or name.startswith(("libcoreclr", "libclrjit", "libSystem.", "varnox.embed.ostrane")):
        return "runtime and bridge"
    return "rest"


TRIGGER = "desc: Trigger: Client Request: "


def dump_costs(path):
    """(label, {library: instructions}) of one callgrind dump: the self cost of
    each library's code, except that what the runtime calls in the C library
    (its allocations, locks and thread state) counts as the runtime's."""
    label, costs, names = None, {}, {}
    current, callee, pending = "rest", None, None
    with open(path) as f:
        for line in f:
            if line.startswith(TRIGGER):
                label = line[len(TRIGGER):].strip()
            elif line.startswith(("ob=", "cob=")):
                # Names are compressed: "(id) name" the first time, "(id)" after.
                key, _, ref = line.strip().partition("=")
                ident, _, name = ref.partition(" ")
                if name:
                    names[ident] = name
                if key == "ob":
                    current = libraries(names.get(ident, ident))
                else:
                    callee = libraries(names.get(ident, ident))
            elif line.startswith("calls="):
                pending = callee or current  # the next cost line is the call's inclusive cost
                callee = None
            elif line[:1].isdigit() or line[:1] in "+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending is None:
                    costs[current] = costs.get(current, 0) + cost
                elif current == "runtime and bridge" and pending == "rest":
                    costs["runtime and bridge"] = costs.get("runtime and bridge", 0) + cost
                    costs["rest"] = costs.get("rest", 0) - cost
                pending = None
    return label, costs


def instructions():
    groups = ("module", "libpython", "runtime and bridge", "rest")
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        # A collection of the runtime under valgrind corrupts its heap (the
        # styled sheet's fill of 50,000 cells fails in the cell store's sweep
        # of dead entries after a few thousand): the counted run fills a
        # smaller sheet, and the first generation's budget is large enough
        # that the run makes no collection.
        env = dict(os.environ, PYTHONHASHSEED="0", DOTNET_GCgen0size="0x10000000")
        subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out}",
                        sys.executable, __file__, "--count"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        segments = {}
        for name in os.listdir(tmp):
            label, costs = dump_costs(os.path.join(tmp, name))
            if label and label.count("|") == 2:
                case, binding, calls = label.split("|")
                segments[(case, binding, int(calls))] = costs
    print(f"instructions per call (callgrind, PYTHONHASHSEED=0, {COUNT_CALLS} calls less none)")
    print(f"{'case':<28} {'binding':<22} " + " ".join(f"{g:>18}" for g in groups) + f" {'module side':>12}"
          f" {'/same conv':>10}")
    totals = {}  # all instructions a call of the module, by case
    for case in CASES:
        rows = {}
        for binding in COUNTED:
            full, empty = segments.get((case.name, binding, count_runs(case))), segments.get((case.name, binding, 0))
            if full is not None and empty is not None:
                per = {g: (full.get(g, 0) - empty.get(g, 0)) / (count_runs(case) * elements(case)) for g in groups}
                rows[binding] = per, per["module"] + per["libpython"] + per["rest"]
        if "module" in rows:
            totals[case.name] = sum(rows["module"][0].values())
        same_side = rows[SAME_CONVENTION][1] if SAME_CONVENTION in rows else None
        for binding, (per, side) in rows.items():
            against = ratio(side, same_side) if binding == "module" and same_side is not None else ""
            line = f"{case.name:<28} {binding:<22} " + " ".join(f"{per[g]:18.0f}" for g in groups)
            print(f"{line} {side:12.0f} {against:>10}".rstrip())
    print("(module side: everything but the runtime and bridge, the interpreter's loop of the calls included;")
    print(" /same conv: the module's module side over that of the floor under the module's calling convention)")
    put = totals.get("put_value, styled sheet")
    print("held cell of a styled sheet, all instructions a call: " + ", ".join(
        f"{name} / put_value {ratio(totals.get(f'{name}, styled sheet'), put)} (goal <= {limit})"
        for name, limit in (("set_style", 2), ("get_style", 3))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help="one short run of each case: figures only, no verdicts and no import figures")
    parser.add_argument("--instructions", action="store_true", help="instruction counts under callgrind")
    parser.add_argument("--count", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--repeats", type=int, default=7)
    args = parser.parse_args()
    if args.instructions:
        instructions()
        return
    ns = setup(STYLED_ROWS_COUNTED if args.count else STYLED_ROWS)
    if args.count:
        count_segments(ns)
        return
    if args.quick:
        CASES[:] = [case._replace(calls=2) for case in CASES]
    samples = measure(ns, 1 if args.quick else args.repeats)
    report(samples, verdicts=not args.quick)
    if not args.quick:
        import_figures(5)
    release = bind_control("Varnox.Refhost.Control", "refhost_release", ctypes.c_int32, ctypes.c_uint64)
    release(ns["coll_h"])
    release(ns["array_h"])


if __name__ == "__main__":
    main()
