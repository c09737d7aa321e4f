"""A pytest plugin that hunts reference and handle leaks the way CPython's
regrtest -R does: each selected test runs a few times to warm up, then a few
more times while the growth of the interpreter's total reference count
(sys.gettotalrefcount, debug interpreters only) and of the reference host's
live handles is measured; a test whose every measured run grew is reported as
failed, with the growth per run.

Enable it with `-p leakhunt.plugin` (the directory above this package on
sys.path) and select the measurement with `--leaks=WARMUP:RUNS`, for example

    python3.11-dbg -m pytest -p leakhunt.plugin --leaks=2:4 tests/interop

`--leak-shard=K/N` keeps every N-th test from the K-th on (K from 0), so
that N processes share the hunt; each process runs its tests alone (no
worker thread of a parallel runner allocates while a run is measured).

Without `--leaks` the plugin does nothing. The
reference host's handle count is read from the interop assembly once the
runtime runs in the process (the wrapper library of the stage tree is
loaded and its domain is up).
"""
import ctypes
import functools
import gc
import os
import re
import sys

import pytest
from _pytest.runner import runtestprotocol

DEFAULT_LEAKS = "2:4"


def pytest_addoption(parser):
    group = parser.getgroup("leakhunt", "reference and handle leak hunting")
    group.addoption("--leaks", action="store", default=None, metavar="WARMUP:RUNS",
                    help="run each test WARMUP times, then RUNS measured times, and fail tests whose "
                         "reference count or reference-host handle count grew in every measured run "
                         f"(for example --leaks={DEFAULT_LEAKS})")
    group.addoption("--leak-shard", action="store", default=None, metavar="K/N",
                    help="run only the tests whose position in the collection is K modulo N")


def two_counts(text, separator, option, form):
    """The two non-negative integers of `text` around `separator`;
    ValueError naming the option and its form for anything else."""
    parts = text.split(separator)
    if len(parts) != 2 or not all(p.strip().isdigit() for p in parts):
        raise ValueError(f"{option} expects {form} (two non-negative integers), not {text!r}")
    return tuple(int(p) for p in parts)


def parse_shard(text):
    """(k, n) of 'K/N' with 0 <= K < N; ValueError for anything else."""
    k, n = two_counts(text, "/", "--leak-shard", "K/N")
    if not 0 <= k < n:
        raise ValueError(f"--leak-shard needs 0 <= K < N, not {text!r}")
    return k, n


def pytest_collection_modifyitems(config, items):
    text = config.getoption("leak_shard", default=None)
    if text is None:
        return
    k, n = parse_shard(text)
    kept = [item for index, item in enumerate(items) if index % n == k]
    config.hook.pytest_deselected(items=[item for index, item in enumerate(items) if index % n != k])
    items[:] = kept


def parse_leaks(text):
    """(warmup, runs) of 'WARMUP:RUNS'; ValueError for anything else."""
    warmup, runs = two_counts(text, ":", "--leaks", "WARMUP:RUNS")
    if runs < 1:
        raise ValueError("--leaks needs at least one measured run")
    return warmup, runs


def consistent_growth(deltas):
    """Leaked when every measured run grew (as regrtest judges references)."""
    return bool(deltas) and all(delta >= 1 for delta in deltas)


class Counters:
    """What is measured between runs: total references (debug interpreters)
    and the reference host's live handles (once its assembly is loaded)."""

    def __init__(self):
        self._live_handles = None
        self.has_refs = hasattr(sys, "gettotalrefcount")

    def live_handles(self):
        if self._live_handles is None:
            from control_binding import CONTROL, bind, wrapper_path
            try:  # only a runtime that already runs: the plugin must not start it
                wrapper = ctypes.CDLL(wrapper_path(), mode=os.RTLD_NOLOAD | os.RTLD_NOW)
            except (OSError, KeyError):
                return 0
            if not wrapper.ostrane_is_domain_initialized():
                return 0
            self._live_handles = bind(CONTROL, "refhost_live_handles", ctypes.c_int64)
        return self._live_handles()

    def snapshot(self):
        # caches that grow with what a run happens to use, as regrtest clears them
        re.purge()
        sys._clear_type_cache()
        gc.collect()
        refs = sys.gettotalrefcount() if self.has_refs else 0
        return refs, self.live_handles()


