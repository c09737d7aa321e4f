#!/usr/bin/env bash
# Finds a CPython of another version, and the test tools for it:
# scripts/python.sh --help.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'EOF'
Usage: scripts/python.sh VERSION

Finds CPython VERSION (3.6, 3.8, 3.9, 3.10, 3.12 or 3.13) and the test tools
for it (pytest, pytest-xdist and openpyxl: Debian's pure-Python packages, for
PYTHONPATH), and prints two lines: the interpreter, then the folder of its
tools. The tools are fetched once into a cache outside the checkout; later
runs find them there.

The interpreter is the machine's own of that version, through pyenv
(`pyenv prefix VERSION`; pyenv is found on PATH, else in $PYENV_ROOT or
~/.pyenv). Where the machine has none, 3.9 and 3.13 are built once into the
cache from the source package of a Debian release, and any other version
stops with a message naming what is missing:

  3.9   python3.9 of Debian 11 (bullseye)
  3.13  python3.13 of Debian 13 (trixie)

The tools are those of a Debian release whose pytest supports the version:

  3.6          Debian 11 (bullseye): pytest 6.0.2, pytest-xdist 2.2.0 and
               openpyxl 3.0.3, with what they need before 3.8
  3.8 to 3.13  Debian 13 (trixie): pytest 8.3, with exceptiongroup and, as
               trixie's is compiled for 3.13 only, tomli of Debian 12
               (bookworm), both for the versions before 3.11

Packages come from the machine's own Debian mirror (its apt sources),
through sources lists of this script's own: the machine's apt setup is left
as it is. An interpreter is built from the upstream tarball of its source
package (configure --enable-shared, make, make install), with the build
dependencies it needs from Debian (scripts/bootstrap.sh installs them). A
step that fails stops the run with a message naming the step and its log.

The cache is $VARNOX_PYTHON_CACHE, else $XDG_CACHE_HOME/varnox-python,
else ~/.cache/varnox-python.
EOF
}

die() {
  echo "python.sh: $1" >&2
  exit "${2:-1}"
}

versions="3.6, 3.8, 3.9, 3.10, 3.12 or 3.13"
# The Debian release the interpreter is built from where the machine has
# none (none: it cannot be), and the set of test tools it takes.
source_suite=""
case "${1:-}" in
  -h|--help) usage; exit 0 ;;
  3.6) tools_set=bullseye ;;
  3.8|3.10|3.12) tools_set=trixie ;;
  3.9) tools_set=trixie source_suite=bullseye ;;
  3.13) tools_set=trixie source_suite=trixie ;;
  "") die "name the version: $versions (see scripts/python.sh --help)" 2 ;;
  *) die "no CPython '$1' is known here: $versions (see scripts/python.sh --help)" 2 ;;
esac
[ $# -eq 1 ] || die "one version only, not '$*'" 2
version="$1"
package="python$version"
case "$tools_set" in
  bullseye)
    tools_suites=(bullseye)
    tools=(python3-pytest python3-pytest-xdist python3-pytest-forked python3-execnet python3-apipkg
           python3-pluggy python3-py python3-attr python3-more-itertools python3-packaging python3-pyparsing
           python3-six python3-toml python3-iniconfig python3-importlib-metadata python3-zipp
           python3-openpyxl python3-jdcal python3-et-xmlfile) ;;
  trixie)
    tools_suites=(trixie bookworm)
    tools=(python3-pytest/trixie python3-pytest-xdist/trixie python3-execnet/trixie python3-pluggy/trixie
           python3-iniconfig/trixie python3-packaging/trixie python3-exceptiongroup/trixie
           python3-tomli/bookworm python3-openpyxl/trixie python3-et-xmlfile/trixie) ;;
esac

cache="${VARNOX_PYTHON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/varnox-python}"
home="$cache/$version"
prefix="$home/prefix"
tools_home="$cache/tools-$tools_set"
tools_dir="$tools_home/tree"
tools_path="$tools_dir/usr/lib/python3/dist-packages"
mkdir -p "$cache"
# One run at a time over the cache; a second run waits, then finds it done.
exec 9>"$cache/.lock"
flock 9

