#!/usr/bin/env bash
# Builds the stage tree and the benchmark's native modules, then runs the
# call-path benchmark with the reference host quiet (no journal). Arguments go
# to bench/callpath.py (--instructions, --quick, --repeats N).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
"$root/scripts/build.sh" --target stage --target bench_modules
source "$root/scripts/env.sh" "$root/build/stage"
export VARNOX_REFHOST_QUIET=1
exec /usr/bin/python3 "$root/bench/callpath.py" "$@"
