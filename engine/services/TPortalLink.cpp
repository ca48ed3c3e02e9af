/*
 * Keeps the process-wide portal link state and turns game events into text commands for the host.
 * Each command goes through Send, which cuts it into chunks and hands them to an installed
 * endpoint or posts them to the external parent window, then may start a host wait. Host
 * notifications arrive in PortalOnHostNotify, which sets the one-shot requests the handler takes
 * and starts or ends waits. Waits and pauses stop the play timer and hide or show the engine
 * cursor. State changes end in PortalUpdateMute, which holds or restores the master volume. Most
 * calls do nothing until an ovx or trevan host is attached.
 */
#include "engine/services/TPortalLink.h"

#include <cstdio>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TSoundManager.h"
#include "engine/services/TGameState.h"
#include "engine/services/TOvxTrevanHandler.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Time.h"

namespace {

// The link's state, with its values at program start.
struct LinkState {
    bool ovx = false;
    bool trevan = false;
    bool sessionReadySent = false;
    bool jumpToMenuPending = false;
    bool restartPending = false;
    bool hostPause = false;
    bool muteRequest = false;
    bool volumeHeld = false;
    float savedVolume = 0.0f;
    bool waiting = false;
    bool sessionRunning = false;
    bool paused = false;
    bool scoreSubmitted = false;
    // A wait hid the engine's cursor and nothing has shown it again yet
    // (the wait ended while the game was paused).
    bool cursorHeld = false;
    // No "ScoreBroadcast" went out in this session yet.
    bool firstBroadcast = true;
    // Numbers the GameBreak commands of a session: the first break sends 1, and notification 7
    // resets the count.
    int32_t breakCount = 0;
    uint32_t waitStart = 0;
    uint32_t totalWait = 0;
    // Tick of the last ScoreBroadcast, used by the 5-second throttle.
    uint32_t lastBroadcast = 0;
    int32_t level = 0;
    int32_t sublevel = 0;
    TClock playTimer;
    // -1 means no com interval was given, and PortalIsRestartAllowed then always refuses.
    int32_t comInterval = -1;
    // True until the first session starts, and again after a taken jump-to-menu; while it is true,
    // a new session is not reported as a restart.
    bool freshStart = true;
};

LinkState& Link() {
    static LinkState state;
    return state;
}

TPortalHostEndpoint* gEndpoint = nullptr;
TPortalTickSource gTickSource = nullptr;

// Waits and the broadcast throttle both count in this tick unit.
uint32_t Ticks() { return gTickSource ? gTickSource() : win::timeGetTime(); }

bool HostActive() { return Link().ovx || Link().trevan; }

std::string Command(const char* name, const std::string& payload) {
    return std::string(name) + "(\"" + payload + "\")";
}

std::string Decimal(long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

// Whole seconds, rounded down: 65400 ms of play gives 65.
long PlaySeconds() { return static_cast<long>(Link().playTimer.GetTime() / 1000); }

// Leaves <game> open so a caller can append more elements before "</game>". Example: score 1200
// after 65400 ms gives "<game><score>1200</score><time>65</time>".
std::string GamePayload(int score) {
    return "<game><score>" + Decimal(score) + "</score><time>" + Decimal(PlaySeconds()) + "</time>";
}

// Each attach call adds one more handler; only the first one alive acts, so repeated switches do
// not handle a key twice.
void RegisterHandler() { TGameState::AddHandler(new TOvxTrevanHandler); }

// The engine's cursor comes back: the current image in the first slot, shown,
// and the hardware cursor refreshed.
void ShowEngineCursor() {
    LinkState& s = Link();
    s.cursorHeld = false;
    if (TPlatform* platform = TPlatform::Get()) {
        platform->ReapplyCursors();
        platform->ShowCursor(true);
    }
    TPlatformData* data = TPlatformData::Get();
    if (data && data->GetContext()) data->RefreshCursor();
}

void HideEngineCursor() {
    Link().cursorHeld = true;
    if (TPlatform* platform = TPlatform::Get()) platform->ShowCursor(false);
    // The system arrow replaces the engine's image while the engine's cursor is hidden.
    win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW));
}

