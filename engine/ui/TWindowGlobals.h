#pragma once
// TWindowGlobals: Lua globals of the main window script bound to one window.
// A window that offers script functions (the cross-promotion window's
// "SetupXSell", a game window's own functions) keeps one of these as a member
// and binds its functions in its constructor:
//
//     mGlobals.Bind("SetupXSell", this, &TXSellWindow::Setup);
//
// Each global is a C closure through the binding adapters of TLuaBinding.h.
// When the set is destroyed (with its window) or cleared, every global that
// still holds one of its functions becomes nil, and the functions themselves
// are disarmed: a script that kept one and calls it later gets a Lua error
// ("SetupXSell: its window no longer exists"), never a call on freed memory.
// A later window that binds the same name takes the global over; clearing the
// earlier set then leaves the later window's function in place.
// Main thread only.
#include <cstring>
#include <vector>

#include "engine/script/TLuaBinding.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

class TLuaObjectWrapper;
class TWindowScript;

class TWindowGlobals {
public:
    // Binds on the main window script of the window manager (none: every
    // Bind is refused with a log line).
    TWindowGlobals();
    // Binds on the given script (null: every Bind is refused).
    explicit TWindowGlobals(TWindowScript* script);
    ~TWindowGlobals();
    TWindowGlobals(const TWindowGlobals&) = delete;
    TWindowGlobals& operator=(const TWindowGlobals&) = delete;

    // Sets the global `name` to a function that calls the member on the
    // object, its arguments and result converted by the binding adapters.
    template <class C, class R, class... A>
    bool Bind(const char* name, C* object, R (C::*member)(A...));
    // A member that reads and pushes its own Lua values.
    template <class C>
    bool BindRaw(const char* name, C* object, int (C::*member)(lua_State*));

    // Disarms every function of the set and sets the globals that still hold
    // them to nil.
    void Clear();
    // The script is going away: clears the set and binds nothing more.
    void DetachScript();

    size_t Size() const { return mEntries.size(); }

private:
    template <class C, class M>
    struct Record {
        C* mObject;  // first: disarming zeroes it
        M mMember;
    };

    template <class C, class R, class... A>
    static int GuardedAdapter(lua_State* L);
    template <class C>
    static int GuardedRawAdapter(lua_State* L);
    // Raises the error of a function whose window is gone when the record
    // of upvalue 1 is disarmed.
    static void CheckArmed(lua_State* L);

    // Pushes the record as upvalue 1 and the name as upvalue 2 of a closure
    // of the adapter and stores it under the name.
    bool Store(const char* name, lua_CFunction adapter, const void* record, size_t size);

    struct Entry {
        const char* mName;  // a literal of the binding code
        void* mRecord;      // the closure's upvalue payload
        TLuaObjectWrapper* mClosure;
    };
    TWindowScript* mScript;
    std::vector<Entry> mEntries;
};

template <class C, class R, class... A>
int TWindowGlobals::GuardedAdapter(lua_State* L) {
    CheckArmed(L);
    auto record = luabinding::ReadRecord<Record<C, R (C::*)(A...)>>(L);
    return luabinding::Invoke<R, A...>(
        L, [&](auto&&... v) -> R { return (record.mObject->*record.mMember)(std::forward<decltype(v)>(v)...); },
        std::index_sequence_for<A...>{});
}

template <class C>
int TWindowGlobals::GuardedRawAdapter(lua_State* L) {
    CheckArmed(L);
    auto record = luabinding::ReadRecord<Record<C, int (C::*)(lua_State*)>>(L);
    return (record.mObject->*record.mMember)(L);
}

template <class C, class R, class... A>
bool TWindowGlobals::Bind(const char* name, C* object, R (C::*member)(A...)) {
    Record<C, R (C::*)(A...)> record{object, member};
    return Store(name, &GuardedAdapter<C, R, A...>, &record, sizeof(record));
}

template <class C>
bool TWindowGlobals::BindRaw(const char* name, C* object, int (C::*member)(lua_State*)) {
    Record<C, int (C::*)(lua_State*)> record{object, member};
    return Store(name, &GuardedRawAdapter<C>, &record, sizeof(record));
}
