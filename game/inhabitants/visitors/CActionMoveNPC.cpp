// The one path-search slot, the incremental search, and the watch over a
// visitor walking inside the garden.
#include <algorithm>
#include <vector>

#include "engine/foundation/TSaturated.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/shell/QuelAStar.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

// The visitors' search listener: keeps the status and the found nodes (goal
// first), which it owns.
class CVisitorSearchListener : public Quel::AStarListener {
public:
    using Quel::AStarListener::AStarListener;
    // Destroying the listener frees whatever path vector it still holds; a null mPath makes this a
    // no-op.
    ~CVisitorSearchListener() override { delete mPath; }
    // Any earlier path is freed first. Only a found result is kept, so mPath is non-null exactly
    // when mStatus is kFound. On every other status the delivered vector is freed at once, so
    // readers can test mPath alone.
    void OnSearchDone(std::vector<Quel::Node*>* path, int32_t status) override {
        mStatus = status;
        delete mPath;
        mPath = status == kFound ? path : nullptr;
        if (status != kFound) delete path;
    }
};

using visitors::Now;
using visitors::TakenItem;

namespace {

// The statistics of a complaint about the item (it can count more than once).
void CountComplaint(const CItem* item) {
    // The four tests are independent, so one item can raise more than one dislike counter in a
    // single call.
    CStatistics& stats = CStatistics::Instance();
    if (item->category == 20 || item->category == 21 || item->category == 22)
        stats.OnDislike(CStatistics::Dislike::kPlant);
    if (item->classCode == CItem::kLitter) stats.OnDislike(CStatistics::Dislike::kLitter);
    if (item->id == CItemBuild::kRoad) stats.OnDislike(CStatistics::Dislike::kRoad);
    if (item->id == CItemBuild::kBearStatue || item->id == CItemBuild::kLionStatue ||
        item->id == CItemBuild::kPeasantStatue || item->id == CItemBuild::kSmallFountain ||
        item->id == CItemBuild::kBigFountain)
        stats.OnDislike(CStatistics::Dislike::kDecoration);
}

// A walk that ends in the visit state, standing.
void StopAndVisit(CNpc* v) {
    v->look.action = CNpc::kStand;
    v->ChangeState(CActionVisit::Instance());
}

}  // namespace

// The move state can be destroyed while a search is in flight; EndSearch frees that search and its
// listener.
CActionMoveNPC::~CActionMoveNPC() { EndSearch(); }

// RequestWalk lets the slot holder enter the walk only once Now() reaches this time, so a freshly
// granted slot waits 500 time units before searching.
void CActionMoveNPC::ArmSearchStart() { searchStartTime = CGardenTime::FromNow(500); }

// Both pointers are nulled, so the later calls from Exit, Unqueue or the destructor delete nothing
// twice.
void CActionMoveNPC::EndSearch() {
    delete listener;
    listener = nullptr;
    delete search;
    search = nullptr;
}

// Clears every trace of the visitor: the slot and its search if it holds them, its path-manager
// turn, and all of its queue entries. Remove-erase drops duplicates too.
void CActionMoveNPC::Unqueue(CNpc* v) {
    if (searcher == v) {
        searcher = nullptr;
        EndSearch();
    }
    CPathManager::Instance()->ReleaseTurn(v);
    queue.erase(std::remove(queue.begin(), queue.end(), v), queue.end());
}

// Start is the body position truncated to whole numbers; for example, (12.7, 40.2) becomes (12,
// 40). RequestWalk moves only the slot holder here, so these shared points belong to it. Roaming
// modes get a fresh wander goal. Target-bound modes reuse the walk's goal and ask for a waypoint.
// Dropping litter does the same only with a target. Any other mode keeps the previous goalPoint.
void CActionMoveNPC::Enter(CNpc* v, CMapCell*) {
    const TVec2 body = v->BodyPosition();
    startPoint = TVec2(float(int32_t(body.x)), float(int32_t(body.y)));
    switch (v->wishes.wishMode) {
        case CNpc::kWandering:
        case CNpc::kSearchingNeed:
        case CNpc::kSearchingTrashCan:
        case CNpc::kMode10:
            goalPoint = CNPCActionManager::Instance()->PickWanderGoal(v);
            break;
        case CNpc::kContemplating:
        case CNpc::kComplaining:
        case CNpc::kLeaving:
        case CNpc::kUsingItem:
        case CNpc::kSpendingMoney:
            goalPoint = v->walk.goalPoint;
            v->walk.needWaypoint = true;
            break;
        case CNpc::kDroppingLitter:
            if (v->wishes.target) {
                goalPoint = v->walk.goalPoint;
                v->walk.needWaypoint = true;
            }
            break;
        default:
            break;
    }
}

