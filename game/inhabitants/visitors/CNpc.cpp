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
// Builds and keeps one park visitor: the constructor places it on its street and draws its
// temperament and speed, and the timer methods turn the visitor values into game-clock deadlines
// through CGardenTime. The remaining methods change its state, clear its visit plan and build the
// street routes it walks. Deadlines depend on the current wish mode, action, expression and state,
// so those fields must already describe the new situation when a deadline is set. Candidates and
// route points are heap objects the visitor deletes itself, while its state and occupied cell are
// only referred to.
int32_t Roll(const CValuesRange& range) { return CGardenTime::Roll(range.min, range.max); }

}  // namespace

// The position is the tile's pixel corner plus a fixed inset and a side offset: tile (2, 3) on
// side 1 gives (2*40+15+40, 3*40+20) = (135, 140), and a side outside 0..3 adds nothing. A roll
// under 50 picks speed class 0, under 70 class 1, otherwise class 2. A type outside 0..3 takes
// type 0's speed, while the type field keeps the value given. The wish mode is set to outside
// before SetWishDeadline runs, so the first deadline comes from wishTimeEnter.
CNpc::CNpc(int32_t aType, int32_t aVariant, float tileX, float tileY, int32_t side, int32_t aId,
           const CNpcValues& aValues)
    : id(aId), variant(aVariant), values(aValues) {
    walk.streetSide = side;
    // The path: reset, not queued, and the four movers' words at 7000.
    walk.path.idle = true;
    walk.path.blockedAhead = false;
    walk.path.arrived = false;
    walk.path.current = 0;
    walk.path.last = -1;
    walk.path.status = kPathToSearch;
    for (int32_t& word : walk.path.moverWords) word = 7000;

    wishes.wishMode = kOutside;
    static const TVec2 kSideOffset[4] = {TVec2(-40, 0), TVec2(40, 0), TVec2(0, 40), TVec2(65, 0)};
    const TVec2 offset = side >= 0 && side < 4 ? kSideOffset[side] : TVec2();
    position = TVec2(float(int32_t(tileX) * 40 + 15) + offset.x, float(int32_t(tileY) * 40 + 20) + offset.y);
    temperament = CGardenTime::Roll(0, 4);
    const int32_t r = CGardenTime::Roll(0, 100);
    const int32_t speedClass = r < 50 ? 0 : (r < 70 ? 1 : 2);
    const int32_t typeIndex = aType >= 0 && aType < 4 ? aType : 0;
    walk.speed = values.speed[speedClass][typeIndex];
    CreateBalloons();
    state = nullptr;
    look.action = kStand;
    SetWishDeadline();
    type = aType;
}

// Only candidates and route points are deleted here; the state pointer is just cleared.
CNpc::~CNpc() {
    DeleteSprites();
    state = nullptr;
    wishes.target = nullptr;
    ClearCandidates();
    for (CNpcRoutePoint* point : walk.route) delete point;
    walk.route.clear();
}

void CNpc::SetLeaveTime(int32_t ms) { timers.stayDeadline = Later(ms); }

// ---------------------------------------------------------------- timers

void CNpc::StartStayTimer() {
    // A temperament outside 0..4 falls back to the normal temperament's stay time.
    const int32_t t = temperament >= 0 && temperament < 5 ? temperament : kNormal;
    timers.stayDeadline = Later(values.totalTime[t]);
}

void CNpc::StartNeedGiveUpTimer() { timers.needGiveUpDeadline = Later(values.initNeedsStopTime); }
void CNpc::ResetLitterDeadline() { timers.litterDeadline = Later(values.initDropGarbageTime); }
void CNpc::ResetContemplateDeadline() { timers.contemplateDeadline = Later(values.initContemplateTime); }
void CNpc::ResetComplaintDeadline() { timers.complaintDeadline = Later(values.initComplaintTime); }
void CNpc::StartShowMoneyTimer() { timers.showMoneyDeadline = Later(values.initShowMoneyTime); }

void CNpc::SetNeedSearchDeadline() {
    // A visitor searching for a need while idle in the resting state waits a random delay before
    // searching again. In any other state, and always while looking for a trash can, the deadline
    // is now, so the next check passes at once.
    if (wishes.wishMode == kSearchingNeed) {
        if (state == CActionVisit::Instance() && look.action == kIdle)
            timers.needSearchDeadline = Later(Roll(values.needsTimeSearchWithoutPlace));
        else
            timers.needSearchDeadline = Now();
    } else if (wishes.wishMode == kSearchingTrashCan) {
        timers.needSearchDeadline = Now();
    } else {
        timers.needSearchDeadline = Later(Roll(values.needsTimeSearchAgain));
    }
}

