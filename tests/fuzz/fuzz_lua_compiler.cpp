// Feeds arbitrary text to the Lua compiler (narrow, or UTF-16 when it starts with FF FE).
#include <cstddef>
#include <cstdint>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A first byte 27 would select the chunk loader, which has its own target.
    if (size > 0 && data[0] == 0x1b) return 0;
    lua_State* L = lua_open();
    if (L == nullptr) return 0;
    luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz");
    lua_close(L);
    return 0;
}
