#!/usr/bin/env bash
# The whole table of ratios: builds the benchmarks of the optimised build and
# runs each one that measures against a reference, repetitions interleaved
# at random, and prints the tables they make of the medians: JPEG against
# the system's JPEG library, blits, blends and fills against pixman and
# memcpy, the pixel conversion against memcpy, every transition pattern and
# every picture effect against the frame time and 4 ms, and the demo's frames.
# Usage: [BENCH_CPU=N] scripts/bench-ratios.sh [repetitions] (default 9); with
# BENCH_CPU the benchmarks (not the build) run pinned to that processor.
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${1:-9}
build=build/release
programs=(bench_jpeg bench_drawing bench_converter bench_patterns bench_picture_effects bench_frame)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-3}" --target "${programs[@]}" >/dev/null

pin=()
if [ -n "${BENCH_CPU:-}" ]; then pin=(taskset -c "$BENCH_CPU"); fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
run() {  # program, report name, then the program's own arguments
  local program=$1 report=$2
  shift 2
  # The report goes to standard error (kept in the build folder), the tables to standard output.
  "${pin[@]}" "$build/bench/$program" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@" 2>"$build/bench/$report.report"
}
# The demo's story, once in each of `repetitions` processes of their own, as
# the game runs: what a story or the other benchmarks leave behind in a
# process (freed pictures kept for reuse, the heap) would hold memory that
# the game's page store counts before it prepares any, so that a second game
# in the process meets fresh memory in its frames. The tables of the run with
# the median count of intervals over 4 ms are printed.
story() {
  local runs=() i
  for ((i = 1; i <= repetitions; ++i)); do
    "${pin[@]}" "$build/bench/bench_frame" --benchmark_filter=demo/story \
      >"$build/bench/bench_frame.story.$i.out" 2>"$build/bench/bench_frame.story.$i.report"
    runs+=("$(sed -n 's/^demo story.*(processor time.*, \([0-9]*\) over .*/\1/p' "$build/bench/bench_frame.story.$i.out") $i")
  done
  i=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n "$((repetitions / 2 + 1))p" | cut -d' ' -f2)
  echo "(the story in $repetitions processes; run $i has the median count of intervals over 4 ms)"
  cat "$build/bench/bench_frame.story.$i.out"
}
for program in "${programs[@]}"; do
  echo "== $program"
  if [ "$program" = bench_frame ]; then
    story
    run "$program" "$program" --benchmark_filter=-demo/story
  else
    run "$program" "$program"
  fi
done
