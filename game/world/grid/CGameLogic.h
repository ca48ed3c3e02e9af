#pragma once
// CGameLogic: the world controller. It runs the people's part of the garden
// tick (the gardener's queue, the visitors, the HUD), carries out the
// requests other parts raise for the next tick, hands clicks to the
// gardener's tool commands (game/world/commands/ToolCommands), owns the item
// factory and tears the garden's singletons down. A click becomes a command
// in game/world/commands/ToolCommands.
// Files: CGameLogic.cpp its life and the pointer cell; CGameLogicTick.cpp
// the tick, the pointer test and the teardown; CGameLogicClick.cpp the
// click's target cell; CGameLogicFactory.cpp
// the item factory and the lawn that turns into a hole. Singleton created
// on first use. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"

class CItem;
class CMapCell;
class CZone;
struct GardenGrid;

class CGameLogic {
public:
    // The controller, created on first use with every field zero or false.
    static CGameLogic* Instance();
    // Destroys the controller; nothing when it does not exist.
    static void Release();
    // Whether the controller exists (without creating it).
    static bool Exists();
    // Garden reset: the controller goes away with its requests and zones.
    static void Reset() { Release(); }

    // Tears the garden's singletons down in order: the lake manager, the
    // path manager, the gardener's queue, the visitors, the HUD, and last
    // the controller itself (each reached, so created, first). Nothing when
    // the controller does not exist.
    static void ReleaseAll();

    // The controller's part of the tick: pending cancel and undo requests,
    // the zones, the gardener's queue, the visitors, the HUD.
    void Update(CMapCell* grid);
    // Whether the pointer (world pixels) is over something the gardener can
    // act on; SetPointerPos stores the point.
    bool IsPointerOverTarget(const TVec2& point, CMapCell* grid) const;
    void SetPointerPos(const TVec2& point) { pointerPos = point; }
    // The cell of the grid under a point (cell coordinates) re-selected for
    // the size of what stands on the cell; PeekTargetCell answers it with the
    // selection left as it was.
    CMapCell* SelectTargetCell(GardenGrid& grid, const TVec2& point, CMapCell* cell);
    CMapCell* PeekTargetCell(GardenGrid& grid, const TVec2& point, CMapCell* cell);
    // The layer-1 item of the cell, when due: sown lawn from stage 2 on
    // becomes a hole where it stood; a hole whose time is up is cleared.
    void ReplaceGrassWithHole(CMapCell* cell, GardenGrid& grid);

    // Whether the gardener stands in the cell whose column and row
    // pointerPos holds, or in the cell (column, row) (false without a
    // gardener).
    bool IsGardenerOnPointerCell() const;
    bool IsGardenerOnCell(float column, float row) const;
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
