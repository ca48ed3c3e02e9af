#include "game/shell/SessionMetrics.h"

#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/services/TGameState.h"

namespace {

// The metrics handler's block language: a session block with the version,
// the session time and two game values, and one progress block after 15, 30,
// 45 and 59 minutes of play.
void SendMetricsBlocks(TGameState* state) {
    state->SetStateInt("SessionTime", 1);
    state->SetState("begin-session", "SessionData");
    state->SetState("add-value", GetSetting(Setting("version")));
    state->SetState("add-timer", "SessionTime");
    state->SetState("add-state", "LastGameHiScore");
    state->SetState("add-state", "HighestSwarmLevel");
    state->SetState("end-session", "SessionData");
    for (int minutes : {15, 30, 45, 59}) {
        const TString block = TString::Format("Progress-%d", minutes);
        state->SetState(TString::Format("begin-elapsed(%d)", minutes), block);
        state->SetState("add-state", "PlayedSimpleGame");
        state->SetState(TString::Format("end-elapsed(%d)", minutes), block);
    }
}

}  // namespace

void DefineSessionMetrics() {
    if (TGameState* state = TGameState::GetInstance())
        SendMetricsBlocks(state);
    else
        Log("ERROR: DefineSessionMetrics: no game-state store.");
}
