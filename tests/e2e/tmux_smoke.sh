#!/bin/sh
# Smoke test in a real terminal multiplexer: start the program in a detached tmux session,
# capture the pane, and go from the title screen through one calculation to its end.
# Exit 77 (skipped) when tmux is missing.
set -u
binary=${1:?usage: tmux_smoke.sh path/to/lumenohm}

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux_smoke: SKIPPED: tmux is not installed"
  exit 77
fi

# A private server, so no user's tmux is touched and nothing is left behind.
socket="lumenohm-smoke-$$"
session="smoke"
work=$(mktemp -d) || exit 1
cleanup() { tmux -L "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT INT TERM

# The exit status comes through a file: tmux's own record of a dead pane's status is
# sometimes missing.
printf '%s\n' '"$1"' 'echo $? >"$2.tmp" && mv "$2.tmp" "$2"' >"$work/run"
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 100 -y 30 \
  "sh '$work/run' '$binary' '$work/status'" || {
  echo "tmux_smoke: FAILED: could not start tmux"
  exit 1
}

capture() { tmux -L "$socket" capture-pane -p -t "$session"; }

# Polls the pane until it shows the text, for up to $2 tenths of a second; $pane keeps it.
wait_for() {
  i=0
  while [ "$i" -lt "$2" ]; do
    pane=$(capture 2>/dev/null) || pane=""
    case "$pane" in *"$1"*) return 0 ;; esac
    sleep 0.1
    i=$((i + 1))
  done
  echo "tmux_smoke: FAILED: $3; the pane showed:"
  printf '%s\n' "$pane"
  exit 1
}
# Fails unless the last captured pane shows every text after the first argument (a label).
expect_texts() {
  what=$1
  shift
  for text in "$@"; do
    case "$pane" in
      *"$text"*) ;;
      *) echo "tmux_smoke: FAILED: $what lacks \"$text\""; printf '%s\n' "$pane"; exit 1 ;;
    esac
  done
}

wait_for "Press <ENTER> to continue." 100 "the title screen did not appear"
expect_texts "the title screen" "VARNOK" "LUMENOHM" "This program computes the resistor" \
  "emitting diode with the proper current."

# Inside tmux only DA1 is asked: tmux would take the kitty query for the pane's title.
case $(tmux -L "$socket" display -p -t "$session" '#{pane_title}') in
  *"Gi="*) echo "tmux_smoke: FAILED: the graphics query reached tmux as a pane title"; exit 1 ;;
esac

# Enter leaves the title screen for the entry form.
tmux -L "$socket" send-keys -t "$session" Enter
wait_for "LED voltage drop(in volts)=" 50 "Enter did not lead to the entry form"

# The typical calculation: empty drop, 12 volts, empty current, 5 %. Inside tmux the result
# is shown as cells: the values as text, the picture as block characters.
for keys in "" "12" "" "5"; do
  [ -n "$keys" ] && tmux -L "$socket" send-keys -t "$session" -l "$keys"
  tmux -L "$socket" send-keys -t "$session" Enter
  sleep 0.1
done
wait_for "Do you wish to do another Y/N" 50 "the result did not appear"
# The frame's left edge (U+2502), the ground's middle bar, the resistor's zigzag, the
# ohm sign after 560, the other two values.
expect_texts "the result" " 12 Volts" " 560 Ω" " 18 ma" "VRNK - LUMENOHM" "│" "╺━╸" "╱" "╲"

# N ends the program with status 0.
tmux -L "$socket" send-keys -t "$session" n
i=0
while [ $i -lt 50 ] && [ ! -f "$work/status" ]; do
  sleep 0.1
  i=$((i + 1))
done
status=$(cat "$work/status" 2>/dev/null) || status="none"
if [ "$status" != "0" ]; then
  echo "tmux_smoke: FAILED: N did not end the program with status 0 (status: $status)"
  exit 1
fi

echo "tmux_smoke: OK"
exit 0
