#include "engine/script/TScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/script/TBuiltinChunks.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaHooks.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScriptCode.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

TString& SearchPath() {
    static TString path("assets/?;?;../?;../../?");
    return path;
}

// Registry key (its address) that marks a state whose libraries are open.
const char kLibrariesOpenKey = 0;

// "_ALERT"(message): logs the message.
int LuaAlert(lua_State* L) {
    Log("Lua error: %s", LuaErrorText(L, -1).CStr());
    return 0;
}

// "DebugOut"(text): the sink of the scripts' debug text, silent in this build.
void DebugOut(TString) {}

// "toparams"(t): t[1] .. t[n] with n from lua_getn.
int LuaToParams(lua_State* L) {
    int table = lua_gettop(L);
    luaL_checktype(L, table < 1 ? 1 : table, LUA_TTABLE);
    int n = lua_getn(L, table);
    if (n <= 0) return 0;
    if (!lua_checkstack(L, n)) return luaL_error(L, "table too big for toparams");
    for (int i = 1; i <= n; ++i) {
        lua_pushnumber(L, i);
        lua_gettable(L, table);
    }
    return n;
}

// Pushes the global "_ALERT" and moves it below the top `above` values;
// returns its stack position.
int InsertAlertHandler(lua_State* L, int above) {
    lua_pushstring(L, "_ALERT");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_insert(L, -1 - above);
    return lua_gettop(L) - above;
}

}  // namespace

// ------------------------------------------------------------ search pattern

void SetScriptSearchPath(TString pattern) { SearchPath() = pattern; }

TString GetScriptSearchPath() { return SearchPath(); }

void SetLuaPathGlobal(lua_State* L, TString pattern) {
    lua_pushstring(L, "LUA_PATH");
    LuaPushTString(L, pattern);
    lua_settable(L, LUA_GLOBALSINDEX);
}

bool RunBuiltinChunk(lua_State* L, const char* name) {
    TBuiltinChunk chunk = FindBuiltinChunk(name);
    if (chunk.mBytes == nullptr) {
        Log("ERROR: the built-in script %s is not part of this program", name);
        return false;
    }
    int top = lua_gettop(L);
    int status = lua_dobuffer(L, reinterpret_cast<const char*>(chunk.mBytes), chunk.mSize, name);
    lua_settop(L, top);
    return status == 0;
}

// ------------------------------------------------------------ TLuaThread

TLuaThread::TLuaThread(lua_State* parent) {
    mCoroutine = lua_newthread(parent);
    mRef = new TLuaObjectWrapper(parent);
}

TLuaThread::~TLuaThread() { delete mRef; }

// ------------------------------------------------------------ TScript

TScript::TScript(lua_State* L) : TScript(L, nullptr) {}

TScript::TScript(lua_State* L, TLuaThread* thread) : TAnimTask(nullptr), mState(L), mThread(thread) {
    Unschedule();
    if (mState == nullptr) {
        InstallEngineLuaHooks();
        mState = lua_open();
        lua_pushstring(mState, "_SCRIPT");
        lua_pushlightuserdata(mState, this);
        lua_settable(mState, LUA_GLOBALSINDEX);
    }
    RegisterBaseFunctions();
}

TScript::~TScript() {
    DeleteAttached();
    if (mThread != nullptr) {
        // Handles made while this coroutine ran were attached to the main
        // script and may hold the coroutine's state: they go first.
        lua_pushstring(mState, "_SCRIPT");
        lua_gettable(mState, LUA_GLOBALSINDEX);
        TScript* main = lua_islightuserdata(mState, -1) ? static_cast<TScript*>(lua_touserdata(mState, -1)) : nullptr;
        lua_pop(mState, 1);
        if (main != nullptr && main != this) main->DeleteAttached();
        delete mThread;
        mThread = nullptr;
    } else {
        lua_close(mState);
    }
    mState = nullptr;
}

void TScript::RegisterBaseFunctions() {
    // The libraries are opened once per state: opening the base library again
    // (for a new thread) would replace "_LOADED" and make "require" forget
    // every module loaded so far.
    lua_pushlightuserdata(mState, const_cast<char*>(&kLibrariesOpenKey));
    lua_rawget(mState, LUA_REGISTRYINDEX);
    bool open = lua_toboolean(mState, -1) != 0;
    lua_pop(mState, 1);
    if (open) return;

    int top = lua_gettop(mState);
    luaopen_base(mState);
    luaopen_string(mState);
    luaopen_table(mState);
    lua_settop(mState, top);
    lua_pushlightuserdata(mState, const_cast<char*>(&kLibrariesOpenKey));
    lua_pushboolean(mState, 1);
    lua_rawset(mState, LUA_REGISTRYINDEX);

    lua_register(mState, "_ALERT", LuaAlert);
    BindFunction(mState, "DebugOut", &DebugOut);
    lua_register(mState, "toparams", LuaToParams);
    RunBuiltin("DumpTable");
}

bool TScript::RunBuiltin(const char* name) { return RunBuiltinChunk(mState, name); }

