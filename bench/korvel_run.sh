#!/usr/bin/env bash
# Times korvel6's trials on the bundled example (examples/korvel6, its command file, the console
# questions at their defaults): RUNS runs (7 by default) of each program named in KORVEL (default:
# build/korvel/korvel6, built first), the programs taking turns run by run, so that a loaded
# machine slows them alike. Each run prints the CPU time per trial of its annealing step (the
# step line's CPU time over its trials); then each program's minimum. SYMMETRY answers the
# symmetry question (P1 by default).
# Usage: [KORVEL="new/korvel6 old/korvel6"] [RUNS=n] [SYMMETRY=P3] bench/korvel_run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-7}

programs=${KORVEL:-}
if [ -z "$programs" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target korvel6 >/dev/null
  programs=$root/build/korvel/korvel6
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((run = 1; run <= runs; ++run)); do
  for program in $programs; do
    folder=$(mktemp -d "$work/run.XXXXXX")
    cp examples/korvel6/* "$folder"/
    (cd "$folder" && printf '%s\n' "${SYMMETRY:-}" | "$program" complex.cmd >/dev/null 2>&1)
    grep ' j:   1 T:' "$folder/complex.log" | awk -v p="$program" '{
      for (i = 1; i < NF; ++i) { if ($i == "Eva:") trials = $(i + 1); if ($i == "CPU:") cpu = $(i + 1) }
      printf "%s: %d trials, CPU %.3f s, %.1f us per trial\n", p, trials, cpu, 1e6 * cpu / trials
    }' | tee -a "$work/times"
    rm -rf "$folder"
  done
done
for program in $programs; do
  grep -F "$program: " "$work/times" | awk -v p="$program" '{ t = $(NF - 3); if (NR == 1 || t < m) m = t }
    END { printf "%s: minimum of %d runs: %.1f us per trial\n", p, NR, m }'
done
