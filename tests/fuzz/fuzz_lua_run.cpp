// Runs damaged precompiled code: the input is Lua source, a zero byte, then pairs of
// (offset, xor mask) bytes applied to the dumped chunk. Whatever the loader's verifier accepts
// is run under an instruction budget; nothing it accepts may crash the interpreter.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

namespace {

int collect(lua_State*, const void* p, size_t size, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
    return 0;
}

void budget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t sourceSize = zero ? size_t(zero - data) : size;
    lua_State* L = lua_open();
    if (L == nullptr) return 0;
    std::string chunk;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), sourceSize, "=fuzz") == 0 &&
        lua_dump(L, collect, &chunk) && chunk.size() > 22) {
        lua_settop(L, 0);
        for (size_t i = sourceSize + 1; i + 1 < size; i += 2) {
            // Patches after the 22-byte header, where the function records are.
            const size_t at = 22 + data[i] * (chunk.size() - 22) / 256;
            chunk[at] = char(chunk[at] ^ data[i + 1]);
        }
        if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=patched") == 0) {
            lua_sethook(L, budget, LUA_MASKCOUNT, 20000);
            lua_pcall(L, 0, 0, 0);
        }
    }
    lua_close(L);
    return 0;
}