// A visitor that still held the slot loses it and its search. Clearing blockedAhead lets the next
// RequestWalk queue it again.
void CActionMoveNPC::Exit(CNpc* v, CMapCell*) {
    if (searcher == v) {
        // Left before its search answered: the slot and the search go, and
        // the visitor queues afresh from the visit state.
        Unqueue(v);
        v->walk.path.blockedAhead = false;
    }
    // However the walk ends, a search turn the visitor holds goes back.
    CPathManager::Instance()->ReleaseTurn(v);
    v->walk.path.spareWord = 0;
    CPathManager::ResetPath(&v->walk.path);
    // Back to kPathToSearch, so the next entry into this state starts a fresh search, not a stale
    // walk.
    v->walk.path.status = CNpc::kPathToSearch;
}

bool CActionMoveNPC::Execute(CMapCell*, CNpc* v, CMapCell* cell) {
    switch (v->walk.path.status) {
        // Each tick spends one batch of expansions. The search and listener live in the shared
        // fields across ticks until an answer arrives.
        case CNpc::kPathToSearch: {
            CPathManager* paths = CPathManager::Instance();
            if (searcher != v) {
                // Not this visitor's turn (its slot was taken from it): it
                // queues again from the visit state.
                StopAndVisit(v);
                return true;
            }
            if (!search) {
                // Layer 1 for short trips, 2 for long ones, as every mover.
                const TVec2 span(goalPoint.x - startPoint.x, goalPoint.y - startPoint.y);
                // For example, a span of length at most kShortTrip searches layer 1, and anything
                // longer searches layer 2. The listener gets the goal node first, so the answer
                // runs goal-first.
                const int32_t layer = span.Length() <= CPathManager::kShortTrip ? 1 : 2;
                search = new Quel::AStar(paths->nodeGrid, layer);
                search->SetCostFunction(&CPathManager::GetGridValue);
                listener = new CVisitorSearchListener(paths->nodeGrid->NodeAtPoint(goalPoint),
                                                      paths->nodeGrid->NodeAtPoint(startPoint), true);
                search->Request(listener);  // the first 500 expansions
            } else {
                search->Update();  // 500 more
            }
            // While still pending, the visitor stays in this state and the next tick resumes the
            // same search.
            if (listener->mStatus == Quel::AStarListener::kPending) return true;
            // Answered: the found cells, start first, become the walk.
            const std::vector<Quel::Node*>* nodes = listener->mPath;
            // Nodes are read in reverse to put the start first. Each pixel position is divided by
            // the cell size and truncated; for a cell size k, a node at (3.5k, 2k) lands in cell
            // (3, 2).
            const size_t count = listener->mStatus == Quel::AStarListener::kFound && nodes ? nodes->size() : 0;
            if (nodes) {
                for (auto it = nodes->rbegin(); it != nodes->rend(); ++it) {
                    const TVec2 at = (*it)->GetPosition();
                    v->walk.path.waypoints.emplace_back(float(int32_t(at.x / float(garden::kCellPixels))),
                                                        float(int32_t(at.y / float(garden::kCellPixels))));
                    v->walk.path.last += 1;
                }
            }
            // Fewer than two cells means nothing to walk: no path, or only the start cell. Stopped
            // sends the visitor back to the visit state next tick.
            v->walk.path.status = count >= 2 ? CNpc::kPathWalking : CNpc::kPathStopped;
            // After an answer, the slot is given up in full. The search is freed, the path-manager
            // turn is released, the queue entry is dropped and blockedAhead is cleared. The next
            // queued visitor can then take the slot, and this one queues again for its next walk.
            EndSearch();
            v->walk.path.spareWord = 0;
            paths->ReleaseTurn(v);
            v->walk.path.blockedAhead = false;
            searcher = nullptr;
            queue.erase(std::remove(queue.begin(), queue.end(), v), queue.end());
            return true;
        }
        case CNpc::kPathStopped:
            StopAndVisit(v);
            return true;
        case CNpc::kPathWalking:
            return WalkStep(v, cell);
        default:
            return true;
    }
}

