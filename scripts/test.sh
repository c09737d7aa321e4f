#!/usr/bin/env bash
# Builds the stage tree and runs the whole test suite: scripts/test.sh --help.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'EOF'
Usage: scripts/test.sh [OPTION]... [-DNAME=VALUE]... [PYTEST ARGUMENT]...

Installs what is missing (scripts/bootstrap.sh), builds everything into the
build directory, then runs the C++ unit tests (ctest) and the pytest suite
(tests/) with one pytest process per core (pytest-xdist), on the interpreter
the build directory was made for.

Options:
  --sanitize       build into build-asan/ with AddressSanitizer and
                   UndefinedBehaviorSanitizer, and run the suite under them
  --debug-python   build into build-dbg/ for Debian's debug interpreter
                   (python3.11-dbg) and run the suite on it
  --leak-hunt      on the debug interpreter, run the in-process tests
                   (tests/interop, tests/generated) several times each, in
                   shards of their own, and fail those whose total reference
                   count or reference-host handle count grows with every run
  --python VERSION take the machine's CPython VERSION (3.6, 3.8, 3.9, 3.10,
                   3.12 or 3.13; through pyenv, else 3.9 and 3.13 built from
                   Debian's source packages once, into a cache outside the
                   checkout: scripts/python.sh), build into build-pyVERSION/
                   for it and run the whole suite on it, with Debian's
                   pure-Python test tools for it on PYTHONPATH; the interop
                   assembly, which does not depend on the interpreter, is
                   built in build/ and staged from there
  --jobs N         N pytest processes (default: one per core); --jobs 1 runs
                   the suite in this one process
  --build-dir DIR  build and test DIR instead (a relative DIR is taken under
                   the repository root); the tests run on the interpreter DIR
                   was configured for (its VARNOX_PYTHON)
  -DNAME=VALUE     configure the build directory with this CMake option (it
                   keeps it); needs --build-dir, so that build/ keeps its own,
                   e.g. --build-dir build-jit -DVARNOX_READY_TO_RUN=OFF
  -h, --help       print this and exit, building nothing

Every other argument goes to pytest, after the test folders:
  scripts/test.sh -k startup          only the tests whose name has "startup"
  scripts/test.sh -x tests/startup    stop at the first failure; those tests only
                                      (tests named by path run without the others)
  scripts/test.sh --jobs 1 -rx        one process; list the expected failures
EOF
}

die() {
  echo "test.sh: $1" >&2
  echo "test.sh: see scripts/test.sh --help" >&2
  exit 2
}

sanitize=0
python_version=""
debug_python=0
leak_hunt=0
jobs=""
jobs_given=0
build=""
cmake_args=()
pytest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --jobs|--build-dir|--python)
      [ $# -ge 2 ] || die "$1 needs a value"
      case "$1" in
        --jobs) jobs="$2"; jobs_given=1 ;;
        --build-dir) build="$2" ;;
        --python) python_version="$2" ;;
      esac
      shift ;;
    --python=*) python_version="${1#--python=}"; [ -n "$python_version" ] || die "--python needs a value" ;;
    --jobs=*) jobs="${1#--jobs=}"; jobs_given=1 ;;
    --build-dir=*) build="${1#--build-dir=}"; [ -n "$build" ] || die "--build-dir needs a value" ;;
    --sanitize) sanitize=1 ;;
    --debug-python) debug_python=1 ;;
    --leak-hunt) leak_hunt=1; debug_python=1 ;;
    -D?*) cmake_args+=("$1") ;;
    *) pytest_args+=("$1") ;;
  esac
  shift
done
if [ "$jobs_given" = 1 ]; then
  case "$jobs" in
    ''|*[!0-9]*) die "--jobs takes a positive number of processes, not '$jobs'" ;;
  esac
  [ "$((10#$jobs))" -gt 0 ] || die "--jobs takes a positive number of processes, not '$jobs'"
  jobs="$((10#$jobs))"
else
  jobs="$(nproc)"
fi
case "$python_version" in
  ""|3.6|3.8|3.9|3.10|3.12|3.13) ;;
  *) die "--python takes 3.6, 3.8, 3.9, 3.10, 3.12 or 3.13, not '$python_version'" ;;
esac
if [ -n "$python_version" ] && [ "$debug_python" = 1 ]; then
  die "--debug-python and --leak-hunt run on Debian's python3.11-dbg, not with --python"
