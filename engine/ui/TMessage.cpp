/*
 * Gives messages their class identity and their Lua form. lua_pushmessage boxes a pointer and sets
 * the registry's message metatable, and lua_tomessage checks that metatable before it takes a box
 * as a message. PushMessageForDelivery either pushes again the value a wrapper came from or boxes
 * a native message. A TLuaMessageWrapper copies type, name and target once, from the message its
 * value holds when it is built.
 */
#include "engine/ui/TMessage.h"

#include "engine/foundation/TLog.h"

const char kMessageMetatableKey[] = "nbMessageMetatable";

// ------------------------------------------------------------ TMessage

TClassId TMessage::ClassId() { return reinterpret_cast<TClassId>(&TMessage::ClassId); }

TMessage::TMessage(int type, TString name, TWindow* target) : mType(type), mName(name), mTarget(target) {}

const char* TMessage::GetClassName() const { return "TMessage"; }

bool TMessage::IsKindOf(TClassId id) const { return id == ClassId(); }

TMessage::~TMessage() = default;

// ------------------------------------------------------------ TLuaMessageWrapper

TClassId TLuaMessageWrapper::ClassId() { return reinterpret_cast<TClassId>(&TLuaMessageWrapper::ClassId); }

// Starts as an empty kGeneric message with no target, so a wrapper of a non-message value still
// has defined fields.
TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : TMessage(kGeneric, TString(), nullptr), mLuaValue(L) {
    // Pushes the held value a second time only to read it; the pop leaves the stack as it was.
    mLuaValue.Push();
    TMessage* source = lua_tomessage(L, -1);
    lua_pop(L, 1);
    if (source == nullptr) {
        Log("ERROR: TLuaMessageWrapper: the value is not a message");
        return;
    }
    mType = source->mType;
    mName = source->mName;
    mTarget = source->mTarget;
    mValid = true;
}

TLuaMessageWrapper::~TLuaMessageWrapper() = default;

const char* TLuaMessageWrapper::GetClassName() const { return "TLuaMessageWrapper"; }

bool TLuaMessageWrapper::IsKindOf(TClassId id) const { return id == ClassId() || TMessage::IsKindOf(id); }

TMessage* TLuaMessageWrapper::GetMessage() const {
    lua_State* L = mLuaValue.GetState();
    mLuaValue.Push();
    TMessage* held = lua_tomessage(L, -1);
    lua_pop(L, 1);
    return held;
}

// ------------------------------------------------------------ Lua values

void lua_pushmessage(lua_State* L, TMessage* message) {
    lua_pushboxedpointer(L, message);
    lua_pushstring(L, kMessageMetatableKey);
    lua_gettable(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
}

TMessage* lua_tomessage(lua_State* L, int index) {
    // Made absolute because the pushes below would shift a negative index.
    index = LuaAbsIndex(L, index);
    if (lua_type(L, index) != LUA_TUSERDATA) return nullptr;
    // Only a box with the message metatable holds a message: any other
    // userdata's payload is not a TMessage pointer.
    if (!lua_getmetatable(L, index)) return nullptr;
    lua_pushstring(L, kMessageMetatableKey);
    lua_gettable(L, LUA_REGISTRYINDEX);
    // The box's metatable is at -2 and the registry's at -1; the pop removes both.
    bool isMessage = lua_istable(L, -1) && lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return isMessage ? static_cast<TMessage*>(lua_touserdata(L, index)) : nullptr;
}

bool PushMessageForDelivery(lua_State* L, TMessage* message) {
    if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
        auto* wrapper = static_cast<TLuaMessageWrapper*>(message);
        // A wrapper made from some other value has no message to hand on.
        return wrapper->IsValid() && wrapper->PushValue(L);
    }
    // The caller must not delete the message afterwards.
    lua_pushmessage(L, message);
    return true;
}
