#!/usr/bin/env bash
# Feeds tools/check-layers.sh small trees: a clean one must pass, and each
# kind of reach past a layer must fail, naming the file that does it.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# put TREE PATH TEXT: writes one file of a tree.
put() {
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" > "$1/$2"
}

# A clean tree: every library uses only what lies below it; names of higher
# classes in comments and strings, a forward declaration of its own class and
# a public Lua header do not count.
clean_tree() {
  local t="$1"
  put "$t" engine/foundation/TString.h $'#pragma once\nclass TString {};'
  put "$t" engine/foundation/TAsset.h $'#pragma once\n// A TTexture is one kind of asset.\nclass TAsset {};\nconst char* kName = "TTexture";'
  put "$t" engine/foundation/TPlatform.h $'#pragma once\nclass TPlatform {\npublic:\n    static TPlatform* Get();\n};'
  put "$t" engine/script/lua/lua.h $'#pragma once\nstruct lua_State;'
  put "$t" engine/script/lua/state.h $'#pragma once\nstruct lua_State { int ci; };'
  put "$t" engine/script/lua/api.cpp $'#include "engine/script/lua/state.h"'
  put "$t" engine/script/TScript.cpp $'#include "engine/script/lua/lua.h"\n#include <engine/foundation/TString.h>'
  put "$t" engine/media/TTexture.h $'#pragma once\n#include "engine/foundation/TAsset.h"\nclass TTexture : public TAsset {};'
  put "$t" engine/media/TMediaPlatform.cpp $'#include "engine/foundation/TPlatform.h"\nbool HasPlatform() { return TPlatform::Get(); }'
  put "$t" engine/media/sub/TDecoder.cpp $'#include "engine/media/TTexture.h"'
  put "$t" engine/ui/TWindow.h $'#pragma once\n#include "engine/media/TTexture.h"\nclass TWindow {};'
  put "$t" game/shell/CShell.h $'#pragma once\nclass CShell {};'
  put "$t" game/shell/QuelSprite.h $'#pragma once\nclass CSprite {};'
  put "$t" game/shell/TGameApp.h $'#pragma once\n#include "engine/ui/TWindow.h"\nclass TGameApp {};'
  put "$t" game/world/grid/CGrid.cpp $'#include "game/shell/CShell.h"\n#include "game/world/items/CItem.h"'
  put "$t" game/world/grid/CGridDraw.cpp $'#include "game/world/grid/CGrid.h"\n#include "engine/ui/TWindow.h"'
  put "$t" game/world/items/CItem.h $'#pragma once\nclass CItem {};'
  put "$t" game/world/items/CItemSprites.h $'#pragma once\nvoid DrawItems();'
  put "$t" game/world/items/CItemSprites.cpp $'#include "game/shell/QuelSprite.h"\n#include "engine/media/TTexture.h"'
  put "$t" game/world/screen/CScreen.cpp $'#include "game/world/items/CItemSprites.h"\n#include "game/shell/TGameApp.h"'
  put "$t" game/world/tutorial/CTutorial.cpp $'#include "game/world/items/CItem.h"\n#include "game/shell/CShell.h"'
  put "$t" game/interface/CHud.h $'#pragma once\nclass CHud {};'
  put "$t" game/world/README.md "$(world_table)"
}

# The garden's folder table of the clean tree, with extra rows if given.
world_table() {
  cat << 'TABLE'
Which folder may include which.

| folder | may include | drawing files |
| --- | --- | --- |
| grid | items/CItem.h | `Draw` |
| items | grid | Sprites, Drawing |
| tutorial | grid, items | none |
| save | grid, items | none |
| stats | items/CItem.h | none |
| screen | grid, items, tutorial | any |
TABLE
  printf '%s\n' "$@"
}

# expect NAME pass|fail [WHERE]: runs the check on the tree of that name; a
# failure must name WHERE (file:line).
expect() {
  local name="$1" want="$2" where="${3:-}" out rc
  out="$(bash "$check" "$work/$name" 2>&1)"
  rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL $name: the check failed on a clean tree:"
    echo "$out"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF "$where" <<< "$out"; }; then
    echo "FAIL $name: expected a failure at $where, got (exit $rc):"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# case NAME PATH TEXT: a clean tree with one file added or replaced.
