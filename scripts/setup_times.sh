#!/usr/bin/env bash
# Times `make run` and `make test` from a fresh clone of HEAD on two cores (taskset), with
# the packages already installed, and writes them as their section of docs/performance.md.
#   scripts/setup_times.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
command -v hyperfine >/dev/null || { echo "setup_times: needs hyperfine" >&2; exit 1; }
sh scripts/install-deps.sh test
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone="$scratch/clone"
prepare="rm -rf '$clone' && git clone -q '$PWD' '$clone'"

# Without a terminal the program ends at once, saying it needs one: make run fails then.
hyperfine --ignore-failure --runs "$runs" --style basic --export-markdown "$scratch/run.md" \
  --prepare "$prepare" -n "make run" \
  "cd '$clone' && taskset -c 0,1 make run </dev/null >/dev/null 2>&1"
tests_built=$(find "$clone/build" -type f -executable -name '*test*' | wc -l)
hyperfine --runs "$runs" --style basic --export-markdown "$scratch/test.md" \
  --prepare "$prepare" -n "make test" \
  "cd '$clone' && taskset -c 0,1 make test </dev/null >/dev/null 2>&1"

section="$scratch/section.md"
{
  echo "## Set-up from a fresh clone"
  echo
  echo "Written by \`scripts/setup_times.sh $runs\` on $(date -u +%F)" \
       "(commit $(git rev-parse --short HEAD)):"
  echo "each command in a fresh clone, pinned to two cores with \`taskset -c 0,1\`, the packages"
  echo "already installed. \`make run\` builds the program and its tables only ($tests_built test"
  echo "executables built) and ends at the program's \"must be a terminal\"; \`make test\` builds"
  echo "everything (the Release package too) and runs every test."
  echo
  # Two runs of hyperfine: its "Relative" column would compare each with itself.
  { cat "$scratch/run.md"; tail -n +3 "$scratch/test.md"; } |
    awk -F '|' -v OFS='|' '{ NF = 5; print $0 "|" }'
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
