# Sourced: points Python and the runtime host at a stage tree ($1, default
# build/stage; a relative one is taken under the repository root, as
# scripts/build.sh takes its build directory).
_varnox_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-build/stage}" in
  /*) VARNOX_STAGE="$(cd "$1" && pwd)" ;;
  *) VARNOX_STAGE="$(cd "$_varnox_root/${1:-build/stage}" && pwd)" ;;
esac
export VARNOX_STAGE
export PYTHONPATH="$VARNOX_STAGE/python${PYTHONPATH:+:$PYTHONPATH}"
export NETCORE_WRAPPER_NETCORE_DIR_varnox="$VARNOX_STAGE/runtime"
export NETCORE_WRAPPER_ASSEMBLY_DIR_varnox="$VARNOX_STAGE/assemblies"
unset _varnox_root
