// CGardenerStatesLink: the gardener's state link of the inhabitants.
#include "game/inhabitants/gardener/CGardenerStatesLink.h"

#include "engine/ui/TWindowGlobals.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"

namespace {

// Existing() does not create the state, so a state never used is not built just to be released.
template <class T>
void Release() {
    if (T* state = T::Existing()) state->ReleaseInstance();
}

}  // namespace

// Built on the first call and shared by every later one.
CGardenerStatesLink& CGardenerStatesLink::Get() {
    static CGardenerStatesLink link;
    return link;
}

// Instance() creates the state on demand, so each of the thirteen values always gets its state.
// Only a value outside the enum reaches the null return.
CState* CGardenerStatesLink::GetState(EGardenerState state) {
    switch (state) {
        case EGardenerState::kWait:
            return CActionWait::Instance();
        case EGardenerState::kMove:
            return CActionMove::Instance();
        case EGardenerState::kPick:
            return CActionPick::Instance();
        case EGardenerState::kPickSell:
            return CActionPickSell::Instance();
        case EGardenerState::kDrop:
            return CActionDrop::Instance();
        case EGardenerState::kDig:
            return CActionDig::Instance();
        case EGardenerState::kSow:
            return CActionSow::Instance();
        case EGardenerState::kWater:
            return CActionWater::Instance();
        case EGardenerState::kRoad:
            return CActionRoad::Instance();
        case EGardenerState::kPreserve:
            return CActionPreserve::Instance();
        case EGardenerState::kBuild:
            return CActionBuild::Instance();
        case EGardenerState::kChooseDigDrop:
            return CChooseDigDrop::Instance();
        case EGardenerState::kSell:
            return CActionSell::Instance();
    }
    return nullptr;
}

// Each state goes through Release, so only the states that exist are released.
void CGardenerStatesLink::ReleaseStates() {
    Release<CActionWait>();
    Release<CActionMove>();
    Release<CActionPick>();
    Release<CActionPickSell>();
    Release<CActionDrop>();
    Release<CActionDig>();
    Release<CActionSow>();
    Release<CActionWater>();
    Release<CActionRoad>();
    Release<CActionPreserve>();
    Release<CActionBuild>();
    Release<CChooseDigDrop>();
    Release<CActionSell>();
}

// Uses Existing(), not Instance(), so with no move state this gives the zero vector and creates
// nothing.
TVec2 CGardenerStatesLink::GetMoveTargetPoint() {
    const CActionMove* move = CActionMove::Existing();
    return move ? move->destination : TVec2();
}

// Instance() creates the build state if needed, so a target added before any build is kept.
// push_back does no check, so the same cell added twice is listed twice.
void CGardenerStatesLink::AddBuildTarget(CMapCell* cell) { CActionBuild::Instance()->pendingTargets.push_back(cell); }

// With no build state there is no list to remove from, so nothing is done.
void CGardenerStatesLink::RemoveBuildTarget(CMapCell* cell) {
    if (CActionBuild* build = CActionBuild::Existing()) build->RemoveTarget(cell);
}

CMapCell* CGardenerStatesLink::GetPickSellTarget() {
    const CActionPickSell* pickSell = CActionPickSell::Existing();
    return pickSell ? pickSell->GetCurrentTarget() : nullptr;
}

// Like AddBuildTarget, this creates the pick-sell state if needed before the cell is added.
void CGardenerStatesLink::AddPickSellTarget(CMapCell* cell) { CActionPickSell::Instance()->AddTarget(cell); }

void CGardenerStatesLink::ClearPickSellTargets() {
    if (CActionPickSell* pickSell = CActionPickSell::Existing()) pickSell->ClearTargets();
}

// Sets the index back to -1 on an existing state; creates nothing when there is none.
void CGardenerStatesLink::ResetPickSellIndex() {
    if (CActionPickSell* pickSell = CActionPickSell::Existing()) pickSell->index = -1;
}

// Binds four script names to this link's members; with null globals no script can answer the
// question.
void CGardenerStatesLink::RegisterLuaFunctions(TWindowGlobals* globals) {
    if (!globals) return;
    globals->Bind("CPP_StateDig", this, &CGardenerStatesLink::StateDig);
    globals->Bind("CPP_StateDestroy", this, &CGardenerStatesLink::StateDestroy);
    globals->Bind("CPP_StateDrop", this, &CGardenerStatesLink::StateDrop);
    globals->Bind("CPP_StateCancel", this, &CGardenerStatesLink::StateCancel);
}

// Dig, Drop and Cancel each return false unless the question is open, so a stray call after
// closing changes nothing.
void CGardenerStatesLink::StateDig() {
    if (CChooseDigDrop* choice = Answered()) choice->Dig();
}

void CGardenerStatesLink::StateDestroy() {
    if (CChooseDigDrop* choice = Answered()) choice->Destroy();
}

void CGardenerStatesLink::StateDrop() {
    if (CChooseDigDrop* choice = Answered()) choice->Drop();
}

void CGardenerStatesLink::StateCancel() {
    if (CChooseDigDrop* choice = Answered()) choice->Cancel();
}

// Passes the choice through when the question is not open, or is null, or when there is no pointer
// link. Blocks it only when the pointer link refuses the answer.
CChooseDigDrop* CGardenerStatesLink::Answered() {
    CChooseDigDrop* choice = CChooseDigDrop::Existing();
    if (!choice || !choice->open) return choice;
    CPointerLink* pointer = CPointerLink::Get();
    if (!pointer || pointer->TakesChoiceAnswer()) return choice;
    // A click meant for the lawn landed on a button that came up under it:
    // the question still waits, and the player hears why his click did
    // nothing there.
    CMessageLink::Warn("AnswerFirst");
    // Null tells the four script functions to do nothing.
    return nullptr;
}
