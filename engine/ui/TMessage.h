#pragma once
// TMessage: the engine message, with a type, a name and a target window,
// queued by the window manager and delivered to windows and to the window
// script. A message without a target goes to the focus window, else to the
// top modal window.
//
// In Lua a message is a boxed pointer (a full userdata holding the TMessage
// pointer) whose metatable is the registry's "nbMessageMetatable" (made by
// TWindowScript): its fields "type" and "name" read the message, and its
// "__gc" deletes the message. A message pushed with lua_pushmessage belongs
// to Lua from then on. A TLuaMessageWrapper is the native copy of a message
// value: it keeps that value alive and is owned by the code that made it.
#include <cstdint>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lua.h"

class TWindow;

// Message types.
constexpr int32_t kGeneric = 0;
constexpr int32_t kCloseWindow = 1;
constexpr int32_t kDefaultAction = 2;
constexpr int32_t kButtonPress = 3;
constexpr int32_t kPressAnyKey = 4;
constexpr int32_t kQuitNow = 5;
constexpr int32_t kModalClosed = 6;
constexpr int32_t kTextEditChanged = 7;
constexpr int32_t kCommandOnly = 8;
constexpr int32_t kSliderValChanged = 9;
constexpr int32_t kSliderMouseUp = 10;
constexpr int32_t kSliderPageUp = 11;
constexpr int32_t kSliderPageDown = 12;
constexpr int32_t kUserMessageBase = 1000;

class TMessage {
public:
    static TClassId ClassId();

    TMessage(int type, TString name, TWindow* target);

    virtual const char* GetClassName() const;
    virtual bool IsKindOf(TClassId id) const;
    virtual ~TMessage();

    int32_t mType;
    TString mName;
    TWindow* mTarget;
};

class TLuaMessageWrapper : public TMessage {
public:
    static TClassId ClassId();

    // Takes the message value on top of the stack (popping it) and copies its
    // fields. A value that is not a message is refused with a log line: the
    // wrapper then holds it, copies nothing and IsValid is false.
    explicit TLuaMessageWrapper(lua_State* L);
    ~TLuaMessageWrapper() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    bool IsValid() const { return mValid; }
    // The message object the referenced script value holds (it belongs to
    // Lua); null when the value no longer holds one.
    TMessage* GetMessage() const;
    // Pushes the very Lua value the wrapper was made from onto `L` (a thread
    // of the same Lua world); false, with nothing pushed, otherwise.
    bool PushValue(lua_State* L) const { return mLuaValue.PushOnto(L); }

private:
    TLuaMessage mLuaValue;
    bool mValid = false;
};

// The registry key of the message metatable.
extern const char kMessageMetatableKey[];

// Pushes the message as a boxed pointer with the message metatable; Lua owns
// the message from then on.
void lua_pushmessage(lua_State* L, TMessage* message);
// The message held by a message value; null for nil and for any value that is
// not a message (a box without the message metatable).
TMessage* lua_tomessage(lua_State* L, int index);
// Pushes a message for delivery: a wrapper's own Lua value, else a new box
// that takes ownership of the message. False (nothing pushed) for a wrapper
// of another Lua world or one made from a value that is not a message.
bool PushMessageForDelivery(lua_State* L, TMessage* message);

// A message parameter of a bound function takes lua_tomessage.
template <>
struct TLuaArg<TMessage*> {
    TLuaArg(lua_State* L, int index) : mValue(lua_tomessage(L, index)) {}
    TMessage* Get() const { return mValue; }
    TMessage* mValue;
};

// A message result is pushed as a message value (owned by Lua).
template <>
struct TLuaResult<TMessage*> {
    static int Push(lua_State* L, TMessage* message) {
        lua_pushmessage(L, message);
        return 1;
    }
};
