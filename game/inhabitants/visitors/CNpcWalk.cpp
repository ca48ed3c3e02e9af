// A visitor's walk: goal points beside a target and the per-tick step
// towards the next waypoint.
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CGardenTime.h"

void CNpc::ChooseGoalPoint() {
    switch (wishMode) {
        case kLeaving:
            goalPoint = TVec2(kExitX, kExitY);
            break;
        case kContemplating:
        case kComplaining:
        case kUsingItem:
        case kSpendingMoney:
        case kDroppingLitter: {
            const int32_t n = int32_t(approachCells.size());
            if (n == 0) break;
            const int32_t k = n > 1 ? CGardenTime::Roll(0, n - 1) : 0;
            const TVec2 at = approachCells[size_t(k)];
            goalPoint = garden::CellCentre(int32_t(at.x), int32_t(at.y));
            approachCells.clear();
            break;
        }
        default:
            break;
    }
}

void CNpc::LeaveSearch() {
    CActionMoveNPC::Instance()->Unqueue(this);
    CPathManager::ResetPath(&path);
    path.status = kPathToSearch;
    path.blockedAhead = false;
}

void CNpc::FallBackToWandering() {
    LeaveSearch();
    if (leaving) {
        // A leaver keeps leaving: it asks for the walk to the exit again.
        action = kStand;
        ChangeState(CActionVisit::Instance());
        return;
    }
    ResumeWandering();
}

void CNpc::ResumeWandering() {
    ClearVisitPlan();
    expression = kNoExpression;
    action = kStand;
    wishMode = kWandering;
    StartStayTimer();
    SetNeedSearchDeadline();
    ChangeState(CActionVisit::Instance());
}

void CNpc::UpdateWalk() {
    SetBodyPosition(position);
    MirrorHighlight();
    const bool street = wishMode == kOutside || wishMode == kEnteringGarden;
    if (needWaypoint) {
        needWaypoint = false;
        if (street) {
            if (routeRemaining <= 0 || routeIndex >= int32_t(route.size())) {
                ClearRoute();
                action = kStand;
            } else {
                nextWaypoint = route[size_t(routeIndex)]->point;
                streetSide = route[size_t(routeIndex)]->side;
                ++routeIndex;
            }
        } else {
            if (path.waypoints.empty()) {
                FallBackToWandering();
                return;
            }
            nextWaypoint = CPathManager::Instance()->GetWaypointPosition(1, &path);
        }
    }
    if (street && route.empty()) return;
    const TVec2 d = nextWaypoint - position;
    TVec2 step = d;
    step.Normalize();
    step *= float(CGardenTime::Frame()) * speed;
    if (d.Length() > step.Length()) {
        position += step;
        UpdateFacing();
        PlayAnimation();
        return;
    }
    // The waypoint is reached this tick; the next tick measures from here.
    needWaypoint = true;
    if (street) {
        if (--routeRemaining <= 0) {
            ClearRoute();
            action = kStand;
        }
        return;
    }
    CPathManager::Instance()->CheckBlockedAhead(1, &path);
    if (path.status == kPathStopped) SetBodyPosition(nextWaypoint);
}
