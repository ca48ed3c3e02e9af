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
    v->wishes.target = nullptr;
    v->ClearCandidates();
    v->look.animationStarted = false;
    v->wishes.actionPlanned = false;
}

}  // namespace

// ---------------------------------------------------------------- CActionUse

void CActionUse::Enter(CNpc* v, CMapCell*) {
    if (v->wishes.need == CNpc::kTired) {
        if (auto* bench = dynamic_cast<CItemBuild*>(v->TargetItem()); bench && !bench->inUse) bench->inUse = true;
        v->service.useAction = CNpc::kSit;
        v->SetWishDeadline();
    } else if (v->wishes.wishMode == CNpc::kSpendingMoney) {
        v->service.useAction = CNpc::kBuy;
    } else {
        if (v->wishes.need == CNpc::kHungry || v->wishes.need == CNpc::kThirsty) {
            v->service.carriesLitter = true;
            v->service.litterCategory = v->wishes.need == CNpc::kHungry ? 50 : 51;
        }
        v->service.useAction = CNpc::kBuy;
    }
}

void CActionUse::Exit(CNpc* v, CMapCell*) {
    v->service.useAction = 0;
    if (servedVisitor == v) servedVisitor = nullptr;
    v->service.useWaiting = false;
}

bool CActionUse::Execute(CMapCell*, CNpc* v, CMapCell*) {
    const int32_t now = Now();
    if (v->wishes.need != CNpc::kTired) {
        if (!v->wishes.target) {
            if (!v->service.useWaiting) {
                v->service.useWaiting = true;
                v->SetWishDeadline();
            }
        } else if (!v->wishes.target->item) {
            // The kiosk went: the visitor leaves once, paying nothing.
            if (servedVisitor == v) servedVisitor = nullptr;
            v->ResumeWandering();
            return true;
        } else if (!servedVisitor) {
            auto* kiosk = dynamic_cast<CItemBuild*>(v->wishes.target->item);
            if (kiosk && kiosk->vendorSprite) {
                kiosk->occupied = true;
                if (CMarkerLink* markers = CMarkerLink::Get()) markers->ShowVendorSmoke(kiosk);
                kiosk->vendorSprite->SetAnimation("Play");
            }
            servedVisitor = v;
            serviceEndTime = AddSaturated(now, 2000);
            v->SetWishDeadline();
        } else if (servedVisitor != v) {
            // One service slot for every kiosk of the garden: wait.
            v->look.action = CNpc::kStand;
            return false;
        }
    }
    if (now < v->timers.wishDeadline) return true;
    if (v->look.expression == CNpc::kAngry || v->look.expression == CNpc::kHappy ||
        v->look.action == v->service.useAction) {
        if (v->wishes.wishMode == CNpc::kUsingItem) {
            v->SetNeedSearchDeadline();
            if (v->wishes.need == CNpc::kHungry || v->wishes.need == CNpc::kThirsty) {
                v->wishes.wishMode = CNpc::kSearchingTrashCan;
                v->ResetLitterDeadline();
            } else {
                v->wishes.wishMode = CNpc::kWandering;
            }
        } else {
            v->wishes.wishMode = CNpc::kWandering;
        }
        v->timers.stayDeadline = AddSaturated(v->timers.stayDeadline, 5000);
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
        v->wishes.need = CNpc::kNoNeed;
        FinishAtTarget(v);
        v->ResetComplaintDeadline();
        v->ResetContemplateDeadline();
        v->ChangeState(CActionVisit::Instance());
        return true;
    }
    CItem* item = v->TargetItem();
    const bool wasBuying = v->look.action == CNpc::kBuy;
    if (v->service.useAction == CNpc::kBuy && item) {
        auto* kiosk = dynamic_cast<CItemBuild*>(item);
        if (kiosk && kiosk->vendorSprite && kiosk->vendorSprite->GetAnimation() == "Play" &&
            kiosk->vendorSprite->IsFinished()) {
            kiosk->occupied = false;
            kiosk->vendorSprite->SetAnimation("Stand");
        }
        if (now >= serviceEndTime) {
            v->SetWishDeadline();
            v->look.action = CNpc::kBuy;
        }
    } else if (!(v->service.useAction == CNpc::kBuy && v->wishes.target && !item)) {
        v->look.action = v->service.useAction;
        v->SetWishDeadline();
    }
    v->look.animationStarted = false;
    // The sale: once per purchase, on the tick the action turns Buy.
    if (v->look.action == CNpc::kBuy && !wasBuying) v->ShowSaleDollar();
    return true;
}

