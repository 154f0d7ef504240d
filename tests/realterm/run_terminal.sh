#!/bin/sh
# One typical calculation in a real terminal emulator on a private virtual X display: type it
# as a person would, photograph the result screen and check its circuit: every part must have
# its shape (a zigzag that turns, a triangle on its bar ...), and an image must also keep the
# model's lines within 3 px. The cell forms draw each part as a symbol a cell can hold, not at
# its pixels, so their line scores are shown, not required. Exit 0 when the circuit is
# legible, 1 when not (or nothing came), 77 without Xvfb.
#   run_terminal.sh SETUP PROGRAM LINE_SCORE SCREEN_HELPER PICTURE OUT_DIR [SHOTS_DIR]
set -u
setup=$1 program=$2 line_score=$3 helper=$4 picture=$5 out=$6 shots=${7:-}
min=0.85

# cols rows: the window in cells; border: pixels around the text area; form: what the
# program is expected to choose there (cells: the 80x30 grid at the top left; image: found
# by its frame; cells-found: cells where the grid's place in the window is not known, found
# by the frame as for an image). The command ends where the program's path goes.
# window_class: find the window by its class, for a terminal whose window belongs to a
# server process and not to the one started; window_size: pixels to resize the window to.
locale=C.UTF-8 tmux_socket="" window_class="" window_size=""
case $setup in
  xterm-sixel-10x20)  # 2x would be 1280x960, beyond xterm's 1000x1000 sixel limit
    cols=128 rows=48 border=2 form=image
    set -- xterm -ti vt340 -fn 10x20 -geometry 128x48 -e ;;
  xterm-sixel-6x13)
    cols=100 rows=40 border=2 form=image
    set -- xterm -ti vt340 -fn 6x13 -geometry 100x40 -e ;;
  xterm-dejavu)
    cols=90 rows=34 border=2 form=cells
    set -- xterm -fa 'DejaVu Sans Mono' -fs 12 -geometry 90x34 -e ;;
  xterm-fixed)
    cols=80 rows=30 border=2 form=cells
    set -- xterm -geometry 80x30 -e ;;
  alacritty)
    cols=80 rows=30 border=0 form=cells
    set -- env LIBGL_ALWAYS_SOFTWARE=1 alacritty --config-file /dev/null \
      -o window.dimensions.columns=80 -o window.dimensions.lines=30 -e ;;
  # Tried by hand, not in the suite:
  xterm-dejavu-100x40)  # DejaVu Sans Mono in a larger window
    cols=100 rows=40 border=2 form=cells
    set -- xterm -fa 'DejaVu Sans Mono' -fs 12 -geometry 100x40 -e ;;
  xterm-80x24)  # the commonest default: rows of background left out, the grid found by the frame
    cols=80 rows=24 border=2 form=cells-found
    set -- xterm -geometry 80x24 -e ;;
  xterm-lang-c)  # a locale without UTF-8
    cols=80 rows=30 border=2 form=cells locale=C
    set -- xterm -geometry 80x30 -e ;;
  xterm-tmux)  # one row more for tmux's status line
    cols=80 rows=31 border=2 form=cells tmux_socket=$out/tmux.sock
    set -- xterm -geometry 80x31 -e tmux -S "$tmux_socket" -f /dev/null new-session ;;
  xterm-screen)  # GNU screen, UTF-8 inside, no start-up message
    cols=80 rows=30 border=2 form=cells
    set -- xterm -geometry 80x30 -e screen -q -U ;;
  mlterm)
    cols=100 rows=40 border=2 form=image
    set -- mlterm --sbmod=none -g 100x40 -e ;;
  kitty)
    cols=100 rows=40 border=0 form=image
    set -- env LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o initial_window_width=100c \
      -o initial_window_height=40c ;;
  gnome-terminal)  # VTE; its window belongs to gnome-terminal-server, on a session bus of its own
    cols=80 rows=30 border=0 form=cells-found window_class=gnome-terminal
    set -- dbus-run-session -- gnome-terminal --wait --geometry=80x30 -- ;;
  urxvt)  # its default font, no scroll bar
    cols=80 rows=30 border=2 form=cells
    set -- urxvt +sb -geometry 80x30 -e ;;
  st)  # its default font
    cols=80 rows=30 border=2 form=cells
    set -- stterm -g 80x30 -e ;;
  qterminal)  # its own font; its window (58x15 cells) made larger; the grid found by the frame
    cols=80 rows=30 border=0 form=cells-found window_class=qterminal window_size="1000 760"
    set -- qterminal -e ;;
  *) echo "unknown set-up $setup" >&2; exit 2 ;;
esac

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed, so no real terminal can be tried" >&2
  echo "SKIPPED: install the test packages: sh scripts/install-deps.sh" >&2
  exit 77
fi
terminal=$1
[ "$1" = env ] && terminal=$3
[ "$1" = dbus-run-session ] && terminal=$3
for tool in "$terminal" xdotool xwininfo import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

for file in "$program" "$line_score" "$helper"; do
  [ -x "$file" ] || { echo "FAIL: $file is not built" >&2; exit 1; }
