#!/usr/bin/env bash
# The whole console run of a 50-aperture sweep: a 20 dB, 50-aperture
# Chebyshev synthesis in WR-90 with the defaults file's answers, its
# dimensional report stored, then the frequency analysis from 8.2 to 12.4 GHz
# in 1 MHz steps (4201 rows on the console and in the stored report).
# Prints the best wall time of several runs.
#   bench/console_run.sh [PROGRAM] [RUNS]   (default build/brevantis, 5 runs)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
program="$(realpath "${1:-$root/build/brevantis}")"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

best=""
for ((i = 0; i < runs; i++)); do
  rm -f "$work"/*
  cp "$root/data/BrevantisDEMO.DEF" "$work/"
  start=$(date +%s%N)
  (cd "$work" && "$program" < "$here/synthesis_fifty.answers" > console.txt)
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
rows=$(grep -c '^ *[0-9]*\.00 ' "$work/SWEEP.TXT" || true)
echo "console run: best of $runs: $best ms ($rows rows in the stored analysis table)"
