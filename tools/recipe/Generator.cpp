/*
 * Runs recipes through a subclass-supplied `RunRecipeText` and records every output file.
 * `RunRecipe` reads the recipe text and hands it on; subclasses emit their outputs through
 * `Write`, which appends each relative path to `mWritten` once its atomic write succeeds. The
 * command-line helpers parse the arguments, run each recipe in turn over one `Generator`, and
 * write the stamp only when all of them succeeded. `RegisterMethods` builds a metatable whose
 * `__index` table holds C functions.
 */
#include "tools/recipe/Generator.h"

#include <cstdio>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tools/recipe/RecipeLua.h"

namespace recipe {

Generator::Generator(std::string libDir, std::string outDir) : mLibDir(std::move(libDir)), mOutDir(std::move(outDir)) {}

Generator::~Generator() = default;

bool Generator::RunRecipe(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    return RunRecipeText(text, path);
}

bool Generator::Write(const std::string& relative, const std::string& data) {
    // The path is recorded only after the atomic write succeeds, so `Written()` and the stamp list
    // only files that were fully written.
    if (!WriteFileAtomic(mOutDir + "/" + relative, data)) return false;
    mWritten.push_back(relative);
    return true;
}

int UsageError(const char* usage) {
    std::fputs(usage, stderr);
    return 2;
}

bool ParseGeneratorArgs(int argc, char** argv, std::string& lib, std::string& out, std::string& stamp,
                        std::vector<std::string>& recipes) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given as the last argument has no value, so it falls through to the "--"
        // branch as a usage error; for example, a trailing "--out" returns false. A repeated
        // option keeps its last value.
        if ((a == "--lib" || a == "--out" || a == "--stamp") && i + 1 < argc) {
            (a == "--lib" ? lib : a == "--out" ? out : stamp) = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            recipes.push_back(a);
        }
    }
    // `--stamp` is optional; `--lib`, `--out` and at least one recipe are required.
    return !lib.empty() && !out.empty() && !recipes.empty();
}

int RunGenerator(Generator& gen, const char* tool, const std::vector<std::string>& recipes, const std::string& stamp) {
    bool ok = true;
    // A failing recipe does not stop the loop, so every failure is reported before the status is
    // returned.
    for (const std::string& r : recipes) {
        if (!gen.RunRecipe(r)) {
            std::fprintf(stderr, "%s: %s failed\n", tool, r.c_str());
            ok = false;
        }
    }
    if (ok && !stamp.empty()) {
        std::string list;
        for (const std::string& w : gen.Written()) list += w + "\n";
        // The stamp holds one relative path per line, in write order, across all recipes.
        ok = WriteFileAtomic(stamp, list);
    }
    return ok ? 0 : 1;
}

void RegisterMethods(lua_State* L, const char* meta, const luaL_reg* methods) {
    luaL_newmetatable(L, meta);
    lua_pushstring(L, "__index");
    lua_newtable(L);
    // With a null library name, the functions are registered into the table on top of the stack,
    // which is the new `__index` table; `lua_rawset` then stores it in the metatable at -3.
    luaL_openlib(L, nullptr, methods, 0);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

}  // namespace recipe
