#pragma once
// The Lua side shared by the content generators. A recipe is a Lua file run in
// a fresh state with the base, string, table and math libraries and these
// globals:
//   include(name)      runs <libdir>/<name>.lua once and returns its result
//                      (names are lower-case letters, digits and "_" only)
//   random(seed)       a generator r: r() in [0, 1), r(a, b) in [a, b);
//                      the same seed gives the same numbers on every machine
//   RECIPE             the recipe's path as given on the command line
// Failures are reported on stderr with the recipe's name.
#include <cstdint>
#include <string>

struct lua_State;

namespace recipe {

class RecipeLua {
public:
    // libDir: the folder include() reads from.
    explicit RecipeLua(std::string libDir);
    ~RecipeLua();
    RecipeLua(const RecipeLua&) = delete;
    RecipeLua& operator=(const RecipeLua&) = delete;

    lua_State* State() { return mL; }

    // Runs a recipe file. False (with a message on stderr) when it cannot be
    // read or raises an error.
    bool RunFile(const std::string& path);
    // Runs recipe text under a chunk name (used by tests).
    bool RunString(const std::string& text, const std::string& chunkName);

    // Calls the function at the stack position with nargs arguments above it,
    // reporting an error with `what`. Leaves nresults on success.
    bool Call(int nargs, int nresults, const char* what);

    const std::string& Error() const { return mError; }

private:
    lua_State* mL;
    std::string mLibDir;
    std::string mError;
};

// A small, fast generator with a fixed algorithm (SplitMix64), so recipes
// give the same numbers wherever they run.
class Random {
public:
    explicit Random(uint64_t seed) : mState(seed) {}
    uint64_t Next();
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    uint64_t mState;
};

// Reads a whole file; false when it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
// Writes a file through a temporary beside it and a rename, so a failure
// leaves no half-written file. False (with a message on stderr) on failure.
bool WriteFileAtomic(const std::string& path, const std::string& data);
// Creates the folders of a file's path.
bool MakeParentDirs(const std::string& path);

// Reads field `key` of the table at `idx` as a number / string / boolean,
// with a default when it is nil.
double FieldNumber(lua_State* L, int idx, const char* key, double def);
std::string FieldString(lua_State* L, int idx, const char* key, const std::string& def);
bool FieldBool(lua_State* L, int idx, const char* key, bool def);

// An asset name from a recipe: relative, "/"-separated, made of lower-case
// letters, digits, "_", "-" and "." (upper case allowed); no "..", no empty part. Recipes choose
// the paths written under the output folder, so this keeps them inside it.
bool ValidAssetName(const std::string& name);

}  // namespace recipe