done
rm -rf "$out" && mkdir -p "$out" || exit 1
xvfb_pid="" term_pid=""
cleanup() {
  [ -n "$tmux_socket" ] && tmux -S "$tmux_socket" kill-server 2>/dev/null
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null && wait "$term_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL ($setup): $*" >&2
  # Xvfb notes each display it found taken on its way to a free one: not worth showing.
  for log in "$out"/terminal.log "$out"/xvfb.log; do
    grep -v '^_XSERVTrans' "$log" >"$log.shown" 2>/dev/null
    [ -s "$log.shown" ] && { echo "--- $log" >&2; tail -n 30 "$log.shown" >&2; }
  done
  exit 1
}

# Polls `condition` every 0.1 s until it holds or $1 seconds have passed.
wait_for() {
  deadline=$(( $(date +%s) + $1 )); shift
  until "$@"; do
    [ "$(date +%s)" -lt $deadline ] || return 1
    sleep 0.1
  done
}

# The X server picks a free display and tells it on the descriptor; -noreset keeps it from
# restarting (and refusing clients a moment) each time its last client has gone.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$out/display" \
  >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
# A whole line: the number and its newline.
displayed() { [ "$(wc -l <"$out/display")" -ge 1 ]; }
wait_for 10 displayed || fail "Xvfb gave no display"
DISPLAY=:$(head -n 1 "$out/display")
export DISPLAY
# And the server answers, before any client tries.
wait_for 10 xwininfo -root >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
LANG=$locale LC_ALL=$locale
export LANG LC_ALL

"$@" "$program" >"$out/terminal.log" 2>&1 &
term_pid=$!
window() {
  kill -0 "$term_pid" 2>/dev/null || fail "the terminal exited"
  if [ -n "$window_class" ]; then
    wid=$(xdotool search --onlyvisible --class "$window_class" 2>/dev/null | tail -n 1)
  else
    wid=$(xdotool search --onlyvisible --pid "$term_pid" 2>/dev/null | tail -n 1)
  fi
  [ -n "$wid" ]
}
wait_for 20 window || fail "no terminal window within 20 s"
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null ||
  fail "the terminal window takes no focus"
# shellcheck disable=SC2086  # width and height, two words
[ -n "$window_size" ] && { timeout 10 xdotool windowsize --sync "$wid" $window_size ||
  fail "the terminal window cannot be resized"; }

# The window's size before the program may change it tells the font's cell size.
size() { xwininfo -id "$wid" | sed -n "s/^  $1: *//p"; }
cell_w=$(( ($(size Width) - 2 * border) / cols ))
cell_h=$(( ($(size Height) - 2 * border) / rows ))

shot() { timeout 10 import -window "$wid" -depth 8 "ppm:$out/shot.ppm" 2>>"$out/terminal.log"; }
showing() { shot && [ "$("$helper" state "$out/shot.ppm")" = "$1" ]; }
# The same picture twice in a row: an image has finished arriving.
settled() {
  cp "$out/shot.ppm" "$out/previous.ppm" 2>/dev/null
  showing result && cmp -s "$out/shot.ppm" "$out/previous.ppm"
}

wait_for 30 showing title || fail "no title screen within 30 s (see $out/shot.ppm)"
timeout 10 xdotool key Return
wait_for 15 showing form || fail "no entry form within 15 s (see $out/shot.ppm)"
# Empty drop, 12 V, empty current, tolerance 5.
timeout 10 xdotool key Return 1 2 Return Return 5 Return
got_result=yes
wait_for 30 settled || got_result=no

"$helper" png "$out/shot.ppm" "$out/result.png"
if [ -n "$shots" ]; then
  mkdir -p "$shots" && cp "$out/result.png" "$shots/$setup.png"
fi
if [ "$form" = cells ]; then
  where="--area $border,$border,$((80 * cell_w)),$((30 * cell_h))"
  required=""
elif [ "$form" = cells-found ]; then
  where=--find
  required=""
else
  where=--find
  required="--min $min"
fi
blue=$("$helper" blue "$out/shot.ppm")
echo "$setup: cells of ${cell_w}x${cell_h} px, $form form expected, blue $blue"
# shellcheck disable=SC2086  # $where and $required are two words on purpose
"$line_score" $where --strokes $required --shapes --save "$out/scored.ppm" "$picture" \
  "$out/shot.ppm" >"$out/score.txt"
scored=$?
cat "$out/score.txt"
[ $got_result = yes ] || fail "no settled result screen within 30 s (see $out/result.png)"
[ $scored -eq 0 ] || fail "the circuit is not legible (see $out/result.png)"
if [ "$form" = image ]; then
  # An image as large as fits: the text area, 4:3, and xterm's 1000x1000 sixel limit.
  best=$((cols * cell_w))
  [ $((rows * cell_h * 4 / 3)) -lt $best ] && best=$((rows * cell_h * 4 / 3))
  [ 1000 -lt $best ] && best=1000
  width=$(sed -n 's/^picture at [^ ]* size \([0-9]*\).*/\1/p' "$out/score.txt")
  [ "${width:-0}" -ge $((best * 9 / 10)) ] ||
    fail "the picture is ${width:-no} px wide where ${best} px fit (see $out/result.png)"
fi
echo "$setup: legible"