// Sends the command; in host-integration mode nothing is posted and every
// command but "GameEnd" marks the session as running.
void Send(const std::string& text, bool wait, bool endsSession) {
    LinkState& s = Link();
    if (HasPqOption()) {
        if (!endsSession) s.sessionRunning = true;
        return;
    }
    // Commands to a trevan host never start a wait, whatever the caller asks.
    if (s.trevan) wait = false;
    for (const auto& chunk : PortalChunkCommand(text)) {
        if (gEndpoint) {
            gEndpoint->Receive(chunk.first, chunk.second);
        } else if (TPlatform* platform = TPlatform::Get()) {
            win::HWND host = platform->GetExternalParent();
            if (host) win::PostMessageA(host, win::WM_USER, chunk.first, chunk.second);
        }
    }
    // The wait starts only after every chunk is handed over, and the mute is brought up to date
    // even when no wait starts.
    if (wait) PortalBeginHostWait();
    PortalUpdateMute();
}

}  // namespace

// ---------------------------------------------------------------- transport

std::vector<std::pair<uint32_t, uint32_t>> PortalChunkCommand(const std::string& text) {
    std::vector<std::pair<uint32_t, uint32_t>> chunks;
    // Example: "Restart" is 7 characters, so with its NUL it is 8 bytes and one chunk. An
    // 8-character text needs a second chunk that holds only the NUL.
    const size_t length = text.size() + 1;  // with the NUL
    for (size_t start = 0; start < length; start += 8) {
        uint32_t words[2] = {0, 0};
        // Byte i of the chunk goes into word i / 4 at shift 8 * (i % 4); positions past the text
        // stay 0 and so supply the NUL.
        for (size_t i = 0; i < 8 && start + i < text.size(); ++i)
            words[i / 4] |= uint32_t(static_cast<unsigned char>(text[start + i])) << (8 * (i % 4));
        chunks.emplace_back(words[0], words[1]);
    }
    return chunks;
}

// Unpacks bytes in the order PortalChunkCommand packed them. Bytes after the NUL in the completing
// chunk are dropped, and a completed command not yet taken is replaced by the next one.
bool TPortalCommandReader::Add(uint32_t wParam, uint32_t lParam) {
    const uint32_t words[2] = {wParam, lParam};
    for (int i = 0; i < 8; ++i) {
        char c = static_cast<char>((words[i / 4] >> (8 * (i % 4))) & 0xFF);
        if (c == 0) {
            mDone = mPending;
            mPending.clear();
            return true;
        }
        mPending += c;
    }
    return false;
}

// Swapping empties mDone, so a second Take with no new command gives an empty text.
std::string TPortalCommandReader::Take() {
    std::string done;
    done.swap(mDone);
    return done;
}

int TPortalTestHost::AnswerFor(const std::string& command) {
    // A prefix test: rfind from position 0 can only match at the start.
    auto is = [&](const char* name) { return command.rfind(name, 0) == 0; };
    if (is("SessionReady(")) return 7;
    if (is("LoadBroadcast(") || is("GameReady(") || is("GameEnd(") || is("GameBreak(")) return 5;
    return 0;
}

void TPortalTestHost::Receive(uint32_t wParam, uint32_t lParam) {
    // Chunks before the one holding the NUL are only gathered.
    if (!mReader.Add(wParam, lParam)) return;
    std::string command = mReader.Take();
    mCommands.push_back(command);
    Log("Portal test host received %s", command.c_str());
    int answer = AnswerFor(command);
    // Without a game window no answer is posted, though the command is still recorded.
    if (answer && mGameWindow) win::PostMessageA(mGameWindow, win::WM_USER, answer, 0);
}

void PortalSetHostEndpoint(TPortalHostEndpoint* endpoint) { gEndpoint = endpoint; }

void PortalSetTickSource(TPortalTickSource source) { gTickSource = source; }

// The endpoint and the tick source are separate globals and keep their values through the reset.
void PortalResetLink() { Link() = LinkState(); }

// ---------------------------------------------------------------- attach

void PortalAttachOvx() {
    Link().ovx = true;
    RegisterHandler();
}

void PortalAttachTrevan() {
    Link().trevan = true;
    RegisterHandler();
}

// The ikb switch sets no host flag, so its handler registers while the host-gated link calls stay
// inactive.
void PortalAttachIkb() { RegisterHandler(); }

bool PortalIsOvx() { return Link().ovx; }
bool PortalIsTrevan() { return Link().trevan; }
bool PortalIsHostActive() { return HostActive(); }

// ---------------------------------------------------------------- commands

void PortalSendCommand(const std::string& text, bool wait) { Send(text, wait, false); }

