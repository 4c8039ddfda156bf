#!/usr/bin/env bash
# Times a fast-mode veskan run on the bundled example and reports trials per second.
# The evaluations of the temperature steps come from the last progress line of the log; with
# symmetry P1 every trial costs one evaluation.
# Usage: [VESKAN=program] bench/veskan_run.sh [PRAXFILE] [extra veskan options]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
input=${1:-examples/ellipsoid.out}
shift || true
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")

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
start=$(date +%s.%N)
"$veskan" --mode=fast --quiet --prefix=bench "$@" "$input"
end=$(date +%s.%N)
evaluations=$(grep -o 'Eval: [0-9]*' bench.log | tail -1 | awk '{print $2}')
steps=$(grep -c '^Step:' bench.log)
awk -v e="$evaluations" -v s="$steps" -v t0="$start" -v t1="$end" 'BEGIN {
  t = t1 - t0
  printf "steps %d, trials %d, wall %.2f s, %.0f trials per second\n", s, e, t, e / t
}'