fi
if [ ${#cmake_args[@]} -gt 0 ] && [ -z "$build" ]; then
  die "${cmake_args[0]} changes the options of a build directory, which keeps them: name one with --build-dir DIR"
fi
case "$build" in
  "") build="$root/build"
      [ -z "$python_version" ] || build="$build-py$python_version"
      [ "$sanitize" = 0 ] || build="$build-asan"
      [ "$debug_python" = 0 ] || build="$build-dbg" ;;
  /*) ;;
  *) build="$root/$build" ;;
esac
[ "$sanitize" = 0 ] || cmake_args+=(-DVARNOX_SANITIZE=ON)
[ "$debug_python" = 0 ] || cmake_args+=(-DVARNOX_PYTHON=/usr/bin/python3.11-dbg)

"$root/scripts/bootstrap.sh"
tools=""
if [ -n "$python_version" ]; then
  # The interpreter, then the folder of its test tools.
  built="$("$root/scripts/python.sh" "$python_version")"
  tools="${built#*$'\n'}"
  cmake_args+=("-DVARNOX_PYTHON=${built%%$'\n'*}")
  # The interop assembly does not depend on the interpreter: the tree of
  # Debian's python3 (build/) builds it, and this one stages it from there.
  "$root/scripts/build.sh" "$root/build" --target refhost_assembly
  cmake_args+=("-DVARNOX_MANAGED_FROM=$root/build")
fi
"$root/scripts/build.sh" "$build" "${cmake_args[@]}"
# The interpreter the build directory was configured for.
python="$(sed -n 's/^VARNOX_PYTHON:[A-Z]*=//p' "$build/CMakeCache.txt")"
python="${python:-/usr/bin/python3}"
if [ "$sanitize" = 1 ]; then
  # The interpreter keeps allocations alive until exit by design; leaks are
  # hunted on the debug interpreter instead.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$build" --output-on-failure

source "$root/scripts/env.sh" "$build/stage"
# the tests hand their PYTHONPATH, tools and all, on to the interpreters they start
[ -z "$tools" ] || export PYTHONPATH="$PYTHONPATH:$tools"
# the build that made the stage tree, for the test that builds it again
export VARNOX_BUILD_DIR="$build"
if [ "$sanitize" = 1 ]; then
  # The interpreter itself is not instrumented: preload the sanitizer runtimes.
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so):$(gcc -print-file-name=libubsan.so)"
fi
cd "$root"
targets=("$root/tests")
if [ "$leak_hunt" = 1 ]; then
  targets=("$root/tests/interop" "$root/tests/generated")
fi
# Tests named by path from the repository root (a folder, a file or a node
# id) run alone, without the default folders, which would collect them a
# second time; the word after an option that takes one is no path.
value_next=0
for arg in "${pytest_args[@]}"; do
  if [ "$value_next" = 1 ]; then value_next=0; continue; fi
  case "$arg" in
    -k|-m|-p|-o|-W|-c|--deselect|--ignore|--rootdir) value_next=1; continue ;;
    -*) continue ;;
  esac
  if [ -e "${arg%%::*}" ]; then
    targets=()
    break
  fi
done
if [ "$leak_hunt" = 1 ]; then
  # openpyxl's lxml reader leaks references of its own with every file it
  # reads; its own XML reader does not, so the tests that read files with it
  # measure the module alone.
  export OPENPYXL_LXML=False
  pytest_args=(-p leakhunt.plugin --leaks=2:4 "${pytest_args[@]}")
  # the leakhunt plugin loads before the test folders join sys.path
  export PYTHONPATH="$PYTHONPATH:$root/tests"
fi
if [ "$jobs" = 1 ]; then
  exec "$python" -m pytest -q "${targets[@]}" "${pytest_args[@]}"
fi
if [ "$leak_hunt" = 0 ]; then
  exec "$python" -m pytest -q -n "$jobs" "${targets[@]}" "${pytest_args[@]}"
fi
# The leak hunt: each shard is a process of its own that runs its tests one
# after another (a parallel runner's worker thread would allocate while a run
# is measured). Each shard's lines show as they come, after its name; its
# summary follows at the end.
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
pids=()
for ((k = 0; k < jobs; k++)); do
  { shard=0
    "$python" -m pytest -q -p no:cacheprovider "--leak-shard=$k/$jobs" "${targets[@]}" "${pytest_args[@]}" 2>&1 ||
      shard=$?
    echo "$shard" >"$logs/$k.status"
  } | tee "$logs/$k.log" | sed -u "s|^|shard $k/$jobs: |" &
  pids+=($!)
done
wait "${pids[@]}"
status=0
for ((k = 0; k < jobs; k++)); do
  shard="$(cat "$logs/$k.status")"
  echo "== leak hunt shard $k/$jobs (exit $shard)"
  grep -E '^(FAILED|ERROR)|leaked|^[0-9]+ (passed|failed)|^=+ .* in [0-9.]+s' "$logs/$k.log" || tail -n 20 "$logs/$k.log"
  # pytest exits 5 when a shard holds no test
  [ "$shard" = 0 ] || [ "$shard" = 5 ] || status=$shard
done
exit "$status"
