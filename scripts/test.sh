#!/usr/bin/env bash
# Builds the stage tree and runs the whole test suite.
#   --sanitize   build into build-asan with AddressSanitizer and UBSan and run under them
#   --debug-python  build into build-dbg for Debian's debug interpreter and run on it
#   --leak-hunt  on the debug interpreter, run the in-process tests repeatedly
#                and fail those whose reference count or reference-host handle
#                count grows with every run (the leakhunt plugin in tests/)
#   --jobs N     pytest processes (default: one per core); --jobs 1 runs the
#                suite in this one process
#   any other arguments go to pytest
# Tests marked `alone` run first, one after another in one process; the rest
# are spread over the processes (pytest-xdist).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
cmake_args=()
sanitize=0
leak_hunt=0
python=/usr/bin/python3
pytest_args=()
targets=("$root/tests")
jobs="$(nproc)"
next_is_jobs=0
for arg in "$@"; do
  if [ "$next_is_jobs" = 1 ]; then
    jobs="$arg"; next_is_jobs=0; continue
  fi
  case "$arg" in
    --jobs) next_is_jobs=1 ;;
    --jobs=*) jobs="${arg#--jobs=}" ;;
    --sanitize) sanitize=1 ;;
    --debug-python) python=/usr/bin/python3.11-dbg ;;
    --leak-hunt)
      leak_hunt=1
      python=/usr/bin/python3.11-dbg
      pytest_args+=(-p leakhunt.plugin --leaks=2:4)
      targets=("$root/tests/interop" "$root/tests/generated") ;;
    *) pytest_args+=("$arg") ;;
  esac
done
if [ "$sanitize" = 1 ]; then
  build="$root/build-asan"
  cmake_args+=(-DVARNOX_SANITIZE=ON)
fi
if [ "$python" != /usr/bin/python3 ]; then
  build="$build-dbg"
  cmake_args+=(-DVARNOX_PYTHON="$python")
fi

"$root/scripts/bootstrap.sh"
"$root/scripts/build.sh" "$build" "${cmake_args[@]}"
if [ "$sanitize" = 1 ]; then
  # The interpreter keeps allocations alive until exit by design; leaks are
  # hunted on the debug interpreter instead.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
ctest --test-dir "$build" --output-on-failure

source "$root/scripts/env.sh" "$build/stage"
if [ "$sanitize" = 1 ]; then
  # The interpreter itself is not instrumented: preload the sanitizer runtimes.
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so):$(gcc -print-file-name=libubsan.so)"
fi
cd "$root"
# the leakhunt plugin loads before the test folders join sys.path
[ "${targets[0]}" = "$root/tests" ] || export PYTHONPATH="$PYTHONPATH:$root/tests"
case "$jobs" in
  ''|*[!0-9]*|0) echo "test.sh: --jobs takes a positive number of processes, not '$jobs'" >&2; exit 2 ;;
esac
if [ "$jobs" = 1 ]; then
  exec "$python" -m pytest -q "${targets[@]}" "${pytest_args[@]}"
fi
if [ "$leak_hunt" = 1 ]; then
  # Each shard is a process of its own that runs its tests one after another:
  # a parallel runner's worker thread would allocate while a run is measured.
  logs="$(mktemp -d)"
  trap 'rm -rf "$logs"' EXIT
  pids=()
  for ((k = 0; k < jobs; k++)); do
    "$python" -m pytest -q -p no:cacheprovider "--leak-shard=$k/$jobs" "${targets[@]}" "${pytest_args[@]}" \
      >"$logs/$k.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for ((k = 0; k < jobs; k++)); do
    shard=0
    wait "${pids[$k]}" || shard=$?
    echo "== leak hunt shard $k/$jobs (exit $shard)"
    grep -E '^(FAILED|ERROR)|leaked|^[0-9]+ (passed|failed)|^=+ .* in [0-9.]+s' "$logs/$k.log" || tail -n 20 "$logs/$k.log"
    [ "$shard" = 0 ] || [ "$shard" = 5 ] || status=$shard
  done
  exit "$status"
fi
# pytest exits 5 when a selection holds no test: the run fails that way only
# when neither part held one. Collecting the suite for the `alone` part costs
# seconds, so it runs only when some test is marked.
alone=5
if grep -rqs --include='*.py' 'mark\.alone' "${targets[@]}"; then
  alone=0
  "$python" -m pytest -q -m alone "${targets[@]}" "${pytest_args[@]}" || alone=$?
fi
rest=0
"$python" -m pytest -q -n "$jobs" -m "not alone" "${targets[@]}" "${pytest_args[@]}" || rest=$?
if [ "$alone" != 0 ] && [ "$alone" != 5 ]; then exit "$alone"; fi
if [ "$rest" = 5 ] && [ "$alone" = 0 ]; then exit 0; fi
exit "$rest"
