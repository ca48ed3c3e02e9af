#pragma once
// TScriptGlobals: the Lua globals an object binds in the window manager's
// main script, set back to nil when the object goes. A global that a newer
// object of the same class has bound since is left alone: only closures whose
// binding record still names this object are cleared.
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/script/TLuaBinding.h"

class TScriptGlobals {
public:
    // The object whose bindings these are.
    explicit TScriptGlobals(const void* object) : mObject(object) {}
    ~TScriptGlobals() { Clear(); }
    TScriptGlobals(const TScriptGlobals&) = delete;
    TScriptGlobals& operator=(const TScriptGlobals&) = delete;

    // The main window script's state, or null while there is none.
    static lua_State* MainState();

    // Binds a member function of the object as a global of the main script;
    // nothing happens without a main script.
    template <class C, class R, class... A>
    void Bind(const char* name, C* object, R (C::*member)(A...)) {
        lua_State* L = MainState();
        if (!L) return;
        BindMember(L, name, object, member);
        mNames.push_back(name);
    }
    template <class C>
    void BindRaw(const char* name, C* object, int (C::*member)(lua_State*)) {
        lua_State* L = MainState();
        if (!L) return;
        BindRawMember(L, name, object, member);
        mNames.push_back(name);
    }

    // Sets every global still bound to the object to nil.
    void Clear();

private:
    const void* mObject;
    std::vector<TString> mNames;
};
