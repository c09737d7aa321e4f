#!/usr/bin/env bash
# Builds a CPython of another Debian release from its source package, with
# the test tools for it: scripts/python.sh --help.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'EOF'
Usage: scripts/python.sh VERSION

Builds CPython VERSION (3.9 or 3.13) once into a cache outside the checkout
and prints two lines: the interpreter, then the folder of its test tools
(pytest, pytest-xdist and openpyxl: Debian's pure-Python packages, for
PYTHONPATH). Later runs find both in the cache and build nothing.

  3.9   python3.9 of Debian 11 (bullseye); tools of Debian 12 (bookworm),
        the ones Debian's own python3.11 is tested with
  3.13  python3.13 of Debian 13 (trixie); tools of Debian 13, whose pytest
        knows the syntax trees of 3.12 and later

The source package comes from the machine's own Debian mirror (its apt
sources), through a sources list of this script's own: the machine's apt
setup is left as it is. The interpreter is built from the upstream tarball
of the package (configure --enable-shared, make, make install), with the
build dependencies it needs from Debian (scripts/bootstrap.sh installs
them). A step that fails stops the build with a message naming the step
and its log.

The cache is $VARNOX_PYTHON_CACHE, else $XDG_CACHE_HOME/varnox-python,
else ~/.cache/varnox-python.
EOF
}

die() {
  echo "python.sh: $1" >&2
  exit "${2:-1}"
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  3.9) source_suite=bullseye tools_suite=bookworm
       tools=(python3-pytest python3-pytest-xdist python3-execnet python3-pluggy python3-iniconfig
              python3-packaging python3-attr python3-exceptiongroup python3-tomli python3-py
              python3-more-itertools python3-openpyxl python3-et-xmlfile) ;;
  3.13) source_suite=trixie tools_suite=trixie
        tools=(python3-pytest python3-pytest-xdist python3-execnet python3-pluggy python3-iniconfig
               python3-packaging python3-openpyxl python3-et-xmlfile) ;;
  "") die "name the version to build: 3.9 or 3.13 (see scripts/python.sh --help)" 2 ;;
  *) die "no build of CPython '$1' is known here: 3.9 or 3.13 (see scripts/python.sh --help)" 2 ;;
esac
[ $# -eq 1 ] || die "one version only, not '$*'" 2
version="$1"
package="python$version"

cache="${VARNOX_PYTHON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnox-python}"
home="$cache/$version"
prefix="$home/prefix"
interpreter="$prefix/bin/python$version"
tools_dir="$home/tools"
tools_path="$tools_dir/usr/lib/python3/dist-packages"
logs="$home/logs"
mkdir -p "$home" "$logs"
# One build of a version at a time; a second run waits, then finds it built.
exec 9>"$home/.lock"
flock 9

# Runs a step with its output in its log; a failure names both and stops.
# The step runs in a subshell of its own outside any condition, so that its
# first failing command ends it.
step() {
  local name="$1" log="$logs/$2" status
  shift 2
  echo "python.sh: $package: $name" >&2
  set +e
  ( set -e; "$@" ) >"$log" 2>&1
  status=$?
  set -e
  if [ "$status" != 0 ]; then
    tail -n 15 "$log" >&2
    die "$package: $name failed; its log is $log"
  fi
}

# The URI and keyring of the machine's own Debian mirror, one a line: the
# first binary source of its own release in its apt sources, deb822 files
# (*.sources) before one-line lists.
read_mirror() {
  local codename file
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [ -n "$codename" ] || { echo "python.sh: /etc/os-release names no Debian release" >&2; return 1; }
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # one stanza a record: its fields, then whether it serves the release
    awk -v RS= -v codename="$codename" '{
      types = uris = suites = keyring = ""
      n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        split(lines[i], f, /[ \t]+/)
        if (f[1] == "Types:") types = " " substr(lines[i], 7) " "
        if (f[1] == "URIs:") uris = f[2]
        if (f[1] == "Suites:") suites = " " substr(lines[i], 8) " "
        if (f[1] == "Signed-By:") keyring = f[2]
      }
      if (types ~ / deb / && index(suites, " " codename " ") && uris != "") { print uris; print keyring; found = 1; exit }
    } END { exit !found }' "$file" && return 0
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI suite components...
    awk -v codename="$codename" '$1 == "deb" {
      keyring = ""; n = 2
      if ($2 ~ /^\[/) {
        for (; n <= NF; n++) {
          if ($n ~ /signed-by=/) { keyring = $n; sub(/.*signed-by=/, "", keyring); sub(/\]$/, "", keyring) }
          if ($n ~ /\]$/) { n++; break }
        }
      }
      if ($(n + 1) == codename) { print $n; print keyring; found = 1; exit }
    } END { exit !found }' "$file" && return 0
  done
  echo "python.sh: no apt source of Debian $codename in /etc/apt" >&2
  return 1
}

