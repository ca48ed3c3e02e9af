// The values loader: a values script run once into a snapshot of numbers, and
// the one reading rule of every garden values file.
#include "game/world/values/CValuesFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lua.h"

// One value of the snapshot: a number, a table, or any other value (kept by
// its type name so that a log line can say what stood there).
struct CValuesNode {
    enum class Kind : uint8_t { kNumber, kTable, kOther };
    Kind kind = Kind::kOther;
    double number = 0.0;
    // A pointer, not a copy: Lua's type names are static strings.
    const char* typeName = "";
    // String keys go here; number keys go to `indexed` under their Lua number, which is why
    // TableAt looks up double(index).
    std::map<std::string, std::unique_ptr<CValuesNode>> named;
    std::map<double, std::unique_ptr<CValuesNode>> indexed;
};

namespace {

// Deeper tables than this are not kept: no values file nests so far.
constexpr int kMaxDepth = 16;

// The value on top of the stack; tables are walked. `open` holds the tables
// being walked above this one: a table that holds one of them (itself
// included) keeps it as a plain value, so a cycle ends.
std::unique_ptr<CValuesNode> Snapshot(lua_State* L, std::vector<const void*>& open) {
    // Values that are neither numbers nor tables stay kOther and keep only their type name.
    auto node = std::make_unique<CValuesNode>();
    const int type = lua_type(L, -1);
    node->typeName = lua_typename(L, type);
    if (type == LUA_TNUMBER) {
        node->kind = CValuesNode::Kind::kNumber;
        node->number = lua_tonumber(L, -1);
        return node;
    }
    // Past kMaxDepth open tables, a nested table becomes a kOther leaf instead of being walked.
    if (type != LUA_TTABLE || int(open.size()) >= kMaxDepth) return node;
    const void* address = lua_topointer(L, -1);
    // A table already being walked above this one is a cycle; it is kept as a leaf so the
    // recursion ends.
    if (std::find(open.begin(), open.end(), address) != open.end()) return node;
    open.push_back(address);
    node->kind = CValuesNode::Kind::kTable;
    // An absolute index is needed because the pushes below shift every relative one.
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Key at -2, value at -1. Only string and number keys name values.
        const int keyType = lua_type(L, -2);
        if (keyType == LUA_TSTRING) {
            // Only string keys go through lua_tostring; converting a number key in place would
            // break lua_next. The explicit length keeps embedded zero bytes.
            std::string key(lua_tostring(L, -2), lua_strlen(L, -2));
            node->named[key] = Snapshot(L, open);
        } else if (keyType == LUA_TNUMBER) {
            node->indexed[lua_tonumber(L, -2)] = Snapshot(L, open);
        }
        // Pops the value and leaves the key for the next lua_next.
        lua_pop(L, 1);
    }
    // Leaving `open` again means a table reached twice without a cycle is copied at each place it
    // appears.
    open.pop_back();
    return node;
}

// The addresses of the tables among a state's globals.
std::set<const void*> GlobalTables(lua_State* L) {
    std::set<const void*> tables;
    TStackGuard guard(L);
    lua_pushnil(L);
    // Called before the script runs, so the host's own tables can be told apart from the script's.
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_istable(L, -1)) tables.insert(lua_topointer(L, -1));
        lua_pop(L, 1);
    }
    return tables;
}

std::string Describe(double value) {
    char text[64];
    // Seventeen significant digits print any double exactly enough to tell it apart, so the log
    // shows the value that was clamped.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- CValuesFile

CValuesFile::CValuesFile(const std::string& fileName) : mFileName(fileName) {
    // With no file, mRan stays false and mGlobals empty, so every Global call logs the table as
    // missing and reads 0.
    if (!FileExists(fileName.c_str())) {
        Log("Values file %s is missing; its values read 0", fileName.c_str());
        return;
    }
    TScript script;
    lua_State* L = script.GetState();
    const std::set<const void*> before = GlobalTables(L);
    // A failed run is not discarded: the tables set before the error are still snapshotted below.
    mRan = script.RunScript(fileName.c_str());
    if (!mRan) Log("Values file %s did not run to its end; what it set is kept, the rest reads 0", fileName.c_str());

    // Declared after the script host, the guard is destroyed first, restoring the stack before the
    // state closes.
    TStackGuard guard(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        // Only string-named tables that did not exist before the run are kept; a global pointing
        // at a pre-existing table is skipped.
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && !before.count(lua_topointer(L, -1))) {
            std::string name(lua_tostring(L, -2), lua_strlen(L, -2));
            std::vector<const void*> open;
            mGlobals[name] = Snapshot(L, open);
        }
        lua_pop(L, 1);
    }
}

CValuesFile::~CValuesFile() = default;

// Files are cached by name in a function-local map that is never cleared, so returned references
// stay valid until exit.
const CValuesFile& CValuesFile::Get(const std::string& fileName) {
    static std::map<std::string, std::unique_ptr<CValuesFile>> files;
    // operator[] inserts a null entry on the first lookup, which is what triggers the load just
    // below.
    std::unique_ptr<CValuesFile>& file = files[fileName];
    if (!file) file = std::make_unique<CValuesFile>(fileName);
    return *file;
}

