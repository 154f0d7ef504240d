#!/usr/bin/env bash
# CPU used while lumenohm waits at an entry and at the Y/N prompt, and its peak memory.
#   scripts/idle_and_memory.sh BINARY [SECONDS]
set -euo pipefail
binary=$1
seconds=${2:-10}
session=lumenohm-idle-$$
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idle_percent() {
  local pid=$1 before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}

tmux new-session -d -s "$session" -x 80 -y 30 "$binary"
trap 'tmux kill-session -t "$session" 2>/dev/null || true' EXIT
sleep 0.5
pid=$(tmux display -p -t "$session" '#{pane_pid}')
tmux send-keys -t "$session" Enter
sleep 0.5
entry=$(idle_percent "$pid")
for keys in "" "12" "" "5"; do
  [ -n "$keys" ] && tmux send-keys -t "$session" -l "$keys"
  tmux send-keys -t "$session" Enter
  sleep 0.2
done
sleep 0.5
tmux capture-pane -p -t "$session" | grep -q "Do you wish to do another" || {
  echo "the result did not appear" >&2
  exit 1
}
prompt=$(idle_percent "$pid")
peak=$(awk '/VmHWM/ {print $2 " " $3}' "/proc/$pid/status")
rss=$(awk '/VmRSS/ {print $2 " " $3}' "/proc/$pid/status")
echo "CPU while waiting at an entry (${seconds} s): ${entry} %"
echo "CPU while waiting at the Y/N prompt (${seconds} s): ${prompt} %"
echo "peak resident memory (VmHWM) at the result: ${peak}; resident now: ${rss}"