// The checks run in priority order, and every branch that changes state returns at once. Later
// checks re-read wishMode because earlier ones may have changed it.
bool CActionMoveNPC::WalkStep(CNpc* v, CMapCell* cell) {
    const int32_t now = Now();
    v->look.action = CNpc::kWalk;
    // 2. Chosen or called to be served: wait where it stands.
    if (v->IsServed() || v->service.calledForService) {
        v->ClearCandidates();
        v->wishes.target = nullptr;
        v->wishes.wishMode = CNpc::kCalledForService;
        v->ChangeState(CActionWaitNPC::Instance());
        return true;
    }
    // A leaving visitor skips every reaction below.
    if (v->walk.leaving) return true;
    const int32_t mode = v->wishes.wishMode;
    // 4. The stay is over: to the exit.
    if (now >= v->timers.stayDeadline &&
        (mode == CNpc::kWandering || mode == CNpc::kSearchingNeed || mode == CNpc::kSearchingTrashCan)) {
        v->LeaveSearch();
        v->walk.leaving = true;
        v->ClearVisitPlan();
        v->look.expression = CNpc::kNoExpression;
        v->look.action = CNpc::kStand;
        v->wishes.wishMode = CNpc::kLeaving;
        v->ReleaseCell();
        v->ChooseGoalPoint();
        v->ChangeState(CActionVisit::Instance());
        return true;
    }
    // 5. The target went or was lifted by the player.
    if (v->wishes.target && (!v->wishes.target->item || v->wishes.target->item == TakenItem())) {
        v->look.action = CNpc::kStand;
        v->wishes.actionPlanned = true;
        v->walk.arrivedAtGoal = true;
        v->look.reactStanding = true;
        v->wishes.wishMode = CNpc::kComplaining;
        v->ChangeState(CActionVisit::Instance());
        return true;
    }
    // 6. A need.
    const bool busyMode = mode == CNpc::kSpendingMoney || mode == CNpc::kSearchingTrashCan ||
                          mode == CNpc::kDroppingLitter || mode == CNpc::kSearchingNeed || mode == CNpc::kUsingItem ||
                          mode == CNpc::kContemplating || mode == CNpc::kComplaining || mode == CNpc::kMode10;
    // A need is rolled only by an idle wanderer. It must not be in a busy mode, carry no litter,
    // show no expression and have no need pending, and the manager must report needsRow above
    // zero.
    if (!busyMode && !v->service.carriesLitter && v->look.expression == CNpc::kNoExpression && !v->wishes.needPending &&
        CNPCActionManager::Instance()->needsRow > 0) {
        if (RollNeed(v)) v->wishes.needPending = true;
    }
    // 7. The need starts a search.
    if (v->wishes.needPending && v->wishes.wishMode == CNpc::kWandering) {
        CStatistics::Instance().OnNeedArisen();
        v->wishes.needPending = false;
        v->wishes.wishMode = CNpc::kSearchingNeed;
        v->ClearCandidates();
        v->wishes.target = nullptr;
        v->StartNeedGiveUpTimer();
    }
    // 8. Wait periods of a need search.
    if (v->wishes.wishMode == CNpc::kSearchingNeed && now <= v->timers.needGiveUpDeadline) {
        if (v->timers.waitPeriodArmed) {
            if (now >= v->timers.wishDeadline) {
                v->timers.stayDeadline = AddSaturated(v->timers.stayDeadline, v->values.reduceNoSearchNeedsTime);
                v->timers.waitPeriodArmed = false;
            }
        } else {
            v->SetWishDeadline();
            v->timers.waitPeriodArmed = true;
        }
    }
    // 9. Litter.
    if (v->service.carriesLitter && !v->wishes.target) {
        if (v->wishes.wishMode == CNpc::kWandering) {
            if (WantsToDropLitter(v)) {
                const bool ground = cell && !cell->digOrdered &&
                                    (cell->occClass == CMapCell::kEmpty || cell->occClass == CMapCell::kHole ||
                                     cell->occId == CMapCell::kRoadId || cell->occId == CMapCell::kHighGrassId);
                if (ground) {
                    v->wishes.wishMode = CNpc::kDroppingLitter;
                    StopAndVisit(v);
                    return true;
                }
                v->ResetLitterDeadline();
            }
        } else if (v->wishes.wishMode == CNpc::kSearchingTrashCan) {
            if (WantsToDropLitter(v)) {
                v->wishes.wishMode = CNpc::kWandering;
                v->ResetLitterDeadline();
            }
        }
    }
    // 10. At a noticed target, or a need search given up.
    const int32_t m = v->wishes.wishMode;
    const bool searching =
        m == CNpc::kWandering || m == CNpc::kSearchingTrashCan || m == CNpc::kSearchingNeed || m == CNpc::kMode10;
    // A need search that timed out with no target also falls in here and becomes UsingItem.
    // DecideAtTarget then turns it into a complaint, unless its expression is the exclamation.
    if ((v->wishes.target && searching) || (m == CNpc::kSearchingNeed && now > v->timers.needGiveUpDeadline)) {
        CItem* item = v->TargetItem();
        if (v->wishes.target && !item) {
            v->wishes.wishMode = CNpc::kComplaining;
        } else if (m == CNpc::kWandering && item) {
            const bool complain = item->classCode == CItem::kBuilding
                                      ? item->attractiveness > 0 && visitors::IsBrokenBuilding(item)
                                      : item->attractiveness < 0;
            if (complain) CountComplaint(item);
            v->wishes.wishMode = complain ? CNpc::kComplaining : CNpc::kContemplating;
        } else if (m == CNpc::kSearchingNeed) {
            v->wishes.wishMode = CNpc::kUsingItem;
        } else if (m == CNpc::kSearchingTrashCan) {
            v->wishes.wishMode = CNpc::kDroppingLitter;
        } else if (m == CNpc::kMode10) {
            v->wishes.wishMode = CNpc::kSpendingMoney;
        } else {
            return true;
        }
        StopAndVisit(v);
    }
    return true;
}

