// Using an item (sitting on a bench, buying at a kiosk), waiting for the
// gardener, and throwing litter away.
#include "engine/foundation/TSaturated.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

using visitors::Now;

namespace {

// The code of the gardener's command that serves a waiting visitor.
constexpr int32_t kServeCommand = 14;

// The visitor is done with its target and visits on.
void FinishAtTarget(CNpc* v) {
    v->target = nullptr;
    v->ClearCandidates();
    v->animationStarted = false;
    v->actionPlanned = false;
}

}  // namespace

// ---------------------------------------------------------------- CActionUse

void CActionUse::Enter(CNpc* v, CMapCell*) {
    if (v->need == CNpc::kTired) {
        if (auto* bench = dynamic_cast<CItemBuild*>(v->TargetItem()); bench && !bench->inUse) bench->inUse = true;
        v->useAction = CNpc::kSit;
        v->SetWishDeadline();
    } else if (v->wishMode == CNpc::kSpendingMoney) {
        v->useAction = CNpc::kBuy;
    } else {
        if (v->need == CNpc::kHungry || v->need == CNpc::kThirsty) {
            v->carriesLitter = true;
            v->litterCategory = v->need == CNpc::kHungry ? 50 : 51;
        }
        v->useAction = CNpc::kBuy;
    }
}

void CActionUse::Exit(CNpc* v, CMapCell*) {
    v->useAction = 0;
    if (servedVisitor == v) servedVisitor = nullptr;
    v->useWaiting = false;
}

bool CActionUse::Execute(CMapCell*, CNpc* v, CMapCell*) {
    const int32_t now = Now();
    if (v->need != CNpc::kTired) {
        if (!v->target) {
            if (!v->useWaiting) {
                v->useWaiting = true;
                v->SetWishDeadline();
            }
        } else if (!v->target->item) {
            // The kiosk went: the visitor leaves once, paying nothing.
            if (servedVisitor == v) servedVisitor = nullptr;
            v->ResumeWandering();
            return true;
        } else if (!servedVisitor) {
            auto* kiosk = dynamic_cast<CItemBuild*>(v->target->item);
            if (kiosk && kiosk->vendorSprite) {
                kiosk->occupied = true;
                if (CMarkerLink* markers = CMarkerLink::Get()) markers->ShowVendorSmoke(kiosk);
                kiosk->vendorSprite->SetAnimation("Play");
            }
            servedVisitor = v;
            serviceEndTime = now + 2000;
            v->SetWishDeadline();
        } else if (servedVisitor != v) {
            // One service slot for every kiosk of the garden: wait.
            v->action = CNpc::kStand;
            return false;
        }
    }
    if (now < v->wishDeadline) return true;
    if (v->expression == CNpc::kAngry || v->expression == CNpc::kHappy || v->action == v->useAction) {
        if (v->wishMode == CNpc::kUsingItem) {
            v->SetNeedSearchDeadline();
            if (v->need == CNpc::kHungry || v->need == CNpc::kThirsty) {
                v->wishMode = CNpc::kSearchingTrashCan;
                v->ResetLitterDeadline();
            } else {
                v->wishMode = CNpc::kWandering;
            }
        } else {
            v->wishMode = CNpc::kWandering;
        }
        v->stayDeadline = AddSaturated(v->stayDeadline, 5000);
        if (CItem* item = v->TargetItem()) {
            if (auto* bench = dynamic_cast<CItemBuild*>(item); bench && bench->id == CItemBuild::kBench) {
                const TVec2 body = v->BodyPosition();
                const int32_t cx = int32_t(body.x / float(garden::kCellPixels));
                const int32_t cy = int32_t(body.y / float(garden::kCellPixels));
                v->position = garden::CellCentre(cx, cy + 1);
                v->SetBodyPosition(v->position);
                v->LeaveSeat(bench);
            } else {
                item->useStateA = 3;
            }
        }
        v->need = CNpc::kNoNeed;
        FinishAtTarget(v);
        v->ResetComplaintDeadline();
        v->ResetContemplateDeadline();
        v->ChangeState(CActionVisit::Instance());
        return true;
    }
    CItem* item = v->TargetItem();
    const bool wasBuying = v->action == CNpc::kBuy;
    if (v->useAction == CNpc::kBuy && item) {
        auto* kiosk = dynamic_cast<CItemBuild*>(item);
        if (kiosk && kiosk->vendorSprite && kiosk->vendorSprite->GetAnimation() == "Play" &&
            kiosk->vendorSprite->IsFinished()) {
            kiosk->occupied = false;
            kiosk->vendorSprite->SetAnimation("Stand");
        }
        if (now >= serviceEndTime) {
            v->SetWishDeadline();
            v->action = CNpc::kBuy;
        }
    } else if (!(v->useAction == CNpc::kBuy && v->target && !item)) {
        v->action = v->useAction;
        v->SetWishDeadline();
    }
    v->animationStarted = false;
    // The sale: once per purchase, on the tick the action turns Buy.
    if (v->action == CNpc::kBuy && !wasBuying) v->ShowSaleDollar();
    return true;
}

// ---------------------------------------------------------------- CActionWaitNPC

