#!/usr/bin/env bash
# Times `lumenohm --batch` on one million lines against an awk one-liner that does only the
# arithmetic (no table lookup, no figures) on the same file, in turn, and prints each one's
# median wall time and their ratio. A Release build is measured.
#   scripts/batch_vs_awk.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-7}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumenohm lumenohm_tables >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
input="$scratch/lines.csv"

# supply,led,current,tolerance: LEDs of 1.5 to 3.5 V, up to 20 V above them, 5 to 305 mA.
awk 'BEGIN { srand(20); split("1 5 10", t, " ")
  for (i = 0; i < 1000000; i++) { d = 1.5 + rand() * 2
    printf "%.2f,%.2f,%.3f,%s\n", d + 0.5 + rand() * 20, d, 0.005 + rand() * 0.3, t[1 + int(rand() * 3)] } }' \
  >"$input"

ms() { local start end; start=$(date +%s%N); "$@" <"$input" >"$scratch/out"; end=$(date +%s%N)
       echo $(((end - start) / 1000000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

lumenohm_ms=() awk_ms=() json_ms=()
for ((i = 0; i < runs; i++)); do
  lumenohm_ms+=("$(ms "$build/lumenohm" --batch)")
  json_ms+=("$(ms "$build/lumenohm" --batch --json)")
  awk_ms+=("$(ms awk -F, '{ print ($1 - $2) / $3 }')")
done
l=$(printf '%s\n' "${lumenohm_ms[@]}" | median)
j=$(printf '%s\n' "${json_ms[@]}" | median)
a=$(printf '%s\n' "${awk_ms[@]}" | median)
echo "1000000 lines, median of $runs runs each, in turn:"
echo "  lumenohm --batch          $l ms"
echo "  lumenohm --batch --json   $j ms"
echo "  awk -F, '{ print (\$1 - \$2) / \$3 }'   $a ms ($(readlink -f "$(command -v awk)"))"
awk -v l="$l" -v j="$j" -v a="$a" 'BEGIN { printf "  ratio to awk: CSV %.2f, JSON Lines %.2f\n", l / a, j / a }'