void TScript::DeleteAttached() {
    // Deleting a handle never attaches another, but take the list first all the same.
    std::vector<TLuaObjectWrapper*> attached;
    attached.swap(mAttached);
    for (TLuaObjectWrapper* object : attached) delete object;
}

void TScript::AttachObject(TLuaObjectWrapper* object) { mAttached.push_back(object); }

TScript* TScript::CreateThread() {
    TLuaThread* thread = new TLuaThread(mState);
    return new TScript(thread->GetState(), thread);
}

bool TScript::IsYielded(int) const { return lua_threadstatus(mState) == LUA_THREAD_SUSPENDED; }

bool TScript::IsRunning() const {
    const int status = lua_threadstatus(mState);
    return status == LUA_THREAD_RUNNING || status == LUA_THREAD_NOYIELD;
}

bool TScript::SharesStateWith(const TScript& other) const {
    // The coroutines of a state share its registry.
    return lua_topointer(mState, LUA_REGISTRYINDEX) == lua_topointer(other.mState, LUA_REGISTRYINDEX);
}

bool TScript::PostCommand() {
    lua_pop(mState, 1);
    return false;
}

int TScript::RunFunction(int nargs, int nresults) {
    DeleteAttached();
    lua_State* L = mState;

    if (IsYielded() && nresults <= 1) {
        // The suspended coroutine's stack is not the place for the call: wrap
        // it in a closure and hand that to the coroutine when it takes it.
        int handler = InsertAlertHandler(L, nargs + 1);
        lua_pushstring(L, "GetClosure");
        lua_gettable(L, LUA_GLOBALSINDEX);
        bool defined = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!defined) RunBuiltin("GetClosure");
        lua_pushstring(L, "GetClosure");
        lua_gettable(L, LUA_GLOBALSINDEX);
        lua_insert(L, -2 - nargs);
        int status = lua_pcall(L, nargs + 1, 1, handler);
        if (status != 0) {
            lua_settop(L, handler - 1);
            return status;
        }
        TLuaFunction closure(L);
        lua_remove(L, handler);
        closure.Push();
        if (PostCommand()) return 0;
        closure.Push();
        nargs = 0;
    }

    int handler = InsertAlertHandler(L, nargs + 1);
    int status = lua_pcall(L, nargs, nresults, handler);
    lua_remove(L, handler);
    if (status != 0) {
        if (nresults > 1)
            Log("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults, status);
        return status;
    }

    if (nresults == 1 && lua_isfunction(L, -1) && !IsYielded()) {
        // A function result becomes the script's coroutine, resumed by the task.
        if (GetTimeSinceDue() == -1) Schedule(0, true, true, false);
        if (lua_threadstatus(L) != LUA_THREAD_IDLE) {
            // Called from code that runs on this state: a resume would fail and
            // clear the running function's stack on the way.
            Log("lua_resume error: %s", "cannot resume non-suspended coroutine");
            return 0;
        }
        int started = lua_resume(L, 0);
        if (started != 0) {
            Log("lua_resume error: %s", LuaErrorText(L, -1).CStr());
            lua_pop(L, 1);
        }
    }
    return 0;
}

void TScript::SetLuaPath() { SetLuaPathGlobal(mState, GetScriptSearchPath()); }

void TScript::DoLuaString(TString text, int length, int nresults, int environment) {
    lua_State* L = mState;
    SetLuaPath();
    int top = lua_gettop(L);
    if (length < 0 || length > text.Length()) length = text.Length();
    if (environment == 0) environment = LUA_GLOBALSINDEX;

    const char* phase = "parsing";
    int status = luaL_loadbuffer(L, text.CStr(), size_t(length), text.CStr());
    if (status == 0) {
        if (environment != LUA_GLOBALSINDEX) {
            lua_pushvalue(L, environment);
            lua_setfenv(L, -2);
        }
        phase = "running";
        status = RunFunction(0, nresults != 0 ? nresults : 1);
    }
    if (status == 0) {
        // Only what this call left is dropped (a call handed to a suspended
        // coroutine leaves nothing).
        if (nresults == 0 && lua_gettop(L) > top) lua_settop(L, top);
        return;
    }
    ReportFailure(text, phase, top, environment);
}

void TScript::CallGlobal(const char* name, double argument, int environment) {
    lua_State* L = mState;
    const int top = lua_gettop(L);
    if (environment == 0) environment = LUA_GLOBALSINDEX;
    lua_pushstring(L, name);
    lua_gettable(L, environment);
    if (!lua_isfunction(L, -1) || !std::isfinite(argument)) {
        // What the text does then (a failure worded by the text, a number
        // written "nan" or "inf" read as a name) is left to the text.
        lua_settop(L, top);
        DoLuaString(TString::Format("%s(%f);", name, argument), -1, 0, environment);
        return;
    }
    SetLuaPath();
    // The text's number: its six decimals read back.
    lua_pushnumber(L, std::strtod(TString::Format("%f", argument).CStr(), nullptr));
    if (RunFunction(1, 1) == 0) {
        if (lua_gettop(L) > top) lua_settop(L, top);
        return;
    }
    ReportFailure(TString::Format("%s(%f);", name, argument), "running", top, environment);
}