// Gated by the need-search deadline. A failed roll against wishNeeds restarts that deadline, so
// the next try waits.
bool CActionMoveNPC::RollNeed(CNpc* v) {
    if (Now() < v->timers.needSearchDeadline) return false;
    if (CGardenTime::Roll(0, 100) >= v->values.wishNeeds) {
        v->SetNeedSearchDeadline();
        return false;
    }
    const CNPCActionManager::NeedEntry* entries = CNPCActionManager::Instance()->sortedNeeds[v->type & 3];
    const int32_t r = CGardenTime::Roll(1, 100);
    int32_t pick = 0;
    // Entries 4 down to 1 are tried, and the first whose chance is at least r is taken; if none
    // qualifies, entry 0 is used. For example, with r = 60, entry 4 at 20 and entry 3 at 70, entry
    // 3 is picked.
    for (int32_t i = 4; i >= 1; --i) {
        if (r <= entries[i].chance) {
            pick = i;
            break;
        }
    }
    // An entry no need filled (a type whose chances ran out) is no need.
    const int32_t need = entries[pick].need;
    // The range test depends on the needs being numbered contiguously from kHungry to kToy.
    if (need < CNpc::kHungry || need > CNpc::kToy) {
        v->SetNeedSearchDeadline();
        return false;
    }
    v->wishes.need = need;
    // Tiredness is always accepted. Any other need is kept only if BuysAtKiosk accepts it;
    // otherwise it is cleared and the search deadline restarts.
    if (need == CNpc::kTired) return true;
    if (CNPCActionManager::Instance()->BuysAtKiosk(need)) return true;
    v->wishes.need = CNpc::kNoNeed;
    v->SetNeedSearchDeadline();
    return false;
}

// A successful roll leaves the timer as it is. WalkStep restarts it itself when the ground is
// unsuitable.
bool CActionMoveNPC::WantsToDropLitter(CNpc* v) {
    if (Now() < v->timers.litterDeadline) return false;
    if (CGardenTime::Roll(0, 100) < v->values.wishDropGarbage) return true;
    v->ResetLitterDeadline();
    return false;
}
