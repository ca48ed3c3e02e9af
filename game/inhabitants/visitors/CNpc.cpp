// The visitor record: construction, timers and wishes, the purchase
// decision, state changes, the visit plan and the street routes.
#include "game/inhabitants/visitors/CNpc.h"

#include <utility>

#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

using visitors::Now;

namespace {

// A deadline ms from now that never wraps past the end of the clock.
int32_t Later(int32_t ms) { return CGardenTime::FromNow(ms); }
int32_t Roll(const CValuesRange& range) { return CGardenTime::Roll(range.min, range.max); }

}  // namespace

CNpc::CNpc(int32_t aType, int32_t aVariant, float tileX, float tileY, int32_t side, int32_t aId,
           const CNpcValues& aValues)
    : variant(aVariant), streetSide(side), values(aValues), id(aId) {
    // The path: reset, not queued, and the four movers' words at 7000.
    path.idle = true;
    path.blockedAhead = false;
    path.arrived = false;
    path.current = 0;
    path.last = -1;
    path.status = kPathToSearch;
    for (int32_t& word : path.moverWords) word = 7000;

    wishMode = kOutside;
    static const TVec2 kSideOffset[4] = {TVec2(-40, 0), TVec2(40, 0), TVec2(0, 40), TVec2(65, 0)};
    const TVec2 offset = side >= 0 && side < 4 ? kSideOffset[side] : TVec2();
    position = TVec2(float(int32_t(tileX) * 40 + 15) + offset.x, float(int32_t(tileY) * 40 + 20) + offset.y);
    temperament = CGardenTime::Roll(0, 4);
    const int32_t r = CGardenTime::Roll(0, 100);
    const int32_t speedClass = r < 50 ? 0 : (r < 70 ? 1 : 2);
    const int32_t typeIndex = aType >= 0 && aType < 4 ? aType : 0;
    speed = values.speed[speedClass][typeIndex];
    CreateBalloons();
    state = nullptr;
    action = kStand;
    SetWishDeadline();
    type = aType;
}

CNpc::~CNpc() {
    DeleteSprites();
    state = nullptr;
    target = nullptr;
    ClearCandidates();
    for (CNpcRoutePoint* point : route) delete point;
    route.clear();
}

void CNpc::SetLeaveTime(int32_t ms) { stayDeadline = Later(ms); }

// ---------------------------------------------------------------- timers

void CNpc::StartStayTimer() {
    const int32_t t = temperament >= 0 && temperament < 5 ? temperament : kNormal;
    stayDeadline = Later(values.totalTime[t]);
}

void CNpc::StartNeedGiveUpTimer() { needGiveUpDeadline = Later(values.initNeedsStopTime); }
void CNpc::ResetLitterDeadline() { litterDeadline = Later(values.initDropGarbageTime); }
void CNpc::ResetContemplateDeadline() { contemplateDeadline = Later(values.initContemplateTime); }
void CNpc::ResetComplaintDeadline() { complaintDeadline = Later(values.initComplaintTime); }
void CNpc::StartShowMoneyTimer() { showMoneyDeadline = Later(values.initShowMoneyTime); }

void CNpc::SetNeedSearchDeadline() {
    if (wishMode == kSearchingNeed) {
        if (state == CActionVisit::Instance() && action == kIdle)
            needSearchDeadline = Later(Roll(values.needsTimeSearchWithoutPlace));
        else
            needSearchDeadline = Now();
    } else if (wishMode == kSearchingTrashCan) {
        needSearchDeadline = Now();
    } else {
        needSearchDeadline = Later(Roll(values.needsTimeSearchAgain));
    }
}

void CNpc::SetExpressionDeadline() {
    switch (expression) {
        case kBuying:
            expressionDeadline = Later(Roll(values.exprTimeBuying));
            return;
        case kExclamation:
            expressionDeadline = Later(values.exprTimeCurious);
            return;
        case kHappy:
        case kAngry:
            expressionDeadline = Later(action == kSit && expression == kHappy ? values.wishTimeUseItemTired.max
                                                                              : values.exprTimeAngerHappy);
            return;
        default:
            if (expression == kExpression1 || wishMode == kSearchingNeed)
                expressionDeadline = Later(Roll(values.exprTimeNeeding));
            return;
    }
}

