#!/usr/bin/env bash
# Installs what is missing, builds every test under ASan+UBSan and runs them all, runs the
# threaded suites again under TSan, then the whole suite once more in an optimised build
# (RelWithDebInfo, no sanitizers), where faults that only optimisation shows come out. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan

cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan

cmake --preset relwithdebinfo
cmake --build --preset relwithdebinfo -j "$jobs"
ctest --preset relwithdebinfo

# The libFuzzer targets build with clang and run briefly.
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
fuzz/run.sh