void CNpc::SetExpressionDeadline() {
    switch (look.expression) {
        case kBuying:
            timers.expressionDeadline = Later(Roll(values.exprTimeBuying));
            return;
        case kExclamation:
            timers.expressionDeadline = Later(values.exprTimeCurious);
            return;
        case kHappy:
        case kAngry:
            // A happy visitor who is sitting keeps the expression for the upper bound of the tired
            // use time.
            timers.expressionDeadline =
                Later(look.action == kSit && look.expression == kHappy ? values.wishTimeUseItemTired.max
                                                                       : values.exprTimeAngerHappy);
            return;
        default:
            // The default case changes the deadline only for expression 1 or a need search;
            // otherwise it leaves the deadline as it was.
            if (look.expression == kExpression1 || wishes.wishMode == kSearchingNeed)
                timers.expressionDeadline = Later(Roll(values.exprTimeNeeding));
            return;
    }
}

void CNpc::SetWishDeadline() {
    const int32_t now = Now();
    const bool reaction =
        wishes.wishMode == kContemplating || wishes.wishMode == kComplaining || wishes.wishMode == kUsingItem;
    // A contemplating, complaining or using visitor with no action planned always gets a fixed
    // 3000 ms, so the later branches only see these modes once a plan exists.
    if (reaction && !wishes.actionPlanned) {
        timers.wishDeadline = CGardenTime::After(now, 3000);
        return;
    }
    switch (wishes.wishMode) {
        case kOutside:
            timers.wishDeadline = CGardenTime::After(now, Roll(values.wishTimeEnter));
            return;
        case kContemplating:
            timers.wishDeadline = CGardenTime::After(
                now, Roll(look.action == kContemplate ? values.wishTimeContemple : values.wishTimeNotContemple));
            return;
        case kComplaining:
            // While the visitor complains about a need, the deadline is left as it was.
            if (wishes.need == kNoNeed)
                timers.wishDeadline = CGardenTime::After(
                    now, Roll(look.action == kComplain ? values.wishTimeClaim : values.wishTimeNotClaim));
            return;
        case kSpendingMoney:
            timers.wishDeadline =
                CGardenTime::After(now, look.expression == kExclamation ? values.wishTimeSpendMoneyCurious
                                                                        : values.wishTimeSpendMoneyNotCurious);
            return;
        default:
            break;
    }
    // Without a target, a buying visitor waits 3000 ms and any other visitor gets a deadline of
    // now.
    if (wishes.wishMode == kUsingItem && !wishes.target) {
        timers.wishDeadline = look.action == kBuy ? CGardenTime::After(now, 3000) : now;
        return;
    }
    // Searching and using modes fall through the switch to here. Outside the use and move states,
    // and for a sitting visitor with no need, the deadline stays unchanged.
    if (wishes.wishMode == kSearchingNeed || wishes.wishMode == kUsingItem) {
        if (state == CActionUse::Instance()) {
            if (look.action == kStand) {
                timers.wishDeadline =
                    CGardenTime::After(now, look.expression == kExclamation ? values.wishTimeNotTiredCurious
                                                                            : values.wishTimeNotTiredNotCurious);
            } else if (wishes.need == kHungry || wishes.need == kThirsty || wishes.need == kTShirt ||
                       wishes.need == kToy) {
                timers.wishDeadline = CGardenTime::After(now, Roll(values.wishTimeUseItemNotTired));
            } else if (wishes.need == kTired) {
                timers.wishDeadline = CGardenTime::After(now, Roll(values.wishTimeUseItemTired));
            }
        } else if (state == CActionMoveNPC::Instance()) {
            timers.wishDeadline = CGardenTime::After(now, values.wishTimeDecreaseInGarden);
        }
    }
}

bool CNpc::WantsToComplain() {
    // The deadline is tested first, so no random number is drawn before it has passed.
    return Now() >= timers.complaintDeadline && CGardenTime::Roll(0, 100) < values.wishComplaint;
}

bool CNpc::WantsToContemplate() {
    return Now() >= timers.contemplateDeadline && CGardenTime::Roll(0, 100) < values.wishContemplate;
}

// ---------------------------------------------------------------- states and plans

void CNpc::ChangeState(CNState* next) {
    // The old state's Exit and the new state's Enter both get the cell occupied at that moment.
    // Passing the current state again runs its Exit and Enter once more, and passing null leaves
    // the visitor with no state.
    if (state) state->Exit(this, cell);
    state = next;
    if (state) state->Enter(this, cell);
}

void CNpc::ClearVisitPlan() {
    service.carriesLitter = false;
    service.ticketShown = false;
    walk.arrivedAtGoal = false;
    wishes.planAttempted = false;
    wishes.actionPlanned = false;
    wishes.needPending = false;
    look.reactStanding = false;
    walk.needWaypoint = false;
    walk.passedTurnstile = false;
    wishes.need = kNoNeed;
    // The target is one of the candidates, so it is cleared before ClearCandidates deletes them
    // and never points at a deleted candidate.
    wishes.target = nullptr;
    ClearCandidates();
}