case_tree() {
  clean_tree "$work/$1"
  put "$work/$1" "$2" "$3"
}

clean_tree "$work/clean"
expect clean pass

case_tree angle-include engine/foundation/TAsset.h $'#pragma once\n#include <engine/media/TTexture.h>\nclass TAsset {};'
expect angle-include fail "engine/foundation/TAsset.h:2: includes engine/media/TTexture.h"

case_tree relative-include engine/foundation/TAsset.h $'#pragma once\n#include "../media/TTexture.h"\nclass TAsset {};'
expect relative-include fail "engine/foundation/TAsset.h:2: includes engine/media/TTexture.h"

case_tree game-subfolder game/world/grid/CGrid.cpp $'#include "game/shell/CShell.h"\n#include "game/interface/CHud.h"'
expect game-subfolder fail "game/world/grid/CGrid.cpp:2: includes game/interface/CHud.h: game/world may not use game/interface"

case_tree engine-subfolder engine/media/sub/TDecoder.cpp $'#include "engine/ui/TWindow.h"'
expect engine-subfolder fail "engine/media/sub/TDecoder.cpp:1: includes engine/ui/TWindow.h: engine/media may not use engine/ui"

case_tree foundation-names-media engine/foundation/TPlatform.h \
  $'#pragma once\n#include <memory>\nclass TTexture;\nclass TPlatform {\n    std::shared_ptr<TTexture> mCursor;\n};'
expect foundation-names-media fail "engine/foundation/TPlatform.h:3: names TTexture, a class of engine/media"

case_tree template-default engine/foundation/TAssetMap.h \
  $'#pragma once\ntemplate <class Texture = TTexture>\nclass TAssetMap {};'
expect template-default fail "engine/foundation/TAssetMap.h:2: names TTexture"

case_tree private-lua-header engine/script/TScript.cpp $'#include "engine/script/lua/lua.h"\n#include "engine/script/lua/state.h"'
expect private-lua-header fail "engine/script/TScript.cpp:2: includes engine/script/lua/state.h: outside the Lua runtime"

case_tree private-lua-header-media engine/media/TSprite.cpp $'#include <engine/script/lua/state.h>'
expect private-lua-header-media fail "engine/media/TSprite.cpp:1: includes engine/script/lua/state.h"

case_tree platform-past-face engine/media/TSound.cpp $'#include "engine/foundation/TPlatform.h"'
expect platform-past-face fail "engine/media/TSound.cpp:1: includes engine/foundation/TPlatform.h: engine/media reaches it through engine/media/TMediaPlatform.cpp only"

case_tree platform-class-past-face engine/media/TSound.cpp $'#include "engine/media/TTexture.h"\nvoid F() { TPlatform::Get(); }'
expect platform-class-past-face fail "engine/media/TSound.cpp:2: names TPlatform"

# Rules apart from drawing: a rule file of the garden (in a subfolder too)
# includes no engine/media, engine/ui, sprite, drawing or window header.
case_tree rule-includes-media game/world/items/CItem.cpp $'#include "game/world/items/CItem.h"\n#include "engine/media/TTexture.h"'
expect rule-includes-media fail "game/world/items/CItem.cpp:2: includes engine/media/TTexture.h: rules apart from drawing"

case_tree rule-includes-sprite game/world/save/deep/CSave.h $'#pragma once\n#include <game/shell/QuelSprite.h>'
expect rule-includes-sprite fail "game/world/save/deep/CSave.h:2: includes game/shell/QuelSprite.h: rules apart from drawing"

case_tree rule-includes-sprites-file game/world/stats/CStats.cpp $'#include "../items/CItemSprites.h"'
expect rule-includes-sprites-file fail "game/world/stats/CStats.cpp:1: includes game/world/items/CItemSprites.h: rules apart from drawing"

