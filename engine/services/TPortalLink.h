#pragma once
// The link to a portal host: the program that runs the game as a child of its
// own window. The game posts text commands to the host window (cut into
// 8-byte chunks carried by WM_USER messages); the host sends numeric
// notifications (1 to 10) to the game's main window. Host waits suspend the
// game, hold the sound and are left out of engine time. The state is
// process-wide; the portal game-state handler (TOvxTrevanHandler) drives it
// from state keys. Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Win32Window.h"

// Start-up switches: "-ovx", "-trevan" (activate that host kind) and "-ikb"
// (the handler only). Each registers one TOvxTrevanHandler.
void PortalAttachOvx();
void PortalAttachTrevan();
void PortalAttachIkb();
bool PortalIsOvx();
bool PortalIsTrevan();
// True when an ovx or a trevan host is active.
bool PortalIsHostActive();

// Commands. A command is `Name("payload")`, "Restart" is the bare name.
void PortalSendCommand(const std::string& text, bool wait);
void PortalSessionReady();
void PortalLoadBroadcast(int percent);
void PortalGameReady(const char* mode);
void PortalBroadcastScore(int score);
void PortalSubmitScore(int score);
void PortalGameEnd();
void PortalGameBreak();
void PortalSetLevel(int level, int sublevel);
void PortalSetPaused(bool paused);
void PortalSetMuted(bool mute);
// True while the link holds the master volume at 0.
bool PortalIsMuted();
// Each host request is reported once: reading clears it.
bool PortalTakeJumpToMenu();
bool PortalTakeRestart();
bool PortalIsWaiting();
// Milliseconds spent in host waits since start-up, the running wait
// included, so engine time stands still during a wait and never steps back.
uint32_t PortalGetHostWaitTime();
void PortalSetComInterval(int seconds);
int PortalGetComInterval();
bool PortalIsRestartAllowed();
void PortalSendRestart();
void PortalBeginHostWait();
void PortalEndHostWait();
void PortalUpdateMute();
void PortalOnHostNotify(int code);

// Play time of the current session in milliseconds.
uint32_t PortalGetPlayTime();
int PortalGetBreakCount();
bool PortalIsSessionRunning();

// Where command chunks go. Without an endpoint they are posted as WM_USER
// messages to the host window (none: dropped); "--axtest" installs the
// in-process host below; tests install recorders.
class TPortalHostEndpoint {
public:
    virtual ~TPortalHostEndpoint() = default;
    virtual void Receive(uint32_t wParam, uint32_t lParam) = 0;
};
// Does not take ownership; null restores posting to the host window.
void PortalSetHostEndpoint(TPortalHostEndpoint* endpoint);

// The text and its NUL in 8-byte chunks: bytes 0-3 of each chunk little-endian
// in the first value, bytes 4-7 in the second; bytes after the NUL are 0.
std::vector<std::pair<uint32_t, uint32_t>> PortalChunkCommand(const std::string& text);

// The host's side of the transport: gathers chunks until the one that holds
// the NUL and hands out the whole command.
class TPortalCommandReader {
public:
    // True when this chunk completed a command (then Take gives it).
    bool Add(uint32_t wParam, uint32_t lParam);
    std::string Take();

private:
    std::string mPending;
    std::string mDone;
};

// The host that "--axtest" runs inside the game itself: it reads the game's
// commands, logs them and answers as a portal host does: a new session (7)
// after "SessionReady", the end of the wait (5) after every other command
// that waits. Answers travel as WM_USER messages to the game window.
class TPortalTestHost : public TPortalHostEndpoint {
public:
    explicit TPortalTestHost(win::HWND gameWindow) : mGameWindow(gameWindow) {}
    void Receive(uint32_t wParam, uint32_t lParam) override;
    // The commands received so far, in order.
    const std::vector<std::string>& Commands() const { return mCommands; }
    // The code the host answers a command with; 0: none.
    static int AnswerFor(const std::string& command);

private:
    win::HWND mGameWindow;
    TPortalCommandReader mReader;
    std::vector<std::string> mCommands;
};

// Tick counter for waits and the broadcast throttle (default: the system's
// millisecond clock, the one engine time is built on). Null restores it.
using TPortalTickSource = uint32_t (*)();
void PortalSetTickSource(TPortalTickSource source);
// Back to the state at program start (tests; the game never calls it).
void PortalResetLink();