# apt, on the lists, cache and sources list of this version's build only.
apt_dir="$home/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
# apt drops to its own user for downloads, which cannot write to the cache of
# another user; the download is made as the user who runs this.
apt_options+=(-o APT::Sandbox::User="$(id -un)")

write_sources() {
  local mirror keyring options=""
  { read -r mirror; read -r keyring; } < <(read_mirror) || return 1
  [ -z "$keyring" ] || options="[signed-by=$keyring] "
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  {
    echo "deb-src ${options}$mirror $source_suite main"
    echo "deb ${options}$mirror $tools_suite main"
  } >"$apt_dir/sources.list"
}

apt_update() { apt-get "${apt_options[@]}" update; }

# The upstream tarball of the source package (not its signature).
tarball() {
  local file
  for file in "$home/source"/*.orig.tar.*; do
    case "$file" in *.asc) ;; *) [ -f "$file" ] && echo "$file" && return 0 ;; esac
  done
  echo "python.sh: the source package holds no upstream tarball" >&2
  return 1
}

fetch_source() {
  rm -rf "$home/source" && mkdir -p "$home/source"
  (cd "$home/source" && apt-get "${apt_options[@]}" source --download-only "$package")
  tarball >/dev/null
}

fetch_tools() {
  rm -rf "$home/debs" "$tools_dir" && mkdir -p "$home/debs"
  (cd "$home/debs" && apt-get "${apt_options[@]}" download "${tools[@]}")
  local deb
  for deb in "$home/debs"/*.deb; do dpkg-deb -x "$deb" "$tools_dir"; done
  [ -d "$tools_path/pytest" ] && [ -d "$tools_path/openpyxl" ]
}

unpack_source() {
  rm -rf "$home/build" && mkdir -p "$home/build"
  tar -xf "$(tarball)" -C "$home/build" --strip-components=1
}

configure_source() {
  # The interpreter finds its own shared library wherever it is started from.
  (cd "$home/build" && ./configure --prefix="$prefix" --enable-shared --without-ensurepip \
     LDFLAGS="-Wl,-rpath,$prefix/lib")
}

compile_source() { make -C "$home/build" -j "$(nproc)"; }

install_build() {
  rm -rf "$prefix"
  make -C "$home/build" install
  # what the module and its tests need of the interpreter's own modules
  "$interpreter" -c "import ctypes, decimal, test.list_tests, uuid, zlib"
}

if [ ! -f "$prefix/.built" ] || [ ! -f "$tools_dir/.fetched" ]; then
  step "reading the machine's Debian mirror" sources.log write_sources
  suites="$source_suite"
  [ "$tools_suite" = "$source_suite" ] || suites="$source_suite and $tools_suite"
  step "fetching the package lists of $suites" update.log apt_update
fi
if [ ! -f "$prefix/.built" ]; then
  step "installing the build dependencies" dependencies.log \
    "$root/scripts/bootstrap.sh" gcc make xz-utils libffi-dev zlib1g-dev libbz2-dev liblzma-dev libssl-dev \
    libsqlite3-dev libreadline-dev libncurses-dev uuid-dev libexpat1-dev
  step "fetching the source package $package of $source_suite" source.log fetch_source
  step "unpacking the upstream tarball" unpack.log unpack_source
  step "configuring" configure.log configure_source
  step "compiling (make)" make.log compile_source
  step "installing into $prefix" install.log install_build
  touch "$prefix/.built"
  rm -rf "$home/build"
fi
if [ ! -f "$tools_dir/.fetched" ]; then
  step "fetching the test tools of $tools_suite" tools.log fetch_tools
  touch "$tools_dir/.fetched"
fi
echo "$interpreter"
echo "$tools_path"
