#!/usr/bin/env bash
# Fails when a header of SDL, FreeType, fontconfig, iconv or FFmpeg is included
# outside the host and platform layers, when a module of src/ includes a
# module above it in the layering of the engine, or when a test, the demo
# generator, a benchmark or a fuzz target includes more than it may. Every
# include form counts: "module/x.h", <module/x.h> and paths relative to the
# including file ("../../src/module/x.h").
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
status=0
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|iconv\.h|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*)[>"]'
hits=$(grep -rnE "$pattern" src tests bench demo fuzz --include='*.h' --include='*.cpp' --include='*.c' \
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

# The tests of tests/<folder> are those of this module (the folder's own name
# when it is one): they include it, what it may include, and tests/support.
declare -A tested=([host_x11]=host [text_gb]=text)
# Where code outside src/ rightly includes more than that, and why.
declare -A extra=(
  # The game object is abstract in core; the tests drive the product's game
  # class, which names the parts and screens it wires in.
  [tests/core]=" product "
  [tests/parts]=" product "
  [tests/screens]=" product "
  # The display is handed the game's screen buffer, as the game hands it.
  [tests/platform]=" graphics "
  # A real X server sees the display's switch to full screen.
  [tests/host_x11]=" platform "
  # The GB build's text as the back log screen shows it.
  [tests/text_gb]=" core screens "
  # The real program on the demo game: every module, and the demo.
  [tests/e2e]="*"
  # The sample game is written with the engine's own script codes, system
  # file, movie encoder and glyph rasterizer.
  [demo]=" core host platform sysdata "
)

# What a path of the tree belongs to: a module, support, tests/<folder>,
# demo, bench or fuzz; empty for anything else.
unit_of() {
  case $1 in
    src/*/*) unit=${1#src/}; unit=${unit%%/*} ;;
    tests/support/*) unit=support ;;
    tests/*/*) unit=${1#tests/}; unit=tests/${unit%%/*} ;;
    demo/* | bench/* | fuzz/*) unit=${1%%/*} ;;
    *) unit= ;;
  esac
}

# What an include names, as the compiler finds it: beside the including file
# first (quotes only), then under src/, tests/ and the top folder.
target_of() {
  local dir=$1 form=$2 name=$3 first=${3%%/*}
  target=
  [ -n "$first" ] || return 0
  if [[ $name == ./* || $name == ../* || ( $form == '"' && -e $dir/$name ) ]]; then
    local path=$dir/$name
    [[ $path == */./* || $path == */../* ]] && path=$(realpath -m --relative-to=. "$path")
    unit_of "$path"
    target=$unit
  elif [ -n "${level[$first]:-}" ]; then
    target=$first
  elif [ "$first" = support ] || [ "$first" = demo ]; then
    target=$first
  elif [ "$first" = src ] || [ "$first" = tests ]; then
    unit_of "$name"
    target=$unit
  elif [ -d "tests/$first" ]; then
    target=tests/$first
  fi
}

# Whether module from may include module to.
module_may() {
  [ "$1" = "$2" ] && return 0
  if [ -n "${allowed[$1]:-}" ]; then
    [[ ${allowed[$1]} == *" $2 "* ]]
  else
    [ -n "${level[$2]:-}" ] && [ "${level[$2]}" -le "${level[$1]}" ]
  fi
}

# Whether unit from may include unit to; the reason on failure in why.
may_include() {
  local from=$1 to=$2
  why=
  [ "$from" = "$to" ] && return 0
  case $from in
    support | bench | fuzz) return 0 ;;
  esac
  local more=${extra[$from]:-}
  [ "$more" = "*" ] && return 0
  [[ $more == *" $to "* ]] && return 0
  if [ -n "${level[$from]:-}" ]; then
    module_may "$from" "$to" && return 0
    why="modules including a module above them or test code:"
    return 1
  fi
  [ "$to" = support ] && return 0
  if [ "$from" = demo ]; then
    why="the demo generator including more than tests/support:"
    return 1
  fi
  local folder=${from#tests/}
  local module=${tested[$folder]:-$folder}
  if [ -z "${level[$module]:-}" ]; then
    why="tests of no module (name their module in scripts/check-includes.sh):"
    return 1
  fi
  [ -n "${level[$to]:-}" ] && module_may "$module" "$to" && return 0
  why="tests including more than their module, what it may include and tests/support:"
  return 1
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
declare -A found
while IFS= read -r hit; do
  file=${hit%%:*}
  [[ ${hit#*:*:} =~ $include ]] || continue
  form=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
  [[ $name == */* ]] || continue
  unit_of "$file"
  from=$unit
  [ -n "$from" ] || continue
  if [[ $file == src/* && -z ${level[$from]:-} ]]; then
    found["modules of no layer (give them one in scripts/check-includes.sh):"]+="$hit"$'\n'
    continue
  fi
  target_of "${file%/*}" "$form" "$name"
  [ -n "$target" ] || continue
  may_include "$from" "$target" || found[$why]+="$hit"$'\n'
done < <(grep -rnE "$include" src tests bench demo fuzz --include='*.h' --include='*.cpp' --include='*.c' || true)
for why in "${!found[@]}"; do
  echo "$why"
  printf '%s' "${found[$why]}"
  status=1
done

[ "$status" -eq 0 ] && echo "include boundary kept"
exit "$status"
