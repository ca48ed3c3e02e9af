#pragma once
// The portal game-state handler: turns state keys ("score", "gameover",
// "pause", "gamemode", ...) into calls of the portal host link
// (TPortalLink.h), answers the store's queries from the link's flags and
// answers "systemmode" and "restartbutton" on reads. One is registered per
// portal switch; all act on the one process-wide link, and only the first
// one alive acts: later ones pass everything on, so no key is handled twice.
#include "engine/services/TGameStateHandler.h"

class TOvxTrevanHandler : public TGameStateHandler {
public:
    TOvxTrevanHandler();
    ~TOvxTrevanHandler() override;

    bool SetState(const char* key, const char* value) override;
    const char* GetState(const char* key, const char* currentValue) override;
    bool QueryRestartMode() override;
    bool QueryJumpToMenu() override;
    bool QueryMuteGame() override;
    bool QuerySuspendGame() override;

    bool IsIkb() const { return mIkb; }
    // True for the handler that acts on the link.
    bool IsActing() const;

private:
    bool mIkb = false;
};

// The com interval a command line gives: the number after "-com_interval"
// and one separator character; 0 when no digits follow the separator; -1
// when the option is absent or ends the text.
int ReadComInterval(const char* commandLine);