void TScript::ReportFailure(const TString& text, const char* phase, int top, int environment) {
    lua_State* L = mState;
    if (lua_gettop(L) > top && lua_isstring(L, -1)) {
        TString message = TString::Format("Lua Error: %s\n\twhen %s", LuaErrorText(L, -1).CStr(), phase);
        Log("DoLuaString %s %s", message.CStr(), text.CStr());
        lua_pushstring(L, "LuaErrorMessage");
        lua_gettable(L, environment == 0 ? LUA_GLOBALSINDEX : environment);
        if (!lua_isnil(L, -1)) {
            LuaPushTString(L, message);
            // The script's own handler may fail too: contain it here.
            if (lua_pcall(L, 1, 0, 0) != 0) Log("LuaErrorMessage failed: %s", LuaErrorText(L, -1).CStr());
        }
    }
    // The error value goes too, so a failed run leaves the stack as it was.
    lua_settop(L, top);
}

bool TScript::RunScript(TString fileName) {
    lua_State* L = mState;
    int top = lua_gettop(L);
    if (fileName.Length() == 0 || !FileExists(fileName.CStr())) return false;

    TString error;
    std::shared_ptr<TScriptCode> code = TScriptCode::Load(fileName, GetScriptSearchPath(), &error);
    int status = -1;
    if (code) status = luaL_loadbuffer(L, code->GetCode().CStr(), size_t(code->GetLength()), fileName.CStr());
    if (status != 0) {
        if (error.Length() == 0) error = status > 0 ? LuaErrorText(L, -1) : TString("no compiled code");
        lua_settop(L, top);
        Alert(error);
        return false;
    }

    status = RunFunction(0, 1);
    if (status != 0) Log("Failed to run script %s: %d", fileName.CStr(), status);
    lua_settop(L, top);
    return status == 0;
}

void TScript::Alert(TString message) {
    lua_State* L = mState;
    int top = lua_gettop(L);
    lua_pushstring(L, "_ALERT");
    lua_gettable(L, LUA_GLOBALSINDEX);
    LuaPushTString(L, message);
    if (lua_pcall(L, 1, 0, 0) != 0) Log("Lua error: %s", message.CStr());
    lua_settop(L, top);
}

int TScript::Resume(int nargs) {
    DeleteAttached();
    int status = lua_resume(mState, nargs);
    if (status != 0) {
        Log("lua_resume ERROR: %s", LuaErrorText(mState, -1).CStr());
        lua_pop(mState, 1);
    }
    return status;
}

bool TScript::Animate() {
    if (ResumeForTask() != 0) Unschedule();
    if (!IsYielded()) Unschedule();
    return true;
}

// ------------------------------------------------------------ stack utilities

double TScript::PopNumber() {
    double n = lua_tonumber(mState, -1);
    lua_pop(mState, 1);
    return n;
}

TString TScript::PopString() {
    TString s = LuaToTString(mState, -1);
    lua_pop(mState, 1);
    return s;
}

TVec4 TScript::PopVec4() {
    TVec4 v;
    if (!lua_istable(mState, -1)) {
        Log("ERROR: TScript::PopVec4: the value on top is a %s, not a table",
            lua_typename(mState, lua_type(mState, -1)));
        lua_pop(mState, 1);
        return v;
    }
    float* parts[4] = {&v.x, &v.y, &v.z, &v.w};
    for (int i = 0; i < 4; ++i) {
        lua_rawgeti(mState, -1 - i, i + 1);
        *parts[i] = float(lua_tonumber(mState, -1));
    }
    lua_pop(mState, 5);
    return v;
}

bool TScript::PopBool() {
    switch (lua_type(mState, -1)) {
        case LUA_TNIL:
            lua_pop(mState, 1);
            return false;
        case LUA_TBOOLEAN: {
            bool value = lua_toboolean(mState, -1) != 0;
            lua_pop(mState, 1);
            return value;
        }
        case LUA_TNUMBER: {
            bool value = lua_tonumber(mState, -1) != 0;
            lua_pop(mState, 1);
            return value;
        }
        case LUA_TSTRING:
            Log("PopBool used on lua string %s", lua_tostring(mState, -1));
            lua_pop(mState, 1);
            return false;
        default:
            Log("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d)", lua_type(mState, -1));
            return false;
    }
}

void TScript::SetGlobal(TString name, TString value) {
    LuaPushTString(mState, name);
    LuaPushTString(mState, value);
    lua_settable(mState, LUA_GLOBALSINDEX);
}

TLuaTable* TScript::GetGlobalTable(TString name) {
    LuaPushTString(mState, name);
    lua_gettable(mState, LUA_GLOBALSINDEX);
    if (!lua_istable(mState, -1)) {
        lua_pop(mState, 1);
        return nullptr;
    }
    return new TLuaTable(mState);
}
