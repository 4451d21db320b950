#!/usr/bin/env bash
# Installs what is missing, builds an optimised build and a sanitizer build,
# and runs every test of both. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
# A test's time limit only ends a broken run: ten times the slowest test of
# each build on a busy machine.

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_WERROR=ON
cmake --build build/release -j "$jobs"
(cd build/release && ctest --output-on-failure -j "$jobs" --timeout 2400)

# Line tables are all a sanitizer report needs, and they link much faster
# than full debugging information.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_WERROR=ON -DGAME_SANITIZE=ON \
  -DGAME_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build build/asan -j "$jobs"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/../../scripts/lsan.supp":print_suppressions=0 \
  ctest --output-on-failure -j "$jobs" --timeout 5400)
echo "all tests passed"
