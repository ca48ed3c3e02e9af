/*
 * Builds the Lua state that recipes run in, plus the file and table helpers the generators share.
 * The constructor opens four standard libraries and stores the library folder and an empty include
 * cache in the registry. It removes `math.random` and `math.randomseed` and registers `include`
 * and a seeded `random` backed by `Random`. `RunString` sets `RECIPE`, loads the chunk and calls
 * it protected, keeping any error in `mError`. `WriteFileAtomic` writes a ".tmp" sibling and
 * renames it, `Field*` read table fields with defaults, and `ValidAssetName` keeps recipe-chosen
 * output paths relative.
 */
#include "tools/recipe/RecipeLua.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace recipe {

namespace {

// Registry keys: the userdata metatable name, the include folder, and the table caching each
// included library's result.
const char* kRandomMeta = "recipe.Random";
const char* kLibDirKey = "recipe.libdir";
const char* kIncludedKey = "recipe.included";

// An empty name is rejected, and only lower-case letters, digits and "_" are allowed, so a name
// cannot contain "/" or "."; "../x" fails.
bool ValidLibName(const char* s) {
    if (*s == 0) return false;
    for (; *s; ++s) {
        const char c = *s;
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// `lua_tostring` gives null for error values that are neither strings nor numbers, such as tables,
// so a placeholder text is used instead.
std::string ErrorText(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    return msg ? msg : "(error object is not a string)";
}

// include(name): runs a shared library once per state and caches its result.
int LuaInclude(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (!ValidLibName(name)) return luaL_error(L, "include: bad library name '%s'", name);
    lua_pushstring(L, kIncludedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // The cache's absolute index stays valid while more values are pushed above it.
    const int cache = lua_gettop(L);
    lua_pushstring(L, name);
    lua_rawget(L, cache);
    // On a hit, the cached value on top is the one returned; the cache table below it is not
    // returned.
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    lua_pushstring(L, kLibDirKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    // For example, libdir "lib" and name "drums" give "lib/drums.lua".
    const std::string path = std::string(lua_tostring(L, -1)) + "/" + name + ".lua";
    lua_pop(L, 1);
    std::string text;
    if (!ReadFile(path, text)) return luaL_error(L, "include: cannot read %s", path.c_str());
    // The "@" prefix makes Lua report the chunk as a file name in error messages.
    const std::string chunk = "@" + path;
    if (luaL_loadbuffer(L, text.data(), text.size(), chunk.c_str()) != 0) return lua_error(L);
    // The library runs unprotected, so its errors propagate to the recipe's own protected call;
    // only its first result is kept.
    lua_call(L, 0, 1);
    // A library that returns nothing is cached as true, because a nil entry would look missing to
    // the lookup above and the library would run again.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushstring(L, name);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
    return 1;
}

int LuaRandomNext(lua_State* L) {
    auto* r = static_cast<Random*>(luaL_checkudata(L, 1, kRandomMeta));
    const double u = r->Uniform();
    // The count includes the generator itself at 1, so `r(a, b)` maps u into [a, b); for example,
    // u=0.25, a=10, b=20 gives 12.5. `r(a)` alone returns plain u.
    if (lua_gettop(L) >= 3) {
        const double a = luaL_checknumber(L, 2), b = luaL_checknumber(L, 3);
        lua_pushnumber(L, a + (b - a) * u);
    } else {
        lua_pushnumber(L, u);
    }
    return 1;
}

int LuaRandom(lua_State* L) {
    // The seed defaults to 1 and is truncated toward zero through int64; for example, 3.7 becomes
    // 3.
    const double seed = luaL_optnumber(L, 1, 1);
    void* mem = lua_newuserdata(L, sizeof(Random));
    // The generator is constructed in place inside the userdata; it holds only an integer, so no
    // finalizer is registered.
    new (mem) Random(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    luaL_getmetatable(L, kRandomMeta);
    lua_setmetatable(L, -2);
    return 1;
}

}  // namespace

// Each call advances the state by a fixed step and mixes the result, so one seed always gives the
// same sequence.
uint64_t Random::Next() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RecipeLua::RecipeLua(std::string libDir) : mL(lua_open()), mLibDir(std::move(libDir)) {
    luaopen_base(mL);
    luaopen_table(mL);
    luaopen_string(mL);
    luaopen_math(mL);
    // Clears whatever the library openers left on the stack before the registry is filled.
    lua_settop(mL, 0);

    lua_pushstring(mL, kLibDirKey);
    lua_pushstring(mL, mLibDir.c_str());
    lua_rawset(mL, LUA_REGISTRYINDEX);
    lua_pushstring(mL, kIncludedKey);
    lua_newtable(mL);
    lua_rawset(mL, LUA_REGISTRYINDEX);

    // The `__call` entry makes a generator callable, and `r(a, b)` reaches `LuaRandomNext` with r
    // as argument 1.
    luaL_newmetatable(mL, kRandomMeta);
    lua_pushstring(mL, "__call");
    lua_pushcfunction(mL, LuaRandomNext);
    lua_rawset(mL, -3);
    lua_pop(mL, 1);

    // Recipes draw their chance from random(seed), which is the same on every
    // machine; the C library's generator is not offered.
    lua_pushstring(mL, "math");
    // `math.random` and `math.randomseed` are set to nil, so only the seeded `random` remains.
    lua_gettable(mL, LUA_GLOBALSINDEX);
    lua_pushstring(mL, "random");
    lua_pushnil(mL);
    lua_settable(mL, -3);
    lua_pushstring(mL, "randomseed");
    lua_pushnil(mL);
    lua_settable(mL, -3);
    lua_pop(mL, 1);

    lua_register(mL, "include", LuaInclude);
    lua_register(mL, "random", LuaRandom);
}

RecipeLua::~RecipeLua() { lua_close(mL); }

// On error, the message is stored with `what` as a prefix and popped, leaving the stack below
// where the function and arguments were.
bool RecipeLua::Call(int nargs, int nresults, const char* what) {
    if (lua_pcall(mL, nargs, nresults, 0) != 0) {
        mError = std::string(what) + ": " + ErrorText(mL);
        std::fprintf(stderr, "%s\n", mError.c_str());
        lua_pop(mL, 1);
        return false;
    }
    return true;
}

bool RecipeLua::RunString(const std::string& text, const std::string& chunkName) {
    // `RECIPE` is set before loading, so the chunk sees it; each run overwrites it.
    lua_pushstring(mL, "RECIPE");
    lua_pushstring(mL, chunkName.c_str());
    lua_settable(mL, LUA_GLOBALSINDEX);
    const std::string chunk = "@" + chunkName;
    // A syntax error is caught here, before anything runs.
    if (luaL_loadbuffer(mL, text.data(), text.size(), chunk.c_str()) != 0) {
        mError = ErrorText(mL);
        std::fprintf(stderr, "%s\n", mError.c_str());
        lua_pop(mL, 1);
        return false;
    }
    return Call(0, 0, chunkName.c_str());
}

bool RecipeLua::RunFile(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        mError = "cannot read " + path + ": " + std::strerror(errno);
        std::fprintf(stderr, "%s\n", mError.c_str());
        return false;
    }
    return RunString(text, path);
}

// Binary mode keeps the bytes unchanged; an empty file gives an empty string and true.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit, so only `bad()` counts as failure.
    return !in.bad();
}

bool MakeParentDirs(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder to create.
    if (parent.empty()) return true;
    std::error_code ec;
    // The `error_code` overload reports failure without throwing; folders that already exist are
    // not an error.
    std::filesystem::create_directories(parent, ec);
    return !ec;
}

bool WriteFileAtomic(const std::string& path, const std::string& data) {
    if (!MakeParentDirs(path)) {
        std::fprintf(stderr, "cannot create the folder of %s\n", path.c_str());
        return false;
    }
    // The temporary sits beside the target, so the rename stays inside one folder.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), std::streamsize(data.size()));
        out.close();
        // The check follows `close()`, so errors raised while flushing are caught too.
        if (!out) {
            std::fprintf(stderr, "cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The target path changes only when the rename succeeds; on failure the temporary is removed.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot rename %s to %s: %s\n", tmp.c_str(), path.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

double FieldNumber(lua_State* L, int idx, const char* key, double def) {
    lua_pushstring(L, key);
    // A negative index is moved down by one because the key was just pushed; a table at -1 is at
    // -2 now. Positive indices are unaffected.
    lua_gettable(L, idx < 0 ? idx - 1 : idx);
    // A non-nil value that is not a number reads as 0, not as the default.
    const double v = lua_isnil(L, -1) ? def : lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
}

std::string FieldString(lua_State* L, int idx, const char* key, const std::string& def) {
    lua_pushstring(L, key);
    lua_gettable(L, idx < 0 ? idx - 1 : idx);
    std::string v = def;
    // Numbers also pass `lua_isstring`; `lua_strlen` keeps embedded zero bytes. Other types leave
    // the default.
    if (lua_isstring(L, -1)) v.assign(lua_tostring(L, -1), lua_strlen(L, -1));
    lua_pop(L, 1);
    return v;
}

bool FieldBool(lua_State* L, int idx, const char* key, bool def) {
    lua_pushstring(L, key);
    lua_gettable(L, idx < 0 ? idx - 1 : idx);
    // Only nil takes the default; false gives false and 0 gives true, as in Lua.
    const bool v = lua_isnil(L, -1) ? def : lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return v;
}

bool ValidAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Using "<=" processes the part after the last "/"; start then passes the size and ends the
    // loop. For example, "music/theme" passes, while "a//b" and "a/../b" fail on their empty or
    // ".." part.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.'))
                return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace recipe
