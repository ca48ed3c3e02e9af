#pragma once
// CGardenerLink: what the garden world asks of the gardener (game/inhabitants'
// CPlayer) and of his action states, which live in game/inhabitants. The inhabitants
// implement it and InstallInhabitants installs it; tests install recording
// fakes. While none is installed there is no gardener: the garden keeps a
// null gardener, its queue runs no state, and every caller goes on without
// him (positions read as the origin, flags as false). Set does not take
// ownership. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class CItem;
class CMapCell;
class CState;
class TWindowGlobals;

// The gardener as the garden holds him: game/inhabitants' CPlayer derives
// from it, and the garden deletes him through it. The garden names no class
// of the libraries above it; what it asks of him goes through the link.
class CGardenerBase {
public:
    virtual ~CGardenerBase() = default;

protected:
    CGardenerBase() = default;
};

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

class CGardenerLink {
public:
    virtual ~CGardenerLink() = default;
    static CGardenerLink* Get();
    static void Set(CGardenerLink* link);

    // A new gardener with the sprite "anim/mainchar"; the caller owns it
    // and deletes it through its base.
    virtual CGardenerBase* CreatePlayer() = 0;
    // The item in the gardener's hands, null when they are empty.
    virtual CItem* GetCarriedItem(const CGardenerBase* gardener) = 0;
    virtual void SetCarriedItem(CGardenerBase* gardener, CItem* item) = 0;
    // The gardener's sprite position in world pixels (divided by 20 and
    // truncated: the cell he stands in).
    virtual TVec2 GetPosition(const CGardenerBase* gardener) = 0;
    // The animation the gardener's sprite plays now.
    virtual TString GetAnimation(const CGardenerBase* gardener) = 0;
    // The loaded gardener plays the animation and stands at the position.
    virtual void RestorePose(CGardenerBase* gardener, TString animation, const TVec2& position) = 0;
    // The stop flag: the gardener must stop and decide again (set by the
    // path manager when a route offers no exit).
    virtual bool GetStopFlag(const CGardenerBase* gardener) = 0;
    virtual void SetStopFlag(CGardenerBase* gardener, bool stop) = 0;
    // The detour flag of the gardener's path record: while set, his walk uses the path manager's work path and no
    // visitor starts a path search.
    virtual bool GetDetourFlag(const CGardenerBase* gardener) = 0;
    // Empties the gardener's own lists.
    virtual void ClearQueues(CGardenerBase* gardener) = 0;
    // The per-frame walk and draw, from the garden's row pass.
    virtual void UpdatePlayer(CGardenerBase* gardener) = 0;
    // The per-frame animation update, after the running state's Execute.
    virtual void PlayActionAnimation(CGardenerBase* gardener) = 0;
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
    // The garden ended: forget everything that belonged to it.
    virtual void Reset() = 0;
};
