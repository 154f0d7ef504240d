#!/bin/sh
# Installs the Debian/Ubuntu packages that are missing for the groups named (default: program):
#   program  what the program needs to build and run
#   package  what `make deb` needs besides
#   test     what the tests and benchmarks need besides (the package check among them)
#   web      what `make web` needs besides (the page)
#   fuzz     what the fuzz targets and the format check need besides
# Root installs with apt-get, others through sudo; without either it says what to install.
set -eu

group_program="cmake g++ make pkg-config zlib1g-dev libsdl2-dev"
group_package="dpkg-dev file"
group_test="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux lintian"
# The real-terminal tests: a virtual X display, the terminals, typing and screenshots.
group_test="$group_test xvfb xterm alacritty libgl1-mesa-dri xdotool x11-utils x11-apps imagemagick"
group_test="$group_test fonts-dejavu-core xfonts-base"
# Measuring the cell form against libchafa (bench/chafa_cells) and redrawing its font table
# (tools/make_cell_font_masks.py).
group_test="$group_test libchafa-dev python3-pil"
# The window's tests: reading the window back through X, checking the desktop entry.
group_test="$group_test libx11-dev desktop-file-utils"
# The typical calculation under memcheck: reads of memory never written fail it.
group_test="$group_test valgrind"
# The web page: emscripten, and Node.js to run it; npm where Node.js came without it.
group_web="emscripten nodejs"
command -v npm >/dev/null 2>&1 || group_web="$group_web npm"
# The page's tests drive Debian's Chromium (puppeteer-core from npm, with the lockfile).
group_test="$group_test $group_web chromium"
# The fuzz targets, and the format check of CI.
group_fuzz="clang libclang-rt-dev clang-format"

packages="$group_program"
for group in "${@:-program}"; do
  case "$group" in
    program) ;;
    package) packages="$packages $group_package" ;;
    web) packages="$packages $group_web" ;;
    test) packages="$packages $group_package $group_test" ;;
    fuzz) packages="$packages $group_fuzz" ;;
    *) echo "install-deps: unknown group '$group' (program, package, web, test, fuzz)" >&2; exit 2 ;;
  esac
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: not a Debian or Ubuntu system; make sure these (or their" \
       "equivalents) are installed: $packages" >&2
  exit 0
fi
missing=""
for p in $packages; do
  case " $missing " in *" $p "*) continue ;; esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "install-deps: these packages are missing:$missing" >&2
  echo "install-deps: as root, run: apt-get update && apt-get install$missing" >&2
  exit 1
fi
echo "Installing:$missing"
# Another apt (an unattended upgrade, a second install) may hold its locks for a while: wait
# for them rather than fail. apt-get install waits when given a timeout; update does not
# wait for the package lists' lock, so it is tried again while it says that lock is held.
lock_wait=600
waited=0
until out=$($sudo env LC_ALL=C apt-get -o DPkg::Lock::Timeout=$lock_wait update -qq 2>&1); do
  case "$out" in
    *"Could not get lock"*) [ "$waited" -lt "$lock_wait" ] || { echo "$out" >&2; exit 1; } ;;
    *) echo "$out" >&2; exit 1 ;;
  esac
  [ "$waited" -gt 0 ] || echo "install-deps: waiting for another apt to finish" >&2
  sleep 1
  waited=$((waited + 1))
done
[ -z "$out" ] || echo "$out"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$lock_wait \
  install -y -qq $missing
