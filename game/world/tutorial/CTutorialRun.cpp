// The tutorial's garden-wide values.
#include "game/world/tutorial/CTutorialRun.h"

CTutorialRun& CTutorialRun::Instance() {
    static CTutorialRun run;
    return run;
}

// Overwrites the one instance in place, so references taken from Instance stay valid.
void CTutorialRun::Reset() { Instance() = CTutorialRun(); }
