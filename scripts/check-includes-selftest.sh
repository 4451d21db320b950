#!/usr/bin/env bash
# Runs scripts/check-includes.sh on a small tree of its own: the tree passes,
# and each include planted in it that breaks the boundary makes it fail.
set -euo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check-includes.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# One file of each kind, each with an include it may have.
lay() {
  rm -rf "${tree:?}"/*
  mkdir -p "$tree"/src/{effects,ui,core,screens,base} "$tree"/tests/{ui,core,support} "$tree"/{demo,bench,fuzz}
  echo '#include "transitions/tween.h"' >"$tree/src/effects/fade.cpp"
  echo '#include "effects/fade.h"' >"$tree/src/ui/button.cpp"
  echo '#include <vector>' >"$tree/src/base/bytes.cpp"
  echo '#include "../effects/fade.h"' >"$tree/src/core/game.cpp"
  printf '#include "ui/button.h"\n#include "sound/mixer.h"\n#include "support/harness.h"\n#include <gtest/gtest.h>\n' \
    >"$tree/tests/ui/button_test.cpp"
  echo '#include "product/game.h"' >"$tree/tests/core/game_test.cpp"
  echo '#include "screens/back_log.h"' >"$tree/tests/support/harness.cpp"
  echo '#include "support/harness.h"' >"$tree/demo/make_demo.cpp"
  echo '#include "shell/main_loop.h"' >"$tree/bench/bench_frame.cpp"
  echo '#include "screens/back_log.h"' >"$tree/fuzz/fuzz_back_log.cpp"
}

expect() {
  local want=$1 what=$2 got=0
  "$check" "$tree" >"$tree.out" 2>&1 || got=1
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what (exit $got, wanted $want):"
    cat "$tree.out"
    failures=$((failures + 1))
  fi
  rm -f "$tree.out"
}

lay
expect 0 "the tree as laid"
plant() {
  lay
  printf '%s\n' "$2" >>"$tree/$1"
  expect 1 "$1 with $2"
}
plant src/effects/fade.cpp '#include <core/common_game.h>'
plant src/effects/fade.cpp '#include "core/common_game.h"'
plant src/effects/fade.cpp '#  include "../core/common_game.h"'
plant src/base/bytes.cpp '#include "support/harness.h"'
plant src/ui/button.cpp '#include <SDL.h>'
plant tests/ui/button_test.cpp '#include "screens/back_log.h"'
plant tests/ui/button_test.cpp '#include <screens/back_log.h>'
plant tests/ui/button_test.cpp '#include "../../src/screens/back_log.h"'
plant tests/core/game_test.cpp '#include "shell/main_loop.h"'
plant demo/make_demo.cpp '#include "screens/back_log.h"'
lay
mkdir -p "$tree/tests/nowhere"
echo '#include "ui/button.h"' >"$tree/tests/nowhere/a_test.cpp"
expect 1 "tests of a folder that names no module"

[ "$failures" -eq 0 ] && echo "include check self-test passed"
exit "$((failures > 0))"
