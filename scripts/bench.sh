#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the benchmarks, which print their
# ratios against the baselines measured in the same run. JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "${JOBS:-$(nproc)}"
shopt -s nullglob
benches=(build/release/bench/*Bench)
if ((${#benches[@]} == 0)); then
  echo "bench: no benchmarks were built" >&2
  exit 1
fi
for bench in "${benches[@]}"; do
  echo "== ${bench##*/}"
  "$bench" --benchmark_min_time=0.2
done
