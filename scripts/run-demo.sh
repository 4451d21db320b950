#!/usr/bin/env bash
# Installs what is missing, builds the game and runs game-sjis on the demo game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target game-sjis game-gb
demo_dir=build/release/demo-game
mkdir -p "$demo_dir"
if [ -x build/release/demo/make-demo ]; then
  cmake --build build/release --target make-demo
  build/release/demo/make-demo "$demo_dir"
fi
cd "$demo_dir" && exec ../game-sjis
