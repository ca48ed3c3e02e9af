#pragma once
// What the platform (window, event pump, engine initialisation) and the
// display code ask of the layers above the foundation: the window manager,
// the game-state store and the steps of start-up and teardown that those
// layers take part in. The foundation declares these small interfaces; the
// engine's assembly layer (engine/app) implements and installs them, and
// tests install their own. Each Get answers null while none is installed, and
// every caller then goes on without that collaborator. Set does not take
// ownership.
#include <cstdint>

#include "engine/foundation/TRect.h"

class TPlatform;

// The window manager as the platform and the display see it.
class TWindowManagerHooks {
public:
    virtual ~TWindowManagerHooks() = default;
    static TWindowManagerHooks* Get();
    static void Set(TWindowManagerHooks* hooks);

    // The next draw pass repaints everything.
    virtual void Invalidate() = 0;
    // A movie plays over the windows; it takes the input while IsMovieInput.
    virtual bool IsMoviePlaying() = 0;
    virtual bool IsMovieInput() = 0;
    // The windows are being drawn (no presentation meanwhile).
    virtual bool IsInDrawPass() = 0;
    // Set by the movie host while a movie plays (the draw pass is skipped)
    // and while it takes the mouse (the pump passes no mouse input).
    virtual void SetMoviePlaying(bool playing) = 0;
    virtual void SetMovieInput(bool input) = 0;
    // The root window's rectangle and fill colour (RGBA, 0..1); false while
    // there is no root window.
    virtual bool GetRootFill(TRect* rect, float colour[4]) = 0;
    // The main window was asked to close: the window script's movie stops.
    virtual void OnCloseRequested() = 0;
    // The display is being set up in this size: the first time, the root
    // window is made in that size. Without a window tree: nothing.
    virtual void MakeRootWindow(int /*width*/, int /*height*/) {}
    // Milliseconds the idle poll may sleep before the windows' idle work
    // (their tasks, the next draw pass) is due, at most limit. Without a
    // window tree there is nothing to wait for.
    virtual uint32_t TimeUntilIdleWork(uint32_t limit) { return limit; }
};

// The game-state store as the event pump and the window procedure see it.
class TGameStateHooks {
public:
    virtual ~TGameStateHooks() = default;
    static TGameStateHooks* Get();
    static void Set(TGameStateHooks* hooks);

    virtual void SetStateInt(const char* key, int value) = 0;
    // True while a state handler holds the game (the pump then only pumps).
    virtual bool QuerySuspendGame() = 0;
    // Milliseconds the game spent held by a portal host, the running wait
    // included; engine time leaves them out.
    virtual uint32_t GetHostWaitTime() { return 0; }
    // True while a portal host whose window must stay alive is attached (the
    // pump quits once that window is gone).
    virtual bool WatchesHostWindow() { return false; }
};

// The sound manager as the platform sees it: started by the engine entry,
// given a pass on every idle event, told about activation.
class TSoundHooks {
public:
    virtual ~TSoundHooks() = default;
    static TSoundHooks* Get();
    static void Set(TSoundHooks* hooks);

    // Creates the sound manager when there is none, then starts it (again
    // only returns at once); false when the device could not be opened.
    virtual bool Start() = 0;
    // The sound manager's main-thread pass.
    virtual void OnIdle() = 0;
    // The application was activated or deactivated.
    virtual void SetActive(bool active) = 0;
};

// The steps of the engine initialisation and teardown that belong to the
// layers above the foundation, called by the platform object at their place
// in the order.
class TEngineHooks {
public:
    virtual ~TEngineHooks() = default;
    static TEngineHooks* Get();
    static void Set(TEngineHooks* hooks);

    // After the random seed: the window manager and its main window script.
    virtual void OnInitScripts(TPlatform* platform) = 0;
    // "strings.xml" was loaded: window labels are looked up in it.
    virtual void OnStringTableLoaded() = 0;
    // Last step of the initialisation: the game-state store.
    virtual void OnEngineInitialised() = 0;
    // First step of the teardown: the window manager, the platform's tasks,
    // the sound manager and the renderer, in that order.
    virtual void OnTeardown(TPlatform* platform) = 0;
};
