#pragma once
// The gardener's thirteen states. Each is a process-wide singleton on the
// garden world's CState base: Instance creates it on first use, Existing
// answers it without creating it, ReleaseInstance deletes it (the gardener
// link releases all thirteen when a garden ends). The command queue
// (CPlayerActionManager) holds the running state and calls it once per tick;
// states change only through CPlayerActionManager::ChangeState. Files:
// CActionWait.cpp (idle, the dispatcher, the work point), CActionMove.cpp
// (walking, detours, walking effects), CChooseDigDrop.cpp (the dig-or-drop
// choice and its script functions), CActionBuild.cpp (digging, sowing,
// planting and laying road in one step; the dig effect), CActionSow.cpp
// (the sowing and building clips), CActionPreserve.cpp (watering, cleaning,
// repairing, litter), CActionWater.cpp (refilling the can, emptying the bag),
// CActionPick.cpp (picking up and putting down), CActionPickSell.cpp (taking
// goods at a kiosk, serving a visitor). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/inhabitants/TSharedState.h"
#include "game/world/links/CState.h"

class CItem;
class CMapCell;
class CPlayer;
class TLuaParticleSystem;
class TSound;

// The gardener's states share the inhabitants' one-instance-per-class rule.
template <class T>
using CStateSingleton = TSharedState<T, CState>;

// Idle: takes the next record, walks the gardener to its work point and
// hands it to the state that performs it.
class CActionWait : public CStateSingleton<CActionWait> {
public:
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
    // The point the gardener works from: the record's click point placed by
    // its approach mode (pixels).
    static TVec2 WorkPoint(const TVec2& click, int32_t approachMode, int32_t targetId);

    TVec2 start;
    TVec2 destination;
};

// Walks the gardener along a path: straight lines, and A* detours round
// buildings; dust over holes and leaves beside grown bushes.
class CActionMove : public CStateSingleton<CActionMove> {
public:
    // Walking effects.
    static constexpr int32_t kNoEffect = 0;
    static constexpr int32_t kDust = 4;
    static constexpr int32_t kLeaves = 22;

    ~CActionMove() override;
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase* gardener) override;
    // Whether a pick record no longer matches the cell or the hands.
    static bool IsPickTargetInvalid(CPlayer* player, CMapCell* cell);

    TVec2 start;
    TVec2 destination;
    CPlayer* player = nullptr;
    bool effectOn = false;
    TLuaParticleSystem* effect = nullptr;
    int32_t effectKind = kNoEffect;
    // A detour search was asked for and has not answered yet.
    bool awaitingSearch = false;

private:
    void UpdateEffect(CPlayer* player);
    // Takes the answer of the detour search into the gardener's path; false
    // while it has not answered.
    bool TakeSearchAnswer(CPlayer* player);
};

// The dig-or-drop question: waits for one of its four script functions.
class CChooseDigDrop : public CStateSingleton<CChooseDigDrop> {
public:
    void Enter(CGardenerBase*, CMapCell*) override {}
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
    // The script functions; each acts only while the choice is open and
    // answers whether it did.
    bool Dig();
    bool Destroy() { return Dig(); }
    // The drop: in the tutorial its gate alone decides; outside it, the
    // gardener's cell must take the shovel. A refusal is warned.
    bool Drop();
    bool Cancel();

    bool shown = false;
    bool open = false;

private:
    // Clears shown, open and the HUD's animating flag.
    void Close();
    // Back to waiting with the path-failure flag and a queue rebuild.
    void LeaveToWait();
};

// Digs a hole, digs up a plant, road or high grass, sows or plants in one
// step, then hands over to the state that waits for the clip.
class CActionBuild : public CStateSingleton<CActionBuild> {
public:
    ~CActionBuild() override;
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase* gardener) override;
    void ReleaseInstance() override;
    bool IsTargetInvalid(CPlayer* player, CMapCell* cell) const;
    // A planting, sowing or building order that cannot be done on arrival:
    // its planned cells are given back while the hole is there, and the
    // player is told why.
    void GiveUpFilling(CPlayer* player, CMapCell* cell);
    void RemoveTarget(CMapCell* cell);
    void ClearTargets() { pendingTargets.clear(); }

    // Where queued dig-ups leave their holes, oldest first.
    std::vector<CMapCell*> pendingTargets;
    CMapCell* targetCell = nullptr;
    CMapCell* previousCell = nullptr;
    // The item this step took out of the garden; owned, deleted by Exit.
    CItem* oldItem = nullptr;
    bool oldDetached = false;
    CItem* newItem = nullptr;
    int32_t gridValues[3] = {0, 0, 0};
    std::shared_ptr<TSound> roadSound, sowSound, digSound, digUpSound, sproutSound;

