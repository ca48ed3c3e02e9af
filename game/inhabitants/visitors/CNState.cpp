// The visitor states' shared instances: created on first use, deleted by
// ReleaseInstance.
#include "game/inhabitants/visitors/CNState.h"

namespace {

template <typename T>
T*& Slot() {
    static T* instance = nullptr;
    return instance;
}

template <typename T>
T* InstanceOf() {
    T*& slot = Slot<T>();
    if (!slot) slot = new T();
    return slot;
}

template <typename T>
void Release() {
    T*& slot = Slot<T>();
    delete slot;
    slot = nullptr;
}

}  // namespace

CActionWalkOutSide* CActionWalkOutSide::Instance() { return InstanceOf<CActionWalkOutSide>(); }
void CActionWalkOutSide::ReleaseInstance() { Release<CActionWalkOutSide>(); }
CActionVisit* CActionVisit::Instance() { return InstanceOf<CActionVisit>(); }
void CActionVisit::ReleaseInstance() { Release<CActionVisit>(); }
CActionMoveNPC* CActionMoveNPC::Instance() { return InstanceOf<CActionMoveNPC>(); }
void CActionMoveNPC::ReleaseInstance() { Release<CActionMoveNPC>(); }
CActionContemple* CActionContemple::Instance() { return InstanceOf<CActionContemple>(); }
void CActionContemple::ReleaseInstance() { Release<CActionContemple>(); }
CActionClaim* CActionClaim::Instance() { return InstanceOf<CActionClaim>(); }
void CActionClaim::ReleaseInstance() { Release<CActionClaim>(); }
CActionUse* CActionUse::Instance() { return InstanceOf<CActionUse>(); }
void CActionUse::ReleaseInstance() {
    if (CActionUse* use = Slot<CActionUse>()) use->servedVisitor = nullptr;
    Release<CActionUse>();
}
CActionWaitNPC* CActionWaitNPC::Instance() { return InstanceOf<CActionWaitNPC>(); }
void CActionWaitNPC::ReleaseInstance() { Release<CActionWaitNPC>(); }
CActionDropGarbage* CActionDropGarbage::Instance() { return InstanceOf<CActionDropGarbage>(); }
void CActionDropGarbage::ReleaseInstance() { Release<CActionDropGarbage>(); }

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