// ---------------------------------------------------------------- CActionWaitNPC

void CActionWaitNPC::Enter(CNpc* v, CMapCell*) { v->look.action = CNpc::kStand; }

void CActionWaitNPC::Exit(CNpc*, CMapCell*) {}

bool CActionWaitNPC::Execute(CMapCell*, CNpc* v, CMapCell*) {
    if (v->wishes.wishMode == CNpc::kCalledForService) {
        if (v->service.calledForService || v->IsServed()) return false;
        v->wishes.wishMode = CNpc::kSearchingNeed;
        v->service.hovered = false;
        v->ChangeState(CActionVisit::Instance());
        return false;
    }
    const CActionRecord* command = CPlayerActionManager::Instance()->GetCurrentAction();
    if (command && command->code == kServeCommand && command->cell && command->cell->visitor == v) {
        if (v->wishes.wishMode == CNpc::kUsingItem) {
            v->look.action = CNpc::kStand;
            v->wishes.actionPlanned = true;
            v->walk.arrivedAtGoal = true;
            v->ChangeState(CActionVisit::Instance());
        }
        return true;
    }
    if (Now() > v->timers.needGiveUpDeadline) {
        v->look.reactStanding = true;
        v->wishes.wishMode = CNpc::kComplaining;
        v->look.action = CNpc::kStand;
        v->ChangeState(CActionVisit::Instance());
        v->walk.path.spareWord = 0;
        return true;
    }
    if (!v->timers.waitPeriodArmed) {
        v->SetWishDeadline();
        v->timers.waitPeriodArmed = true;
    }
    if (Now() >= v->timers.wishDeadline) {
        v->timers.stayDeadline = AddSaturated(v->timers.stayDeadline, -5000);
        v->timers.waitPeriodArmed = false;
    }
    return true;
}

// ---------------------------------------------------------------- CActionDropGarbage

void CActionDropGarbage::Enter(CNpc* v, CMapCell*) {
    v->look.action = CNpc::kDropLitter;
    // The throw plays from its start: the ground drop waits for its end.
    v->look.animationStarted = false;
    const TVec2 body = v->BodyPosition();
    v->service.dropCellX = int32_t(body.x / float(garden::kCellPixels));
    v->service.dropCellY = int32_t(body.y / float(garden::kCellPixels));
    dropCellX = v->service.dropCellX;
    dropCellY = v->service.dropCellY;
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
        v->wishes.wishMode = CNpc::kWandering;
        v->ChangeState(CActionVisit::Instance());
    };
    CItem* can = v->TargetItem();
    if (v->service.carriesLitter && !can) {
        // On the ground, in this visitor's own cell (also when its can went).
        v->wishes.target = nullptr;
        if (cells && garden::IsInGrid(v->service.dropCellX, v->service.dropCellY)) {
            CMapCell* drop = &cells[garden::CellIndex(v->service.dropCellX, v->service.dropCellY)];
            if (CItem* litter =
                    CGameLogic::Instance()->CreateItem(CItem::kLitter, v->service.litterCategory, drop, 0)) {
                litter->OccupyCells(v->service.dropCellY, v->service.dropCellX, cells);
                litter->CreateSprites(drop);
            }
        }
        v->service.carriesLitter = false;
        return true;
    }
    if (v->service.carriesLitter) {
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
        if (lidShut && (!v->look.bodySprite || v->look.bodySprite->IsFinished())) {
            can->useStateA = 3;
            v->service.carriesLitter = false;
            finish();
        }
        return true;
    }
    // The litter lies on the ground. Its own animation is a wobble that
    // never ends, so the visitor is done when either it or the visitor's
    // throw has finished (a litter gone already ends the wait too).
    const bool dropped = !cells || !garden::IsInGrid(v->service.dropCellX, v->service.dropCellY) ||
                         !cells[garden::CellIndex(v->service.dropCellX, v->service.dropCellY)].GetItem(0);
    CItem* litter = dropped ? nullptr : cells[garden::CellIndex(v->service.dropCellX, v->service.dropCellY)].GetItem(0);
    const bool thrown = !v->look.bodySprite || v->look.bodySprite->IsFinished();
    if (dropped || thrown || !litter->sprite || litter->sprite->IsFinished()) finish();
    return true;
}
