/*
 * Removes an object's script bindings from the main Lua state.
 */
#include "game/shell/TScriptGlobals.h"

#include <cstring>

#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

lua_State* TScriptGlobals::MainState() {
    TWindowManager* manager = TWindowManager::Get();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

void TScriptGlobals::Clear() {
    lua_State* L = MainState();
    if (L) {
        for (const TString& name : mNames) {
            lua_pushstring(L, name.CStr());
            // A raw lookup, so metamethods on the globals table play no part.
            lua_rawget(L, LUA_GLOBALSINDEX);
            bool ours = false;
            // A bound closure's one upvalue is its record, which begins with
            // the object pointer.
            if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
                const void* record = lua_touserdata(L, -1);
                const void* object = nullptr;
                if (record) std::memcpy(&object, record, sizeof object);
                ours = object == mObject;
                lua_pop(L, 1);
            }
            // Both pushes are popped again, so the Lua stack is left as it was found.
            lua_pop(L, 1);
            if (!ours) continue;
            lua_pushstring(L, name.CStr());
            lua_pushnil(L);
            lua_rawset(L, LUA_GLOBALSINDEX);
        }
    }
    // The names are forgotten even when there is no script left to clear them from.
    mNames.clear();
}
