/*
 * Implements the handles declared in the header. Each constructor pops the top value into the
 * registry under the handle's own address, Push fetches it back, and the destructor clears the
 * entry. The table readers push a key, then PushFieldForKey swaps in the table and looks the field
 * up; the Get readers wrap that in a TStackGuard and convert the field or fall back to a default.
 * Next drives lua_next with the previous key's handle. AttachToScript hands a handle to the
 * TScript named by the "_SCRIPT" global, which frees it later.
 */
#include "engine/script/TLuaObject.h"

#include <string>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPathUtils.h"
#include "engine/script/TScript.h"

namespace {}  // namespace

// ------------------------------------------------------------ TLuaObjectWrapper

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : mState(L) {
    // The stack is value, and this pushes and inserts the key to give key, value; lua_settable
    // consumes both, so the value leaves the stack.
    lua_pushlightuserdata(L, this);
    lua_insert(L, -2);
    lua_settable(L, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
    // Assigning nil drops the registry's reference, so the value becomes collectable once nothing
    // else holds it.
    lua_pushlightuserdata(mState, this);
    lua_pushnil(mState);
    lua_settable(mState, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const {
    // The key is the same address the constructor used; the const_cast only turns it into a void*
    // for pushing.
    lua_pushlightuserdata(mState, const_cast<TLuaObjectWrapper*>(this));
    lua_gettable(mState, LUA_REGISTRYINDEX);
}

bool TLuaObjectWrapper::PushOnto(lua_State* to) const {
    if (to == mState) {
        Push();
        return true;
    }
    // Threads of one Lua world share the registry; values move only between them.
    if (lua_topointer(to, LUA_REGISTRYINDEX) != lua_topointer(mState, LUA_REGISTRYINDEX)) {
        Log("ERROR: TLuaObjectWrapper::PushOnto: the value belongs to another Lua state");
        return false;
    }
    Push();
    // lua_xmove pops the value from the handle's state and pushes it on `to`, so nothing is left
    // behind on mState.
    lua_xmove(mState, to, 1);
    return true;
}

bool TLuaObjectWrapper::AttachToScript() {
    // The guard drops the "_SCRIPT" lookup on both return paths.
    TStackGuard guard(mState);
    lua_pushstring(mState, "_SCRIPT");
    lua_gettable(mState, LUA_GLOBALSINDEX);
    // Any value that is not light userdata, nil included when the global is unset, counts as no
    // script.
    TScript* script = lua_islightuserdata(mState, -1) ? static_cast<TScript*>(lua_touserdata(mState, -1)) : nullptr;
    if (script == nullptr) {
        Log("ERROR: TLuaObjectWrapper::AttachToScript: the Lua state has no script");
        return false;
    }
    script->AttachObject(this);
    return true;
}

// ------------------------------------------------------------ TLuaTable

bool TLuaTable::PushFieldForKey() const {
    // Stack: key. Push the table, put it below the key, look up, drop the table.
    Push();
    // After the insert the stack is table, key; lua_gettable replaces the key with the field and
    // lua_remove drops the table, leaving only the field.
    lua_insert(mState, -2);
    int type = lua_type(mState, -2);
    if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
        // A handle made from another value (a missing argument, say) reads
        // as empty instead of raising an indexing error.
        lua_pop(mState, 2);
        return false;
    }
    lua_gettable(mState, -2);
    lua_remove(mState, -2);
    // A nil field is popped so that a false return leaves the stack as it was before the key was
    // pushed.
    if (lua_isnil(mState, -1)) {
        lua_pop(mState, 1);
        return false;
    }
    return true;
}

bool TLuaTable::PushField(const char* name) const {
    lua_pushstring(mState, name);
    return PushFieldForKey();
}

bool TLuaTable::PushFieldAt(double index) const {
    lua_pushnumber(mState, index);
    return PushFieldForKey();
}

namespace {

// The readers by name and by index share one body each.
bool PushKeyField(const TLuaTable& table, const char* name) { return table.PushField(name); }
bool PushKeyField(const TLuaTable& table, double index) { return table.PushFieldAt(index); }

template <class Key>
TString ReadString(const TLuaTable& table, Key key, const TString& defaultValue) {
    TStackGuard guard(table.GetState());
    // A field that is present but neither a string nor a number gives an empty string, not the
    // default.
    return PushKeyField(table, key) ? LuaToTString(table.GetState(), -1) : defaultValue;
}

template <class Key>
double ReadNumber(const TLuaTable& table, Key key, double defaultValue) {
    TStackGuard guard(table.GetState());
    return PushKeyField(table, key) ? lua_tonumber(table.GetState(), -1) : defaultValue;
}

template <class Key>
TLuaTable* ReadTable(const TLuaTable& table, Key key) {
    TStackGuard guard(table.GetState());
    if (!PushKeyField(table, key) || !lua_istable(table.GetState(), -1)) return nullptr;
    // The constructor pops the field, so the guard finds the stack already at its recorded top; a
    // non-table field is popped by the guard instead.
    return new TLuaTable(table.GetState());
}

}  // namespace

TString TLuaTable::GetString(const char* name, TString defaultValue) const {
    return ReadString(*this, name, defaultValue);
}

TString TLuaTable::GetStringAt(double index, TString defaultValue) const {
    return ReadString(*this, index, defaultValue);
}

double TLuaTable::GetNumber(const char* name, double defaultValue) const {
    return ReadNumber(*this, name, defaultValue);
}

double TLuaTable::GetNumberAt(double index, double defaultValue) const {
    return ReadNumber(*this, index, defaultValue);
}

TLuaTable* TLuaTable::GetTable(const char* name) const { return ReadTable(*this, name); }

TLuaTable* TLuaTable::GetTableAt(double index) const { return ReadTable(*this, index); }

TVec4 TLuaTable::GetVec4At(double index, TVec4 defaultValue) const {
    TLuaTable* sub = GetTableAt(index);
    if (sub == nullptr) return defaultValue;
    // Each missing element keeps its default component, e.g. {1, 2} with default (0, 0, 0, 1)
    // gives (1, 2, 0, 1).
    TVec4 v(float(sub->GetNumberAt(1, defaultValue.x)), float(sub->GetNumberAt(2, defaultValue.y)),
            float(sub->GetNumberAt(3, defaultValue.z)), float(sub->GetNumberAt(4, defaultValue.w)));
    delete sub;
    return v;
}

TLuaObjectWrapper* TLuaTable::Next(TLuaObjectWrapper** key) const {
    TStackGuard guard(mState);
    Push();
    if (*key != nullptr) {
        (*key)->Push();
        delete *key;
        *key = nullptr;
    } else {
        lua_pushnil(mState);
    }
    // With table, key on the stack, lua_next pops the key and pushes the next key and value; a
    // non-table still consumes the key holder and returns null.
    if (!lua_istable(mState, -2) || lua_next(mState, -2) == 0) return nullptr;
    // The value is wrapped first because each constructor pops the top, which leaves the key on
    // top for the second handle.
    TLuaObjectWrapper* value = new TLuaObjectWrapper(mState);
    *key = new TLuaObjectWrapper(mState);
    return value;
}

// ------------------------------------------------------------ TLuaFunction

void TLuaFunction::Call() const {
    TStackGuard guard(mState);
    // The first free slot is where the "_ALERT" lookup below lands, so it becomes the error
    // handler's index.
    int handler = lua_gettop(mState) + 1;
    lua_pushstring(mState, "_ALERT");
    lua_gettable(mState, LUA_GLOBALSINDEX);
    Push();
    if (!lua_isfunction(mState, -1)) return;
    // The result, or the handler's error value, is dropped by the guard on return.
    lua_pcall(mState, 0, 1, handler);
}

// ------------------------------------------------------------ helpers

void* InvokeFactory(void* (*factory)()) {
    void* made = factory();
    return made == reinterpret_cast<void*>(factory) ? nullptr : made;
}

int LuaAbsIndex(lua_State* L, int index) {
    // With a top of 5, -1 becomes 5 and -5 becomes 1; positive indices and pseudo-indices at or
    // below LUA_REGISTRYINDEX come back unchanged.
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

TString LuaToTString(lua_State* L, int index) {
    const char* text = lua_tostring(L, index);
    if (text == nullptr) return TString();
    // The length is taken from Lua, so embedded zero bytes are kept.
    return TString(text, int(lua_strlen(L, index)));
}

void LuaPushTString(lua_State* L, TString text) { lua_pushlstring(L, text.CStr(), size_t(text.Length())); }

TLuaTable* LuaToTLuaTable(lua_State* L, int index, bool* attached) {
    // The handle pops this copy, so the value at `index` stays where it is.
    lua_pushvalue(L, index);
    TLuaTable* table = new TLuaTable(L);
    bool done = table->AttachToScript();
    if (attached) *attached = done;
    return table;
}

TString LuaErrorText(lua_State* L, int index) {
    if (lua_iswstring(L, index)) {
        const lua_WChar* units = lua_towstring(L, index);
        // Copying lua_strlen units into a u16string gives the converter a terminated string.
        std::u16string copy(units, lua_strlen(L, index));
        return Utf16ToUtf8(copy.c_str());
    }
    if (lua_isstring(L, index)) return LuaToTString(L, index);
    return TString::Format("(error object is a %s value)", lua_typename(L, lua_type(L, index)));
}