private:
    void MakeHole();
    void DigUpItem();
    void SowSeed(CPlayer* player);
    void BuildRoadOrTree(CPlayer* player);
    // Takes the old item out of the garden's cells and lists; this step
    // owns it from then on.
    void DetachOldItem();
    CItem* CreateInTarget(int32_t classCode, int32_t category, int32_t id);
};

// Waits for the digging clip and plays the rock effect meanwhile.
class CActionDig : public CStateSingleton<CActionDig> {
public:
    ~CActionDig() override;
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase* gardener) override;

    TLuaParticleSystem* effect = nullptr;
};

// Wait for the sowing (or building) clip; a used-up tool goes.
class CActionSow : public CStateSingleton<CActionSow> {
public:
    void Enter(CGardenerBase*, CMapCell*) override {}
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
};
class CActionRoad : public CStateSingleton<CActionRoad> {
public:
    void Enter(CGardenerBase*, CMapCell*) override {}
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
};

// Watering, cleaning statues and fountains, repairing roads, collecting litter.
class CActionPreserve : public CStateSingleton<CActionPreserve> {
public:
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    ~CActionPreserve() override;
    void Exit(CGardenerBase*) override { wateringAction = 0; }
    bool IsTargetInvalid(CPlayer* player, CMapCell* cell) const;

    int32_t wateringAction = 0;
    std::shared_ptr<TSound> waterSound, workSound, repairSound;
    // Process-wide: the task has begun; the litter is being picked up.
    static inline bool started = false;
    static inline bool litterHandedOver = false;

private:
    void Finish(CPlayer* player);
};

// Refilling the watering can at the well, emptying the garbage bag.
class CActionWater : public CStateSingleton<CActionWater> {
public:
    void Enter(CGardenerBase* gardener, CMapCell* cell) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
    bool IsTargetInvalid(CPlayer* player, CMapCell* cell) const;

    ~CActionWater() override;
    std::shared_ptr<TSound> wellSound, trashSound;
    // The can the bag is being emptied into (to notice it going).
    CItem* can = nullptr;
    static inline bool started = false;

private:
    void Finish(CPlayer* player);
};

// Picks up the tool lying at the target, swapping it for the carried one.
class CActionPick : public CStateSingleton<CActionPick> {
public:
    void Enter(CGardenerBase*, CMapCell*) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}

    ~CActionPick() override;
    std::shared_ptr<TSound> grabSound;
    static inline bool picking = false;
};

// Puts the carried tool down in the gardener's own cell.
class CActionDrop : public CStateSingleton<CActionDrop> {
public:
    void Enter(CGardenerBase*, CMapCell*) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}

    ~CActionDrop() override;
    std::shared_ptr<TSound> dropSound;
    static inline bool dropping = false;
};

// Takes goods at a kiosk, leaving a carried tool beside it.
class CActionPickSell : public CStateSingleton<CActionPickSell> {
public:
    void Enter(CGardenerBase*, CMapCell*) override;
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
    void ReleaseInstance() override;
    // Whether there is nothing to do at the cell: it holds no kiosk, or he
    // already carries its goods.
    static bool CarriesGoodsOf(CPlayer* player, CMapCell* cell);
    CMapCell* GetCurrentTarget() const;
    CMapCell* GetFirstTarget() const { return targets.empty() ? nullptr : targets.front(); }
    bool ContainsTarget(const CMapCell* cell) const;
    void AddTarget(CMapCell* cell);
    void ClearTargets();

    std::shared_ptr<TSound> grabSound;
    std::vector<CMapCell*> targets;
    int32_t index = -1;
};

// Hands the goods to the visitor waiting in the cell.
class CActionSell : public CStateSingleton<CActionSell> {
public:
    void Enter(CGardenerBase*, CMapCell*) override {}
    bool Execute(CGardenerBase* gardener, CMapCell* cell) override;
    void Exit(CGardenerBase*) override {}
};
