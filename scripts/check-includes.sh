#!/usr/bin/env bash
# Fails when a header of SDL, FreeType, fontconfig, iconv or FFmpeg is included
# outside the host and platform layers, or when a module of src/ includes a
# module above it in the layering of the engine.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
status=0
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|iconv\.h|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*)[>"]'
hits=$(grep -rnE "$pattern" src tests bench demo fuzz --include='*.h' --include='*.cpp' \
       | grep -vE '^src/(host|platform)/' || true)
if [ -n "$hits" ]; then
  echo "platform headers included outside src/host and src/platform:"
  echo "$hits"
  status=1
fi

# The layers, lowest first. A module includes itself, the modules of its own
# layer and those of lower layers; the four lowest modules name theirs.
layers=(
  "base"
  "host"
  "encoding"
  "graphics platform"
  "text transitions"
  "effects"
  "sysdata ui sound"
  "core"
  "parts screens minigames"
  "product shell"
)
declare -A level allowed
for i in "${!layers[@]}"; do
  for m in ${layers[$i]}; do level[$m]=$i; done
done
allowed[base]=" "
allowed[host]=" base "
allowed[encoding]=" base "
allowed[graphics]=" base host "
allowed[platform]=" base host "
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_0-9]+)/'
upward=""
while IFS= read -r hit; do
  [[ $hit =~ ^src/([a-z_0-9]+)/[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_0-9]+)/ ]] || continue
  from=${BASH_REMATCH[1]} to=${BASH_REMATCH[2]}
  [ -n "${level[$from]:-}" ] && [ -n "${level[$to]:-}" ] || continue
  [ "$from" = "$to" ] && continue
  if [ -n "${allowed[$from]:-}" ]; then
    [[ ${allowed[$from]} == *" $to "* ]] && continue
  elif [ "${level[$to]}" -le "${level[$from]}" ]; then
    continue
  fi
  upward+="$hit"$'\n'
done < <(grep -rnE "$include" src --include='*.h' --include='*.cpp' || true)
if [ -n "$upward" ]; then
  echo "modules including a module above them:"
  printf '%s' "$upward"
  status=1
fi

[ "$status" -eq 0 ] && echo "include boundary kept"
exit "$status"
