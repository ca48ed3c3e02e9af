// A visitor's walk: goal points beside a target and the per-tick step
// towards the next waypoint.
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CGardenTime.h"

// Only leaving and the five item-visit modes set a goal; every other mode keeps the previous
// goalPoint. A visit aims at the centre of one approach cell picked at random. If the list is
// empty, the goal is left as it was.
void CNpc::ChooseGoalPoint() {
    switch (wishes.wishMode) {
        case kLeaving:
            walk.goalPoint = TVec2(kExitX, kExitY);
            break;
        case kContemplating:
        case kComplaining:
        case kUsingItem:
        case kSpendingMoney:
        case kDroppingLitter: {
            const int32_t n = int32_t(walk.approachCells.size());
            if (n == 0) break;
            // With one cell there is nothing to roll. For n = 3, the roll is Roll(0, 2) and
            // indexes one of the three cells.
            const int32_t k = n > 1 ? CGardenTime::Roll(0, n - 1) : 0;
            const TVec2 at = walk.approachCells[size_t(k)];
            walk.goalPoint = garden::CellCentre(int32_t(at.x), int32_t(at.y));
            // The list is used once. A second call before it is refilled leaves the goal
            // unchanged.
            walk.approachCells.clear();
            break;
        }
        default:
            break;
    }
}

// Taking the visitor off the move action's queue and resetting its path with status kPathToSearch
// makes a later tick plan a new path from scratch.
void CNpc::LeaveSearch() {
    CActionMoveNPC::Instance()->Unqueue(this);
    CPathManager::ResetPath(&walk.path);
    walk.path.status = kPathToSearch;
    walk.path.blockedAhead = false;
}

// This is reached from UpdateWalk when a garden path has no waypoints left to follow.
void CNpc::FallBackToWandering() {
    LeaveSearch();
    if (walk.leaving) {
        // A leaver keeps leaving: it asks for the walk to the exit again.
        look.action = kStand;
        ChangeState(CActionVisit::Instance());
        return;
    }
    ResumeWandering();
}

// Wandering starts afresh: the visit plan and expression are cleared, both the stay timer and the
// need-search deadline restart, and the visit state is entered again.
void CNpc::ResumeWandering() {
    ClearVisitPlan();
    look.expression = kNoExpression;
    look.action = kStand;
    wishes.wishMode = kWandering;
    StartStayTimer();
    SetNeedSearchDeadline();
    ChangeState(CActionVisit::Instance());
}

// On the street (outside or entering), waypoints come from the route list, advanced by routeIndex
// and counted down by routeRemaining. In the garden they come from the path manager. needWaypoint
// requests a new waypoint at the start of a tick.
void CNpc::UpdateWalk() {
    SetBodyPosition(position);
    MirrorHighlight();
    const bool street = wishes.wishMode == kOutside || wishes.wishMode == kEnteringGarden;
    if (walk.needWaypoint) {
        walk.needWaypoint = false;
        if (street) {
            if (walk.routeRemaining <= 0 || walk.routeIndex >= int32_t(walk.route.size())) {
                ClearRoute();
                look.action = kStand;
            } else {
                walk.nextWaypoint = walk.route[size_t(walk.routeIndex)]->point;
                walk.streetSide = walk.route[size_t(walk.routeIndex)]->side;
                ++walk.routeIndex;
            }
        } else {
            if (walk.path.waypoints.empty()) {
                FallBackToWandering();
                return;
            }
            walk.nextWaypoint = CPathManager::Instance()->GetWaypointPosition(1, &walk.path);
        }
    }
    if (street && walk.route.empty()) return;
    const TVec2 d = walk.nextWaypoint - position;
    TVec2 step = d;
    step.Normalize();
    // The step length is the frame time times speed. For example, 20 ms at 0.1 px/ms gives 2 px. A
    // remaining distance of 5 px moves 2 px; a distance of 1.5 px counts as arrival without moving
    // position.
    step *= float(CGardenTime::Frame()) * walk.speed;
    if (d.Length() > step.Length()) {
        position += step;
        UpdateFacing();
        PlayAnimation();
        return;
    }
    // The waypoint is reached this tick; the next tick measures from here.
    walk.needWaypoint = true;
    if (street) {
        if (--walk.routeRemaining <= 0) {
            ClearRoute();
            look.action = kStand;
        }
        return;
    }
    CPathManager::Instance()->CheckBlockedAhead(1, &walk.path);
    // When the path has stopped, only the body is placed on the waypoint; position keeps its last
    // value.
    if (walk.path.status == kPathStopped) SetBodyPosition(walk.nextWaypoint);
}
