# Sourced: points Python and the runtime host at a stage tree ($1, default build/stage).
_varnox_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VARNOX_STAGE="$(cd "${1:-$_varnox_root/build/stage}" && pwd)"
export VARNOX_STAGE
export PYTHONPATH="$VARNOX_STAGE/python${PYTHONPATH:+:$PYTHONPATH}"
export NETCORE_WRAPPER_NETCORE_DIR_varnox="$VARNOX_STAGE/runtime"
export NETCORE_WRAPPER_ASSEMBLY_DIR_varnox="$VARNOX_STAGE/assemblies"
unset _varnox_root
