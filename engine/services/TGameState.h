#pragma once
// The game-state store: a process-wide map of named text values. Every write
// is stored and then offered to the handlers in registration order until one
// consumes it; every read passes the stored value through all handlers.
// Main thread only.
#include <map>

#include "engine/foundation/TString.h"

class TGameStateHandler;
struct lua_State;

class TGameState {
public:
    // The one store; made on first use, but only once the platform exists
    // (null before that).
    static TGameState* GetInstance();
    // Shuts down and deletes every handler in order, then the store.
    static void DestroyInstance();
    // Appends a handler to the chain; the store owns it from then on. Works
    // before the store exists.
    static void AddHandler(TGameStateHandler* handler);

    // A key starting with "++" increments the value of the rest of the key
    // (the value passed in is then ignored).
    void SetState(TString key, TString value);
    void SetStateInt(TString key, int value);
    TString GetState(TString key);

    bool QueryRestartMode();
    bool QueryJumpToMenu();
    // A handler's answer, else whether "mute" holds a non-zero integer.
    bool QueryMuteGame();
    bool QuerySuspendGame();

    // Defines the Lua globals "GetState", "_SetState", "QueryMuteGame",
    // "QueryRestartMode" and "QueryJumpToMenu" in a script state. Arguments
    // are read as Lua text (nil, booleans and tables as the empty text).
    void RegisterLuaFunctions(lua_State* L);

    virtual ~TGameState();

private:
    TGameState();
    struct Data {
        std::map<TString, TString> values;
        float savedVolume = 0.0f;
    };
    Data* mData;
};

// The leading decimal integer of a text: optional blanks, an optional sign,
// digits; 0 without digits.
int StateTextToInt(const char* text);
