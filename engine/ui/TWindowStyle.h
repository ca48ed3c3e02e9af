#pragma once
// TWindowStyle: the read-only view of a window's Lua creation table through
// which window classes read their creation keys. A key the table does not
// set is looked up in the default style (the global "gCurrentDefaultStyle")
// and then along that style's chain of "parent" tables; the creation table's
// own "parent" is not followed. Every getter leaves the Lua stack as it found
// it. Values are read on the main window script's Lua state, which holds
// every creation table. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/script/lua/lua.h"

class TLuaFunction;
class TLuaTable;
class TScript;

class TWindowStyle {
public:
    // Keeps the handle; the caller releases it after the style.
    explicit TWindowStyle(TLuaTable* table);
    virtual ~TWindowStyle();
    TWindowStyle(const TWindowStyle&) = delete;
    TWindowStyle& operator=(const TWindowStyle&) = delete;

    // Numbers and numeric strings; other values found give 0.
    double GetNumber(TString key, double defaultValue) const;
    // GetNumber truncated toward zero.
    int GetInt(TString key, int defaultValue) const;
    // Strings and numbers (as text); other values found give "".
    TString GetString(TString key, TString defaultValue) const;
    // nil false, booleans, numbers not 0; strings and other values give false
    // and a log line.
    bool GetBool(TString key, bool defaultValue) const;
    // Elements 1 to 4 of the table found (a missing one gives 0).
    TVec4 GetColor(TString key, TVec4 defaultValue) const;
    // New handles owned by the caller; null when the key is not found.
    TLuaTable* GetTable(TString key) const;
    TLuaFunction* GetFunction(TString key) const;

    // With the table to search on top of L's stack: true replaces it by the
    // value found (false counts as found); false leaves the table as it was.
    // With useDefault the default style's chain is searched after the table;
    // without it the table's "parent" chain.
    static bool Find(lua_State* L, const char* key, bool useDefault);

    // Longest chain of default style and parents that is followed; a longer
    // one (or a loop) ends the search with a log line.
    static constexpr int kMaxChainLength = 64;

private:
    // Pushes the creation table on the script's state and searches the
    // chain; on true the value is on top. The caller restores the top.
    bool Lookup(TScript* script, TString key) const;
    TScript* Script() const;

    TLuaTable* mTable;
};
