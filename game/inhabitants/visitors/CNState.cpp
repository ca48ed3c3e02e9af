// The visitor states' release at the garden's end.
#include "game/inhabitants/visitors/CNState.h"

void ReleaseVisitorStates() {
    // Each through an instance, as the manager's release does; Instance
    // makes the ones never used so that every class is released once.
    CActionWaitNPC::Instance()->ReleaseInstance();
    CActionMoveNPC::Instance()->ReleaseInstance();
    CActionVisit::Instance()->ReleaseInstance();
    CActionUse::Instance()->ReleaseInstance();
    CActionClaim::Instance()->ReleaseInstance();
    CActionContemple::Instance()->ReleaseInstance();
    CActionDropGarbage::Instance()->ReleaseInstance();
    CActionWalkOutSide::Instance()->ReleaseInstance();
}
