#!/usr/bin/env bash
# Runs a command under a private Xvfb server on a display number the server
# picks itself (so that parallel runs never collide); the server ends with it.
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
# Up to two minutes for the server to start, on a busy machine.
for _ in $(seq 2400); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:"; cat "$dir/log"; exit 1
fi
XDG_RUNTIME_DIR="$dir" DISPLAY=":$(head -n 1 "$dir/display")" "$@"
