// The visitor's resting state inside the garden and its two reactions,
// admiring and complaining.
#include <algorithm>

#include "engine/foundation/TSaturated.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

using visitors::Now;
using visitors::TakenItem;

namespace {

// These are the same five ids that CountComplaint counts as decoration.
bool IsStatueOrFountain(const CItem* item) {
    return item->id == CItemBuild::kBearStatue || item->id == CItemBuild::kLionStatue ||
           item->id == CItemBuild::kPeasantStatue || item->id == CItemBuild::kSmallFountain ||
           item->id == CItemBuild::kBigFountain;
}

bool GardenerDetouring() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    CGardenerLink* link = CGardenerLink::Get();
    // True only when the window state, its gardener and the link all exist and the link reports a
    // detour. While it is true, RequestWalk grants no new search slot.
    return garden && garden->gardener && link && link->GetDetourFlag(garden->gardener);
}

// How much a completed reaction moves the stay: 100 ms per point of the
// target's attractiveness for this visitor. Only a positive attractiveness
// counts, so an admiration never shortens the stay and a complaint never
// lengthens it.
int32_t StayChange(const CNpc* visitor) {
    // For example, value 7 gives +700 for an admiration and −700 for a complaint, since Claim
    // negates it. Value −3 gives 0 either way.
    return visitor->wishes.target ? 100 * std::max(visitor->wishes.target->value, 0) : 0;
}

// What both reactions do when they complete.
void CompleteReaction(CNpc* v, int32_t stayChange) {
    // The add saturates, so a far stay deadline cannot wrap around.
    v->timers.stayDeadline = AddSaturated(v->timers.stayDeadline, stayChange);
    if (CItem* item = v->TargetItem()) {
        // A bench keeps the seats of those who sit on it or are on their
        // way: only this visitor's own seat is given back.
        auto* bench = dynamic_cast<CItemBuild*>(item);
        if (bench && bench->id == CItemBuild::kBench)
            v->LeaveSeat(bench);
        else
            item->useStateA = 3;
        // Only statues and fountains count interactions, and only when the item is a CItemBuild.
        if (IsStatueOrFountain(item)) {
            if (auto* building = dynamic_cast<CItemBuild*>(item)) {
                ++building->interactions;
                building->UpdateInteractionClass();
            }
        }
    }
    v->wishes.target = nullptr;
    v->ClearCandidates();
    v->look.animationStarted = false;
    v->wishes.actionPlanned = false;
    v->look.reactStanding = false;
    v->ResetComplaintDeadline();
    v->ResetContemplateDeadline();
    v->wishes.wishMode = CNpc::kWandering;
}