void PortalSessionReady() {
    LinkState& s = Link();
    // Sent once per run: sessionReadySent is cleared only by PortalResetLink.
    if (!HostActive() || s.sessionReadySent) return;
    s.sessionReadySent = true;
    Send(Command("SessionReady", "<data></data>"), true, false);
}

void PortalLoadBroadcast(int percent) {
    LinkState& s = Link();
    // Only an ovx host gets load progress, and only until SessionReady has gone out.
    if (!s.ovx || s.sessionReadySent) return;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    Send(Command("LoadBroadcast", "<data><percentcomplete>" + Decimal(percent) + "</percentcomplete></data>"), true,
         false);
}

void PortalGameReady(const char* mode) {
    if (!HostActive()) return;
    Send(Command("GameReady", std::string("<data><mode>") + (mode ? mode : "") + "</mode></data>"), true, false);
}

void PortalBroadcastScore(int score) {
    LinkState& s = Link();
    if (!HostActive() || !s.sessionRunning) return;
    uint32_t now = Ticks();
    // Unsigned subtraction keeps the throttle right across a tick wrap. Example: last 10000 and
    // now 13000 gives 3000, less than 5000, so the broadcast is skipped. The first broadcast of a
    // session always passes.
    if (!s.firstBroadcast && now - s.lastBroadcast < 5000) return;
    s.firstBroadcast = false;
    s.lastBroadcast = now;
    Send(Command("ScoreBroadcast", GamePayload(score) + "</game>"), false, false);
}

void PortalSubmitScore(int score) {
    LinkState& s = Link();
    if (!HostActive()) return;
    std::string payload = GamePayload(score);
    // A trevan host also gets the level and sublevel, and this submission is what lets
    // PortalSendRestart send.
    if (s.trevan) {
        payload += "<level>" + Decimal(s.level) + "</level><sublevel>" + Decimal(s.sublevel) + "</sublevel>";
        s.scoreSubmitted = true;
    }
    Send(Command("ScoreSubmit", payload + "</game>"), false, false);
}

void PortalGameEnd() {
    if (!HostActive()) return;
    // Cleared before sending, and Send is told the command ends the session, so host-integration
    // mode does not mark the session running again.
    Link().sessionRunning = false;
    Send(Command("GameEnd", "<gamedata></gamedata>"), true, true);
}

void PortalGameBreak() {
    LinkState& s = Link();
    if (!HostActive()) return;
    s.breakCount += 1;
    Send(Command("GameBreak", "<data><breakpoint>" + Decimal(s.breakCount) + "</breakpoint></data>"), true, false);
}

void PortalSetLevel(int level, int sublevel) {
    Link().level = level;
    Link().sublevel = sublevel;
}

void PortalSetPaused(bool paused) {
    LinkState& s = Link();
    // Only a change acts, so repeated pause values do not restart the timer.
    if (!HostActive() || paused == s.paused) return;
    s.paused = paused;
    // During a wait the timer is already stopped. PortalEndHostWait checks paused and leaves the
    // timer and cursor for the unpause.
    if (!s.waiting) {
        if (paused)
            s.playTimer.Pause();
        else
            s.playTimer.Start();
        if (s.trevan) Send(Command("GamePause", paused ? "<data>true</data>" : "<data>false</data>"), false, false);
        // A wait that ended during the pause left the cursor hidden.
        if (!paused && s.cursorHeld) ShowEngineCursor();
    }
    PortalUpdateMute();
}

void PortalSetMuted(bool mute) {
    if (!HostActive()) return;
    Link().muteRequest = mute;
    PortalUpdateMute();
}

bool PortalIsMuted() { return Link().volumeHeld; }

namespace {
// Reads and clears a host request; a taken request sets whether a session
// runs (and, for the menu, that the next session starts fresh).
bool TakeRequest(bool& pending, bool running) {
    LinkState& s = Link();
    if (!HostActive() || !pending) return false;
    pending = false;
    // A taken menu jump marks the next session fresh; a taken restart does not.
    if (!running) s.freshStart = true;
    s.sessionRunning = running;
    PortalUpdateMute();
    return true;
}
}  // namespace

bool PortalTakeJumpToMenu() { return TakeRequest(Link().jumpToMenuPending, false); }
bool PortalTakeRestart() { return TakeRequest(Link().restartPending, true); }

bool PortalIsWaiting() { return HostActive() && Link().waiting; }

