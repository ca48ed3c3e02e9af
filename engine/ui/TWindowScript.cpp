/*
 * Implements the main window script: the constructor binds the window functions, builds the
 * message metatable and runs the framework chunk, and each registered window type also becomes a
 * Lua function. GenericCreate reads a creation table's "typename", runs that type's factory and
 * hangs the new window under the top of the creation stack, which it then becomes. DeliverMessage
 * either resumes the coroutine suspended in HandleGetMessage with the message (and command) as its
 * results, or appends them to the framework queues; ResumeWait tracks whether the coroutine is
 * still in that wait. One movie host at a time is owned through mMovie.
 */
#include "engine/ui/TWindowScript.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/media/TFlashHost.h"
#include "engine/script/TBuiltinChunks.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TWindowGlobals.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

// The framework chunk, compiled at build time (engine/ui/builtin).
void RegisterUiBuiltinChunks();

namespace {

// "__gc" of a message value.
void DeleteMessage(TMessage* message) { delete message; }

// "__index" of a message value: "type" and "name"; nil for other keys.
int MessageIndex(lua_State* L) {
    // Argument 1 is the message value and argument 2 the key; when argument 1 is no message,
    // returning zero values makes the lookup yield nil.
    TMessage* message = lua_tomessage(L, 1);
    if (message == nullptr) return 0;
    const char* key = lua_tostring(L, 2);
    if (key != nullptr && std::strcmp(key, "type") == 0) {
        lua_pushnumber(L, message->mType);
    } else if (key != nullptr && std::strcmp(key, "name") == 0) {
        LuaPushTString(L, message->mName);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// Pushes name and value, and lua_settable pops both, so the stack height is unchanged.
void SetGlobalNumber(lua_State* L, const char* name, double value) {
    lua_pushstring(L, name);
    lua_pushnumber(L, value);
    lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L) : TScript(L) {
    RegisterFunctions();
    RegisterToolkitWindowTypes(this);

    // The stack holds the registry key and the new table; the two handlers are set on the table,
    // and the final lua_settable stores the table in the registry under kMessageMetatableKey and
    // pops both.
    lua_pushstring(mState, kMessageMetatableKey);
    lua_newtable(mState);
    BindFunction(mState, "__gc", &DeleteMessage, -1);
    lua_pushstring(mState, "__index");
    lua_pushcfunction(mState, MessageIndex);
    lua_settable(mState, -3);
    lua_settable(mState, LUA_REGISTRYINDEX);

    // "LUA_PATH" is the host's script search path; the framework keeps it.
    SetLuaPath();
    // The framework chunk runs last, once the bound functions, the type functions and the message
    // metatable are already in the state.
    RegisterUiBuiltinChunks();
    RunBuiltinChunk(mState, "gScreenInit");
}

TWindowScript::~TWindowScript() {
    StopMovie();
    // Globals bound to windows that outlive the script let go of it now,
    // while the state is still open.
    while (!mWindowGlobals.empty()) mWindowGlobals.back()->DetachScript(), mWindowGlobals.pop_back();
    // Collect now, while the script's handlers are still in place.
    lua_setgcthreshold(mState, 0);
    // Type factories and creation entries go only after the forced collection; the creation stack
    // owns none of its windows, so clearing it deletes nothing.
    mTypes.Clear();
    mCreationStack.clear();
}

// BindMember entries receive converted arguments, BindRawMember entries get the raw lua_State and
// push their own results, and BindFunction entries are static. Some Lua names differ from the
// member: "IsEnabled" calls IsEnabledSetting, "_GetString" calls GetString.
void TWindowScript::RegisterFunctions() {
    lua_State* L = mState;
    BindMember(L, "PostCreate", this, &TWindowScript::PostCreate);
    BindMember(L, "GetLabel", this, &TWindowScript::GetLabel);
    BindMember(L, "_RegisterHotkey", this, &TWindowScript::RegisterHotkey);
    BindMember(L, "SetLabel", this, &TWindowScript::SetLabel);
    BindMember(L, "TagHotKey", this, &TWindowScript::TagHotKey);
    BindMember(L, "_SetBitmap", this, &TWindowScript::SetBitmap);
    BindMember(L, "SetPosition", this, &TWindowScript::SetPosition);
    BindRawMember(L, "SetCommand", this, &TWindowScript::SetCommand);
    BindRawMember(L, "StripKeyFromLabel", this, &TWindowScript::StripKeyFromLabel);
    BindMember(L, "SetWindowName", this, &TWindowScript::SetWindowName);
    BindMember(L, "FillRect", this, &TWindowScript::FillRect);
    BindMember(L, "GetTimer", this, &TWindowScript::GetTimer);
    BindFunction(L, "GetConfig", &TWindowScript::GetConfig);
    BindFunction(L, "IsEnabled", &TWindowScript::IsEnabledSetting);
    BindMember(L, "DoSelectLayer", this, &TWindowScript::DoSelectLayer);
    BindMember(L, "EnableWindow", this, &TWindowScript::EnableWindow);
    BindMember(L, "GetButtonToggleState", this, &TWindowScript::GetButtonToggleState);
    BindMember(L, "SetButtonToggleState", this, &TWindowScript::SetButtonToggleState);
    BindMember(L, "PopWindow", this, &TWindowScript::PopWindow);
    BindMember(L, "RealSetFocus", this, &TWindowScript::RealSetFocus);
    BindMember(L, "StringToClipboard", this, &TWindowScript::StringToClipboard);
    BindMember(L, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    BindMember(L, "PushModal", this, &TWindowScript::PushModal);
    BindMember(L, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    BindMember(L, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    BindMember(L, "DoPopModal", this, &TWindowScript::DoPopModal);
    BindRawMember(L, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    BindRawMember(L, "GenericCreate", this, &TWindowScript::GenericCreate);
    BindFunction(L, "CreateNamedMessage", &TWindowScript::CreateNamedMessage);
    BindMember(L, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    BindRawMember(L, "PostMessage", this, &TWindowScript::PostMessage);
    BindRawMember(L, "PostMessageToParent", this, &TWindowScript::PostMessageToParent);
    BindMember(L, "_GetString", this, &TWindowScript::GetString);
    BindMember(L, "StartMovie", this, &TWindowScript::StartMovie);
    BindMember(L, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    BindMember(L, "StopMovie", this, &TWindowScript::StopMovie);
    BindMember(L, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    BindMember(L, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    BindMember(L, "DoFitToChildren", this, &TWindowScript::DoFitToChildren);
}

// ------------------------------------------------------------ window types

bool TWindowScript::AddWindowType(TString typeName, TWindowFactory factory) {
    // For the type name Button the defined text is: function Button( table ) Creating( 'Button',
    // table ); table.typename='Button'; return function() DoWindow( table ) end end. Button{...}
    // thus stores "typename" in its creation table, which GenericCreate reads back.
    if (!mTypes.Add(typeName, factory)) return false;
    // The name is an identifier (checked above), so the text below is code
    // of our own with a name in it, never outside input.
    TString text = TString::Format(
        "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n"
        "\treturn function() DoWindow( table ) end end;",
        typeName.CStr(), typeName.CStr(), typeName.CStr());
    TStackGuard guard(mState);
    if (lua_dostring(mState, text.CStr()) != 0) {
        Log("ERROR: TWindowScript::AddWindowType: the Lua function of \"%s\" could not be defined", typeName.CStr());
        return false;
    }
    return true;
}

// Extra arguments are dropped, so the creation table is always at index 1; without a table nothing
// is returned to Lua.
int TWindowScript::GenericCreate(lua_State* L) {
    lua_settop(L, 1);
    if (!lua_istable(L, 1)) {
        Log("ERROR: GenericCreate: the creation table is missing");
        return 0;
    }
    lua_pushstring(L, "typename");
    lua_gettable(L, 1);
    TString typeName = LuaToTString(L, -1);
    lua_pop(L, 1);

    bool created = false;
    TWindowFactory factory = mTypes.Find(typeName);
    if (factory == nullptr) {
        Log("ERROR: GenericCreate: unknown window type \"%s\"; nothing is created", typeName.CStr());
    } else if (void* made = InvokeFactory(factory)) {
        // AddCreatedWindow reads the creation table from the top of the stack, so a copy goes
        // there; the settop below removes whatever is left of it, and the single result is whether
        // a window was added.
        lua_pushvalue(L, 1);
        created = AddCreatedWindow(static_cast<TWindow*>(made));
    } else {
        Log("ERROR: GenericCreate: the factory of \"%s\" made no window", typeName.CStr());
    }
    lua_settop(L, 1);
    lua_pushboolean(L, created ? 1 : 0);
    return 1;
}

bool TWindowScript::AddCreatedWindow(TWindow* window) {
    TWindow* parent = GetCreationWindow();
    // With no creation window, or when AddChild refuses, the window is deleted and the table copy
    // popped, so GenericCreate answers false.
    if (parent == nullptr || !parent->AddChild(window, true)) {
        Log("ERROR: TWindowScript: %s refused the new %s window; it is discarded",
            parent != nullptr ? parent->GetName().CStr() : "(no creation window)", window->GetClassName());
        delete window;
        lua_pop(mState, 1);
        return false;
    }
    {
        // The table wrapper and the style exist only for the Init call.
        TLuaTable table(mState);
        TWindowStyle style(&table);
        window->Init(&style);
    }
    // Pushed after Init, so the children defined next are created inside this window.
    PushCreationWindow(window);
    // Each successful creation overwrites these globals with the size of the newest window after
    // its Init.
    SetGlobalNumber(mState, "gDialogWidth", window->GetWidth());
    SetGlobalNumber(mState, "gDialogHeight", window->GetHeight());
    return true;
}

// The second argument is ignored; the style applies to the window on top of the creation stack.
void TWindowScript::PostCreate(TLuaTable* table, TString) {
    TWindow* window = GetCreationWindow();
    if (window == nullptr) {
        Log("ERROR: PostCreate: no window is being created");
        return;
    }
    TWindowStyle style(table);
    window->PostCreate(&style);
}

void TWindowScript::ResetCreationStack(TWindow* window) {
    mCreationStack.clear();
    mCreationStack.push_back(window);
}

void TWindowScript::PopWindow() {
    // The bottom entry (the window given to ResetCreationStack) stays, so a script that pops more
    // often than it pushed still creates into it.
    if (mCreationStack.size() > 1) mCreationStack.pop_back();
}

void TWindowScript::AddWindowGlobals(TWindowGlobals* globals) { mWindowGlobals.push_back(globals); }

void TWindowScript::RemoveWindowGlobals(TWindowGlobals* globals) {
    // Erase-remove drops every copy of the pointer; one that is absent changes nothing.
    mWindowGlobals.erase(std::remove(mWindowGlobals.begin(), mWindowGlobals.end(), globals), mWindowGlobals.end());
}

bool TWindowScript::SetTranslateLabels(bool translate) {
    bool previous = mTranslateLabels;
    mTranslateLabels = translate;
    return previous;
}

// ------------------------------------------------------------ movies

bool TWindowScript::StartMovie(TString name, bool translate, bool allowInput) {
    // Any held movie stops first, so even an empty name ends the current movie and then answers
    // false.
    StopMovie();
    if (name.Length() == 0) return false;
    mMovie = new TFlashHost(name.CStr());
    // A movie that fails to play is deleted and mMovie is nulled, so HasMovie and IsMoviePlaying
    // both report none.
    if (mMovie->Play(false, translate, allowInput)) return true;
    delete mMovie;
    mMovie = nullptr;
    return false;
}

bool TWindowScript::IsMoviePlaying() { return mMovie != nullptr && mMovie->IsPlaying(); }

void TWindowScript::StopMovie() {
    if (mMovie == nullptr) return;
    mMovie->Stop();
    delete mMovie;
    mMovie = nullptr;
}

void TWindowScript::OnMovieFinished() {
    if (mMovie == nullptr) return;
    // Restoring the saved top undoes any change stopping makes to the Lua stack height.
    const int top = lua_gettop(mState);
    StopMovie();
    lua_settop(mState, top);
}

// ------------------------------------------------------------ messages

TMessage* TWindowScript::CreateNamedMessage(int type, TString name) { return new TMessage(type, name, nullptr); }

TMessage* TWindowScript::CreateCloseMessage() {
    TWindow* window = GetCreationWindow();
    if (window == nullptr) Log("ERROR: CreateCloseMessage: no window is being created or shown");
    // Without a creation window the message is still made, with an empty name.
    return new TMessage(kCloseWindow, window != nullptr ? window->GetIdString() : TString(), nullptr);
}

int TWindowScript::PostMessage(lua_State* L) { return PostScriptMessage(L, false); }

int TWindowScript::PostMessageToParent(lua_State* L) { return PostScriptMessage(L, true); }

int TWindowScript::PostScriptMessage(lua_State* L, bool toParent) {
    TWindowManager* manager = TWindowManager::Get();
    if (manager == nullptr) {
        Log("ERROR: PostMessage: there is no window manager");
        return 0;
    }
    // Only the first argument is kept; the wrapper is built from it, and one that is not valid is
    // dropped without a log line.
    lua_settop(L, 1);
    auto* copy = new TLuaMessageWrapper(L);
    if (!copy->IsValid()) {
        delete copy;
        return 0;
    }
    if (toParent) {
        TWindow* top = manager->GetTopModal();
        if (top == nullptr) Log("ERROR: PostMessageToParent: there is no modal window");
        // The target is the parent of the top modal window, or null when there is no modal window;
        // the message is posted either way.
        copy->mTarget = top != nullptr ? top->GetParent() : nullptr;
    }
    manager->PostMessage(copy);
    return 0;
}

int TWindowScript::HandleGetMessage(lua_State* L) {
    // Exactly one argument schedules the task after that many milliseconds (HandleGetMessage(-5)
    // schedules at 0); no argument, or two or more, calls Unschedule instead.
    if (lua_gettop(L) == 1) {
        // A negative time-out fires at the next pass, like nil.
        int delay = LuaNumberToInteger<int>(lua_tonumber(L, 1));
        Schedule(uint32_t(delay < 0 ? 0 : delay), true, true, false);
    } else {
        Unschedule();
    }
    // Set before yielding, so DeliverMessage sees the wait and resumes the coroutine directly; the
    // yield hands back the global gYieldResult as its one value.
    mWaitState = kWaitingForMessage;
    lua_pushstring(L, "gYieldResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    return lua_yield(L, 1);
}

int TWindowScript::ResumeWait(int nargs) {
    // Whatever the coroutine does next, it no longer waits in HandleGetMessage
    // unless it calls it again.
    mWaitState = 1;
    int status = Resume(nargs);
    if (status != 0) mWaitState = 0;
    return status;
}

bool TWindowScript::PostCommand() {
    // With the closure on top, nil is pushed and then moved beneath it, giving [nil, closure] as
    // the two resume arguments.
    lua_pushnil(mState);
    lua_insert(mState, -2);
    return ResumeWait(2) == 0;
}

void TWindowScript::Enqueue(const char* queue) {
    // The same as table.insert(queue, value), done through the API so that it
    // also works while the coroutine is suspended.
    lua_pushstring(mState, queue);
    lua_gettable(mState, LUA_GLOBALSINDEX);
    if (!lua_istable(mState, -1)) {
        Log("ERROR: TWindowScript::DeliverMessage: %s is not a table; the value is dropped", queue);
        lua_pop(mState, 2);
        return;
    }
    // Stack is [value, queue]: for a queue of 2 entries the copy of the value is stored at index
    // 3, the size is set to 3, and both originals are popped.
    const int n = luaL_getn(mState, -1);
    lua_pushvalue(mState, -2);
    lua_rawseti(mState, -2, n + 1);
    luaL_setn(mState, -1, n + 1);
    lua_pop(mState, 2);
}

bool TWindowScript::DeliverMessage(TMessage* message, TLuaFunction* command) {
    const bool yielded = IsYielded();
    // Direct resume: the coroutine gets one message value, plus the command when it could be
    // pushed.
    if (yielded && mWaitState == kWaitingForMessage) {
        if (message == nullptr || !PushMessageForDelivery(mState, message)) {
            if (message != nullptr) {
                Log("ERROR: TWindowScript::DeliverMessage: the message could not be delivered");
                // Only plain messages are deleted here; a TLuaMessageWrapper is left to its maker.
                if (!message->IsKindOf(TLuaMessageWrapper::ClassId())) delete message;
            }
            // A command alone travels with an empty command-only message.
            lua_pushmessage(mState, new TMessage(kCommandOnly, TString(), nullptr));
        }
        int nargs = 1;
        if (command != nullptr && command->PushOnto(mState)) ++nargs;
        ResumeWait(nargs);
        return true;
    }

    // Running, or suspended somewhere else: the message waits in the queue
    // for the next WaitForMessage.
    if (message != nullptr) {
        // The message is queued whether or not the coroutine is suspended; only the command's path
        // differs below.
        if (PushMessageForDelivery(mState, message)) {
            Enqueue("gMessageQueue");
        } else {
            Log("ERROR: TWindowScript::DeliverMessage: the message could not be queued");
            if (!message->IsKindOf(TLuaMessageWrapper::ClassId())) delete message;
        }
    }
    // Not suspended: the command joins "gCommandQueue" beside the message, and both count as
    // taken.
    if (!yielded) {
        if (command != nullptr) {
            if (command->PushOnto(mState))
                Enqueue("gCommandQueue");
            else
                Log("ERROR: TWindowScript::DeliverMessage: the command could not be queued");
        }
        return true;
    }
    // Suspended elsewhere: the command runs now.
    if (command != nullptr) command->Call();
    return false;
}
