#pragma once
// The window type registry: maps a type name ("Button", "Text", a game
// window's name) to the factory that makes a window of that type. The main
// window script holds one; each registered name also becomes a Lua function
// of that script that takes a creation table (see TWindowScript::AddWindowType).
// Main thread only.
#include <map>

#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"

class TWindowScript;

class TWindowTypeRegistry {
public:
    // Stores the factory under the name, replacing an earlier one. A name
    // that is not a Lua identifier (letters, digits, "_", not starting with
    // a digit) or a null factory is refused with a log line.
    bool Add(const TString& name, TWindowFactory factory);
    // The factory of the type, or null when none is registered.
    TWindowFactory Find(const TString& name) const;
    void Clear() { mTypes.clear(); }
    size_t Size() const { return mTypes.size(); }

    // Whether the name can name a Lua global function.
    static bool IsValidTypeName(const TString& name);

private:
    // Byte-wise order of the names.
    struct ByteLess {
        bool operator()(const TString& a, const TString& b) const;
    };
    std::map<TString, TWindowFactory, ByteLess> mTypes;
};

// Registers the toolkit's own window types with the script, in their fixed
// order. A toolkit window class adds its line to this list
// (engine/ui/TWindowTypes.cpp) when it is written.
void RegisterToolkitWindowTypes(TWindowScript* script);
