#pragma once
// TWindowScript: the window manager's main script. Its Lua state runs the
// window framework (the built-in chunk "gScreenInit", engine/ui/builtin),
// "scripts/mainloop.lua" and every window-definition script. It holds the
// window type registry (each type name is also a Lua function that takes a
// creation table), the creation stack (its top is the window whose children
// are being made), the window-definition functions and the movie.
//
// Messages and commands reach the script through DeliverMessage: queued in
// the framework's "gMessageQueue" and "gCommandQueue" (first in, first out)
// while the script runs, or handed straight to its coroutine while it waits
// in "HandleGetMessage". Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/script/TScript.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowTypes.h"

class TMessage;
class TLuaFunction;
class TLuaTable;
class TFlashHost;
class TWindowGlobals;

class TWindowScript : public TScript {
public:
    // The wait state while the coroutine waits in "HandleGetMessage".
    static constexpr int32_t kWaitingForMessage = 3;

    // Null opens a new state. Registers the window-definition functions and
    // the toolkit's window types, makes the message metatable and runs the
    // framework chunk.
    explicit TWindowScript(lua_State* L = nullptr);
    ~TWindowScript() override;

    // ---- window types and creation

    // Registers the factory under the type name and defines the Lua function
    // of that name: Name{ creation keys, children... } returns the closure
    // that the framework runs to build the window. A later registration of
    // the same name replaces the factory. False (logged) for a name that is
    // not a Lua identifier or a null factory.
    bool AddWindowType(TString typeName, TWindowFactory factory);
    const TWindowTypeRegistry& GetWindowTypes() const { return mTypes; }

    // Adds a new window to the window on top of the creation stack,
    // initialises it from the creation table on top of the Lua stack and
    // pushes it. False when the parent refuses it (the window is deleted).
    bool AddCreatedWindow(TWindow* window);

    // The creation stack (windows not owned).
    void PushCreationWindow(TWindow* window) { mCreationStack.push_back(window); }
    // Empties the stack and pushes the window (which may be null).
    void ResetCreationStack(TWindow* window);
    // Pops the top unless one entry or none is left.
    void PopWindow();
    // The top of the creation stack, or null.
    TWindow* GetCreationWindow() const { return mCreationStack.empty() ? nullptr : mCreationStack.back(); }
    size_t GetCreationDepth() const { return mCreationStack.size(); }

    // ---- messages and commands

    // Hands a message, a command or both to the script. True when they were
    // taken: queued while the script runs, or resumed into its wait. False
    // when the coroutine is suspended elsewhere: the command runs at once and
    // the message waits in "gMessageQueue" for the next wait. A message that
    // is not a TLuaMessageWrapper belongs to this call: taken, it belongs to
    // Lua; one that cannot become a Lua value is deleted with a log line. A
    // wrapper stays with its maker either way.
    bool DeliverMessage(TMessage* message, TLuaFunction* command);

    // Resumes the coroutine with (nil, closure) for the closure on top.
    bool PostCommand() override;

    int32_t GetWaitState() const { return mWaitState; }

    // ---- movies

    // Movie control (Lua "StartMovie", "IsMoviePlaying", "StopMovie"): at
    // most one movie at a time. Starting one while another is held stops the
    // held one first; a movie that cannot start is not held.
    bool StartMovie(TString name, bool translate, bool allowInput);
    bool IsMoviePlaying();
    void StopMovie();
    bool HasMovie() const { return mMovie != nullptr; }
    // The main window was asked to close: stops the movie, keeping the Lua
    // stack as it was.
    void OnMovieFinished();

    // Labels of texts are string-table keys; returns the previous flag.
    bool SetTranslateLabels(bool translate);
    bool GetTranslateLabels() const { return mTranslateLabels; }

    // Sets of globals bound to windows (TWindowGlobals) register here, so
    // that they are cleared while the Lua state still exists.
    void AddWindowGlobals(TWindowGlobals* globals);
    void RemoveWindowGlobals(TWindowGlobals* globals);

    // ---- Lua functions (bound as globals of the same names)

    // Creation and messages.
    void PostCreate(TLuaTable* table, TString typeName);
    int GenericCreate(lua_State* L);
    int HandleGetMessage(lua_State* L);
    TMessage* CreateCloseMessage();
    static TMessage* CreateNamedMessage(int type, TString name);
    int PostMessage(lua_State* L);
    int PostMessageToParent(lua_State* L);

    // Finding and changing windows by name (TWindowScriptFunctions.cpp).
    TString GetLabel(TString name);
    void RegisterHotkey(TString key, TString buttonName);
    void SetLabel(TString name, TString text);
    TString TagHotKey(TString hotKey, TString label, TString unused);
    void SetBitmap(TString name, TString image, float scale);
    void SetPosition(TString name, int x, int y);
    int SetCommand(lua_State* L);
    int StripKeyFromLabel(lua_State* L);
    void SetWindowName(TString name);
    void FillRect(TLuaTable* rect, TLuaTable* colour);
    uint32_t GetTimer();
    static TString GetConfig(TString key, TString defaultValue);
    static bool IsEnabledSetting(TString key);
    void DoSelectLayer(int layer);
    bool EnableWindow(TString name, bool enable);
    bool GetButtonToggleState(TString name);
    void SetButtonToggleState(TString name, bool on);
    void RealSetFocus(TString name);
    bool StringToClipboard(TString text);
    void UpdateWindow();
    TString PushModal(TString scriptName);
    void ClearModalChildren();
    int GetWindowDepth();
    void DoPopModal(TString key);
    TString GetString(TString key, TString a1, TString a2, TString a3, TString a4, TString a5);
    bool ImageLoaded(TString name);
    void DestroyWindow(TString name);
    void DoFitToChildren();

    // Settings that "GetConfig" never hands to scripts: it answers the
    // caller's default for them.
    static bool IsSecretSetting(const TString& key);

protected:
    int ResumeForTask() override { return ResumeWait(0); }

private:
    // Registers the Lua functions above, in their fixed order.
    void RegisterFunctions();
    // Appends the value on top to a framework queue; pops it.
    void Enqueue(const char* queue);
    // Resumes the coroutine; the wait state stays set only while it waits again.
    int ResumeWait(int nargs);
    // PostMessage and PostMessageToParent.
    int PostScriptMessage(lua_State* L, bool toParent);

    int32_t mWaitState = 1;
    TFlashHost* mMovie = nullptr;
    std::vector<TWindow*> mCreationStack;
    TWindowTypeRegistry mTypes;
    std::vector<TWindowGlobals*> mWindowGlobals;
    bool mTranslateLabels = false;
};
