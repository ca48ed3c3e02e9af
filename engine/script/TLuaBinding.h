#pragma once
// Engine functions bound to Lua. A bound function is a C closure whose one
// upvalue is a full userdata holding the binding record: the object and the
// member function (a member binding) or the function pointer (a free
// binding). One adapter exists per signature; it reads the record, converts
// the Lua arguments by position (parameter k from stack position k, missing
// ones read as nil, extra ones ignored), calls, and pushes the result.
//
// Conversions: TString takes lua_tostring (empty for other values); bool takes
// lua_toboolean; integers take lua_tonumber truncated toward zero (saturated
// at the type's limits, NaN giving 0); float and double take lua_tonumber;
// TLuaTable* takes a handle attached to the running script, valid until the
// script's next run or resume. Results: void pushes nothing; bool a boolean;
// integers and floating types a number (unsigned values stay positive);
// TString a string. Other subsystems add their own types by specialising
// TLuaArg and TLuaResult (engine/ui/TMessage.h does so for messages).
//
// Bound functions raise no Lua errors of their own.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/foundation/TString.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lua.h"

// Truncates toward zero into an integer type, saturating out-of-range values.
template <class T>
T LuaNumberToInteger(lua_Number n) {
    static_assert(std::is_integral_v<T>);
    if (std::isnan(n)) return T(0);
    n = std::trunc(n);
    if (n <= lua_Number(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (n >= lua_Number(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(n);
}

// Converter of one argument; lives for the duration of the call.
template <class T, class Enable = void>
struct TLuaArg;

template <>
struct TLuaArg<TString> {
    TLuaArg(lua_State* L, int index) : mValue(LuaToTString(L, index)) {}
    TString Get() const { return mValue; }
    TString mValue;
};

template <>
struct TLuaArg<bool> {
    TLuaArg(lua_State* L, int index) : mValue(lua_toboolean(L, index) != 0) {}
    bool Get() const { return mValue; }
    bool mValue;
};

template <class T>
struct TLuaArg<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    TLuaArg(lua_State* L, int index) : mValue(LuaNumberToInteger<T>(lua_tonumber(L, index))) {}
    T Get() const { return mValue; }
    T mValue;
};

template <class T>
struct TLuaArg<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    TLuaArg(lua_State* L, int index) : mValue(T(lua_tonumber(L, index))) {}
    T Get() const { return mValue; }
    T mValue;
};

template <>
struct TLuaArg<TLuaTable*> {
    TLuaArg(lua_State* L, int index) {
        bool attached = false;
        mValue = LuaToTLuaTable(L, index, &attached);
        // Without a script to hold it, the handle lives just for the call.
        if (!attached) mOwned.reset(mValue);
    }
    TLuaTable* Get() const { return mValue; }
    TLuaTable* mValue;
    std::unique_ptr<TLuaTable> mOwned;
};

// Pusher of a result; returns the number of values pushed.
template <class T, class Enable = void>
struct TLuaResult;

template <>
struct TLuaResult<bool> {
    static int Push(lua_State* L, bool v) {
        lua_pushboolean(L, v ? 1 : 0);
        return 1;
    }
};

template <class T>
struct TLuaResult<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static int Push(lua_State* L, T v) {
        lua_pushnumber(L, lua_Number(v));
        return 1;
    }
};

template <>
struct TLuaResult<TString> {
    static int Push(lua_State* L, const TString& v) {
        LuaPushTString(L, v);
        return 1;
    }
};

namespace luabinding {

// Reads the binding record from upvalue 1. The record is copied out: the
// userdata's payload need not be aligned for a member-function pointer.
template <class Record>
Record ReadRecord(lua_State* L) {
    Record record;
    std::memcpy(&record, lua_touserdata(L, lua_upvalueindex(1)), sizeof(Record));
    return record;
}

template <class R, class... A, class Callable, std::size_t... I>
int Invoke(lua_State* L, Callable&& call, std::index_sequence<I...>) {
    // Braced initialisation converts the arguments in parameter order.
    std::tuple<TLuaArg<std::decay_t<A>>...> args{TLuaArg<std::decay_t<A>>(L, int(I) + 1)...};
    (void)args;
    if constexpr (std::is_void_v<R>) {
        call(std::get<I>(args).Get()...);
        return 0;
    } else {
        return TLuaResult<std::decay_t<R>>::Push(L, call(std::get<I>(args).Get()...));
    }
}

template <class C, class M>
struct MemberRecord {
    C* mObject;
    M mMember;
};

template <class C, class R, class... A>
int MemberAdapter(lua_State* L) {
    auto record = ReadRecord<MemberRecord<C, R (C::*)(A...)>>(L);
    return Invoke<R, A...>(
        L, [&](auto&&... v) -> R { return (record.mObject->*record.mMember)(std::forward<decltype(v)>(v)...); },
        std::index_sequence_for<A...>{});
}

template <class R, class... A>
int FreeAdapter(lua_State* L) {
    auto function = ReadRecord<R (*)(A...)>(L);
    return Invoke<R, A...>(
        L, [&](auto&&... v) -> R { return function(std::forward<decltype(v)>(v)...); },
        std::index_sequence_for<A...>{});
}

template <class C>
int RawMemberAdapter(lua_State* L) {
    auto record = ReadRecord<MemberRecord<C, int (C::*)(lua_State*)>>(L);
    return (record.mObject->*record.mMember)(L);
}

// Pushes a C closure of the adapter with a new userdata holding the record.
template <class Record>
void PushClosure(lua_State* L, lua_CFunction adapter, const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memcpy(lua_newuserdata(L, sizeof(Record)), &record, sizeof(Record));
    lua_pushcclosure(L, adapter, 1);
}

// Stores the closure on top under the name in the table at `table` (the
// globals by default) and pops it.
void StoreClosure(lua_State* L, const char* name, int table);

}  // namespace luabinding

// Pushes a bound closure of a member function (or of a raw member that reads
// and pushes its own values: int C::F(lua_State*)).
template <class C, class R, class... A>
void PushBoundMember(lua_State* L, C* object, R (C::*member)(A...)) {
    luabinding::PushClosure(L, &luabinding::MemberAdapter<C, R, A...>,
                            luabinding::MemberRecord<C, R (C::*)(A...)>{object, member});
}

template <class C>
void PushBoundRawMember(lua_State* L, C* object, int (C::*member)(lua_State*)) {
    luabinding::PushClosure(L, &luabinding::RawMemberAdapter<C>,
                            luabinding::MemberRecord<C, int (C::*)(lua_State*)>{object, member});
}

template <class R, class... A>
void PushBoundFunction(lua_State* L, R (*function)(A...)) {
    luabinding::PushClosure(L, &luabinding::FreeAdapter<R, A...>, function);
}

// Binds under a name in the globals, or in the table at the given index.
template <class C, class R, class... A>
void BindMember(lua_State* L, const char* name, C* object, R (C::*member)(A...), int table = LUA_GLOBALSINDEX) {
    PushBoundMember(L, object, member);
    luabinding::StoreClosure(L, name, table);
}

template <class C>
void BindRawMember(lua_State* L, const char* name, C* object, int (C::*member)(lua_State*),
                   int table = LUA_GLOBALSINDEX) {
    PushBoundRawMember(L, object, member);
    luabinding::StoreClosure(L, name, table);
}

template <class R, class... A>
void BindFunction(lua_State* L, const char* name, R (*function)(A...), int table = LUA_GLOBALSINDEX) {
    PushBoundFunction(L, function);
    luabinding::StoreClosure(L, name, table);
}
