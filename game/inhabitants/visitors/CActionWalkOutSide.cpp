// The streets around the garden: street routes, the gate, the walk in
// through the turnstile with the ticket, and the walk out of a leaver.
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

namespace {

// Outside phases.
constexpr int32_t kBuildRoute = 0;
// The phases run in order 0, 1, then 2 for a street walker or 3 for a visitor entering or leaving;
// phase 3 ends by going back to 0 (a leaver) or by leaving this state (an entrant).
constexpr int32_t kWalkRoute = 1;
constexpr int32_t kMayEnter = 2;
constexpr int32_t kWalkInOrOut = 3;
// The only column of the top street where a visitor may decide to enter.
constexpr int32_t kGateColumn = 24;

// The cell under the visitor's body, ignoring the grid (x, y may be outside).
void BodyCellOf(const CNpc* visitor, int32_t* x, int32_t* y) {
    // The cast truncates toward zero, so a body just left of or above the grid, at -0.5 cells,
    // lands in cell 0, not -1.
    const TVec2 at = visitor->BodyPosition();
    *x = int32_t(at.x / float(garden::kCellPixels));
    *y = int32_t(at.y / float(garden::kCellPixels));
}

}  // namespace

// The deadline lives in the state's single instance, so one admission holds back the gate for
// every visitor for the next 6000 of garden time.
void CActionWalkOutSide::ArmEntryTimer() { nextEntryTime = CGardenTime::FromNow(6000); }

bool CActionWalkOutSide::WantsToEnter(CNpc*) {
    // The visitor is not used: every street walker gets the same chance, the manager's wishToEnter
    // in percent, against the roll.
    return CGardenTime::Roll(0, 100) <= CNPCActionManager::Instance()->values.wishToEnter;
}

void CActionWalkOutSide::Enter(CNpc* visitor, CMapCell*) {
    visitor->look.action = CNpc::kStand;
    visitor->position = visitor->BodyPosition();
    visitor->walk.outsidePhase = kBuildRoute;
    visitor->SetWishDeadline();
    // A leaver turns into a street walker here, but walk.leaving stays set, so Execute still takes
    // it through phases 1 and 2 into phase 3.
    if (visitor->wishes.wishMode == CNpc::kLeaving) visitor->wishes.wishMode = CNpc::kOutside;
}

void CActionWalkOutSide::Exit(CNpc* visitor, CMapCell*) { visitor->walk.onOutsideRoute = false; }

bool CActionWalkOutSide::Execute(CMapCell* cells, CNpc* v, CMapCell* cell) {
    switch (v->walk.outsidePhase) {
        case kBuildRoute:
            v->walk.onOutsideRoute = true;
            v->BuildOutsideRoute();
            v->walk.outsidePhase = kWalkRoute;
            break;
        case kWalkRoute:
            v->look.action = CNpc::kWalk;
            // A street walker goes straight to the gate test; an entrant stays in this phase until
            // its body reaches columns 20 to 39 of rows 3 to 5, for example cell (24, 4) but not
            // (24, 6).
            if (v->wishes.wishMode == CNpc::kOutside) {
                v->walk.outsidePhase = kMayEnter;
            } else if (v->wishes.wishMode == CNpc::kEnteringGarden) {
                int32_t x = 0, y = 0;
                BodyCellOf(v, &x, &y);
                if (x >= 20 && x <= 39 && y >= 3 && y <= 5) {
                    v->walk.passedTurnstile = false;
                    // Reopens the gate latch that the admission at phase 2 left closed.
                    entryGateClosed = false;
                    v->walk.outsidePhase = kWalkInOrOut;
                }
            }
            break;
        case kMayEnter: {
            // The route is rebuilt next tick, but the gate test below still runs on this tick.
            if (v->IsRouteEmpty()) {
                v->walk.onOutsideRoute = false;
                v->walk.outsidePhase = kBuildRoute;
            }
            // entryGateClosed is a latch shared by all visitors: it closes for the test and
            // reopens at once unless the visitor is admitted, and then stays closed until that
            // visitor reaches the street band in phase 1.
            if (!v->walk.leaving && !entryGateClosed) {
                entryGateClosed = true;
                const CNPCActionManager* manager = CNPCActionManager::Instance();
                const int32_t inside = CStatistics::Instance().visitors.inPark;
                // Cheap tests first: the roll is drawn only at the gate.
                const bool enters = !visitors::TutorialRunning() && manager->maxVisitors != 0 &&
                                    inside < manager->maxVisitors && cell && CGardenTime::Clock() >= nextEntryTime &&
                                    cell->column == kGateColumn && WantsToEnter(v);
                // Back to phase 0 with an empty route, so the next tick builds the route in as an
                // entrant.
                if (enters) {
                    ArmEntryTimer();
                    v->wishes.wishMode = CNpc::kEnteringGarden;
                    v->look.action = CNpc::kStand;
                    v->walk.outsidePhase = kBuildRoute;
                    v->ClearRoute();
                } else {
                    entryGateClosed = false;
                }
            }
            if (v->walk.leaving) v->walk.outsidePhase = kWalkInOrOut;
            break;
        }
        case kWalkInOrOut:
            if (v->walk.leaving && v->IsRouteEmpty()) {
                // The walk-out has ended: a street walker again.
                v->walk.leaving = false;
                v->walk.onOutsideRoute = false;
                v->wishes.needPending = false;
                v->walk.arrivedAtGoal = false;
                v->wishes.actionPlanned = false;
                v->look.expression = CNpc::kNoExpression;
                v->walk.outsidePhase = kBuildRoute;
                v->wishes.need = CNpc::kNoNeed;
                break;
            }
            // The turnstile is the first cell whose occupant is kFirstFixedId; passedTurnstile
            // makes this happen once per walk.
            if (!v->walk.passedTurnstile && cell && cell->occId == CMapCell::kFirstFixedId) {
                v->walk.passedTurnstile = true;
                // The item sits on the tile's anchor cell, not on the cell stepped on, so the
                // anchor is looked up to flag it for an update.
                const int32_t ax = garden::TileAnchor(cell->column), ay = garden::TileAnchor(cell->row);
                if (cells) {
                    if (CItem* turnstile = cells[garden::CellIndex(ax, ay)].GetItem(0)) turnstile->updatePending = true;
                }
                // Only an entrant starts the sale delay; a leaver only turns the turnstile.
                if (!v->walk.leaving) v->StartShowMoneyTimer();
            }
            if (v->wishes.wishMode == CNpc::kEnteringGarden && !v->service.ticketShown && v->walk.passedTurnstile &&
                CGardenTime::Clock() >= v->timers.showMoneyDeadline) {
                v->service.ticketShown = true;
                v->ShowSaleDollar();
            }
            // An entrant whose outside route flag has been cleared has finished the walk in.
            if (!v->walk.onOutsideRoute && !v->walk.leaving) {
                // Every admitted visitor pays once, even when the walk in
                // ends before the sale's delay or missed the turnstile.
                if (!v->service.ticketShown) v->ShowSaleDollar();
                // Clears the walk-in flags so a later walk starts from false.
                v->walk.passedTurnstile = false;
                v->service.ticketShown = false;
                v->look.action = CNpc::kStand;
                v->wishes.wishMode = CNpc::kWandering;
                v->StartStayTimer();
                v->SetNeedSearchDeadline();
                CStatistics::Instance().OnVisitorEntered();
                v->ChangeState(CActionVisit::Instance());
            }
            break;
        default:
            break;
    }
    // Every phase returns true.
    return true;
}
