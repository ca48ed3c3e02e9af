#pragma once
// CNState: the visitors' states. A state is a behaviour shared by every
// visitor in it, not a per-visitor record: each concrete state exists once,
// created by its Instance on first use and deleted by ReleaseInstance (the
// visitor manager's release, at the garden's end), after which Instance
// makes a fresh one. What a visitor remembers lives in CNpc; the few members
// of a state object are garden-wide (one path-search slot, one kiosk service
// slot, one entry gate). Main thread only, inside the garden tick.
//
// Execute's arguments: the garden's 80 x 80 cells (index x * 80 + y), the
// visitor, and the cell under its body (null when the manager finds it
// outside the grid area it tracks). Enter and Exit get the visitor's
// occupied cell (may be null).
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/inhabitants/TSharedState.h"

class CMapCell;
class CNpc;

namespace Quel {
class AStar;
}
class CVisitorSearchListener;

class CNState {
public:
    virtual ~CNState() = default;
    virtual void Enter(CNpc* visitor, CMapCell* cell) = 0;
    virtual bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) = 0;
    virtual void Exit(CNpc* visitor, CMapCell* cell) = 0;
    // Deletes this class's shared instance; the next Instance makes a new one.
    virtual void ReleaseInstance() = 0;

protected:
    CNState() = default;
};

// The streets around the garden, the gate, the turnstile and leaving.
class CActionWalkOutSide : public TSharedState<CActionWalkOutSide, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;

    // Next-entry time := now + 6000.
    void ArmEntryTimer();
    // RandomInt(0, 100) <= the manager's "WishToEnter".
    bool WantsToEnter(CNpc* visitor);

    // Earliest game-clock time at which the next visitor may enter.
    int32_t nextEntryTime = 0;
    // Closed while one visitor runs the entry test or walks in.
    bool entryGateClosed = false;
};

// The resting state inside the garden: dispatch on the wish mode.
class CActionVisit : public TSharedState<CActionVisit, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;

    // Queues the visitor for the path search; true when its walk starts.
    bool RequestWalk(CNpc* visitor);
    // Starts the action at the target, or walks there, or drops the plan.
    bool DecideAtTarget(CNpc* visitor);
    // Counts an arrived leaver out of the garden, else walks to the exit.
    bool Leave(CNpc* visitor);
};

// The path search and the walk inside the garden.
class CActionMoveNPC : public TSharedState<CActionMoveNPC, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;

    // Search-start time := now + 500.
    void ArmSearchStart();
    bool RollNeed(CNpc* visitor);
    bool WantsToDropLitter(CNpc* visitor);
    // The visitor stops being the searcher (its running search ends with
    // it) and leaves the queue.
    void Unqueue(CNpc* visitor);

    int32_t searchStartTime = 0;
    TVec2 startPoint;
    TVec2 goalPoint;
    // Visitors waiting for the search slot, first come first served.
    std::vector<CNpc*> queue;
    CNpc* searcher = nullptr;
    // The searcher's search: incremental, 500 expansions per update, kept
    // across updates until it answers.
    Quel::AStar* search = nullptr;
    CVisitorSearchListener* listener = nullptr;

    ~CActionMoveNPC() override;

private:
    void EndSearch();
    bool WalkStep(CNpc* visitor, CMapCell* cell);
};

// Admiring the target.
class CActionContemple : public TSharedState<CActionContemple, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;
};

// Complaining about the target.
class CActionClaim : public TSharedState<CActionClaim, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;
};

// Sitting on a bench or buying at a kiosk.
class CActionUse : public TSharedState<CActionUse, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;

    int32_t serviceEndTime = 0;
    // The one visitor being served at a kiosk anywhere in the garden.
    CNpc* servedVisitor = nullptr;
};

// Waiting for the gardener.
class CActionWaitNPC : public TSharedState<CActionWaitNPC, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;
};

// Throwing litter into a can or dropping it on the ground.
class CActionDropGarbage : public TSharedState<CActionDropGarbage, CNState> {
public:
    void Enter(CNpc* visitor, CMapCell* cell) override;
    bool Execute(CMapCell* cells, CNpc* visitor, CMapCell* cell) override;
    void Exit(CNpc* visitor, CMapCell* cell) override;

    // The drop cell of the visitor that entered the state last.
    int32_t dropCellY = 0;
    int32_t dropCellX = 0;
};

// Every visitor state's ReleaseInstance, in the manager's release order.
void ReleaseVisitorStates();
