#!/usr/bin/env bash
# Builds the stage tree and runs the whole test suite.
#   --sanitize   build into build-asan with AddressSanitizer and UBSan and run under them
#   --debug-python  build into build-dbg for Debian's debug interpreter and run on it
#   --leak-hunt  on the debug interpreter, run the in-process tests repeatedly
#                and fail those whose reference count or reference-host handle
#                count grows with every run (the leakhunt plugin in tests/)
#   any other arguments go to pytest
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
cmake_args=()
sanitize=0
python=/usr/bin/python3
pytest_args=()
targets=("$root/tests")
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --debug-python) python=/usr/bin/python3.11-dbg ;;
    --leak-hunt)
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
exec "$python" -m pytest -q "${targets[@]}" "${pytest_args[@]}"
