#!/usr/bin/env bash
# Installs what is missing, builds the program and the demo generator, writes
# the demo game when it is missing or older than the generator, and runs the
# program there. The saves in its sav folder are kept. Usage:
#   scripts/run-demo.sh       game-sjis on the Japanese demo (build/release/demo-game)
#   scripts/run-demo.sh gb    game-gb on the Chinese demo (build/release/demo-game-gb)
set -euo pipefail
cd "$(dirname "$0")/.."

program=game-sjis demo_dir=build/release/demo-game language=()
if [ "${1:-}" = gb ]; then
  program=game-gb demo_dir=build/release/demo-game-gb language=(--chinese)
elif [ $# -gt 0 ]; then
  echo "usage: scripts/run-demo.sh [gb]" >&2
  exit 2
fi

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target "$program" make-demo

stamp="$demo_dir/.written"
if [ ! -f "$stamp" ] || [ build/release/demo/make-demo -nt "$stamp" ]; then
  build/release/demo/make-demo "${language[@]}" "$demo_dir"
  touch "$stamp"
fi
cd "$demo_dir" && exec "../$program"