void CNpc::SetWishDeadline() {
    const int32_t now = Now();
    const bool reaction = wishMode == kContemplating || wishMode == kComplaining || wishMode == kUsingItem;
    if (reaction && !actionPlanned) {
        wishDeadline = CGardenTime::After(now, 3000);
        return;
    }
    switch (wishMode) {
        case kOutside:
            wishDeadline = CGardenTime::After(now, Roll(values.wishTimeEnter));
            return;
        case kContemplating:
            wishDeadline = CGardenTime::After(
                now, Roll(action == kContemplate ? values.wishTimeContemple : values.wishTimeNotContemple));
            return;
        case kComplaining:
            if (need == kNoNeed)
                wishDeadline =
                    CGardenTime::After(now, Roll(action == kComplain ? values.wishTimeClaim : values.wishTimeNotClaim));
            return;
        case kSpendingMoney:
            wishDeadline = CGardenTime::After(now, expression == kExclamation ? values.wishTimeSpendMoneyCurious
                                                                              : values.wishTimeSpendMoneyNotCurious);
            return;
        default:
            break;
    }
    if (wishMode == kUsingItem && !target) {
        wishDeadline = action == kBuy ? CGardenTime::After(now, 3000) : now;
        return;
    }
    if (wishMode == kSearchingNeed || wishMode == kUsingItem) {
        if (state == CActionUse::Instance()) {
            if (action == kStand) {
                wishDeadline = CGardenTime::After(now, expression == kExclamation ? values.wishTimeNotTiredCurious
                                                                                  : values.wishTimeNotTiredNotCurious);
            } else if (need == kHungry || need == kThirsty || need == kTShirt || need == kToy) {
                wishDeadline = CGardenTime::After(now, Roll(values.wishTimeUseItemNotTired));
            } else if (need == kTired) {
                wishDeadline = CGardenTime::After(now, Roll(values.wishTimeUseItemTired));
            }
        } else if (state == CActionMoveNPC::Instance()) {
            wishDeadline = CGardenTime::After(now, values.wishTimeDecreaseInGarden);
        }
    }
}

bool CNpc::WantsToComplain() { return Now() >= complaintDeadline && CGardenTime::Roll(0, 100) < values.wishComplaint; }

bool CNpc::WantsToContemplate() {
    return Now() >= contemplateDeadline && CGardenTime::Roll(0, 100) < values.wishContemplate;
}

// ---------------------------------------------------------------- states and plans

void CNpc::ChangeState(CNState* next) {
    if (state) state->Exit(this, cell);
    state = next;
    if (state) state->Enter(this, cell);
}

void CNpc::ClearVisitPlan() {
    carriesLitter = false;
    ticketShown = false;
    arrivedAtGoal = false;
    planAttempted = false;
    actionPlanned = false;
    needPending = false;
    reactStanding = false;
    needWaypoint = false;
    passedTurnstile = false;
    need = kNoNeed;
    target = nullptr;
    ClearCandidates();
}

void CNpc::ClearCandidates() {
    for (CNpcCandidate* candidate : candidates) {
        candidate->item = nullptr;
        delete candidate;
    }
    candidates.clear();
    candidateCount = 0;
    lastCandidateIndex = -1;
}

CItem* CNpc::TargetItem() const { return target ? target->item : nullptr; }

void CNpc::LeaveSeat(CItemBuild* bench) {
    if (seat != 1 && seat != 2) return;
    if (bench->useStateA == seat) {
        bench->inUse = false;
        bench->useStateA = 3;
        bench->useStateB = 3;
    } else if (bench->useStateA == 0) {
        // The other visitor keeps its seat.
        bench->useStateA = seat == 1 ? 2 : 1;
        bench->useStateB = seat == 1 ? 2 : 1;
    }
    seat = 3;
}

