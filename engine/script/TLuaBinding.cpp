#include "engine/script/TLuaBinding.h"

namespace luabinding {

void StoreClosure(lua_State* L, const char* name, int table) {
    // The closure on top is not part of a relative index given by the caller.
    if (table < 0 && table > LUA_REGISTRYINDEX) table = LuaAbsIndex(L, table - 1);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_settable(L, table);
}

}  // namespace luabinding
