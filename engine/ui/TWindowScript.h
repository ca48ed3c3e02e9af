#pragma once
// TWindowScript: the window manager's main script, whose state runs the window
// framework (the built-in chunk "gScreenInit"). Messages and commands reach it
// through DeliverMessage: queued in the framework's "gMessageQueue" and
// "gCommandQueue" while the script runs, or handed straight to its coroutine
// while it waits in "HandleGetMessage". Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/script/TScript.h"

class TMessage;
class TWindow;
class TLuaFunction;
class TFlashHost;

class TWindowScript : public TScript {
public:
    // The wait state while the coroutine waits in "HandleGetMessage".
    static constexpr int32_t kWaitingForMessage = 3;

    // Null opens a new state. Registers "HandleGetMessage", makes the message
    // metatable and runs the framework chunk.
    explicit TWindowScript(lua_State* L = nullptr);
    ~TWindowScript() override;

    // Hands a message, a command or both to the script. True when they were
    // taken: queued while the script runs, or resumed into its wait. False
    // when the coroutine is suspended elsewhere: the command runs at once and
    // the message is refused. A message that is not a TLuaMessageWrapper
    // always passes to this call: taken, it belongs to Lua; refused, it is
    // deleted. A wrapper stays with its maker either way.
    bool DeliverMessage(TMessage* message, TLuaFunction* command);

    // Resumes the coroutine with (nil, closure) for the closure on top.
    bool PostCommand() override;

    int32_t GetWaitState() const { return mWaitState; }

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

    // The creation stack (windows not owned): its top is the window whose
    // children are being created.
    void PushCreationWindow(TWindow* window) { mCreationStack.push_back(window); }
    // Empties the stack and pushes the window (which may be null).
    void ResetCreationStack(TWindow* window);
    // Pops the top unless one entry or none is left.
    void PopWindow();
    // The top of the creation stack, or null.
    TWindow* GetCreationWindow() const { return mCreationStack.empty() ? nullptr : mCreationStack.back(); }
    size_t GetCreationDepth() const { return mCreationStack.size(); }

    // Labels of texts are string-table keys; returns the previous flag.
    bool SetTranslateLabels(bool translate);
    bool GetTranslateLabels() const { return mTranslateLabels; }

    // "HandleGetMessage"([timeout]): with one argument the task fires after
    // that many ms (nil: at its next pass), with none it waits for a
    // delivery; yields "gYieldResult".
    int HandleGetMessage(lua_State* L);

protected:
    int ResumeForTask() override { return ResumeWait(0); }

private:
    // Appends the value on top to a framework queue through its global.
    void Enqueue(const char* global, const char* text);
    // Resumes the coroutine; the wait state stays set only while it waits again.
    int ResumeWait(int nargs);

    int32_t mWaitState = 1;
    TFlashHost* mMovie = nullptr;
    std::vector<TWindow*> mCreationStack;
    bool mTranslateLabels = false;
};