// The missing-table line is logged on each call for that name, not once per file.
CValuesTable CValuesFile::Global(const char* name) const {
    auto it = mGlobals.find(name);
    const CValuesNode* node = it == mGlobals.end() ? nullptr : it->second.get();
    if (!node) Log("Values file %s: table %s is missing; its values read 0", mFileName.c_str(), name);
    return CValuesTable(this, node, name);
}

// ---------------------------------------------------------------- CValuesTable

CValuesTable CValuesTable::Child(const CValuesNode* node, const std::string& segment) const {
    // Paths grow by segment, e.g. "Items" then "Items.Plants".
    std::string path = mPath + "." + segment;
    // A key that holds a number or other value where a table is asked for counts as missing.
    if (node && node->kind != CValuesNode::Kind::kTable) node = nullptr;
    // Only the first missing table of a path is reported.
    if (!node && mNode)
        Log("Values file %s: table %s is missing; its values read 0", mFile->GetFileName().c_str(), path.c_str());
    return CValuesTable(mFile, node, std::move(path));
}

CValuesTable CValuesTable::Table(const char* name) const {
    const CValuesNode* node = nullptr;
    if (mNode) {
        auto it = mNode->named.find(name);
        if (it != mNode->named.end()) node = it->second.get();
    }
    return Child(node, name);
}

CValuesTable CValuesTable::TableAt(int32_t index) const {
    const CValuesNode* node = nullptr;
    if (mNode) {
        auto it = mNode->indexed.find(double(index));
        if (it != mNode->indexed.end()) node = it->second.get();
    }
    // An index segment is bracketed, giving paths such as "GameWindow.[1]".
    return Child(node, "[" + std::to_string(index) + "]");
}

const double* CValuesTable::Number(const char* key) const {
    if (!mNode) return nullptr;
    auto it = mNode->named.find(key);
    if (it == mNode->named.end()) return nullptr;
    const CValuesNode& value = *it->second;
    // Taken only for log lines; it points into the file's name, which outlives this call.
    const char* file = mFile->GetFileName().c_str();
    if (value.kind != CValuesNode::Kind::kNumber) {
        Log("Values file %s: %s.%s is %s, not a number; it reads 0", file, mPath.c_str(), key, value.typeName);
        return nullptr;
    }
    if (std::isnan(value.number)) {
        Log("Values file %s: %s.%s is not a number (NaN); it reads 0", file, mPath.c_str(), key);
        return nullptr;
    }
    // The pointer aims into the snapshot node, so it stays valid while the file lives.
    return &value.number;
}

int32_t CValuesTable::Int(const char* key) const {
    const double* number = Number(key);
    if (!number) return 0;
    // Truncation is toward zero: 2.9 reads 2 and -2.9 reads -2.
    const double whole = std::trunc(*number);
    // The range test runs on the truncated value, so 2147483647.9 still fits, while 3e9 clamps to
    // INT32_MAX with a log line.
    if (whole < double(INT32_MIN) || whole > double(INT32_MAX)) {
        const int32_t clamped = whole < 0 ? INT32_MIN : INT32_MAX;
        Log("Values file %s: %s.%s = %s is outside the 32-bit range; it reads %d", mFile->GetFileName().c_str(),
            mPath.c_str(), key, Describe(*number).c_str(), clamped);
        return clamped;
    }
    return int32_t(whole);
}

float CValuesTable::Float(const char* key) const {
    const double* number = Number(key);
    if (!number) return 0.0f;
    constexpr double kLimit = double(std::numeric_limits<float>::max());
    // Infinities fail this test as well and clamp to the largest finite float of their sign.
    if (*number > kLimit || *number < -kLimit) {
        const float clamped = *number < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        Log("Values file %s: %s.%s = %s is outside the float range; it reads %g", mFile->GetFileName().c_str(),
            mPath.c_str(), key, Describe(*number).c_str(), double(clamped));
        return clamped;
    }
    return float(*number);
}

CValuesRange CValuesTable::Range(const char* minKey, const char* maxKey) const {
    // Both ends are read, and logged, on their own first: with min 500 and max missing, the pair
    // is {500, 0} and gets swapped to {0, 500}.
    CValuesRange range{Int(minKey), Int(maxKey)};
    if (range.min > range.max) {
        Log("Values file %s: %s.%s (%d) is above %s.%s (%d); the two are swapped", mFile->GetFileName().c_str(),
            mPath.c_str(), minKey, range.min, mPath.c_str(), maxKey, range.max);
        std::swap(range.min, range.max);
    }
    return range;
}

// Each constructor of CValuesKey sets exactly one target, so exactly one of the three reads runs
// per key.
void CValuesTable::Read(std::initializer_list<CValuesKey> keys) const {
    for (const CValuesKey& k : keys) {
        if (k.intValue) *k.intValue = Int(k.key);
        if (k.rangeValue) *k.rangeValue = Range(k.key, k.maxKey);
        if (k.floatValue) *k.floatValue = Float(k.key);
    }
}
