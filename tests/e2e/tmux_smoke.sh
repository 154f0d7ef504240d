#!/bin/sh
# Smoke test in a real terminal multiplexer: start the program in a detached tmux session,
# capture the pane, look for the title screen. Exit 77 (skipped) when tmux is missing.
set -u
binary=${1:?usage: tmux_smoke.sh path/to/lumenohm}

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux_smoke: SKIPPED: tmux is not installed"
  exit 77
fi

# A private server, so no user's tmux is touched and nothing is left behind.
socket="lumenohm-smoke-$$"
session="smoke"
cleanup() { tmux -L "$socket" kill-server >/dev/null 2>&1; }
trap cleanup EXIT INT TERM

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 100 -y 30 "$binary" || {
  echo "tmux_smoke: FAILED: could not start tmux"
  exit 1
}

capture() { tmux -L "$socket" capture-pane -p -t "$session"; }

found=""
i=0
while [ $i -lt 100 ]; do  # up to 10 s
  pane=$(capture 2>/dev/null) || pane=""
  case "$pane" in
    *VARNOK*"Press <ENTER> to continue."*) found=yes; break ;;
  esac
  sleep 0.1
  i=$((i + 1))
done

if [ -z "$found" ]; then
  echo "tmux_smoke: FAILED: the title screen did not appear; the pane showed:"
  capture 2>/dev/null
  exit 1
fi

for text in "LUMENOHM" "This program computes the resistor" "emitting diode with the proper current."; do
  case "$pane" in
    *"$text"*) ;;
    *) echo "tmux_smoke: FAILED: missing \"$text\""; printf '%s\n' "$pane"; exit 1 ;;
  esac
done

# Enter leaves the title screen for the entry form.
tmux -L "$socket" send-keys -t "$session" Enter
i=0
while [ $i -lt 50 ]; do
  pane=$(capture 2>/dev/null) || pane=""
  case "$pane" in
    *"This program computes"*) ;;
    *) break ;;
  esac
  sleep 0.1
  i=$((i + 1))
done
case "$pane" in
  *"This program computes"*) echo "tmux_smoke: FAILED: Enter did not leave the title screen"; exit 1 ;;
esac

echo "tmux_smoke: OK"
exit 0