case_tree rule-includes-window game/world/grid/CGrid.cpp $'#include "game/world/screen/CGameWindow.h"'
expect rule-includes-window fail "game/world/grid/CGrid.cpp:1: includes game/world/screen/CGameWindow.h: rules apart from drawing"

# The tutorial is a rule folder too, and a rule file reaches no drawing
# header through the headers it includes either, however deep.
case_tree tutorial-includes-ui game/world/tutorial/CTutorial.cpp $'#include "game/world/items/CItem.h"\n#include "engine/ui/TWindow.h"'
expect tutorial-includes-ui fail "game/world/tutorial/CTutorial.cpp:2: includes engine/ui/TWindow.h: rules apart from drawing"

case_tree rule-through-shell game/world/save/CSave.cpp $'#include "game/world/items/CItem.h"\n#include "game/shell/TGameApp.h"'
expect rule-through-shell fail "game/world/save/CSave.cpp:2: includes game/shell/TGameApp.h, which reaches engine/ui/TWindow.h: rules apart from drawing"

case_tree rule-through-two-headers game/shell/CShell.h $'#pragma once\n#include "game/shell/TGameApp.h"\nclass CShell {};'
expect rule-through-two-headers fail "game/world/tutorial/CTutorial.cpp:2: includes game/shell/CShell.h, which reaches engine/ui/TWindow.h through game/shell/TGameApp.h"

# The drawing files are those their folder's row names: a file of the
# tutorial, whose row allows none, is no drawing file for its name.
case_tree drawing-name-in-rules-folder game/world/tutorial/TutorialDraw.cpp $'#include "engine/ui/TWindow.h"'
expect drawing-name-in-rules-folder fail "game/world/tutorial/TutorialDraw.cpp:1: includes engine/ui/TWindow.h: rules apart from drawing"

case_tree drawing-end-of-another-folder game/world/items/CItemDraw.cpp $'#include "engine/media/TTexture.h"'
expect drawing-end-of-another-folder fail "game/world/items/CItemDraw.cpp:1: includes engine/media/TTexture.h: rules apart from drawing"

# Which folder may include which: a folder above, a header its row does not
# name, in either form of include.
case_tree folder-above game/world/grid/CGrid.cpp $'#include "game/world/items/CItem.h"\n#include "game/world/screen/CScreen.h"'
put "$work/folder-above" game/world/screen/CScreen.h $'#pragma once'
expect folder-above fail "game/world/grid/CGrid.cpp:2: includes game/world/screen/CScreen.h: game/world/grid may not include game/world/screen"

case_tree header-not-named game/world/stats/CStats.cpp $'#include <game/world/items/CItemSprites.h>'
expect header-not-named fail "game/world/stats/CStats.cpp:1: includes game/world/items/CItemSprites.h: game/world/stats may not include game/world/items"

case_tree relative-up game/world/tutorial/CTutorial.cpp $'#include "../save/CSave.h"'
put "$work/relative-up" game/world/save/CSave.h $'#pragma once'
expect relative-up fail "game/world/tutorial/CTutorial.cpp:1: includes game/world/save/CSave.h: game/world/tutorial may not include game/world/save"

case_tree folder-without-row game/world/aim/CAim.cpp $'#include "game/world/items/CItem.h"'
expect folder-without-row fail "game/world/aim has no row in game/world/README.md"

case_tree no-table game/world/README.md $'# game/world\nNo table here.'
expect no-table fail "game/world/README.md: no table"

# A row names its folder's headers above it; the top files are "top".
clean_tree "$work/header-named"
put "$work/header-named" game/world/stats/CStats.cpp $'#include "../items/CItem.h"'
put "$work/header-named" game/world/Reset.h $'#pragma once'
put "$work/header-named" game/world/screen/CScreen.cpp $'#include "game/world/Reset.h"'
put "$work/header-named" game/world/README.md "$(world_table '| top | screen | any |' | sed 's/^| screen | grid, items, tutorial |/| screen | grid, items, tutorial, Reset.h |/')"
expect header-named pass

if [ $failures -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case behaved"
