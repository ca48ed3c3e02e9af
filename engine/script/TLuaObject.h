#pragma once
// Handles that keep Lua values alive for native code. A handle stores its value
// in the Lua registry under a light-userdata key that is the handle's own
// address, so a handle is never copied or moved: it is made, used and deleted.
// The lua_State it was made on must outlive it. Main thread only.
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/script/lua/lua.h"

// Restores the stack top recorded at construction when it goes out of scope.
class TStackGuard {
public:
    explicit TStackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)) {}
    ~TStackGuard() { lua_settop(mState, mTop); }
    TStackGuard(const TStackGuard&) = delete;
    TStackGuard& operator=(const TStackGuard&) = delete;

private:
    lua_State* mState;
    int mTop;
};

class TLuaObjectWrapper {
public:
    // Pops the value on top of L's stack into the registry (no type check).
    explicit TLuaObjectWrapper(lua_State* L);
    // Clears the registry entry; the value becomes collectable.
    virtual ~TLuaObjectWrapper();
    TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
    TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

    // Pushes the value on the handle's own state.
    void Push() const;
    // Pushes the value on another thread of the same Lua world (moved across
    // when the two differ); false, with nothing pushed, when `to` belongs to
    // another Lua world.
    bool PushOnto(lua_State* to) const;
    // Hands the handle to the main script of its state ("_SCRIPT"), which
    // deletes it at its next run or resume. False, with a log line, when the
    // state has no script: the caller keeps the handle then.
    bool AttachToScript();

    lua_State* GetState() const { return mState; }

protected:
    lua_State* mState;
};

class TLuaTable : public TLuaObjectWrapper {
public:
    // Pops the table on top of L's stack.
    explicit TLuaTable(lua_State* L) : TLuaObjectWrapper(L) {}

    // Every reader leaves the stack as it found it, except the two Push
    // readers, which leave the field on top when they return true. Fields are
    // read with metamethods; a handle to a value that is neither a table nor
    // a userdata has no fields.
    bool PushField(const char* name) const;
    bool PushFieldAt(double index) const;

    TString GetString(const char* name, TString defaultValue) const;
    TString GetStringAt(double index, TString defaultValue) const;
    // A field that is neither a number nor a numeric string gives 0.
    double GetNumber(const char* name, double defaultValue) const;
    double GetNumberAt(double index, double defaultValue) const;
    // A new handle owned by the caller when the field is a table, else null.
    TLuaTable* GetTable(const char* name) const;
    TLuaTable* GetTableAt(double index) const;
    // Elements 1 to 4 of the sub-table at the index, each defaulting to the
    // matching component; the default when the element is not a table.
    TVec4 GetVec4At(double index, TVec4 defaultValue) const;

    // One step of iteration. `key` holds the previous key's handle (null to
    // start) and is always consumed; it receives the next key's handle. The
    // returned value handle belongs to the caller; null at the end, with the
    // holder left empty.
    TLuaObjectWrapper* Next(TLuaObjectWrapper** key) const;

private:
    // Pushes the field whose key is on top of the stack (the key is replaced).
    bool PushFieldForKey() const;
};

class TLuaFunction : public TLuaObjectWrapper {
public:
    // Pops the function on top of L's stack.
    explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}

    // Calls the function with no arguments in protected mode, errors going to
    // "_ALERT"; the result is dropped. A value that is not a function does
    // nothing. The stack is left as it was.
    void Call() const;
};

// A handle to a message value (see engine/ui/TMessage.h).
class TLuaMessage : public TLuaObjectWrapper {
public:
    explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

// Calls a parameterless factory; null when it answers its own address (a
// class-identifier function that makes nothing).
void* InvokeFactory(void* (*factory)());

// A stack-relative index made absolute, so that later pushes do not move it;
// pseudo-indices stay as they are.
int LuaAbsIndex(lua_State* L, int index);
// The text lua_tostring gives at the index (a number is converted in place);
// empty for any other value.
TString LuaToTString(lua_State* L, int index);
// Pushes the string's bytes as a narrow Lua string.
void LuaPushTString(lua_State* L, TString text);
// A new table handle of the value at the index, attached to the state's main
// script so that it lives until that script's next run or resume. No type
// check. When the state has no script the handle is not attached and belongs
// to the caller; `attached` tells which.
TLuaTable* LuaToTLuaTable(lua_State* L, int index, bool* attached = nullptr);
// The text of the error value at the index: a narrow string, a number or a
// wide string (as UTF-8); otherwise a short description of the value.
TString LuaErrorText(lua_State* L, int index);
