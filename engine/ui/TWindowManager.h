#pragma once
// The window manager: turns the platform's event stream into window
// behaviour. It holds the modal stack (the roots of the window tree), the
// keyboard focus, the hover list, the message queue, the windows waiting for
// deletion and the redraw flag; it routes every TEvent of the game loop, runs
// the draw pass on idle and paint events, and connects the window tree to the
// main window script. One instance, made and deleted by the engine
// initialisation and teardown (engine/app); the newest one made is the one
// Get answers. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <utility>

#include "engine/foundation/TEvent.h"
#include "engine/foundation/TString.h"

class TLuaFunction;
class TMessage;
class TWindow;
class TWindowScript;

class TWindowManager {
public:
    // Shortest time between two draw passes, and the time while the game
    // window is in the background.
    static constexpr uint32_t kDrawInterval = 12;
    static constexpr uint32_t kBackgroundDrawInterval = 200;

    TWindowManager();
    virtual ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    // The window manager, or null while there is none.
    static TWindowManager* Get();
    // Asks the manager, when one exists, to redraw at the next frame.
    static void InvalidateCurrent() {
        if (TWindowManager* manager = Get()) manager->Invalidate();
    }

    // The next draw pass repaints everything.
    void Invalidate() { mRedrawNeeded = true; }
    bool IsRedrawNeeded() const { return mRedrawNeeded; }
    // Milliseconds until the idle pass has work (the top modal window's
    // tasks, the next draw pass), at most limit.
    uint32_t TimeUntilIdleWork(uint32_t limit) const;

    // The main window script, or null; the manager does not own it.
    TWindowScript* GetScript() const { return mScript; }
    // Attaches the main window script: the top modal window becomes its
    // creation window, "SetTopModalOnly" is registered, and the script joins
    // the platform task list (which deletes it at teardown).
    void SetScript(TWindowScript* script);
    // Registers a window type with the main window script
    // (TWindowScript::AddWindowType); false, logged, without a script.
    bool AddWindowType(TString typeName, void* (*factory)());
    // Look window labels up in the string table; returns the previous flag.
    bool SetTranslateLabels(bool translate);
    bool GetTranslateLabels() const;
    // Runs Lua text in the window script with the window as creation window.
    void DoLuaString(TWindow* window, TString text);
    // Hands a message (and a command) to the window script; without one the
    // message is deleted.
    void DeliverToScript(TMessage* message, TLuaFunction* command);

    // The root window (the full-screen TScreen), also the bottom of the stack.
    TWindow* GetRootWindow() const { return mRootWindow; }
    // Installs the root: pushed as the first modal window, sized to the
    // renderer's viewport and attached once more.
    void SetRootWindow(TWindow* root);

    // Queues a message (the queue owns it until delivery).
    void PostMessage(TMessage* message);
    const std::list<TMessage*>& GetMessageQueue() const { return mMessages; }
    // Delivers every queued message, including those queued meanwhile.
    void DeliverMessages();

    // Keyboard focus: the new window's OnSetFocus gets the previous one.
    void SetFocus(TWindow* window);
    TWindow* GetFocus() const { return mFocus; }

    // Windows that receive pointer events ahead of hit testing. One that is
    // hidden (or lies in a hidden window) leaves the list at the next pointer
    // event instead of taking it.
    void AddHoverWindow(TWindow* window);
    void RemoveHoverWindow(TWindow* window);
    bool IsHoverWindow(const TWindow* window) const;
    // Whether a shown hover window other than `except` covers the screen
    // point: the next pointer event there goes to that window.
    bool IsHoverWindowAt(int x, int y, const TWindow* except) const;

    // The modal stack, top first.
    TWindow* GetTopModal() const { return mModalStack.empty() ? nullptr : mModalStack.front(); }
    const std::list<TWindow*>& GetModalStack() const { return mModalStack; }
    void PushModal(TWindow* window);
    void PopModal();
    // Pops the layers down to and including the one whose name or id string
    // is the key; then starts the clock of the layer on top.
    void DoPopModal(TString key);
    // Only the top modal window is drawn.
    void SetTopModalOnly(bool only) { mTopModalOnly = only; }

    // Deferred deletion: the window (already unlinked) is deleted at the
    // start of the next event.
    void DestroyWindow(TWindow* window);
    // From every window's destructor: drops focus, hover and modal focus
    // references to it.
    void ForgetWindow(TWindow* window);

    // Routes one event of the game loop.
    void HandleEvent(const TEvent* event);
    // The throttled draw pass.
    void Draw();

    // Set by the movie host: while a movie plays nothing is drawn; while it
    // has the input the event pump turns mouse messages into ignored events.
    void SetMoviePlaying(bool playing) { mMoviePlaying = playing; }
    bool IsMoviePlaying() const { return mMoviePlaying; }
    void SetMovieInput(bool input) { mMovieInput = input; }
    bool IsMovieInput() const { return mMovieInput; }
    // True while the modal layers are drawn into a frame.
    bool IsInDrawPass() const { return mInDrawPass; }

private:
    // The shortest time between draw passes now.
    static uint32_t DrawInterval();
    void DeleteDestroyedWindows();
    void RoutePointer(const TEvent* event);
    // Every window of the hover list leaves (OnMouseLeave), surviving
    // removals from the list; stops when the top modal window changes.
    void LeaveHoverWindows();
    // Runs `handle` on each hover window in turn, going on from the saved
    // next entry when the list changed, and stopping when the top modal
    // window changed.
    void WalkHoverList(const std::function<void(TWindow*)>& handle);
    void DrawModalStack();
    bool IsDisplayReady() const;

    TWindow* mRootWindow = nullptr;
    bool mMoviePlaying = false;
    bool mMovieInput = false;
    bool mInDrawPass = false;
    bool mDrawAborted = false;
    uint32_t mLastDrawTime = 0;
    std::list<TWindow*> mModalStack;
    std::list<TWindow*> mDestroyedWindows;
    bool mTopModalOnly = false;
    bool mRedrawNeeded = true;
    bool mHoverListChanged = false;
    std::list<TWindow*> mHoverList;
    TWindow* mFocus = nullptr;
    // For each pushed layer, the focus window of the layers below when it came
    // (given back when it goes: the field a message box interrupted).
    std::list<std::pair<TWindow*, TWindow*>> mFocusBelow;
    TWindowScript* mScript = nullptr;
    std::list<TMessage*> mMessages;
};
