#pragma once
// CGameLogic: the world controller. It runs the people's part of the garden
// tick (the gardener's queue, the visitors, the HUD), carries out the
// requests other parts raise for the next tick, turns clicks into gardener
// commands, owns the item factory and tears the garden's singletons down.
// Files: CGameLogic.cpp its life and the pointer cell; CGameLogicFactory.cpp
// the item factory. Singleton created on first use. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"

class CItem;
class CMapCell;
class CZone;

class CGameLogic {
public:
    // The controller, created on first use with every field zero or false.
    static CGameLogic* Instance();
    // Destroys the controller; nothing when it does not exist.
    static void Release();
    // Garden reset: the controller goes away with its requests and zones.
    static void Reset() { Release(); }

    // Whether the gardener stands in the cell whose column and row
    // pointerPos holds (false without a gardener).
    bool IsGardenerOnPointerCell() const;
    // The item factory: a new item of the class code (1 tool, 2 plant,
    // 3 building, 4 hole, 5 litter) with the category and id, put into the
    // cell's layer 2 when it is a tool, litter or a building other than a
    // fixed structure or road standing on top of an item, else into layer
    // 1, and listed (holes, roads and plants other than trees and high grass
    // in the garden's items; tools other than goods in groundTools). The
    // caller lets it occupy its cells and create its sprites. Any other
    // class code, a null cell or a plant while no plant class is installed:
    // null, logged, nothing changed.
    CItem* CreateItem(int32_t classCode, int32_t category, CMapCell* cell, int32_t id);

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