# Runs a step with its output in its log; a failure names both and stops.
# The step runs in a subshell of its own outside any condition, so that its
# first failing command ends it.
step() {
  local name="$1" log="$2" status
  shift 2
  mkdir -p "$(dirname "$log")"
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

# The machine's own interpreter of this version, through pyenv, or nothing.
machine_interpreter() {
  local pyenv found
  pyenv="$(command -v pyenv || true)"
  [ -n "$pyenv" ] || pyenv="${PYENV_ROOT:-$HOME/.pyenv}/bin/pyenv"
  [ -x "$pyenv" ] || return 0
  found="$("$pyenv" prefix "$version" 2>/dev/null)" || return 0
  [ -x "$found/bin/python$version" ] && echo "$found/bin/python$version"
  return 0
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

# apt, on the lists, cache and sources list of one folder of the cache only
# (apt_dir), which write_sources fills; the packages installed on the
# machine are none of its business (an empty dpkg status), so that a download
# takes the version of the suites named, not the one installed.
apt_in_dir() {
  # apt drops to its own user for downloads, which cannot write to the cache
  # of another user; the download is made as the user who runs this.
  apt-get -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null \
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" \
          -o "Dir::State::status=$apt_dir/status" -o "APT::Sandbox::User=$(id -un)" "$@"
}

# write_sources TYPE SUITE...: one line of TYPE (deb, deb-src) a suite.
write_sources() {
  local type="$1" mirror keyring options="" suite
  shift
  { read -r mirror; read -r keyring; } < <(read_mirror) || return 1
  [ -z "$keyring" ] || options="[signed-by=$keyring] "
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/status"
  for suite in "$@"; do echo "$type ${options}$mirror $suite main"; done >"$apt_dir/sources.list"
}

apt_update() { apt_in_dir update; }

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
  (cd "$home/source" && apt_in_dir source --download-only "$package")
  tarball >/dev/null
}

fetch_tools() {
  rm -rf "$tools_home/debs" "$tools_dir" && mkdir -p "$tools_home/debs"
  (cd "$tools_home/debs" && apt_in_dir download "${tools[@]}")
  local deb
  for deb in "$tools_home/debs"/*.deb; do dpkg-deb -x "$deb" "$tools_dir"; done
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

# The suites named in a list: "a", "a and b".
suites_text() {
  local text="$1"
  shift
  [ $# -eq 0 ] || text="$text and $*"
  echo "$text"
}

interpreter="$(machine_interpreter)"
if [ -z "$interpreter" ]; then
  [ -n "$source_suite" ] ||
    die "the machine has no CPython $version: pyenv lists none (pyenv versions), and only 3.9 and 3.13 are built here from Debian's source packages; install CPython $version with pyenv (pyenv install $version)"
  interpreter="$prefix/bin/python$version"
  if [ ! -f "$prefix/.built" ]; then
    logs="$home/logs"
    apt_dir="$home/apt"
    step "reading the machine's Debian mirror" "$logs/sources.log" write_sources deb-src "$source_suite"
    step "fetching the package lists of $source_suite" "$logs/update.log" apt_update
    step "installing the build dependencies" "$logs/dependencies.log" \
      "$root/scripts/bootstrap.sh" gcc make xz-utils libffi-dev zlib1g-dev libbz2-dev liblzma-dev libssl-dev \
      libsqlite3-dev libreadline-dev libncurses-dev uuid-dev libexpat1-dev
    step "fetching the source package $package of $source_suite" "$logs/source.log" fetch_source
    step "unpacking the upstream tarball" "$logs/unpack.log" unpack_source
    step "configuring" "$logs/configure.log" configure_source
    step "compiling (make)" "$logs/make.log" compile_source
    step "installing into $prefix" "$logs/install.log" install_build
    touch "$prefix/.built"
    rm -rf "$home/build"
  fi
fi
if [ ! -f "$tools_dir/.fetched" ]; then
  logs="$tools_home/logs"
  apt_dir="$tools_home/apt"
  step "reading the machine's Debian mirror" "$logs/sources.log" write_sources deb "${tools_suites[@]}"
  step "fetching the package lists of $(suites_text "${tools_suites[@]}")" "$logs/update.log" apt_update
  step "fetching the test tools of $(suites_text "${tools_suites[@]}")" "$logs/tools.log" fetch_tools
  touch "$tools_dir/.fetched"
fi
echo "$interpreter"
echo "$tools_path"
