#!/bin/sh
# Installs the Debian/Ubuntu packages the build and the tests need, if any are missing.
set -eu
packages="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev zlib1g-dev tmux"
# The real-terminal tests: a virtual X display, the terminals, typing and screenshots.
packages="$packages xvfb xterm alacritty libgl1-mesa-dri xdotool x11-utils x11-apps imagemagick fonts-dejavu-core xfonts-base"
# Measuring the cell form against libchafa (bench/chafa_cells) and redrawing its font table
# (tools/make_cell_font_masks.py).
packages="$packages libchafa-dev python3-pil"
[ "${LUMENOHM_FUZZ_DEPS:-}" = 1 ] && packages="$packages clang libclang-rt-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
