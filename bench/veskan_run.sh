#!/usr/bin/env bash
# Times fast-mode veskan runs on the bundled example and reports trials per second: for each
# symmetry (P1, P3 and P22; SYMMETRIES overrides the list) RUNS runs (3 by default), each printed,
# then the median of the runs. The evaluations of the temperature steps come from the last
# progress line of the log; with symmetry Pn every trial costs n evaluations (2n for Pn2).
# Usage: [VESKAN=program] [RUNS=n] [SYMMETRIES="P1 P3"] bench/veskan_run.sh [PRAXFILE] [extra veskan options]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
input=${1:-examples/ellipsoid.out}
shift || true
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")
runs=${RUNS:-3}
symmetries=${SYMMETRIES:-P1 P3 P22}

# VESKAN names an already built program; otherwise build/ is configured and built.
veskan=${VESKAN:-}
if [ -z "$veskan" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target veskan >/dev/null
  veskan=$root/build/veskan/veskan
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for symmetry in $symmetries; do
  rates=()
  for ((run = 1; run <= runs; ++run)); do
    start=$(date +%s.%N)
    "$veskan" --mode=fast --quiet --prefix=bench --symmetry="$symmetry" "$@" "$input"
    end=$(date +%s.%N)
    evaluations=$(grep -o 'Eval: [0-9]*' bench.log | tail -1 | awk '{print $2}')
    steps=$(grep -c '^Step:' bench.log)
    rate=$(awk -v e="$evaluations" -v t0="$start" -v t1="$end" 'BEGIN { printf "%.0f", e / (t1 - t0) }')
    rates+=("$rate")
    awk -v y="$symmetry" -v s="$steps" -v e="$evaluations" -v t0="$start" -v t1="$end" -v r="$rate" 'BEGIN {
      printf "%s: steps %d, trials %d, wall %.2f s, %d trials per second\n", y, s, e, t1 - t0, r
    }'
  done
  printf '%s\n' "${rates[@]}" | sort -n | awk -v y="$symmetry" '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s: median of %d runs: %.0f trials per second\n", y, NR, m
  }'
done
