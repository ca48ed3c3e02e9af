// Feeds arbitrary bytes to the precompiled-chunk loader; a chunk that loads is dumped again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

namespace {

int discard(lua_State*, const void*, size_t, void*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte selects the chunk loader over the compiler.
    std::string chunk = "\x1b";
    chunk.append(reinterpret_cast<const char*>(data), size);
    lua_State* L = lua_open();
    if (L == nullptr) return 0;
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=fuzz") == 0) lua_dump(L, discard, nullptr);
    lua_close(L);
    return 0;
}
