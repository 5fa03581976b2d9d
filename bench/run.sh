#!/usr/bin/env bash
# Runs every benchmark that `cmake --build BUILD --target benchmarks` built, in turn.
set -euo pipefail
build=${1:-build}
for program in "$build"/bench/*/*-bench; do
  [[ -x $program ]] || continue
  echo "== ${program##*/}"
  "$program"
done