// Before the wish deadline nothing; then the wait before the reaction
// completes; true when the reaction completes now.
bool ReactionDue(CNpc* v) {
    // The deadline is two-phase for a visitor with no angry or happy expression. When the first
    // deadline passes, it is set idle and the deadline re-armed, so it completes only after a
    // second deadline. An angry or happy visitor completes after the first.
    if (Now() < v->timers.wishDeadline) return false;
    if (v->look.expression != CNpc::kAngry && v->look.expression != CNpc::kHappy && v->look.action != CNpc::kIdle) {
        v->SetWishDeadline();
        v->look.action = CNpc::kIdle;
        v->look.animationStarted = false;
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- CActionVisit

void CActionVisit::Enter(CNpc* visitor, CMapCell*) {
    // The logical position is synced to the body, since a walk or seat may have moved the body.
    visitor->position = visitor->BodyPosition();
    visitor->look.action = CNpc::kStand;
}

void CActionVisit::Exit(CNpc*, CMapCell*) {}

bool CActionVisit::Execute(CMapCell*, CNpc* visitor, CMapCell*) {
    switch (visitor->wishes.wishMode) {
        case CNpc::kLeaving:
            Leave(visitor);
            break;
        case CNpc::kWandering:
        case CNpc::kSearchingNeed:
        case CNpc::kSearchingTrashCan:
            RequestWalk(visitor);
            break;
        case CNpc::kContemplating:
        case CNpc::kComplaining:
        case CNpc::kUsingItem:
        case CNpc::kSpendingMoney:
        case CNpc::kDroppingLitter:
            DecideAtTarget(visitor);
            break;
        default:
            break;
    }
    return true;
}

// The first call queues the visitor, and blockedAhead marks it as queued. The slot is granted when
// it is free, the gardener is not detouring, and the visitor heads the queue.
bool CActionVisit::RequestWalk(CNpc* v) {
    CActionMoveNPC* move = CActionMoveNPC::Instance();
    if (!v->walk.path.blockedAhead) {
        v->walk.path.blockedAhead = true;
        move->queue.push_back(v);
    }
    if (v->walk.path.blockedAhead && !GardenerDetouring() && !move->searcher &&
        (move->queue.empty() || move->queue.front() == v)) {
        move->ArmSearchStart();
        move->searcher = v;
    }
    // The search starts when the path manager's turn is this visitor's; a
    // gardener's request that holds it is waited for.
    if (move->searcher == v && Now() >= move->searchStartTime && CPathManager::Instance()->TakeTurn(v)) {
        // Target-bound and leaving modes are marked arrived before the walk. Back in the visit
        // state, DecideAtTarget or Leave then takes the arrival branch instead of asking for
        // another walk.
        switch (v->wishes.wishMode) {
            case CNpc::kContemplating:
            case CNpc::kComplaining:
            case CNpc::kUsingItem:
            case CNpc::kSpendingMoney:
            case CNpc::kDroppingLitter:
            case CNpc::kLeaving:
                v->walk.arrivedAtGoal = true;
                break;
            default:
                break;
        }
        v->ChangeState(move);
        return true;
    }
    return false;
}

// Only the first matching start rule applies. Litter with no target drops on the spot. A target
// that is gone or taken becomes a complaint. A use past its give-up deadline becomes a standing
// complaint.
bool CActionVisit::DecideAtTarget(CNpc* v) {
    bool started = false;
    if (v->wishes.wishMode == CNpc::kDroppingLitter && !v->wishes.target) {
        v->wishes.actionPlanned = true;
        v->walk.arrivedAtGoal = true;
        started = true;
    }
    if (!started && v->wishes.target && (!v->wishes.target->item || v->wishes.target->item == TakenItem())) {
        v->wishes.actionPlanned = true;
        v->walk.arrivedAtGoal = true;
        v->wishes.wishMode = CNpc::kComplaining;
        started = true;
    }
    if (!started && v->wishes.wishMode == CNpc::kUsingItem && v->look.expression != CNpc::kExclamation &&
        Now() > v->timers.needGiveUpDeadline) {
        v->wishes.actionPlanned = true;
        v->walk.arrivedAtGoal = true;
        v->wishes.wishMode = CNpc::kComplaining;
        v->look.reactStanding = true;
        started = true;
    }
    // A standing reaction is left alone. Otherwise the reaction flips when the item's appeal
    // contradicts it; for example, contemplating a broken, attractive building becomes a
    // complaint.
    if (!started && !v->look.reactStanding && v->TargetItem()) {
        const CItem* item = v->TargetItem();
        const bool building = item->classCode == CItem::kBuilding;
        if (v->wishes.wishMode == CNpc::kContemplating) {
            if ((building && item->attractiveness > 0 && visitors::IsBrokenBuilding(item)) ||
                (!building && item->attractiveness < 0)) {
                v->wishes.wishMode = CNpc::kComplaining;
                v->look.reactStanding = true;
            }
        } else if (v->wishes.wishMode == CNpc::kComplaining) {
            if ((building && item->attractiveness > 0 && !visitors::IsBrokenBuilding(item)) ||
                (!building && item->attractiveness > 0)) {
                v->wishes.wishMode = CNpc::kContemplating;
                v->look.reactStanding = true;
            }
        }
    }
    // A planned visitor that has arrived enters its reaction or use state. One that has not
    // arrived asks for another walk.
    if (v->wishes.actionPlanned) {
        v->wishes.planAttempted = false;
        if (v->walk.arrivedAtGoal) {
            v->walk.arrivedAtGoal = false;
            switch (v->wishes.wishMode) {
                case CNpc::kContemplating:
                    v->ChangeState(CActionContemple::Instance());
                    break;
                case CNpc::kComplaining:
                    v->ChangeState(CActionClaim::Instance());
                    break;
                case CNpc::kDroppingLitter:
                    v->ChangeState(CActionDropGarbage::Instance());
                    break;
                default:
                    v->ChangeState(CActionUse::Instance());
                    break;
            }
        } else {
            RequestWalk(v);
        }
        return true;
    }
    // A failed plan attempt drops the target and waits one wish period before deciding again.
    if (v->wishes.planAttempted) {
        v->SetWishDeadline();
        v->wishes.target = nullptr;
        v->wishes.actionPlanned = false;
        v->look.animationStarted = false;
        v->wishes.planAttempted = false;
        return false;
    }
    // Past the wish deadline with no plan, the visitor gives up and wanders.
    if (Now() < v->timers.wishDeadline) return false;
    // The plan was not set up in time.
    switch (v->wishes.wishMode) {
        case CNpc::kComplaining:
        case CNpc::kSpendingMoney:
        case CNpc::kUsingItem: {
            const bool using_ = v->wishes.wishMode == CNpc::kUsingItem;
            v->look.action = CNpc::kIdle;
            v->wishes.target = nullptr;
            v->ClearCandidates();
            v->ResetComplaintDeadline();
            v->ResetContemplateDeadline();
            // Giving up on an item also restarts the stay timer, the visit plan and the need
            // search.
            if (using_) {
                v->ClearVisitPlan();
                v->StartStayTimer();
                v->SetNeedSearchDeadline();
            }
            v->wishes.wishMode = CNpc::kWandering;
            break;
        }
        case CNpc::kContemplating:
        case CNpc::kDroppingLitter:
            v->LeaveSearch();
            v->ClearBalloon();
            v->ResumeWandering();
            break;
        default:
            break;
    }
    return false;
}

bool CActionVisit::Leave(CNpc* v) {
    // Arriving at the exit reports the visitor's happiness before it walks outside. Otherwise it
    // queues for the walk there.
    if (v->walk.arrivedAtGoal) {
        v->walk.arrivedAtGoal = false;
        CStatistics::Instance().OnVisitorLeft(v->wishes.happiness);
        v->ChangeState(CActionWalkOutSide::Instance());
        return true;
    }
    RequestWalk(v);
    return false;
}

// ---------------------------------------------------------------- CActionContemple

void CActionContemple::Enter(CNpc* v, CMapCell*) {
    v->look.action = CNpc::kContemplate;
    v->SetWishDeadline();
    // Each admiration adds one point and each complaint takes one away, and the total is reported
    // when the visitor leaves.
    ++v->wishes.happiness;
}

void CActionContemple::Exit(CNpc*, CMapCell*) {}

bool CActionContemple::Execute(CMapCell*, CNpc* v, CMapCell*) {
    if (!ReactionDue(v)) return true;
    CompleteReaction(v, StayChange(v));
    v->ChangeState(CActionVisit::Instance());
    return true;
}

// ---------------------------------------------------------------- CActionClaim

void CActionClaim::Enter(CNpc* v, CMapCell*) {
    v->look.action = CNpc::kComplain;
    v->SetWishDeadline();
    --v->wishes.happiness;
}

void CActionClaim::Exit(CNpc*, CMapCell*) {}

bool CActionClaim::Execute(CMapCell*, CNpc* v, CMapCell*) {
    if (!ReactionDue(v)) return true;
    CompleteReaction(v, -StayChange(v));
    // A complaint made with a need still open counts as an unmet need, and the need search waits
    // for its deadline again.
    if (v->wishes.need != CNpc::kNoNeed) {
        CStatistics::Instance().OnNeedUnmet();
        v->wishes.need = CNpc::kNoNeed;
        v->SetNeedSearchDeadline();
    }
    v->ChangeState(CActionVisit::Instance());
    return true;
}
