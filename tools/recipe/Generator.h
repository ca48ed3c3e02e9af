#pragma once
// What the content generators share around their recipes: where shared
// libraries and outputs live, reading a recipe file, writing outputs whole,
// and the command line
//   <tool> --lib DIR --out DIR [--stamp FILE] recipe.lua...
// which runs every recipe and, when all succeed, writes the stamp file
// listing the files written (the build's record that the recipes ran).
#include <string>
#include <vector>

struct lua_State;
struct luaL_reg;

namespace recipe {

class Generator {
public:
    Generator(std::string libDir, std::string outDir);
    virtual ~Generator();

    // Runs a recipe file; false (with the cause on stderr) when it cannot be
    // read or fails. A failing recipe writes nothing.
    bool RunRecipe(const std::string& path);
    // The same for recipe text under a chunk name (tests).
    virtual bool RunRecipeText(const std::string& text, const std::string& chunkName) = 0;

    // Files written so far, relative to the output folder.
    const std::vector<std::string>& Written() const { return mWritten; }

protected:
    const std::string& LibDir() const { return mLibDir; }
    // Writes a file under the output folder (whole or not at all).
    bool Write(const std::string& relative, const std::string& data);

private:
    std::string mLibDir;
    std::string mOutDir;
    std::vector<std::string> mWritten;
};

// The generators' command line over a generator made for its --lib and --out
// folders. Returns the process status (2 for a usage error).
template <class G>
int GeneratorMain(int argc, char** argv, const char* usage);

// Prints the usage text; returns 2.
int UsageError(const char* usage);
// Parses the command line; false on a usage error.
bool ParseGeneratorArgs(int argc, char** argv, std::string& lib, std::string& out, std::string& stamp,
                        std::vector<std::string>& recipes);
// Runs the recipes and writes the stamp; the process status.
int RunGenerator(Generator& gen, const char* tool, const std::vector<std::string>& recipes, const std::string& stamp);

template <class G>
int GeneratorMain(int argc, char** argv, const char* usage) {
    std::string lib, out, stamp;
    std::vector<std::string> recipes;
    if (!ParseGeneratorArgs(argc, argv, lib, out, stamp, recipes)) return UsageError(usage);
    G gen(lib, out);
    return RunGenerator(gen, argv[0], recipes, stamp);
}

// Makes the metatable `meta` whose methods (__index) are `methods`.
void RegisterMethods(lua_State* L, const char* meta, const luaL_reg* methods);

}  // namespace recipe
