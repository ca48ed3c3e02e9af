/*
 * Resolves style keys on the Lua stack: the creation table is pushed and searched, then the
 * default style and each "parent" link in turn, and the value found is left alone on top where a
 * TScript pop turns it into a C++ value. Every getter first fetches the manager's window script,
 * holds a TStackGuard during the lookup and returns the given default when there is no script or
 * no value.
 */
#include "engine/ui/TWindowStyle.h"

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

// Find with a count of the links followed so far.
bool FindInChain(lua_State* L, const char* key, bool useDefault, int links) {
    // A non-table on top makes the key a global lookup instead.
    if (lua_istable(L, -1)) {
        lua_pushstring(L, key);
        lua_gettable(L, -2);
    } else {
        lua_pushstring(L, key);
        lua_gettable(L, LUA_GLOBALSINDEX);
    }
    // Any non-nil value, false included, counts as found; the searched table under it is removed
    // so only the value remains.
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);

    // The creation table goes on to the default style; every later link follows "parent", because
    // the recursion passes useDefault false.
    if (useDefault) {
        lua_pushstring(L, "gCurrentDefaultStyle");
        lua_gettable(L, LUA_GLOBALSINDEX);
    } else {
        lua_pushstring(L, "parent");
        lua_gettable(L, -2);
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    // links counts tables followed so far: creation table 0, default style 1, its parent 2; a
    // chain past the limit, as a parent loop would make, ends here.
    if (links >= TWindowStyle::kMaxChainLength || !lua_checkstack(L, 4)) {
        Log("ERROR: TWindowStyle: the style chain is longer than %d links (a \"parent\" loop?) looking up \"%s\"",
            TWindowStyle::kMaxChainLength, key);
        lua_pop(L, 1);
        return false;
    }
    if (!FindInChain(L, key, false, links + 1)) {
        lua_pop(L, 1);
        return false;
    }
    // The stack now holds the searched table, then the value; dropping the table leaves just the
    // value.
    lua_remove(L, -2);
    return true;
}

}  // namespace

TWindowStyle::TWindowStyle(TLuaTable* table) : mTable(table) {}

TWindowStyle::~TWindowStyle() = default;

bool TWindowStyle::Find(lua_State* L, const char* key, bool useDefault) { return FindInChain(L, key, useDefault, 0); }

TScript* TWindowStyle::Script() const {
    TWindowManager* manager = TWindowManager::Get();
    TScript* script = manager ? manager->GetScript() : nullptr;
    if (script == nullptr) Log("ERROR: TWindowStyle: no window script to read the creation table with");
    return script;
}

bool TWindowStyle::Lookup(TScript* script, TString key) const {
    if (mTable == nullptr) return false;
    if (!mTable->PushOnto(script->GetState())) return false;
    return Find(script->GetState(), key.CStr(), true);
}

double TWindowStyle::GetNumber(TString key, double defaultValue) const {
    TScript* script = Script();
    if (script == nullptr) return defaultValue;
    TStackGuard guard(script->GetState());
    return Lookup(script, key) ? script->PopNumber() : defaultValue;
}

int TWindowStyle::GetInt(TString key, int defaultValue) const {
    return LuaNumberToInteger<int>(GetNumber(key, double(defaultValue)));
}

TString TWindowStyle::GetString(TString key, TString defaultValue) const {
    TScript* script = Script();
    if (script == nullptr) return defaultValue;
    TStackGuard guard(script->GetState());
    return Lookup(script, key) ? script->PopString() : defaultValue;
}

bool TWindowStyle::GetBool(TString key, bool defaultValue) const {
    TScript* script = Script();
    if (script == nullptr) return defaultValue;
    TStackGuard guard(script->GetState());
    return Lookup(script, key) ? script->PopBool() : defaultValue;
}

TVec4 TWindowStyle::GetColor(TString key, TVec4 defaultValue) const {
    TScript* script = Script();
    if (script == nullptr) return defaultValue;
    TStackGuard guard(script->GetState());
    return Lookup(script, key) ? script->PopVec4() : defaultValue;
}

TLuaTable* TWindowStyle::GetTable(TString key) const {
    TScript* script = Script();
    if (script == nullptr) return nullptr;
    TStackGuard guard(script->GetState());
    // The handle is built from the value on top before the guard unwinds the stack.
    return Lookup(script, key) ? new TLuaTable(script->GetState()) : nullptr;
}

TLuaFunction* TWindowStyle::GetFunction(TString key) const {
    TScript* script = Script();
    if (script == nullptr) return nullptr;
    TStackGuard guard(script->GetState());
    return Lookup(script, key) ? new TLuaFunction(script->GetState()) : nullptr;
}
