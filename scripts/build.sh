#!/usr/bin/env bash
# Configures and builds the stage tree: scripts/build.sh --help.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'EOF'
Usage: scripts/build.sh [--target NAME]... [BUILD_DIR [CMAKE_ARGS...]] [-- ...]

Configures (CMake, Ninja) and builds BUILD_DIR, by default build/; a
relative BUILD_DIR is taken under the repository root, wherever this runs
from. Options may stand anywhere, before or after BUILD_DIR; `--` ends them,
and what follows it is BUILD_DIR (unless named before) and CMAKE_ARGS,
taken as they are (so a CMake option other than -DNAME=VALUE goes there).

Options:
  --target NAME  build that target only (again for more; also
                 --target=NAME); `stage` is what a run from the stage tree
                 needs. Without it, everything: the stage tree, the C++
                 unit tests and the benchmark floor.
  -h, --help     print this and exit, building nothing

CMAKE_ARGS (-DVARNOX_READY_TO_RUN=OFF ...) follow BUILD_DIR and configure
it, and the tree keeps them; a tree already configured is configured again
only when CMAKE_ARGS other than -DNAME=VALUE options it holds already are
given (the build itself configures again when a CMake file or the API
description changes).
EOF
}

die() {
  echo "build.sh: $1" >&2
  echo "build.sh: see scripts/build.sh --help" >&2
  exit 2
}

# Options may come anywhere, before or after BUILD_DIR; `--` ends them, and
# what follows is BUILD_DIR (unless named already) and CMAKE_ARGS as given.
# --help answers wherever it stands before `--`, before any other is judged.
for arg in "$@"; do
  case "$arg" in
    --) break ;;
    -h|--help) usage; exit 0 ;;
  esac
done
targets=()
build=""
cmake_args=()
positional() {
  if [ -z "$build" ]; then
    build="$1"
  else
    cmake_args+=("$1")
  fi
}
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift
        for arg in "$@"; do positional "$arg"; done
        break ;;
    --target)
      [ $# -ge 2 ] || die "--target needs a target name"
      targets+=(--target "$2")
      shift ;;
    --target=?*) targets+=(--target "${1#--target=}") ;;
    -D?*)
      [ -n "$build" ] || die "$1 configures a build directory: name the directory first (scripts/build.sh DIR $1)"
      cmake_args+=("$1") ;;
    -?*) die "unknown option '$1'" ;;
    *) positional "$1" ;;
  esac
  shift
done
[ -n "$build" ] || build=build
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
if needs_configure ${cmake_args[@]+"${cmake_args[@]}"}; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${cmake_args[@]+"${cmake_args[@]}"} >/dev/null
fi
cmake --build "$build" ${targets[@]+"${targets[@]}"}
