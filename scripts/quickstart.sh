#!/usr/bin/env bash
# Builds the stage tree (the stage target only: what the quick-start runs) and
# runs the quick-start on the reference host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
"$root/scripts/build.sh" --target stage
source "$root/scripts/env.sh"
exec /usr/bin/python3 "$root/examples/quickstart.py"
