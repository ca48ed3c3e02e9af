// Runs arbitrary text as a particle effect script: its top level, a few
// updates that create and animate particles, and a draw (which finds no
// display and draws nothing). Whatever the script compiles, no program may
// read or write outside the stack or the particle records. Lua runs under an
// instruction budget, and the store is kept small so every input runs fast.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/TLuaParticleSystem.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

namespace {

void budget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Names with ".lua" are effect files: only text is fuzzed here.
    if (text.find(".lua") != std::string::npos) return 0;
    TLuaParticleSystem system;
    lua_State* L = system.GetScript()->GetState();
    system.GetScript()->DoLuaString(
        "local set = SetNumParticles\n"
        "SetNumParticles = function(n) set(math.min(tonumber(n) or 0, 300)) end\n");
    lua_sethook(L, budget, LUA_MASKCOUNT, 20000);
    system.Load(text.c_str());
    for (int i = 0; i < 3; ++i) {
        system.Update(16);
        system.CreateParticles(50.0f);
    }
    system.Draw(TVec3(400, 300, 0));
    return 0;
}
