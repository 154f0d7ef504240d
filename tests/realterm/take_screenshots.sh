#!/bin/sh
# Every set-up, the suite's and those tried by hand, one after the other: each result
# screenshot copied to SHOTS_DIR (docs/terminals) and the scores printed, pass or fail.
#   tests/realterm/take_screenshots.sh [BUILD_DIR [SHOTS_DIR]]
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
shots=${2:-$root/docs/terminals}
for setup in xterm-sixel-10x20 xterm-sixel-6x13 xterm-dejavu xterm-fixed alacritty \
             xterm-dejavu-100x40 xterm-80x24 xterm-lang-c xterm-tmux xterm-screen mlterm kitty gnome-terminal urxvt st; do
  sh "$here/run_terminal.sh" "$setup" "$build/lumenohm" "$build/tests/support/line_score" \
    "$build/tests/realterm/realterm_screen" "$root/present/testdata/circuit_diagram.png" \
    "$build/tests/realterm/$setup" "$shots" 2>&1 | grep -v '^_XSERV'
done

