// cindrel-lua: the command-line front end of the script runtime.
//   cindrel-lua script.lua [args]     runs the script (arguments in the global table `arg`)
//   cindrel-lua -c out.chunk in.lua   compiles the script and writes it as a precompiled chunk
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

bool readNativeFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Loads the file as a chunk named after its path; reports failures on stderr.
bool loadScript(lua_State* L, const char* path) {
    std::string source;
    if (!readNativeFile(path, source)) {
        std::fprintf(stderr, "cindrel-lua: cannot read %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::string chunkname = std::string("@") + path;
    if (luaL_loadbuffer(L, source.data(), source.size(), chunkname.c_str()) != 0) {
        const char* msg = lua_tostring(L, -1);
        std::fprintf(stderr, "cindrel-lua: %s\n", msg ? msg : "(error object is not a string)");
        return false;
    }
    return true;
}

int writeChunk(lua_State*, const void* p, size_t size, void* data) {
    std::string* out = static_cast<std::string*>(data);
    out->append(static_cast<const char*>(p), size);
    return 0;
}

int compile(const char* outPath, const char* inPath) {
    lua_State* L = lua_open();
    if (L == nullptr) {
        std::fprintf(stderr, "cindrel-lua: cannot create a state\n");
        return 1;
    }
    int status = 1;
    if (loadScript(L, inPath)) {
        std::string chunk;
        lua_dump(L, writeChunk, &chunk);
        // Written beside the target and renamed over it, so a failure leaves no half-written chunk.
        std::string tmp = std::string(outPath) + ".tmp";
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(chunk.data(), std::streamsize(chunk.size()));
        out.close();
        if (!out || std::rename(tmp.c_str(), outPath) != 0) {
            std::fprintf(stderr, "cindrel-lua: cannot write %s: %s\n", outPath, std::strerror(errno));
            std::remove(tmp.c_str());
        } else {
            status = 0;
        }
    }
    lua_close(L);
    return status;
}

int run(int argc, char** argv) {
    lua_State* L = lua_open();
    if (L == nullptr) {
        std::fprintf(stderr, "cindrel-lua: cannot create a state\n");
        return 1;
    }
    luaopen_base(L);
    luaopen_table(L);
    luaopen_string(L);
    luaopen_math(L);
    lua_settop(L, 0);
    // arg[0] is the script, arg[1..] its arguments.
    lua_newtable(L);
    for (int i = 1; i < argc; i++) {
        lua_pushstring(L, argv[i]);
        lua_rawseti(L, -2, i - 1);
    }
    lua_pushstring(L, "n");
    lua_pushnumber(L, argc - 2);
    lua_rawset(L, -3);
    lua_pushstring(L, "arg");
    lua_insert(L, -2);
    lua_settable(L, LUA_GLOBALSINDEX);
    int status = 1;
    if (loadScript(L, argv[1])) {
        if (lua_pcall(L, 0, 0, 0) != 0) {
            const char* msg = lua_tostring(L, -1);
            std::fprintf(stderr, "cindrel-lua: %s\n", msg ? msg : "(error object is not a string)");
        } else {
            status = 0;
        }
    }
    std::fflush(stdout);
    lua_close(L);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "-c") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: cindrel-lua -c out.chunk in.lua\n");
            return 2;
        }
        return compile(argv[2], argv[3]);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: cindrel-lua script.lua [args] | cindrel-lua -c out.chunk in.lua\n");
        return 2;
    }
    return run(argc, argv);
}
