#!/usr/bin/env bash
# Measures start-up, bytes and time per screen and per typed character, idle CPU and peak
# memory on a Release build, and writes docs/performance.md.
#   scripts/performance.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
sh scripts/install-deps.sh test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

bench() {  # name, binary, args...
  echo "### $1"
  echo
  echo '```'
  echo "\$ ${2#"$build/"} ${*:3}"
  "$2" "${@:3}" --benchmark_counters_tabular=true 2>/dev/null | sed -n '/^Benchmark\|^---\|^BM_/p'
  echo '```'
  echo
}

# The sections after this script's own are written by hand or by scripts/setup_times.sh:
# keep them.
kept=$(awk '/^## / { if (own) keep = 1 } /^## Idle CPU and peak memory$/ { own = 1 } keep' \
       docs/performance.md || true)
{
  echo "# Performance"
  echo
  echo "Written by \`scripts/performance.sh\` (Release build) on $(date -u +%F):"
  echo "$(nproc) cores, $(uname -m), $(g++ --version | head -n 1)."
  echo "Each section shows the command that produced it, run from the build directory."
  echo
  echo "## Start to the first frame, against a baseline"
  echo
  echo "The program and a baseline that only writes the same title-screen bytes and ends,"
  echo "side by side on the same pseudo-terminal harness:"
  echo
  echo '```'
  echo "\$ bench/start_vs_baseline 30"
  "$build/bench/start_vs_baseline" 30
  echo '```'
  echo
  echo "## Bytes and time per screen and per typed character"
  echo
  bench "Terminal output (title in truecolour / xterm-256 / ANSI-16 / truecolour in 7 bits; one typed character; the form over the title and whole; start to first frame; last Enter to the finished result in each graphics form: 0 cells, 1 sixel, 2 kitty)" \
    "$build/bench/terminal_bench"
  bench "Graphics encoders alone (the 640x480 picture)" "$build/bench/terminal_graphics_bench"
  bench "One nearest-value lookup in the 1 % table" "$build/bench/calc_bench"
  echo "## Idle CPU and peak memory"
  echo
  echo '```'
  echo "\$ scripts/idle_and_memory.sh lumenohm 10"
  scripts/idle_and_memory.sh "$build/lumenohm" 10
  echo '```'
  echo
  echo "Binary size: $(stat -c %s "$build/lumenohm") bytes (lumenohm, Release, not stripped)."
} > docs/performance.md
[ -z "$kept" ] || printf '\n%s\n' "$kept" >> docs/performance.md
echo "wrote docs/performance.md"