def drop_repeated_bookkeeping(session):
    """Forgets what pytest itself keeps from every run of a test until a
    fixture of wider scope ends, which would otherwise count as growth of
    every run:
    - each use of a wider fixture by another fixture appends the user's
      `finish` (holding the test's request) to the wider fixture, even when
      the user's value is cached; those of finished function fixtures are
      dropped, and all but the first of each wider user;
    - each request of a wider fixture appends a finalizer that finishes it to
      the wider node (a `finish` of the fixture before pytest 7); all but the
      first of each fixture are dropped.
    Both are pytest internals, touched only where they are found."""
    manager = getattr(session, "_fixturemanager", None)
    for fixturedefs in getattr(manager, "_arg2fixturedefs", {}).values():
        for fixturedef in fixturedefs:
            finalizers = getattr(fixturedef, "_finalizers", None)
            if fixturedef.scope != "function" and finalizers:
                seen = set()
                finalizers[:] = [f for f in finalizers if first_fixture_finish(f, seen)]
    state = getattr(session, "_setupstate", None)
    stack = getattr(state, "stack", None)
    if isinstance(stack, dict):  # pytest 7 on: node -> (finalizers, exception)
        for entry in stack.values():
            finalizers = entry[0] if isinstance(entry, tuple) and entry and isinstance(entry[0], list) else None
            if finalizers:
                seen = set()
                finalizers[:] = [f for f in finalizers if first_finisher(f, seen)]
    else:  # before: a list of nodes, and their finalizers apart
        for finalizers in getattr(state, "_finalizers", {}).values():
            seen = set()
            finalizers[:] = [f for f in finalizers if first_fixture_finish(f, seen)]


def first_fixture_finish(finalizer, seen):
    """False for the `finish` of a finished function fixture, or a repeated
    `finish` of a wider one."""
    if not isinstance(finalizer, functools.partial) or getattr(finalizer.func, "__name__", "") != "finish":
        return True
    owner = getattr(finalizer.func, "__self__", None)
    if getattr(owner, "scope", None) == "function":
        return getattr(owner, "cached_result", None) is not None
    if id(owner) in seen:
        return False
    seen.add(id(owner))
    return True


def first_finisher(finalizer, seen):
    """False for a repeated node finalizer that finishes an already seen fixture."""
    code = getattr(finalizer, "__code__", None)
    if code is None or not finalizer.__qualname__.endswith("_schedule_finalizers.<locals>.<lambda>"):
        return True
    try:
        captured = dict(zip(code.co_freevars, (c.cell_contents for c in finalizer.__closure__ or ())))
    except ValueError:  # an empty cell
        return True
    fixturedef = captured.get("fixturedef")
    if fixturedef is None or getattr(fixturedef, "scope", "function") == "function":
        return True
    if id(fixturedef) in seen:
        return False
    seen.add(id(fixturedef))
    return True


class LeakHunter:
    def __init__(self, warmup, runs):
        self.warmup, self.runs = warmup, runs
        self.counters = Counters()

    @pytest.hookimpl(tryfirst=True)
    def pytest_runtest_protocol(self, item, nextitem):
        ihook = item.ihook
        ihook.pytest_runtest_logstart(nodeid=item.nodeid, location=item.location)
        refs, handles = [], []
        reports = None
        drop_repeated_bookkeeping(item.session)
        # What lives before the test is not the test's: moved out of the
        # collector's sight, so that the collections between runs scan only
        # what the runs made (a full collection of a large suite's heap costs
        # more than most tests). Garbage is collected first, never frozen.
        gc.collect()
        if hasattr(gc, "freeze"):  # 3.7; the collections of 3.6 scan the whole heap
            gc.freeze()
        before = self.counters.snapshot()
        for run in range(self.warmup + self.runs):
            # tearing down to the parent ends the test's own fixtures and keeps
            # those of wider scope for the next run
            reports = runtestprotocol(item, nextitem=item.parent, log=False)
            drop_repeated_bookkeeping(item.session)
            after = self.counters.snapshot()
            if any(r.failed or r.skipped for r in reports):
                break  # the test's own outcome decides; nothing to measure
            if run >= self.warmup:
                refs.append(after[0] - before[0])
                handles.append(after[1] - before[1])
            before = after
        else:
            reports = runtestprotocol(item, nextitem=nextitem, log=False)
            self.judge(reports, refs, handles)
            self.log(ihook, item, reports)
            return True
        # a run that failed or skipped: finish as pytest would and report it
        state = item.session._setupstate
        if isinstance(state.stack, dict):  # pytest 7 on
            state.teardown_exact(nextitem)
        else:
            state.teardown_exact(item, nextitem)
        self.log(ihook, item, reports)
        return True

    def judge(self, reports, refs, handles):
        found = []
        if self.counters.has_refs and consistent_growth(refs):
            found.append(f"leaked {refs} references, sum={sum(refs)}")
        if consistent_growth(handles):
            found.append(f"leaked {handles} reference-host handles, sum={sum(handles)}")
        if not found:
            return
        call = next((r for r in reports if r.when == "call"), reports[-1])
        call.outcome = "failed"
        call.longrepr = "\n".join(found)

    @staticmethod
    def log(ihook, item, reports):
        for report in reports:
            ihook.pytest_runtest_logreport(report=report)
        ihook.pytest_runtest_logfinish(nodeid=item.nodeid, location=item.location)


def pytest_configure(config):
    text = config.getoption("leaks", default=None)
    shard = config.getoption("leak_shard", default=None)
    try:
        if shard is not None:
            parse_shard(shard)
        if text is None:
            return
        warmup, runs = parse_leaks(text)
    except ValueError as error:
        raise pytest.UsageError(str(error))
    config.pluginmanager.register(LeakHunter(warmup, runs), "leakhunt-hunter")