void CActionWaitNPC::Enter(CNpc* v, CMapCell*) { v->action = CNpc::kStand; }

void CActionWaitNPC::Exit(CNpc*, CMapCell*) {}

bool CActionWaitNPC::Execute(CMapCell*, CNpc* v, CMapCell*) {
    if (v->wishMode == CNpc::kCalledForService) {
        if (v->calledForService || v->IsServed()) return false;
        v->wishMode = CNpc::kSearchingNeed;
        v->hovered = false;
        v->ChangeState(CActionVisit::Instance());
        return false;
    }
    const CActionRecord* command = CPlayerActionManager::Instance()->GetCurrentAction();
    if (command && command->code == kServeCommand && command->cell && command->cell->visitor == v) {
        if (v->wishMode == CNpc::kUsingItem) {
            v->action = CNpc::kStand;
            v->actionPlanned = true;
            v->arrivedAtGoal = true;
            v->ChangeState(CActionVisit::Instance());
        }
        return true;
    }
    if (Now() > v->needGiveUpDeadline) {
        v->reactStanding = true;
        v->wishMode = CNpc::kComplaining;
        v->action = CNpc::kStand;
        v->ChangeState(CActionVisit::Instance());
        v->path.spareWord = 0;
        return true;
    }
    if (!v->waitPeriodArmed) {
        v->SetWishDeadline();
        v->waitPeriodArmed = true;
    }
    if (Now() >= v->wishDeadline) {
        v->stayDeadline = AddSaturated(v->stayDeadline, -5000);
        v->waitPeriodArmed = false;
    }
    return true;
}

// ---------------------------------------------------------------- CActionDropGarbage

void CActionDropGarbage::Enter(CNpc* v, CMapCell*) {
    v->action = CNpc::kDropLitter;
    // The throw plays from its start: the ground drop waits for its end.
    v->animationStarted = false;
    const TVec2 body = v->BodyPosition();
    v->dropCellX = int32_t(body.x / float(garden::kCellPixels));
    v->dropCellY = int32_t(body.y / float(garden::kCellPixels));
    dropCellX = v->dropCellX;
    dropCellY = v->dropCellY;
    CItem* can = v->TargetItem();
    const bool recycled = can && can->id == CItemBuild::kRecyclingCan;
    CStatistics::Instance().OnGarbageThrown(recycled);
    if (can) {
        // The lid opens on the can and on its ghost; the area marker is a
        // placement footprint and has no lid animation.
        if (can->sprite) can->sprite->SetAnimation("Play");
        if (can->ghostSprite) can->ghostSprite->SetAnimation("Play");
    }
}

void CActionDropGarbage::Exit(CNpc*, CMapCell*) {}

bool CActionDropGarbage::Execute(CMapCell* cells, CNpc* v, CMapCell*) {
    auto finish = [v]() {
        FinishAtTarget(v);
        v->ResetLitterDeadline();
        v->ResetComplaintDeadline();
        v->wishMode = CNpc::kWandering;
        v->ChangeState(CActionVisit::Instance());
    };
    CItem* can = v->TargetItem();
    if (v->carriesLitter && !can) {
        // On the ground, in this visitor's own cell (also when its can went).
        v->target = nullptr;
        if (cells && garden::IsInGrid(v->dropCellX, v->dropCellY)) {
            CMapCell* drop = &cells[garden::CellIndex(v->dropCellX, v->dropCellY)];
            if (CItem* litter = CGameLogic::Instance()->CreateItem(CItem::kLitter, v->litterCategory, drop, 0)) {
                litter->OccupyCells(v->dropCellY, v->dropCellX, cells);
                litter->CreateSprites(drop);
            }
        }
        v->carriesLitter = false;
        return true;
    }
    if (v->carriesLitter) {
        // The lid shuts when its opening has played, and the visitor is done
        // once its throw has played too, whichever ends first. A shut lid
        // stands for good (its "Stand" never ends), so only an open one is
        // waited for.
        const bool lidOpen = can->sprite && can->sprite->GetAnimation() == TString("Play");
        if (lidOpen && can->sprite->IsFinished()) {
            can->sprite->SetAnimation("Stand");
            if (can->ghostSprite) can->ghostSprite->SetAnimation("Stand");
        }
        const bool lidShut = !can->sprite || can->sprite->GetAnimation() != TString("Play");
        if (lidShut && (!v->bodySprite || v->bodySprite->IsFinished())) {
            can->useStateA = 3;
            v->carriesLitter = false;
            finish();
        }
        return true;
    }
    // The litter lies on the ground. Its own animation is a wobble that
    // never ends, so the visitor is done when either it or the visitor's
    // throw has finished (a litter gone already ends the wait too).
    const bool dropped = !cells || !garden::IsInGrid(v->dropCellX, v->dropCellY) ||
                         !cells[garden::CellIndex(v->dropCellX, v->dropCellY)].GetItem(0);
    CItem* litter = dropped ? nullptr : cells[garden::CellIndex(v->dropCellX, v->dropCellY)].GetItem(0);
    const bool thrown = !v->bodySprite || v->bodySprite->IsFinished();
    if (dropped || thrown || !litter->sprite || litter->sprite->IsFinished()) finish();
    return true;
}
