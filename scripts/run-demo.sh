#!/usr/bin/env bash
# Installs what is missing, builds game-sjis and the demo generator, writes the
# demo game into build/release/demo-game when it is missing or older than the
# generator, and runs game-sjis there. The saves in its sav folder are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target game-sjis make-demo

demo_dir=build/release/demo-game
stamp="$demo_dir/.written"
if [ ! -f "$stamp" ] || [ build/release/demo/make-demo -nt "$stamp" ]; then
  build/release/demo/make-demo "$demo_dir"
  touch "$stamp"
fi
cd "$demo_dir" && exec ../game-sjis
