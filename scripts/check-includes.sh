#!/usr/bin/env bash
# Fails when a header of SDL, FreeType, fontconfig, iconv or FFmpeg is included
# outside the host and platform layers.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|iconv\.h|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*)[>"]'
hits=$(grep -rnE "$pattern" src tests bench demo fuzz --include='*.h' --include='*.cpp' \
       | grep -vE '^src/(host|platform)/' || true)
if [ -n "$hits" ]; then
  echo "platform headers included outside src/host and src/platform:"
  echo "$hits"
  exit 1
fi
echo "include boundary kept"
