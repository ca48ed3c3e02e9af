/*
 * Holds the single game-state store and its chain of handlers, and exposes both to Lua. Handlers
 * live in a function-local vector independent of the store, so they can be added before
 * GetInstance makes the store; the destructor shuts them down and deletes them. SetState records
 * the value, then offers it to handlers until one returns true, and only when none does applies
 * the built-in "mute" switch to the sound manager. GetState lets every handler rewrite the stored
 * text in turn.
 */
#include "engine/services/TGameState.h"

#include <cctype>
#include <climits>
#include <vector>

#include "engine/foundation/TPlatform.h"
#include "engine/media/TSoundManager.h"
#include "engine/script/lua/lua.h"
#include "engine/services/TGameStateHandler.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"

namespace {

TGameState* gInstance = nullptr;

std::vector<TGameStateHandler*>& Handlers() {
    static std::vector<TGameStateHandler*> handlers;
    return handlers;
}

TSoundManager* SoundManager() { return TSoundManager::Get(); }

}  // namespace

// Examples: "  -42x" gives -42 and "abc" gives 0. Growth is capped at INT_MAX + 1 so a long digit
// run cannot overflow, and so a negative run reaches exactly INT_MIN: "99999999999" gives INT_MAX
// and "-99999999999" gives INT_MIN.
int StateTextToInt(const char* text) {
    if (!text) return 0;
    while (isspace((unsigned char)*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long v = 0;
    while (isdigit((unsigned char)*text)) {
        v = v * 10 + (*text++ - '0');
        if (v > INT_MAX) v = (long long)INT_MAX + 1;  // saturate, no overflow
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

TGameState::TGameState() : mData(new Data) {}

TGameState::~TGameState() {
    // One handler completely before the next.
    for (TGameStateHandler* h : Handlers()) {
        h->Shutdown();
        delete h;
    }
    Handlers().clear();
    delete mData;
    mData = nullptr;
}

TGameState* TGameState::GetInstance() {
    // Without a platform no store is made and null is returned. The Lua functions are registered
    // only once, when the store is created, and only if a window script exists at that moment.
    if (!gInstance && TPlatform::Get()) {
        gInstance = new TGameState;
        // The store's Lua functions go into the main window script's state.
        TWindowManager* manager = TWindowManager::Get();
        if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
            gInstance->RegisterLuaFunctions(script->GetState());
    }
    return gInstance;
}

void TGameState::DestroyInstance() {
    TGameState* instance = gInstance;
    if (!instance) return;
    delete instance;
    gInstance = nullptr;
}

void TGameState::AddHandler(TGameStateHandler* handler) {
    if (handler) Handlers().push_back(handler);
}

void TGameState::SetState(TString key, TString value) {
    // Example: with "deaths" holding "4", key "++deaths" stores "5" under "deaths". A missing or
    // non-numeric value counts as 0, and the result stops at INT_MAX.
    if (key[0] == '+' && key[1] == '+') {
        key = key.Substring(2);
        long long next = (long long)StateTextToInt(GetState(key).CStr()) + 1;
        if (next > INT_MAX) next = INT_MAX;
        value = TString::Format("%d", int(next));
    }
    auto mute = mData->values.find(TString("mute"));
    // Read before the write below replaces it, so the mute branch can tell a change from a
    // repeated value.
    bool wasMuted = mute != mData->values.end() && StateTextToInt(mute->second.CStr()) != 0;
    mData->values[key] = value;
    // The value is already stored at this point; a handler that consumes it also skips the mute
    // handling below.
    for (TGameStateHandler* h : Handlers())
        if (h->SetState(key.CStr(), value.CStr())) return;
    if (key == TString("mute")) {
        bool nowMuted = StateTextToInt(value.CStr()) != 0;
        TSoundManager* sound = SoundManager();
        // Muting remembers the current volume, and unmuting restores it and then clears the saved
        // value; setting the same mute state twice does nothing.
        if (nowMuted && !wasMuted) {
            // Without a sound manager yet, a new one starts at full volume.
            mData->savedVolume = sound ? sound->GetVolume(-1) : 1.0f;
            if (sound) sound->SetMasterVolume(0.0f);
        } else if (wasMuted && !nowMuted) {
            if (sound) sound->SetMasterVolume(mData->savedVolume);
            mData->savedVolume = 0.0f;
        }
    }
}

void TGameState::SetStateInt(TString key, int value) { SetState(key, TString::Format("%d", value)); }

TString TGameState::GetState(TString key) {
    // The map's operator[] adds an empty entry for an unknown key, so the handler chain starts
    // from the empty text.
    TString text = mData->values[key];
    for (TGameStateHandler* h : Handlers()) {
        const char* answer = h->GetState(key.CStr(), text.CStr());
        // Copied at once: the handler may reuse its buffer on the next call.
        text = TString(answer ? answer : "");
    }
    return text;
}

bool TGameState::QueryRestartMode() {
    for (TGameStateHandler* h : Handlers())
        if (h->QueryRestartMode()) return true;
    return false;
}

bool TGameState::QueryJumpToMenu() {
    for (TGameStateHandler* h : Handlers())
        if (h->QueryJumpToMenu()) return true;
    return false;
}

bool TGameState::QueryMuteGame() {
    for (TGameStateHandler* h : Handlers())
        if (h->QueryMuteGame()) return true;
    // "mute" is read through GetState, so handlers may still rewrite it.
    return StateTextToInt(GetState("mute").CStr()) != 0;
}

bool TGameState::QuerySuspendGame() {
    for (TGameStateHandler* h : Handlers())
        if (h->QuerySuspendGame()) return true;
    return false;
}

// ---------------------------------------------------------------- Lua

namespace {

// The upvalue of each bound function: the store that registered it and the
// operation it calls.
struct LuaBinding {
    TGameState* instance;
    bool (TGameState::*query)();
};

// The store of a binding, or null when that store has been destroyed since
// (a script may outlive it).
TGameState* BoundStore(lua_State* L, LuaBinding** binding) {
    *binding = static_cast<LuaBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    // After DestroyInstance gInstance is null, so closures registered by the old store return
    // empty text or false instead of using it.
    if (!*binding || (*binding)->instance != gInstance) return nullptr;
    return (*binding)->instance;
}

TString LuaText(lua_State* L, int index) {
    const char* text = lua_tostring(L, index);
    return TString(text ? text : "");
}

int LuaGetState(lua_State* L) {
    LuaBinding* binding;
    TGameState* store = BoundStore(L, &binding);
    TString value = store ? store->GetState(LuaText(L, 1)) : TString();
    lua_pushstring(L, value.CStr());
    return 1;
}

int LuaSetState(lua_State* L) {
    // Always the current store, whichever registered the function.
    if (TGameState* store = TGameState::GetInstance()) store->SetState(LuaText(L, 1), LuaText(L, 2));
    return 0;
}

int LuaQuery(lua_State* L) {
    LuaBinding* binding;
    TGameState* store = BoundStore(L, &binding);
    lua_pushboolean(L, store && (store->*(binding->query))() ? 1 : 0);
    return 1;
}

}  // namespace

void TGameState::RegisterLuaFunctions(lua_State* L) {
    if (!L) return;
    struct Entry {
        const char* name;
        lua_CFunction function;
        bool (TGameState::*query)();
    };
    const Entry entries[] = {
        {"GetState", LuaGetState, nullptr},
        {"_SetState", LuaSetState, nullptr},
        {"QueryMuteGame", LuaQuery, &TGameState::QueryMuteGame},
        {"QueryRestartMode", LuaQuery, &TGameState::QueryRestartMode},
        {"QueryJumpToMenu", LuaQuery, &TGameState::QueryJumpToMenu},
    };
    // Each function gets its own userdata upvalue holding this store and, for the three queries,
    // the member to call. With name and userdata on the stack, lua_pushcclosure pops the userdata
    // into the closure, and lua_settable then pops the name and the closure into the globals.
    for (const Entry& e : entries) {
        lua_pushstring(L, e.name);
        auto* binding = static_cast<LuaBinding*>(lua_newuserdata(L, sizeof(LuaBinding)));
        binding->instance = this;
        binding->query = e.query;
        lua_pushcclosure(L, e.function, 1);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
}
