#pragma once
// CState: the base of the gardener's action states (waiting, walking,
// picking, dropping, digging, sowing, watering, building, upkeep, the
// dig-or-drop choice...). The states live in game/inhabitants; the garden's
// command queue (CPlayerActionManager) holds the running one and drives it
// every tick. Every state class is a process-wide singleton that
// ReleaseInstance deletes. Main thread only.
class CGardenerBase;
class CMapCell;

class CState {
public:
    virtual ~CState() = default;
    // The gardener starts the state on the target cell.
    virtual void Enter(CGardenerBase* gardener, CMapCell* target) = 0;
    // One tick of the state; false when it has nothing more to do.
    virtual bool Execute(CGardenerBase* gardener, CMapCell* target) = 0;
    // The gardener leaves the state.
    virtual void Exit(CGardenerBase* gardener) = 0;
    // Deletes the class's singleton and clears its pointer.
    virtual void ReleaseInstance() = 0;
};
