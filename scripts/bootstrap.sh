#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages. Idempotent:
# packages already present are not fetched again.
set -euo pipefail

packages=(cmake ninja-build g++ python3 python3-dev python3-pytest python3.11-dbg libpython3.11-dbg libgtest-dev)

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
