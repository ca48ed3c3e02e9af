#pragma once
// CGardenerStateLink: what the garden world asks of the gardener's action
// states (waiting, walking, picking, dropping, digging, sowing, watering,
// building, upkeep, the dig-or-drop choice, serving), which live in
// game/inhabitants: the state singletons the command queue runs, their
// release, and the targets the walking, building and pick-and-sell states
// keep. The inhabitants implement it and InstallInhabitants installs it;
// tests install recording fakes. While none is installed the queue runs no
// state, targets read as null or the origin and every other call is
// skipped. The gardener link's Reset releases the states too. Main thread
// only.
#include <cstdint>

#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CMapCell;
class CState;
class TWindowGlobals;

// The gardener's states, in the order they are released.
enum class EGardenerState : int32_t {
    kWait,
    kMove,
    kPick,
    kPickSell,
    kDrop,
    kDig,
    kSow,
    kWater,
    kRoad,
    kPreserve,
    kBuild,
    kChooseDigDrop,
    kSell,  // serving a visitor (command 14)
};
constexpr int32_t kGardenerStateCount = 13;

class CGardenerStateLink : public TLinkSlot<CGardenerStateLink> {
public:
    // The state singleton, created on first use.
    virtual CState* GetState(EGardenerState state) = 0;
    // Releases every state singleton that exists, all thirteen, in the order
    // of EGardenerState (each through CState::ReleaseInstance), so that a
    // second garden starts with no state of the first.
    virtual void ReleaseStates() = 0;
    // The walking state's exact target point (world pixels), which the
    // path manager answers for the gardener's last step.
    virtual TVec2 GetMoveTargetPoint() = 0;
    // The building state's pending targets: the tile anchors of queued
    // dig-outs; RemoveBuildTarget when a dig record is cancelled.
    virtual void AddBuildTarget(CMapCell* cell) = 0;
    virtual void RemoveBuildTarget(CMapCell* cell) = 0;
    // The pick-and-sell state's target cells beside the stores: the one at
    // the current index (null when the list is empty), emptying the list,
    // and the current index back to -1 after a cancelled store record.
    virtual CMapCell* GetPickSellTarget() = 0;
    // Appends a free cell beside a store and moves the current index up by
    // one, so that the new cell becomes the current target.
    virtual void AddPickSellTarget(CMapCell* cell) = 0;
    virtual void ClearPickSellTargets() = 0;
    virtual void ResetPickSellIndex() = 0;
    // Binds the dig-or-drop choice's Lua functions ("CPP_StateDig",
    // "CPP_StateDrop", "CPP_StateDestroy", "CPP_StateCancel").
    virtual void RegisterLuaFunctions(TWindowGlobals* globals) = 0;
};
