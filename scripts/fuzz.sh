#!/usr/bin/env bash
# Builds the fuzz targets with clang, coverage instrumentation of every engine
# library, AddressSanitizer and UndefinedBehaviorSanitizer, then runs each
# target for the given number of seconds (default 60) from its seed corpus and
# reports per target: coverage, features, corpus size, runs and findings.
#   scripts/fuzz.sh [seconds] [target...]
# FUZZ_JOBS targets run at a time (default 1); findings go to
# build/fuzz/findings/<target>/, the grown corpora stay in build/fuzz/corpus/.
# Exits non-zero when a target found something or did not run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-1}
build=build/fuzz
# Long enough for a whole system file and for pictures of a useful size.
# libFuzzer's length control would keep inputs at a few bytes for most of a
# short run; it is off, so that mutations reach this size from the start.
max_len=${FUZZ_MAX_LEN:-262144}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_BUILD_FUZZ=ON -DGAME_BUILD_BENCH=OFF -DGAME_WERROR=OFF >/dev/null
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$build" -j "${BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
# The leaks of system libraries that the tests leave aside are left aside
# here too (none of the project's own), so that a leak found is the project's.
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run_one() {
  local t=$1
  local corpus=$build/corpus/$t findings=$build/findings/$t log=$build/logs/$t.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  cp -n "$build/fuzz/seeds/$t"/* "$corpus"/ 2>/dev/null || true
  local rc=0
  (cd "$findings" && "$OLDPWD/$build/fuzz/$t" "$OLDPWD/$corpus" -max_total_time="$seconds" \
     -max_len="$max_len" -len_control=0 -timeout=25 -rss_limit_mb=2048 -print_final_stats=1) >"$log" 2>&1 || rc=$?
  local last cov ft corp runs found
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  found=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  local verdict=ok
  if [ "$found" -gt 0 ] || [ "$rc" -ne 0 ]; then verdict="FINDING (exit $rc, see $log)"; fi
  printf '%-28s cov %6s  ft %7s  corpus %-12s runs %10s  %s\n' "$t" "${cov:--}" "${ft:--}" "${corp:--}" "${runs:--}" "$verdict"
  [ "$verdict" = ok ]
}

status=0
running=0
results=$(mktemp)
for t in "${targets[@]}"; do
  run_one "$t" >>"$results" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
sort "$results"
rm -f "$results"
[ "$status" -eq 0 ] && echo "no findings in ${#targets[@]} targets, $seconds s each" || echo "some targets have findings"
exit "$status"
