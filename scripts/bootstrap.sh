#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need from Debian's packages, and the
# packages named as arguments (scripts/python.sh names the build dependencies of an
# interpreter). Idempotent: packages already present are not fetched again. The .NET SDK is a
# prerequisite: the module hosts its runtime and the interop assembly is built
# with it.
set -euo pipefail

if ! command -v dotnet >/dev/null 2>&1 || ! dotnet --list-sdks 2>/dev/null | grep -q .; then
  echo "bootstrap: the .NET SDK is missing. Install the .NET SDK (version 8 or later, with the" >&2
  echo "Microsoft.NETCore.App runtime) so that 'dotnet' is on PATH, then run this again." >&2
  exit 1
fi

packages=(cmake ninja-build g++ python3 python3-dev python3-pytest python3-openpyxl python3-pil python3.11-dbg libpython3.11-dbg libgtest-dev
          valgrind pybind11-dev libpython3.11-testsuite python3-pytest-xdist "$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
