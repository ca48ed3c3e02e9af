#!/usr/bin/env bash
# Fails when a library includes a header of a library it may not use.
# Dependencies run one way: platform -> foundation -> lua -> script -> media ->
# ui -> services -> app -> game (shell -> world -> inhabitants -> interface ->
# the program's entry). The Lua runtime uses nothing of the engine, and the
# chunk compiler uses only the Lua runtime.
set -euo pipefail
cd "$(dirname "$0")/.."

platform="platform/win32 platform/directx platform/dsound platform/wininet platform/atl"
engine="engine/foundation engine/script/lua engine/script engine/media engine/ui engine/services engine/app"
declare -A allowed=(
  [platform/win32]=""
  [platform/directx]="platform/win32"
  [platform/dsound]="platform/win32"
  [platform/wininet]="platform/win32"
  [platform/atl]="platform/win32"
  [engine/foundation]="$platform"
  [engine/script/lua]=""
  [engine/script]="$platform engine/foundation engine/script/lua"
  [engine/media]="$platform engine/foundation engine/script/lua engine/script"
  [engine/ui]="$platform engine/foundation engine/script/lua engine/script engine/media"
  [engine/services]="$platform engine/foundation engine/script/lua engine/script engine/media engine/ui"
  [engine/app]="$platform $engine"
  [game/shell]="$platform $engine"
  [game/world]="$platform $engine game/shell"
  [game/inhabitants]="$platform $engine game/shell game/world"
  [game/interface]="$platform $engine game/shell game/world game/inhabitants"
  [game]="$platform $engine game/shell game/world game/inhabitants game/interface"
  [tools/cindrel-lua]="engine/script/lua"
  [tools/recipe]="engine/script/lua"
  [tools/artgen]="engine/script/lua tools/recipe"
  [tools/soundgen]="engine/script/lua tools/recipe"
)

# The library folder a path belongs to: the longest folder of the table that
# holds the file directly (engine/script/lua before engine/script).
library_of() {
  local dir; dir="$(dirname "$1")"
  while [ "$dir" != "." ]; do
    if [ -n "${allowed[$dir]+x}" ]; then echo "$dir"; return; fi
    dir="$(dirname "$dir")"
  done
}

failed=0
for lib in "${!allowed[@]}"; do
  [ -d "$lib" ] || continue
  for file in "$lib"/*.h "$lib"/*.cpp "$lib"/*.c; do
    [ -f "$file" ] || continue
    while IFS= read -r included; do
      target="$(library_of "$included")"
      [ -n "$target" ] || continue          # system, generated or test headers
      [ "$target" = "$lib" ] && continue
      ok=0
      for a in ${allowed[$lib]}; do [ "$a" = "$target" ] && ok=1; done
      if [ $ok -eq 0 ]; then
        echo "$file includes $included: $lib may not use $target"
        failed=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done
if [ $failed -ne 0 ]; then
  echo "Layer check failed: a library includes a header of a library above it."
  exit 1
fi
echo "Layer check passed."
