#pragma once
// TScript: a Lua state (or a coroutine of one) and the task that resumes its
// coroutine on every pass of a task list. A chunk that returns a function
// turns its script into a running coroutine that advances by one resume per
// pass until it ends. Script errors are reported, never thrown: protected
// calls hand the message to the global "_ALERT", which logs "Lua error: %s".
// Main thread only.
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TTask.h"
#include "engine/foundation/TVec.h"
#include "engine/script/lua/lua.h"

class TLuaObjectWrapper;
class TLuaTable;

// Keeps a coroutine referenced from the registry of its parent state.
class TLuaThread {
public:
    // Creates a coroutine on the parent state.
    explicit TLuaThread(lua_State* parent);
    // Releases the coroutine to the collector.
    virtual ~TLuaThread();
    TLuaThread(const TLuaThread&) = delete;
    TLuaThread& operator=(const TLuaThread&) = delete;

    lua_State* GetState() const { return mCoroutine; }

private:
    TLuaObjectWrapper* mRef;
    lua_State* mCoroutine;
};

class TScript : public TAnimTask {
public:
    // Null opens a new state whose global "_SCRIPT" names this script; a
    // state is wrapped as it is. Starts unscheduled.
    explicit TScript(lua_State* L = nullptr);
    // Deletes the attached handles (a coroutine script also those of its
    // state's main script) and the thread; a main script closes its state,
    // so its coroutine scripts and handles must be gone first.
    ~TScript() override;
    TScript(const TScript&) = delete;
    TScript& operator=(const TScript&) = delete;

    // The task's step: one resume; unschedules once the coroutine ended or failed.
    bool Step() override { return Animate(); }
    virtual bool Animate();
    // Offered a closure on top of the stack while the coroutine is suspended
    // (see RunFunction): true when it took the closure and ran or queued it.
    // The base pops it and declines.
    virtual bool PostCommand();

    // A new script on a new coroutine of this script's state.
    TScript* CreateThread();

    // Calls the function below the nargs arguments on top of the stack; the
    // results stay on the stack. 0 on success, else the lua_pcall status.
    int RunFunction(int nargs, int nresults);
    // Compiles and runs text (length -1: all of it). With nresults 0 the
    // stack is left as it was; with n > 0 the n results stay on top.
    // `environment`, when not 0, is the index of a table (a pseudo-index or
    // a positive one) the text runs in as its globals, as if that table
    // were the state's globals; 0 runs it in the state's globals.
    void DoLuaString(TString text, int length = -1, int nresults = 0, int environment = 0);
    // Calls the global function `name` with one number, as DoLuaString of
    // the text "name(argument);" would (the number written with six
    // decimals, a failure reported alike), without compiling that text: a
    // call made every frame then leaves nothing for the collector. The
    // environment is DoLuaString's.
    void CallGlobal(const char* name, double argument, int environment = 0);
    // Runs a script file through its cached compiled code; true when it ran.
    bool RunScript(TString fileName);
    // Hands a message to the global "_ALERT" as a value (never as code);
    // logged when the handler is missing or fails.
    void Alert(TString message);
    // Resumes the coroutine with the nargs values on top; logs a failure.
    int Resume(int nargs);
    // True while the coroutine is suspended in a yield.
    bool IsYielded(int = 0) const;
    // True while a function of this state runs (open and not suspended).
    bool IsRunning() const;
    // True when both scripts run on one Lua state or coroutines of one state.
    bool SharesStateWith(const TScript& other) const;
    // Keeps a handle until the next RunFunction or Resume (or destruction).
    void AttachObject(TLuaObjectWrapper* object);

    // Stack utilities.
    double PopNumber();
    TString PopString();
    TVec4 PopVec4();
    // The truth of the value on top: nil false, a boolean itself, a number
    // true when not 0. A string gives false (popped, logged); any other type
    // gives false and stays on the stack (logged).
    bool PopBool();
    void SetGlobal(TString name, TString value);
    // A new handle owned by the caller when the global is a table, else null.
    TLuaTable* GetGlobalTable(TString name);

    lua_State* GetState() const { return mState; }
    TLuaThread* GetThread() const { return mThread; }
    size_t GetAttachedCount() const { return mAttached.size(); }

protected:
    // The resume made by the task's step.
    virtual int ResumeForTask() { return Resume(0); }
    // Opens the libraries (once per state) and defines the host's globals.
    void RegisterBaseFunctions();
    void DeleteAttached();
    // Sets "LUA_PATH" to the global script search pattern.
    void SetLuaPath();
    // The failure of a DoLuaString (or CallGlobal) of `text` in `phase`: the
    // error on top is logged and handed to the script's "LuaErrorMessage";
    // the stack goes back to `top`. The handler is read from `environment`
    // (0: the globals).
    void ReportFailure(const TString& text, const char* phase, int top, int environment = 0);

    lua_State* mState;
    TLuaThread* mThread = nullptr;
    std::vector<TLuaObjectWrapper*> mAttached;

private:
    TScript(lua_State* L, TLuaThread* thread);
    // Runs a built-in chunk; false (logged) when the program has none.
    bool RunBuiltin(const char* name);
};

// The process-wide pattern on which "require" looks for scripts; initially
// "assets/?;?;../?;../../?".
void SetScriptSearchPath(TString pattern);
TString GetScriptSearchPath();

// Sets the global "LUA_PATH" of a state to a pattern through the API, so no
// pattern text ever becomes code.
void SetLuaPathGlobal(lua_State* L, TString pattern);
// Runs a built-in chunk (TBuiltinChunks.h) in a state under its name; errors
// go to "_ALERT". False (logged) when the chunk is missing or failed.
bool RunBuiltinChunk(lua_State* L, const char* name);