bool CNpc::IsServed() const {
    const CGameWindowState* garden = CGameWindowState::Instance();
    return garden && garden->grid.visitorTarget == this;
}

void CNpc::ReleaseCell() {
    if (cell && cell->visitor == this) cell->visitor = nullptr;
    cell = nullptr;
}

CMapCell* CNpc::BodyCell(CMapCell* cells) const {
    const TVec2 at = BodyPosition();
    const int32_t x = int32_t(at.x / float(garden::kCellPixels));
    const int32_t y = int32_t(at.y / float(garden::kCellPixels));
    if (!cells || !garden::IsInGrid(x, y)) return nullptr;
    return &cells[garden::CellIndex(x, y)];
}

// ---------------------------------------------------------------- routes

void CNpc::AddRoutePoint(const TVec2& point, int32_t side) {
    route.push_back(new CNpcRoutePoint{point, side});
    ++routeRemaining;
}

void CNpc::ClearRoute() {
    for (CNpcRoutePoint* point : route) delete point;
    route.clear();
    routeRemaining = 0;
    routeIndex = 0;
    onOutsideRoute = false;
    needWaypoint = true;
}

TVec2 CNpc::GetRoutePoint() const {
    return routeIndex >= 0 && routeIndex < int32_t(route.size()) ? route[size_t(routeIndex)]->point : position;
}

int32_t CNpc::GetRouteSide() const {
    return routeIndex >= 0 && routeIndex < int32_t(route.size()) ? route[size_t(routeIndex)]->side : streetSide;
}

void CNpc::BuildOutsideRoute() {
    const int32_t r = CGardenTime::Roll(0, 100);
    if (wishMode == kEnteringGarden) {
        for (const TVec2& p : {TVec2(500, 60), TVec2(490, 90), TVec2(490, 130)}) AddRoutePoint(p, streetSide);
        return;
    }
    if (wishMode != kOutside) return;
    if (leaving) {
        for (const TVec2& p : {TVec2(670, 130), TVec2(670, 90), TVec2(660, 60)}) AddRoutePoint(p, streetSide);
        streetSide = 1;
        AddRoutePoint(TVec2(1520, 60), 1);
        if (r < 50) {
            streetSide = 3;
            AddRoutePoint(TVec2(1520, 1620), 3);
        } else {
            AddRoutePoint(TVec2(1550, 60), 1);
        }
        return;
    }
    // Along the top street to the right end, then down the right street or
    // off the end.
    auto toRightEnd = [this, r]() {
        AddRoutePoint(TVec2(1520, 60), 1);
        if (r < 40)
            AddRoutePoint(TVec2(1520, 1620), 3);
        else
            AddRoutePoint(TVec2(1550, 60), 1);
    };
    // Along the top street to the left end, then down the left street or
    // off the end.
    auto toLeftEnd = [this, r]() {
        AddRoutePoint(TVec2(15, 60), 0);
        if (r < 40)
            AddRoutePoint(TVec2(15, 1620), 2);
        else
            AddRoutePoint(TVec2(-100, 60), 0);
    };
    switch (streetSide) {
        case 0:
            if (r < 60)
                toRightEnd();
            else
                AddRoutePoint(TVec2(15, 1620), 2);
            break;
        case 1:
            AddRoutePoint(TVec2(1520, 60), 1);
            if (r >= 60)
                AddRoutePoint(TVec2(1520, 1620), 3);
            else
                toLeftEnd();
            break;
        case 2:
            AddRoutePoint(TVec2(15, 60), 2);
            if (r < 60)
                toRightEnd();
            else
                AddRoutePoint(TVec2(-100, 60), 0);
            break;
        case 3:
            AddRoutePoint(TVec2(1520, 60), 3);
            if (r < 60)
                toLeftEnd();
            else
                AddRoutePoint(TVec2(1550, 60), 1);
            break;
        default:
            break;
    }
}