void CNpc::ClearCandidates() {
    for (CNpcCandidate* candidate : wishes.candidates) {
        // Items are only referred to: the pointer is dropped and the item is kept.
        candidate->item = nullptr;
        delete candidate;
    }
    wishes.candidates.clear();
    wishes.candidateCount = 0;
    wishes.lastCandidateIndex = -1;
}

CItem* CNpc::TargetItem() const { return wishes.target ? wishes.target->item : nullptr; }

void CNpc::LeaveSeat(CItemBuild* bench) {
    // Seat 3 means none, so a visitor without a seat leaves the bench as it is.
    if (service.seat != 1 && service.seat != 2) return;
    // When the bench's state shows this visitor's seat, the bench is freed and both states go to
    // 3. When it shows 0, both take the other seat's number, so seat 1 leaving gives 2. Any other
    // state leaves the bench untouched, but the seat is given up in every case.
    if (bench->useStateA == service.seat) {
        bench->inUse = false;
        bench->useStateA = 3;
        bench->useStateB = 3;
    } else if (bench->useStateA == 0) {
        // The other visitor keeps its seat.
        bench->useStateA = service.seat == 1 ? 2 : 1;
        bench->useStateB = service.seat == 1 ? 2 : 1;
    }
    service.seat = 3;
}

bool CNpc::IsServed() const {
    const CGameWindowState* garden = CGameWindowState::Instance();
    // Without a garden window, no visitor counts as served.
    return garden && garden->grid.visitorTarget == this;
}

void CNpc::ReleaseCell() {
    // The cell's reference is cleared only if it still names this visitor, so a visitor that has
    // since taken the cell keeps it.
    if (cell && cell->visitor == this) cell->visitor = nullptr;
    cell = nullptr;
}

CMapCell* CNpc::BodyCell(CMapCell* cells) const {
    const TVec2 at = BodyPosition();
    const int32_t x = int32_t(at.x / float(garden::kCellPixels));
    const int32_t y = int32_t(at.y / float(garden::kCellPixels));
    // Returns null for a null grid or for a body outside it.
    if (!cells || !garden::IsInGrid(x, y)) return nullptr;
    return &cells[garden::CellIndex(x, y)];
}

// ---------------------------------------------------------------- routes

void CNpc::AddRoutePoint(const TVec2& point, int32_t side) {
    walk.route.push_back(new CNpcRoutePoint{point, side});
    // routeRemaining counts the points added; ClearRoute resets it together with the index.
    ++walk.routeRemaining;
}

void CNpc::ClearRoute() {
    for (CNpcRoutePoint* point : walk.route) delete point;
    walk.route.clear();
    walk.routeRemaining = 0;
    walk.routeIndex = 0;
    walk.onOutsideRoute = false;
    walk.needWaypoint = true;
}

TVec2 CNpc::GetRoutePoint() const {
    // An index outside the route falls back to the visitor's own position, so an empty route after
    // ClearRoute returns where the visitor stands.
    return walk.routeIndex >= 0 && walk.routeIndex < int32_t(walk.route.size())
               ? walk.route[size_t(walk.routeIndex)]->point
               : position;
}

int32_t CNpc::GetRouteSide() const {
    // Outside the route, the visitor's current street side is used.
    return walk.routeIndex >= 0 && walk.routeIndex < int32_t(walk.route.size())
               ? walk.route[size_t(walk.routeIndex)]->side
               : walk.streetSide;
}

void CNpc::BuildOutsideRoute() {
    // One roll decides every branch below, and points are appended to any route already there. For
    // example, on side 0 with r = 30, the test r < 60 leads to the right end and r < 40 then turns
    // down the right street: (1520, 60) on side 1, then (1520, 1620) on side 3.
    const int32_t r = CGardenTime::Roll(0, 100);
    if (wishes.wishMode == kEnteringGarden) {
        for (const TVec2& p : {TVec2(500, 60), TVec2(490, 90), TVec2(490, 130)}) AddRoutePoint(p, walk.streetSide);
        return;
    }
    if (wishes.wishMode != kOutside) return;
    // A leaver walks from the exit point inside the gate (kExitX, kExitY) up to the top street and
    // then to the right. streetSide is updated before each change of side, so later points carry
    // the new side.
    if (walk.leaving) {
        for (const TVec2& p : {TVec2(670, 130), TVec2(670, 90), TVec2(660, 60)}) AddRoutePoint(p, walk.streetSide);
        walk.streetSide = 1;
        AddRoutePoint(TVec2(1520, 60), 1);
        if (r < 50) {
            walk.streetSide = 3;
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
    // Only a visitor who is outside and not leaving reaches here. streetSide itself is not
    // changed; each point carries the side to take on reaching it.
    switch (walk.streetSide) {
        case 0:
            if (r < 60)
                toRightEnd();
            else
                AddRoutePoint(TVec2(15, 1620), 2);
            break;
        case 1:
            AddRoutePoint(TVec2(1520, 60), 1);
            // On side 1 the test is inverted: a roll of 60 or more goes down the right street. A
            // lower roll crosses to the left end, where a roll below 40 goes down the left street.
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
