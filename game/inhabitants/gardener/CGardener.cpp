// CGardener: the gardener link of the inhabitants.
#include "game/inhabitants/gardener/CGardener.h"

#include "engine/ui/TWindowGlobals.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPathManager.h"

using namespace gardener;

namespace {

const CPlayer* AsPlayer(const CGardenerBase* gardener) { return dynamic_cast<const CPlayer*>(gardener); }

template <class T>
void Release() {
    if (T* state = T::Existing()) state->ReleaseInstance();
}

}  // namespace

CGardener& CGardener::Get() {
    static CGardener link;
    return link;
}

CGardenerBase* CGardener::CreatePlayer() { return new CPlayer(); }

CItem* CGardener::GetCarriedItem(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player ? player->carriedItem : nullptr;
}

void CGardener::SetCarriedItem(CGardenerBase* gardener, CItem* item) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->carriedItem = item;
}

TVec2 CGardener::GetPosition(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player ? player->GetSpritePosition() : TVec2();
}

TString CGardener::GetAnimation(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->bodySprite ? player->bodySprite->GetAnimation() : TString();
}

void CGardener::RestorePose(CGardenerBase* gardener, TString animation, const TVec2& position) {
    CPlayer* player = gardener::AsPlayer(gardener);
    if (!player) return;
    if (player->bodySprite) player->bodySprite->SetAnimation(animation);
    player->SetSpritePosition(position);
}

bool CGardener::GetStopFlag(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->stopFlag;
}

bool CGardener::GetDetourFlag(const CGardenerBase* gardener) {
    const CPlayer* player = AsPlayer(gardener);
    return player && player->path.blockedAhead;
}

void CGardener::SetStopFlag(CGardenerBase* gardener, bool stop) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->stopFlag = stop;
}

void CGardener::ClearQueues(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) CPathManager::ResetPath(&player->path);
}

void CGardener::UpdatePlayer(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->Draw();
}

void CGardener::PlayActionAnimation(CGardenerBase* gardener) {
    if (CPlayer* player = gardener::AsPlayer(gardener)) player->PlayActionAnimation();
}

CState* CGardener::GetState(EGardenerState state) {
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

void CGardener::ReleaseStates() {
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

TVec2 CGardener::GetMoveTargetPoint() {
    const CActionMove* move = CActionMove::Existing();
    return move ? move->destination : TVec2();
}

void CGardener::AddBuildTarget(CMapCell* cell) { CActionBuild::Instance()->pendingTargets.push_back(cell); }

void CGardener::RemoveBuildTarget(CMapCell* cell) {
    if (CActionBuild* build = CActionBuild::Existing()) build->RemoveTarget(cell);
}

CMapCell* CGardener::GetPickSellTarget() {
    const CActionPickSell* pickSell = CActionPickSell::Existing();
    return pickSell ? pickSell->GetCurrentTarget() : nullptr;
}

void CGardener::AddPickSellTarget(CMapCell* cell) { CActionPickSell::Instance()->AddTarget(cell); }

void CGardener::ClearPickSellTargets() {
    if (CActionPickSell* pickSell = CActionPickSell::Existing()) pickSell->ClearTargets();
}

void CGardener::ResetPickSellIndex() {
    if (CActionPickSell* pickSell = CActionPickSell::Existing()) pickSell->index = -1;
}

void CGardener::RegisterLuaFunctions(TWindowGlobals* globals) {
    if (!globals) return;
    globals->Bind("CPP_StateDig", this, &CGardener::StateDig);
    globals->Bind("CPP_StateDestroy", this, &CGardener::StateDestroy);
    globals->Bind("CPP_StateDrop", this, &CGardener::StateDrop);
    globals->Bind("CPP_StateCancel", this, &CGardener::StateCancel);
}

void CGardener::Reset() { ReleaseStates(); }

void CGardener::StateDig() {
    if (CChooseDigDrop* choice = CChooseDigDrop::Existing()) choice->Dig();
}

void CGardener::StateDestroy() {
    if (CChooseDigDrop* choice = CChooseDigDrop::Existing()) choice->Destroy();
}

void CGardener::StateDrop() {
    if (CChooseDigDrop* choice = CChooseDigDrop::Existing()) choice->Drop();
}

void CGardener::StateCancel() {
    if (CChooseDigDrop* choice = CChooseDigDrop::Existing()) choice->Cancel();
}
