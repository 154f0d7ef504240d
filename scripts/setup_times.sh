#!/usr/bin/env bash
# Times `make run` and `make test` from a fresh clone of HEAD on two cores (taskset), with
# the packages already installed, and writes them as their section of docs/performance.md.
#   scripts/setup_times.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
sh scripts/install-deps.sh test
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/clone"

# time_runs COMMAND ENDS_WELL: min, median and max seconds of RUNS runs, each in a fresh
# clone; a run that ENDS_WELL (a command given the status and the log) denies ends the script.
time_runs() {
  local times=() start end status
  for _ in $(seq "$runs"); do
    rm -rf "$clone" && git clone -q "$PWD" "$clone"
    start=$(date +%s.%N)
    status=0
    (cd "$clone" && taskset -c 0,1 sh -c "$1" </dev/null >"$scratch/log" 2>&1) || status=$?
    end=$(date +%s.%N)
    if ! "$2" "$status" "$scratch/log"; then
      tail -n 30 "$scratch/log" >&2
      echo "setup_times: '$1' failed (status $status); nothing written" >&2
      exit 1
    fi
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%.1f | %.1f | %.1f", t[1], t[int((NR + 1) / 2)], t[NR] }'
}

# Without a terminal the program ends at once, saying it needs one: make run fails then.
reached_the_program() { grep -q "must be a terminal" "$2"; }
succeeded() { [ "$1" -eq 0 ]; }
run=$(time_runs "make run" reached_the_program)
tests_built=$(find "$clone/build" -type f -executable -name '*test*' | wc -l)
test=$(time_runs "make test" succeeded)

section="$scratch/section.md"
{
  echo "## Set-up from a fresh clone"
  echo
  echo "Written by \`scripts/setup_times.sh $runs\` on $(date -u +%F)" \
       "(commit $(git rev-parse --short HEAD)):"
  echo "each command in a fresh clone, pinned to two cores with \`taskset -c 0,1\` (of $(nproc)"
  echo "on the machine, shared with other work), the packages already installed. \`make run\`"
  echo "builds the program and what \`cmake --install\` takes ($tests_built test executables built)"
  echo "and ends at the program's \"must be a terminal\"; \`make test\` builds everything (the"
  echo "Release package too) and runs every test. Seconds over $runs run(s):"
  echo
  echo "| Command | Min [s] | Median [s] | Max [s] |"
  echo "|:---|---:|---:|---:|"
  echo "| \`make run\` | $run |"
  echo "| \`make test\` | $test |"
} >"$section"
# The new section takes the old one's place (up to the next section), or goes at the end.
awk -v section="$section" '
  function put() { while ((getline line < section) > 0) print line; done = 1 }
  /^## Set-up from a fresh clone$/ { put(); skipping = 1; next }
  skipping && /^## / { skipping = 0; print "" }
  !skipping { print }
  END { if (!done) { print ""; put() } }
' docs/performance.md >"$scratch/performance.md"
cp "$scratch/performance.md" docs/performance.md
echo "wrote the set-up section of docs/performance.md"
