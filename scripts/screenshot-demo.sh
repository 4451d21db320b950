#!/usr/bin/env bash
# Writes a contact sheet of the demo game's screens: game-sjis plays the demo
# in a window under Xvfb with the scripted input of the end-to-end test's
# first play (GAME_INPUT_SCRIPT, from make-demo --sheet-script), which dumps
# the screen buffer at each screen of the sheet; the pictures are then laid
# out at half size, four to a row, in build/release/demo-screens.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target game-sjis make-demo ppm-to-png

shot_dir=build/release/demo-shot
rm -rf "$shot_dir"
build/release/demo/make-demo "$shot_dir"
# Other runs of the demo may be going at once.
printf 'checkMutexFlag,0\r\n' >"$shot_dir/init/mainControl.xtx"
script=$(build/release/demo/make-demo --sheet-script)

(cd "$shot_dir" && GAME_INPUT_SCRIPT="$script" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" ../game-sjis)
build/release/demo/ppm-to-png --sheet 4 build/release/demo-screens.png "$shot_dir"/sheet*.ppm
echo "build/release/demo-screens.png"