uint32_t PortalGetHostWaitTime() {
    const LinkState& s = Link();
    if (!HostActive()) return 0;
    // Example: 4000 ms of finished waits plus a wait that began 1000 ticks ago gives 5000.
    return s.totalWait + (s.waiting ? Ticks() - s.waitStart : 0);
}

void PortalSetComInterval(int seconds) { Link().comInterval = seconds; }
int PortalGetComInterval() { return Link().comInterval; }

bool PortalIsRestartAllowed() {
    const LinkState& s = Link();
    if (s.comInterval < 0) return false;
    // Needs strictly more whole seconds than the interval. With 30, 30999 ms of play gives 30 and
    // is refused; 31000 ms is allowed.
    return static_cast<int32_t>(s.playTimer.GetTime()) / 1000 > s.comInterval;
}

void PortalSendRestart() {
    const LinkState& s = Link();
    if (!s.trevan) return;
    // Restart goes out as the bare name, only to a trevan host, after a score submission and once
    // play time passes the interval.
    if (PortalIsRestartAllowed() && s.scoreSubmitted) Send("Restart", false, false);
}

uint32_t PortalGetPlayTime() { return Link().playTimer.GetTime(); }
int PortalGetBreakCount() { return Link().breakCount; }
bool PortalIsSessionRunning() { return Link().sessionRunning; }

// ---------------------------------------------------------------- waits and mute

void PortalBeginHostWait() {
    LinkState& s = Link();
    if (s.waiting) return;
    s.waiting = true;
    s.waitStart = Ticks();
    // A paused game has already stopped the timer, so the timer and the cursor are left as they
    // are.
    if (!s.paused) {
        s.playTimer.Pause();
        HideEngineCursor();
    }
}

void PortalEndHostWait() {
    LinkState& s = Link();
    if (!s.waiting) return;
    // Engine time left the running wait out already; adding it to the total
    // in the same step keeps engine time where it stood.
    s.totalWait += Ticks() - s.waitStart;
    s.waitStart = 0;
    s.waiting = false;
    // If the game was paused during the wait, the timer and the cursor stay held until
    // PortalSetPaused unpauses.
    if (!s.paused) {
        s.playTimer.Start();
        ShowEngineCursor();
    }
}

void PortalUpdateMute() {
    LinkState& s = Link();
    if (!HostActive()) return;
    // Any one reason holds the sound; outside trevan, having no session running holds it too.
    bool hold = s.hostPause || s.paused || s.waiting || s.muteRequest || (!s.trevan && !s.sessionRunning);
    TSoundManager* sound = TSoundManager::Get();
    if (hold && !s.volumeHeld) {
        s.volumeHeld = true;
        // The volume is saved only when a hold begins, so a longer hold cannot overwrite it with
        // 0. Without a sound manager the later restore uses 1.0.
        s.savedVolume = sound ? sound->GetVolume(-1) : 1.0f;
        if (sound) sound->SetMasterVolume(0.0f);
    } else if (!hold && s.volumeHeld) {
        s.volumeHeld = false;
        if (sound) sound->SetMasterVolume(s.savedVolume);
        s.savedVolume = 0.0f;
    }
}

void PortalOnHostNotify(int code) {
    LinkState& s = Link();
    if (!HostActive()) return;
    switch (code) {
        case 1:
            s.jumpToMenuPending = true;
            break;
        case 2:
            s.hostPause = true;
            break;
        case 3:
            s.hostPause = false;
            break;
        case 4:
            // In host-integration mode, mouse capture is released before the game starts waiting.
            if (HasPqOption() && win::GetCapture()) win::ReleaseCapture();
            PortalBeginHostWait();
            break;
        case 5:
        case 6:
        case 9:
        case 10:
            PortalEndHostWait();
            break;
        // Code 7 starts a new session: the throttle, pause, wait, cursor, play timer and break
        // count all start over.
        case 7:
            s.sessionRunning = true;
            s.lastBroadcast = 0;
            s.firstBroadcast = true;
            s.paused = false;
            PortalEndHostWait();
            if (s.cursorHeld) ShowEngineCursor();
            s.playTimer.Reset();
            s.playTimer.Start();
            s.breakCount = 0;
            // The first session after a fresh start is not a restart; any later one sets
            // restartPending for the handler to take.
            if (s.freshStart)
                s.freshStart = false;
            else
                s.restartPending = true;
            break;
        case 8:
            s.restartPending = true;
            break;
        default:
            break;
    }
    // Every code, known or not, ends with the mute brought up to date.
    PortalUpdateMute();
}
