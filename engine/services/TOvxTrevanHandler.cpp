/*
 * Maps game-state keys to calls on the portal link and answers two reads from the link's flags.
 * Only the first handler constructed acts (gActing): every method of any other instance returns
 * early or passes the current value through. The acting slot is freed only when that first handler
 * is destroyed, and a handler constructed after that takes it.
 */
#include "engine/services/TOvxTrevanHandler.h"

#include <cstring>
#include <string>

#include "engine/services/TGameState.h"
#include "engine/services/TPortalLink.h"

namespace {

// The handler that acts; the first one constructed, until it goes.
TOvxTrevanHandler* gActing = nullptr;

// Reads another key from the store as a number; 0 when no store exists.
int StateInt(const char* key) {
    TGameState* state = TGameState::GetInstance();
    return state ? StateTextToInt(state->GetState(key).CStr()) : 0;
}

// Read results, shared by every instance; the store copies them at once.
std::string& Answer() {
    // A pointer handed out from this text stays valid only until the next answer overwrites it.
    static std::string answer;
    return answer;
}

}  // namespace

// Example: "-com_interval=30" gives 30. The option is 13 characters, so match[13] is the separator
// and the digits start at match + 14.
int ReadComInterval(const char* commandLine) {
    const char* match = commandLine ? std::strstr(commandLine, "-com_interval") : nullptr;
    if (!match) return -1;
    // The option, then one separator of any kind ('=' or a blank).
    if (match[13] == 0) return -1;
    return StateTextToInt(match + 14);
}

TOvxTrevanHandler::TOvxTrevanHandler() {
    if (!gActing) gActing = this;
}

TOvxTrevanHandler::~TOvxTrevanHandler() {
    if (gActing == this) gActing = nullptr;
}

bool TOvxTrevanHandler::IsActing() const { return gActing == this; }

// Four keys (windowmessage, loadbroadcast, sessionready, mute) return true; every other key, acted
// on or not, returns false.
bool TOvxTrevanHandler::SetState(const char* key, const char* value) {
    if (!IsActing()) return false;
    const std::string k = key ? key : "";
    if (!value) value = "";
    const int number = StateTextToInt(value);
    if (k == "windowmessage") {
        PortalOnHostNotify(number);
        return true;
    }
    if (k == "loadbroadcast") {
        PortalLoadBroadcast(100);
        return true;
    }
    if (k == "sessionready") {
        PortalSessionReady();
        return true;
    }
    // On a trevan host the command line sets the com interval; otherwise it is only searched for
    // "-ikb".
    if (k == "cmdline") {
        if (PortalIsTrevan())
            PortalSetComInterval(ReadComInterval(value));
        else if (std::strstr(value, "-ikb"))
            mIkb = true;
    } else if (k == "level") {
        // A level change keeps the stored sublevel, and a sublevel change keeps the stored level,
        // so the link always gets both.
        PortalSetLevel(number, StateInt("sublevel"));
    } else if (k == "sublevel") {
        PortalSetLevel(StateInt("level"), number);
    } else if (k == "pause") {
        PortalSetPaused(number != 0);
    } else if (k == "mute") {
        PortalSetMuted(number != 0);
        return true;
    } else if (k == "breaknow") {
        PortalGameBreak();
    } else if (k == "score") {
        PortalBroadcastScore(number);
    } else if (k == "gamemode") {
        PortalGameReady(value);
    } else if (k == "gameover") {
        // The score submitted is the store's current "score" value, and it is sent before GameEnd
        // closes the session.
        PortalSubmitScore(StateInt("score"));
        PortalGameEnd();
    } else if (k == "restartbutton") {
        PortalSendRestart();
    }
    return false;
}

const char* TOvxTrevanHandler::GetState(const char* key, const char* currentValue) {
    if (!IsActing() || !key) return currentValue;
    if (std::strcmp(key, "systemmode") == 0) {
        const char* mode = currentValue;
        // Later checks win, so ikb beats ovx, which beats trevan. With none of them the pointer
        // stays equal and the store's own value is returned without a copy.
        if (PortalIsTrevan()) mode = "trevan";
        if (PortalIsOvx()) mode = "ovx";
        if (mIkb) mode = "ikb";
        if (mode == currentValue) return currentValue;
        Answer() = mode;
        return Answer().c_str();
    }
    if (std::strcmp(key, "restartbutton") == 0) {
        Answer() = PortalIsRestartAllowed() ? "1" : "0";
        return Answer().c_str();
    }
    return currentValue;
}

bool TOvxTrevanHandler::QueryRestartMode() { return IsActing() && PortalTakeRestart(); }
bool TOvxTrevanHandler::QueryJumpToMenu() { return IsActing() && PortalTakeJumpToMenu(); }
bool TOvxTrevanHandler::QueryMuteGame() { return IsActing() && PortalIsMuted(); }
bool TOvxTrevanHandler::QuerySuspendGame() { return IsActing() && PortalIsWaiting(); }
