#!/usr/bin/env bash
# Takes a screenshot of the demo game: game-sjis runs in a window under Xvfb
# with a scripted input (GAME_INPUT_SCRIPT) that clicks through the story and
# writes the screen buffer after the chosen frame; the picture is then turned
# into build/release/demo-screenshot.png. Usage:
#   scripts/screenshot-demo.sh [clicks (default 5)]
set -euo pipefail
cd "$(dirname "$0")/.."

clicks=${1:-5}
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)" --target game-sjis make-demo ppm-to-png

shot_dir=build/release/demo-shot
rm -rf "$shot_dir"
build/release/demo/make-demo "$shot_dir"

# The title's new game at frame 150 (after the logo), then a click every 20
# frames from frame 260, the picture 25 frames after the last.
frame=$((260 + 20 * clicks + 5))
script="frames $((frame + 1)); $frame dump screenshot.ppm; 150 click 140 510"
for ((i = 0; i < clicks; i++)); do script="$script; $((260 + 20 * i)) click 400 500"; done

(cd "$shot_dir" && GAME_INPUT_SCRIPT="$script" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" ../game-sjis)
build/release/demo/ppm-to-png "$shot_dir/screenshot.ppm" build/release/demo-screenshot.png
echo "build/release/demo-screenshot.png"
