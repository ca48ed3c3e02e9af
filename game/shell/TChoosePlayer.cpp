/*
 * Connects the player choice window's script to the game app. At creation, and whenever the script
 * calls SetPlayerChoices, it pushes the current player index, the player count and up to ten names
 * to the script's UpdatePlayerChoices. It reports the selection by scanning its toggle buttons.
 * Without the game app or the window manager's script, the list is not sent.
 */
#include "game/shell/TChoosePlayer.h"

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaObject.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "game/shell/TGameApp.h"

void* TChoosePlayer::Create() { return new TChoosePlayer; }

TClassId TChoosePlayer::ClassId() { return reinterpret_cast<TClassId>(&TChoosePlayer::Create); }

TChoosePlayer::TChoosePlayer() {
    mGlobals.Bind("SetPlayerChoices", this, &TChoosePlayer::SetPlayerChoices);
    mGlobals.Bind("GetCurrentSelectedUser", this, &TChoosePlayer::GetCurrentSelectedUser);
    mGlobals.Bind("GetSelectedPlayerName", this, &TChoosePlayer::GetSelectedPlayerName);
}

TChoosePlayer::~TChoosePlayer() = default;

const char* TChoosePlayer::GetClassName() const { return "TChoosePlayer"; }

bool TChoosePlayer::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TChoosePlayer::PostCreate(TWindowStyle* style) {
    TWindow::PostCreate(style);
    SetPlayerChoices();
}

void TChoosePlayer::SetPlayerChoices() {
    TGameApp* app = TGameApp::Get();
    TWindowManager* manager = TWindowManager::Get();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (!app || !script) return;
    lua_State* L = script->GetState();
    // The stack top is saved so that every exit below, the missing-function case included, leaves
    // the Lua stack as it found it.
    const int top = lua_gettop(L);
    lua_pushstring(L, "UpdatePlayerChoices");
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (!lua_isfunction(L, -1)) {
        Log("ERROR: TChoosePlayer::SetPlayerChoices: the window's script has no UpdatePlayerChoices.");
        lua_settop(L, top);
        return;
    }
    // The count sent is the full player count even though the table stops at kMaxButtons names;
    // for example, 12 players send a count of 12 and names 1 to 10.
    const int count = app->GetNumUsers();
    // The names travel as Lua strings: whatever a name holds, it is shown,
    // never run.
    lua_pushnumber(L, app->GetCurrentUser());
    lua_pushnumber(L, count);
    lua_newtable(L);
    for (int i = 0; i < count && i < kMaxButtons; ++i) {
        // Lua tables are 1-based, so player i goes under key i + 1.
        lua_pushnumber(L, i + 1);
        LuaPushTString(L, app->GetUserNameIndex(i));
        lua_settable(L, -3);
    }
    // Three arguments and no results, matching the pushes above; the settop after it restores the
    // stack whatever the call left there.
    script->RunFunction(3, 0);
    lua_settop(L, top);
}

int TChoosePlayer::GetCurrentSelectedUser() {
    // Buttons are looked up by name on each call, so a missing button, or a child that is not a
    // button, is skipped.
    for (int i = 0; i < kMaxButtons; ++i) {
        TWindow* found = FindChild(TString::Format("button%d", i), -1);
        if (found && found->IsKindOf(TButton::ClassId()) && static_cast<TButton*>(found)->GetToggleState()) return i;
    }
    return 0;
}

TString TChoosePlayer::GetSelectedPlayerName() {
    TGameApp* app = TGameApp::Get();
    // Gives an empty name without an app; an index past the last player also gives an empty name
    // through GetUserNameIndex.
    return app ? app->GetUserNameIndex(GetCurrentSelectedUser()) : TString();
}
