#!/usr/bin/env bash
# Times the annealing trials of korvel6 or trelk8e on its bundled example's command-file run:
# examples/korvel6 with complex.cmd, the console questions at their defaults and SYMMETRY (P1 by
# default) answering the symmetry question; examples/trelk8e with protein.cmd and answers.txt.
# RUNS runs (7 by default) of each program named in PROGRAMS (default: the one in build/, built
# first), the programs taking turns run by run, so that a loaded machine slows them alike. Each run
# prints the CPU time per trial of its annealing step (the step line's CPU time over its trials);
# then each program's minimum.
# Usage: [PROGRAMS="new/korvel6 old/korvel6"] [RUNS=n] [SYMMETRY=P3] bench/trial_times.sh korvel6|trelk8e
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-7}

case "${1:-}" in
  korvel6) target=korvel6 folder=korvel; example=examples/korvel6; log=complex.log ;;
  trelk8e) target=trelk8e folder=trelk; example=examples/trelk8e; log=protein.log ;;
  *) echo "usage: [PROGRAMS=...] [RUNS=n] [SYMMETRY=P3] bench/trial_times.sh korvel6|trelk8e" >&2; exit 1 ;;
esac

programs=${PROGRAMS:-}
if [ -z "$programs" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target "$target" >/dev/null
  programs=$root/build/$folder/$target
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((run = 1; run <= runs; ++run)); do
  for program in $programs; do
    run_folder=$(mktemp -d "$work/run.XXXXXX")
    cp "$example"/* "$run_folder"/
    if [ "$target" = korvel6 ]; then
      (cd "$run_folder" && printf '%s\n' "${SYMMETRY:-}" | "$program" complex.cmd >/dev/null 2>&1)
    else
      (cd "$run_folder" && "$program" protein.cmd <answers.txt >/dev/null 2>&1)
    fi
    grep ' j:   1 T:' "$run_folder/$log" | awk -v p="$program" '{
      for (i = 1; i < NF; ++i) { if ($i == "Eva:") trials = $(i + 1); if ($i == "CPU:") cpu = $(i + 1) }
      printf "%s: %d trials, CPU %.3f s, %.1f us per trial\n", p, trials, cpu, 1e6 * cpu / trials
    }' | tee -a "$work/times"
    rm -rf "$run_folder"
  done
done
for program in $programs; do
  grep -F "$program: " "$work/times" | awk -v p="$program" '{ t = $(NF - 3); if (NR == 1 || t < m) m = t }
    END { printf "%s: minimum of %d runs: %.1f us per trial\n", p, NR, m }'
done
