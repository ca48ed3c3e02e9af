#pragma once
// Plays one Flash movie from the "assets" folder in the Shockwave Flash
// control, hosted in a child window over the main window's client area. While
// it plays, the window manager skips its draw pass and the engine cursor is
// hidden; the movie either takes the mouse (right clicks filtered out) or an
// input-blocking window keeps input away from it. No control host exists on
// Linux (platform/atl): Play fails there and callers take their path for a
// missing control (a splash shows its image instead). Main thread only.
#include <memory>
#include <vector>

#include "engine/foundation/TString.h"
#include "platform/atl/AtlHost.h"

class TFlashHost {
public:
    explicit TFlashHost(const char* movieName);
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // Creates the control and starts the movie; false when no movie plays.
    bool Play(bool loop, bool translate, bool allowInput);
    // The control's "Playing"; keeps the main window at the movie's size.
    bool IsPlaying();
    // Removes the control and restores the display; safe to call again.
    void Stop();

    // The Flash major version of the control (0 when it cannot be asked).
    int GetFlashMajorVersion();

    // The control host library is tried once per process; tests that run
    // one after another in a process forget it so each starts afresh.
    static void ForgetControlHostForTesting();

private:
    struct PlayerState {
        win::HWND controlWindow = nullptr;
        win::HWND blockerWindow = nullptr;
        atl::IDispatch* control = nullptr;
        bool cursorShown = true;
        bool inputAllowed = false;
        int width = 0;
        int height = 0;
    };

    bool LoadMovie(bool loop, bool translate);
    // Automation on the control; false when the control window vanished,
    // the member is unknown or the call failed.
    bool Invoke(const char* member, win::WORD flags, std::vector<atl::VARIANT> args, atl::VARIANT* result,
                bool checkWindow = true);
    bool PutProperty(const char* name, atl::VARIANT value);
    bool GetProperty(const char* name, atl::VARIANT* value);
    bool CallMethod(const char* name, const TString* a1, const TString* a2, TString* result);
    void RestoreCursor();

    TString mMovieName;
    std::unique_ptr<PlayerState> mState;
};
