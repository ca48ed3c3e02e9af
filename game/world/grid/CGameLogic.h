#pragma once
// CGameLogic: the world controller. It runs the people's part of the garden
// tick (the gardener's queue, the visitors, the HUD), carries out the
// requests other parts raise for the next tick, turns clicks into gardener
// commands, owns the item factory and tears the garden's singletons down.
// This header lays its fields and its life; the tick, the click handling,
// the factory and the teardown build on them. Singleton created on first
// use. Main thread only.
#include <vector>

#include "engine/foundation/TVec.h"

class CZone;

class CGameLogic {
public:
    // The controller, created on first use with every field zero or false.
    static CGameLogic* Instance();
    // Destroys the controller; nothing when it does not exist.
    static void Release();
    // Garden reset: the controller goes away with its requests and zones.
    static void Reset() { Release(); }

    // During the tick: the pointer's world position over something the
    // gardener can act on; during a click: the clicked cell's column and row.
    TVec2 pointerPos;
    bool pointerOverTarget = false;
    // Requests carried out at the start of the next tick: cancel the queued
    // commands (also the running one with cancelAllRequested), undo the
    // current command (its walk's goal turned out to be blocked ground).
    bool cancelQueueRequested = false;
    bool cancelAllRequested = false;
    bool undoCurrentRequested = false;
    // Garden zones; nothing adds one, the tick still walks the list.
    std::vector<CZone*> zones;

private:
    CGameLogic() = default;
    ~CGameLogic() = default;
};
