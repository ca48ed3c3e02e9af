#pragma once
// CPathManager: the path grid and the movers' routes. The path grid holds a
// walking cost per cell of the 80 x 80 garden in three layers, indexed
// [layer][x][y]; 12 means blocked. Layer 0 serves the gardener's searches,
// which ignore roads; layers 1 and 2 the visitors' short (up to 830 pixels)
// and long trips. Items stamp their costs when they are placed, change or go;
// the movers ask for routes, found by the framework's A* over these costs,
// and check the grid while they walk.
//
// The path grid is one table for the whole program: written at every
// construction of the manager (the fence on every edge, plain ground, the
// lake) and otherwise only by stamps; it outlives the manager. The manager
// is a singleton created on first use and destroyed by Release. One search
// runs at a time: the movers take turns, and the turn belongs to the mover
// that took it until that mover gives it back, so no other mover can end
// it early or leave it taken for ever. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/shell/QuelAStar.h"
#include "game/world/grid/CMovePath.h"

class CMapCell;

// The listener of every path search: keeps the status and, when a path was
// found, the node list (which it owns), and hands the path to the manager.
class MovePlayerAStarListener : public Quel::AStarListener {
public:
    using Quel::AStarListener::AStarListener;
    ~MovePlayerAStarListener() override;
    void OnSearchDone(std::vector<Quel::Node*>* path, int32_t status) override;
};

class CPathManager {
public:
    static constexpr int32_t kLayers = 3;
    static constexpr int32_t kBlocked = 12;
    // Plain ground: 100 on layers 0 and 1, 10 on layer 2.
    static constexpr int32_t kGround = 100;
    static constexpr int32_t kGroundFar = 10;
    // A tree tile opened for the gardener while he stands in it (layer 0).
    static constexpr int32_t kOpenedTree = 9;
    // The visitors' layers (1 and 2) are fenced below this row, where the
    // back wall's picture stands; the gardener's layer below row 74.
    static constexpr int32_t kLastVisitorRow = 73;
    // Longest trip (pixels) searched on layer 1; longer ones use layer 2.
    static constexpr float kShortTrip = 830.0f;
    // The lake's mark in the cells' terrain.
    static constexpr int32_t kLakeTerrain = 3;
    // Mover kinds of GetWaypointPosition.
    static constexpr int32_t kGardener = 0;

    // The manager, created on first use: writes the path grid (fence, ground,
    // lake; the lake's cells of the garden state get terrain 3), resets the
    // work path and builds the node grid from the table "grid" of
    // "scripts/path.lua" (an empty grid when it is missing).
    static CPathManager* Instance();
    // Destroys the manager; nothing when it does not exist.
    static void Release();
    // Garden reset: the manager goes; the next one writes the grid afresh.
    static void Reset() { Release(); }

    // The cost at (x, y) on the layer; -1 outside the grid (negative values
    // too), for a layer other than 0 to 2 and for any negative cost stored;
    // 12 on layers 1 and 2 below kLastVisitorRow. Also the cost function of
    // every search.
    static int32_t GetGridValue(int32_t x, int32_t y, int32_t layer);
    // Whether (x, y) is blocked for walking on the layer. Outside columns
    // 0..74 and rows 0..74 (0..76 for an occupied cell while the HUD's hover
    // marker is hidden) it is. A cell of cost 12 is blocked when `everyCell`
    // is set, or when it is empty, a hole or a road; a cost-12 cell holding
    // a tree, a building or a tool is not (the gardener can act on it).
    static bool IsBlocked(int32_t layer, int32_t x, int32_t y, bool everyCell);
    // Writes the cost over the footprint of the cell's size value with (x, y)
    // under the item's anchor: 40 2 x 2 (a grown flower or bush from the
    // even row of its tile), 80 4 x 2, 160 4 x 4, 210 16 x 2, 360 8 x 8, any
    // other one cell. Except for plain ground (100 and 10) the rectangles of
    // 80, 160 and 360 start one column (80, 160) or three (360) to the left
    // and, for 160 and 360, as many rows up. The rectangle is clipped to the
    // grid. Answers the last column written, -1 when none was.
    static int32_t StampFootprint(int32_t x, int32_t y, const CMapCell* cell, int32_t value, int32_t layer);

    // A route request. Layer 0 when roadBlind is not 0, else by the distance
    // from `from` to `to` (layer 1 up to 830 pixels, layer 2 above). Check
    // only (startSearch false): builds the straight line into the path and
    // answers 2 with blockedAhead set (and detourPoint := the click of the
    // gardener's current command) when one of its first waypoints is blocked,
    // else 1. With startSearch: runs an A* search from the node under `from`
    // to the node under `to` (world pixels) on the chosen layer, whose found
    // cells are appended to workPath; answers 2.
    int32_t RequestPath(bool startSearch, const TVec2& from, const TVec2& to, CMovePath* path, void* requester,
                        int32_t roadBlind);
    // Deletes the listener and the search and forgets the goal node and the
    // found nodes.
    void ReleaseSearch();
    // Appends the cells of a found node list (goal first) to workPath, start
    // first, and keeps the list.
    void CopyFoundPath(std::vector<Quel::Node*>* nodes);
    // The straight line from one world point to another in 20-pixel steps,
    // appended to the path as cells; equal points only set `arrived`.
    void BuildStraightPath(const TVec2& from, const TVec2& to, CMovePath* path);
    // The world point to walk to: the centre of the current waypoint, or for
    // the gardener's final step (nothing blocked ahead) the walking state's
    // exact target point.
    TVec2 GetWaypointPosition(int32_t moverKind, const CMovePath* path);
    // Where the gardener gets off a run of blocked cells on his route (a
    // waypoint); without one, the cell he stands in, with his stop flag and
    // the path's stop status set.
    TVec2 FindExitFromBlockedRun(int32_t layer, CMovePath* path);
    // The look-ahead of a walking step (see the .cpp); moves on to the next
    // waypoint unless it set the stop status.
    void CheckBlockedAhead(int32_t layer, CMovePath* path);
    // Empties the path: idle, no waypoints, last -1, counter 1, the rest 0.
    static void ResetPath(CMovePath* path);

    // The search turn. A mover takes it before asking for a route and gives
    // it back when its request is over, on every way out of it. TakeTurn
    // answers true when the turn was free or is the mover's already, false
    // while another mover holds it; ReleaseTurn gives back only the mover's
    // own turn.
    bool TakeTurn(const void* mover);
    void ReleaseTurn(const void* mover);
    bool IsBusy() const { return turnHolder != nullptr; }
    const void* TurnHolder() const { return turnHolder; }

    void* requester = nullptr;
    TVec2 detourPoint;
    Quel::AStar* search = nullptr;
    Quel::GridNode* nodeGrid = nullptr;
    Quel::Node* goalNode = nullptr;
    int32_t foundLast = -1;
    std::vector<Quel::Node*>* foundNodes = nullptr;  // owned by the listener
    MovePlayerAStarListener* listener = nullptr;
    CMovePath workPath;

private:
    CPathManager();
    ~CPathManager();

    const void* turnHolder = nullptr;
};
