/*
 * Binds window member functions as Lua globals of a window script and disarms them when the set
 * goes away. Store copies a record (object pointer first, then member pointer) into a userdata,
 * makes it upvalue 1 of a C closure with the name as upvalue 2, sets the global and keeps a handle
 * on the closure. Clear zeroes each record's object pointer, so CheckArmed raises a Lua error on
 * any later call. It then sets a global to nil only when it still holds this set's closure. The
 * set registers with its script when constructed and unregisters when destroyed.
 */
#include "engine/ui/TWindowGlobals.h"

#include <algorithm>

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaObject.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

TWindowScript* MainScript() {
    TWindowManager* manager = TWindowManager::Get();
    return manager != nullptr ? manager->GetScript() : nullptr;
}

}  // namespace

// With no manager, or a manager without a script, the set holds null and Store refuses every bind.
TWindowGlobals::TWindowGlobals() : TWindowGlobals(MainScript()) {}

TWindowGlobals::TWindowGlobals(TWindowScript* script) : mScript(script) {
    if (mScript != nullptr) mScript->AddWindowGlobals(this);
}

TWindowGlobals::~TWindowGlobals() {
    Clear();
    if (mScript != nullptr) mScript->RemoveWindowGlobals(this);
}

void TWindowGlobals::CheckArmed(lua_State* L) {
    void* object = nullptr;
    // Reads the first pointer-sized bytes of the payload, which are the record's mObject; Clear
    // zeroes exactly those.
    std::memcpy(&object, lua_touserdata(L, lua_upvalueindex(1)), sizeof(object));
    if (object != nullptr) return;
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    // luaL_error does not return, so a disarmed adapter never reaches the member call.
    luaL_error(L, "%s: its window no longer exists", name != nullptr ? name : "?");
}

bool TWindowGlobals::Store(const char* name, lua_CFunction adapter, const void* record, size_t size) {
    if (mScript == nullptr) {
        Log("ERROR: TWindowGlobals: no window script to bind \"%s\" in", name);
        return false;
    }
    lua_State* L = mScript->GetState();
    TStackGuard guard(L);
    void* payload = lua_newuserdata(L, size);
    std::memcpy(payload, record, size);
    lua_pushstring(L, name);
    lua_pushcclosure(L, adapter, 2);
    lua_pushstring(L, name);
    // The copy of the closure goes into the global table, and the original stays on top of the
    // stack when the handle is made.
    lua_pushvalue(L, -2);
    lua_settable(L, LUA_GLOBALSINDEX);
    // The handle keeps the closure, and with it the payload, alive until the
    // set lets it go.
    mEntries.push_back(Entry{name, payload, new TLuaObjectWrapper(L)});
    return true;
}

void TWindowGlobals::Clear() {
    if (mEntries.empty()) return;
    lua_State* L = mScript->GetState();
    TStackGuard guard(L);
    for (Entry& entry : mEntries) {
        // Zeroing only mObject disarms the closure even where a script still holds a reference to
        // it.
        std::memset(entry.mRecord, 0, sizeof(void*));
        lua_pushstring(L, entry.mName);
        lua_gettable(L, LUA_GLOBALSINDEX);
        entry.mClosure->Push();
        // A later set that bound the same name replaced the global, so that global is not ours and
        // is left alone.
        const bool ours = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        if (ours) {
            lua_pushstring(L, entry.mName);
            lua_pushnil(L);
            lua_settable(L, LUA_GLOBALSINDEX);
        }
        delete entry.mClosure;
    }
    mEntries.clear();
}

void TWindowGlobals::DetachScript() {
    // Clear runs while mScript is still set, because it needs the script's Lua state.
    Clear();
    mScript = nullptr;
}
