#!/usr/bin/env bash
# Configures and builds the stage tree.
#   build.sh [--target NAME]... [BUILD_DIR [CMAKE_ARGS...]]
# BUILD_DIR defaults to build; a relative one is taken under the repository
# root, wherever this runs from. CMAKE_ARGS (-DVARNOX_READY_TO_RUN=OFF ...)
# configure it, and the tree keeps them; a tree already configured is
# configured again only when CMAKE_ARGS other than -DNAME=VALUE options it
# holds already are given (the build itself configures again when a CMake
# file or the API description changes). --target builds
# that target only, `stage` being what a run from the stage tree needs;
# without it, everything (the C++ unit tests and the benchmark floor too).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
while [ $# -gt 0 ] && [ "$1" = --target ]; do
  if [ $# -lt 2 ]; then
    echo "build.sh: --target needs a target name" >&2
    exit 2
  fi
  targets+=(--target "$2")
  shift 2
done
build="${1:-build}"
shift || true
case "$build" in
  /*) ;;
  *) build="$root/$build" ;;
esac
# Whether the tree must be configured: not yet, or an argument it does not hold.
needs_configure() {
  [ -f "$build/build.ninja" ] && [ -f "$build/CMakeCache.txt" ] || return 0
  local arg name value
  for arg in "$@"; do
    case "$arg" in
      -D*=*) name="${arg#-D}"; name="${name%%=*}"; name="${name%%:*}"; value="${arg#*=}" ;;
      *) return 0 ;;
    esac
    grep -qxF "$value" <(sed -n "s/^$name:[A-Z]*=//p" "$build/CMakeCache.txt") || return 0
  done
  return 1
}
if needs_configure "$@"; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build" "${targets[@]}"
