// CPathManager: the path grid, its stamps and checks, and the routes.
#include "game/world/grid/CPathManager.h"

#include <algorithm>
#include <memory>

#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CPointerLink.h"

namespace {

using garden::kGridSize;

// The manager singleton: created by Instance on first use, deleted and set back to null by
// Release.
CPathManager* gManager = nullptr;
// Indexed [layer][x][y] and written only by WriteStartGrid and StampFootprint. Being a
// namespace-scope array, it lives on after Release, but the next manager writes it afresh.
int32_t gPathGrid[CPathManager::kLayers][kGridSize][kGridSize];

// The park's fence: the top rows up to the top wall (0..3), the two left
// columns, the columns right of 73 and the rows below 74, where the back
// wall stands and where IsBlocked already refuses empty ground.
bool IsFence(int32_t x, int32_t y) { return y <= 3 || x < 2 || x > 73 || y > 74; }

// For each layer, the cells are first filled with fence or ground, and the lake is cut in
// afterwards. A lake cell therefore ends up blocked on every layer whatever the first pass wrote
// there.
void WriteStartGrid() {
    for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer) {
        // Long trips (layer 2) cost 10 per cell instead of 100.
        const int32_t ground = layer == 2 ? CPathManager::kGroundFar : CPathManager::kGround;
        for (int32_t x = 0; x < kGridSize; ++x)
            for (int32_t y = 0; y < kGridSize; ++y)
                gPathGrid[layer][x][y] = IsFence(x, y) ? CPathManager::kBlocked : ground;
        for (int32_t x = 0; x < kGridSize; ++x) {
            for (int32_t y = 0; y < kGridSize; ++y) {
                if (!garden::IsLake(x, y)) continue;
                gPathGrid[layer][x][y] = CPathManager::kBlocked;
                // Cell may return null; the terrain is then left alone. The same terrain value is
                // written once per layer.
                if (CMapCell* cell = gardenstate::Cell(x, y)) cell->terrain = CPathManager::kLakeTerrain;
            }
        }
    }
}

// The cost of a waypoint (a cell as floats) on the layer; -1 outside.
int32_t WaypointCost(const TVec2& waypoint, int32_t layer) {
    // The float is truncated toward zero, so waypoint (3.9, 5.0) reads cell (3, 5).
    return CPathManager::GetGridValue(int32_t(waypoint.x), int32_t(waypoint.y), layer);
}

bool IsValidIndex(const CMovePath& path, int32_t index) { return index >= 0 && index < int32_t(path.waypoints.size()); }

}  // namespace

// ------------------------------------------------------------------ listener

MovePlayerAStarListener::~MovePlayerAStarListener() {
    // Only a found path is ever stored in mPath. OnSearchDone deletes any other list itself.
    delete mPath;
    mPath = nullptr;
}

void MovePlayerAStarListener::OnSearchDone(std::vector<Quel::Node*>* path, int32_t status) {
    mStatus = status;
    // A failed or cancelled search leaves nobody to own the list, so it is freed here and mPath
    // keeps its previous value.
    if (status != kFound) {
        delete path;
        return;
    }
    mPath = path;
    // The manager copies the cells and keeps the pointer in foundNodes, but ownership stays with
    // this listener.
    CPathManager::Instance()->CopyFoundPath(path);
}

// ------------------------------------------------------------------ life

CPathManager::CPathManager() {
    // Because the grid is rewritten here, every stamp made under a previous manager is lost.
    WriteStartGrid();
    ResetPath(&workPath);
    auto script = std::make_unique<TScript>();
    script->RunScript("scripts/path.lua");
    std::unique_ptr<TLuaTable> table(script->GetGlobalTable("grid"));
    // The script and the table are destroyed when the constructor returns.
    nodeGrid = new Quel::GridNode(table.get());
}

CPathManager::~CPathManager() {
    // The search was built over nodeGrid, so it is deleted before the node grid.
    ReleaseSearch();
    delete nodeGrid;
    nodeGrid = nullptr;
}

CPathManager* CPathManager::Instance() {
    if (!gManager) gManager = new CPathManager();
    return gManager;
}

void CPathManager::Release() {
    delete gManager;
    gManager = nullptr;
}

// ------------------------------------------------------------------ the grid

int32_t CPathManager::GetGridValue(int32_t x, int32_t y, int32_t layer) {
    // Coordinates and layer are checked first, so the array is never indexed out of range.
    if (!garden::IsInGrid(x, y) || layer < 0 || layer >= kLayers) return -1;
    // The back wall's picture reaches up over the last walkable row: a
    // visitor walking, standing or served there showed on its coping. The
    // visitors' layers keep that row fenced, whatever is stamped on it.
    if (layer != 0 && y > kLastVisitorRow) return kBlocked;
    // A negative stored cost reads as -1, the same as a cell outside the grid.
    const int32_t cost = gPathGrid[layer][x][y];
    return cost < 0 ? -1 : cost;
}

bool CPathManager::IsBlocked(int32_t layer, int32_t x, int32_t y, bool everyCell) {
    // Outside the grid there is no cell, and the cell-based exceptions below cannot apply.
    const CMapCell* cell = garden::IsInGrid(x, y) ? gardenstate::Cell(x, y) : nullptr;
    // Rows up to 74 are allowed by default. An occupied cell gets 76 when there is no pointer or
    // its hover marker is hidden.
    int32_t limit = 74;
    if (x >= 0 && x <= 76 && y >= 0 && y <= 76 && cell && cell->HasOccupant()) {
        CPointerLink* pointer = CPointerLink::Get();
        if (!pointer || !pointer->IsHoverMarkerVisible()) limit = 76;
    }
    // Columns above 74 are always blocked. For example, (75, 10) is blocked, while (10, 75) passes
    // this check only under the raised limit.
    if (x < 0 || x > 74 || y < 0 || y > limit) return true;
    if (GetGridValue(x, y, layer) != kBlocked) return false;
    if (everyCell) return true;
    if (!cell) return true;
    // A cost-12 cell holding anything else stays reachable, so the gardener can still act on it.
    return cell->occClass == CMapCell::kEmpty || cell->occClass == CMapCell::kHole ||
           (cell->occClass == CMapCell::kBuilding && cell->occId == CMapCell::kRoadId);
}

int32_t CPathManager::StampFootprint(int32_t x, int32_t y, const CMapCell* cell, int32_t value, int32_t layer) {
    if (!cell || layer < 0 || layer >= kLayers) return -1;
    // Any value other than the two plain-ground costs shifts the wide and fountain rectangles.
    // Writing ground back covers the rectangle from (x, y) itself.
    const bool shifted = value != kGround && value != kGroundFar;
    int32_t x0 = x, y0 = y, columns = 1, rows = 1;
    switch (cell->occSize) {
        case garden::kSizeTile: {
            columns = rows = 2;
            const CItem* top = cell->GetItem(0);
            if (top && top->classCode == CItem::kPlant && (top->category == 20 || top->category == 22) &&
                top->stage >= 3)
                y0 = garden::TileAnchor(y);
            break;
        }
        case garden::kSizeWide:
            columns = 4;
            rows = 2;
            // A wide item at (10, 5) stamped with 12 covers columns 9..12 and rows 5..6.
            if (shifted) x0 = x - 1;
            break;
        case garden::kSizeSmallFountain:
            columns = rows = 4;
            if (shifted) x0 = x - 1, y0 = y - 1;
            break;
        case garden::kSizeEntry:
            columns = 16;
            rows = 2;
            break;
        case garden::kSizeBigFountain:
            columns = rows = 8;
            // A big fountain at (20, 20) stamped with 12 covers columns and rows 17..24.
            if (shifted) x0 = x - 3, y0 = y - 3;
            break;
        default:
            break;
    }
    // A damaged save can hold a size that reaches past the grid: clip.
    const int32_t left = std::max(x0, 0), right = std::min(x0 + columns - 1, kGridSize - 1);
    const int32_t top = std::max(y0, 0), bottom = std::min(y0 + rows - 1, kGridSize - 1);
    int32_t lastColumn = -1;
    for (int32_t cx = left; cx <= right; ++cx) {
        for (int32_t cy = top; cy <= bottom; ++cy) gPathGrid[layer][cx][cy] = value;
        // If y0 is 80 or more, top ends up greater than bottom. No cell is written and the answer
        // stays -1.
        if (top <= bottom) lastColumn = cx;
    }
    return lastColumn;
}

// ------------------------------------------------------------------ routes

int32_t CPathManager::RequestPath(bool startSearch, const TVec2& from, const TVec2& to, CMovePath* path, void* who,
                                  int32_t roadBlind) {
    int32_t layer = 0;
    if (roadBlind == 0) {
        const TVec2 span(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // From (0, 0) to (800, 0) the span is 800, so the request uses layer 1.
        layer = span.Length() <= kShortTrip ? 1 : 2;
    }
    // In check-only mode the requester stays set after the call. It is cleared only once a search
    // has been requested.
    requester = who;
    if (!startSearch) {
        // Waypoints are appended, not replaced, so the caller must reset the path beforehand.
        BuildStraightPath(from, to, path);
        // At most waypoints 0 and 1 are checked. When current is above 1, nothing is checked and
        // the answer is 1.
        const int32_t end = std::min(path->last, int32_t(1));
        for (int32_t i = path->current; i <= end; ++i) {
            if (!IsValidIndex(*path, i)) continue;
            if (WaypointCost(path->waypoints[size_t(i)], layer) == kBlocked) {
                path->blockedAhead = true;
                gardenstate::TakeCurrentClick(&detourPoint);
                return 2;
            }
        }
        return 1;
    }
    // The previous search was answered at its request; its path was copied.
    ReleaseSearch();
    search = new Quel::AStar(nodeGrid, layer);
    search->SetCostFunction(&GetGridValue);
    goalNode = nodeGrid->NodeAtPoint(to);
    listener = new MovePlayerAStarListener(goalNode, nodeGrid->NodeAtPoint(from), false);
    search->Request(listener);
    requester = nullptr;
    return 2;
}

// A null mover is refused. If A holds the turn, B gets false and A gets true again.
bool CPathManager::TakeTurn(const void* mover) {
    if (!mover || (turnHolder && turnHolder != mover)) return false;
    turnHolder = mover;
    return true;
}

void CPathManager::ReleaseTurn(const void* mover) {
    if (mover && turnHolder == mover) turnHolder = nullptr;
}

void CPathManager::ReleaseSearch() {
    // foundNodes is cleared before the listener that owns the list is deleted, so it never points
    // at freed memory.
    foundNodes = nullptr;
    foundLast = -1;
    delete listener;
    listener = nullptr;
    delete search;
    search = nullptr;
    goalNode = nullptr;
}

void CPathManager::CopyFoundPath(std::vector<Quel::Node*>* nodes) {
    if (!nodes) return;
    // A found list runs goal first. Walking it backwards appends the cells start first, after any
    // waypoints workPath already holds, and raises last once per node.
    for (auto it = nodes->rbegin(); it != nodes->rend(); ++it) {
        const TVec2 position = (*it)->GetPosition();
        workPath.waypoints.emplace_back(float(int32_t(position.x / float(garden::kCellPixels))),
                                        float(int32_t(position.y / float(garden::kCellPixels))));
        workPath.last += 1;
    }
    foundNodes = nodes;
    // An empty list gives -1 here and appends nothing.
    foundLast = int32_t(nodes->size()) - 1;
}

void CPathManager::BuildStraightPath(const TVec2& from, const TVec2& to, CMovePath* path) {
    if (from == to) {
        path->arrived = true;
        return;
    }
    constexpr float kStep = float(garden::kCellPixels);
    // Of C - 20, C and C + 20 the one nearest to the goal, the later on a tie.
    auto nearest = [](float c, float goal) {
        float best = c - kStep;
        for (float candidate : {c, c + kStep})
            if (std::abs(candidate - goal) <= std::abs(best - goal)) best = candidate;
        return best;
    };
    TVec2 position = from;
    // Every step brings the point nearer; the bound only guards against
    // values no walk produces (NaN, huge coordinates).
    for (int32_t steps = 0; position != to; ++steps) {
        TVec2 next(nearest(position.x, to.x), nearest(position.y, to.y));
        // Snapping to the goal once it is within one step on both axes is what ends the loop. From
        // (0, 0) to (50, 10) the points are (20, 20), then (40, 20) snapped to (50, 10), which
        // gives cells (1, 1) and (2, 0).
        if (std::abs(to.x - next.x) < kStep && std::abs(to.y - next.y) < kStep) next = to;
        if (next == position || steps > 4 * garden::kWorldPixels) {
            path->arrived = true;
            return;
        }
        const TVec2 cell(float(int32_t(next.x / kStep)), float(int32_t(next.y / kStep)));
        // Consecutive points that fall in the same cell add only one waypoint.
        if (path->waypoints.empty() || path->waypoints.back() != cell) {
            path->waypoints.push_back(cell);
            path->last += 1;
        }
        position = next;
    }
}

TVec2 CPathManager::GetWaypointPosition(int32_t moverKind, const CMovePath* path) {
    if (path->waypoints.empty()) return path->targetPoint;
    // The index is clamped, so a current that is past the end or negative still reads an existing
    // waypoint.
    const int32_t current = std::clamp(path->current, int32_t(0), int32_t(path->waypoints.size()) - 1);
    const TVec2 waypoint = path->waypoints[size_t(current)];
    if (moverKind == kGardener && !path->blockedAhead && IsValidIndex(*path, path->last) &&
        path->waypoints[size_t(path->last)] == waypoint) {
        if (CGardenerStateLink* gardener = CGardenerStateLink::Get()) return gardener->GetMoveTargetPoint();
    }
    return garden::CellCentre(int32_t(waypoint.x), int32_t(waypoint.y));
}

TVec2 CPathManager::FindExitFromBlockedRun(int32_t layer, CMovePath* path) {
    const int32_t count = int32_t(path->waypoints.size());
    if (count > 0 && path->current >= 0 && path->current < count) {
        auto cost = [&](int32_t i) { return WaypointCost(path->waypoints[size_t(i)], layer); };
        // When current is strictly between the first and the last waypoint, it first walks forward
        // to the start of the blocked run. With costs 100, 100, 12, 12, 100, 100, current 1 and
        // last 5, it moves to 2, then past the run to 4, and waypoint 5 is answered.
        if (path->current != 0 && path->current != path->last)
            while (path->current < count && cost(path->current) != kBlocked) ++path->current;
        while (path->current < count && cost(path->current) == kBlocked) ++path->current;
        if (path->current < count) {
            const int32_t after = path->current + 1;
            if (after < count && cost(after) != kBlocked) return path->waypoints[size_t(after)];
            return path->waypoints[size_t(path->current)];
        }
    }
    // No way off the run: the gardener stops where he stands.
    TVec2 cell;
    CGardenerBase* gardener = gardenstate::Gardener();
    CGardenerLink* link = CGardenerLink::Get();
    if (gardener && link) {
        const TVec2 position = link->GetPosition(gardener);
        cell = TVec2(float(int32_t(position.x / float(garden::kCellPixels))),
                     float(int32_t(position.y / float(garden::kCellPixels))));
        link->SetStopFlag(gardener, true);
    }
    path->status = CMovePath::kStop;
    return cell;
}

void CPathManager::CheckBlockedAhead(int32_t layer, CMovePath* path) {
    const int32_t count = int32_t(path->waypoints.size());
    // Invalid indices count as the end of the path, so the waypoint reads below stay in range.
    const bool atEnd = !IsValidIndex(*path, path->current) || !IsValidIndex(*path, path->last) ||
                       path->waypoints[size_t(path->current)] == path->waypoints[size_t(path->last)];
    if (path->arrived || atEnd) {
        // Only the gardener's layer clears blockedAhead.
        if (layer == 0) path->blockedAhead = false;
        path->status = CMovePath::kStop;
        return;
    }
    // The look-ahead window, as offsets from the current waypoint.
    const int32_t remaining = count - path->current - 1;
    int32_t first = 0, final = 0;
    // At waypoint 0 only the current waypoint is checked. Otherwise the check starts at the next
    // one: with 3 or more remaining on layer 0 and nothing blocked ahead, offsets 1 and 2 are
    // checked; with exactly 1 remaining there, nothing is.
    if (path->current != 0) {
        first = 1;
        if (layer == 0 && !path->blockedAhead)
            final = remaining > 2 ? 2 : (remaining == 2 ? 1 : 0);
        else
            final = remaining >= 1 ? 1 : 0;
    }
    for (int32_t offset = first; offset <= final; ++offset) {
        const int32_t index = path->current + offset;
        if (!IsValidIndex(*path, index) || WaypointCost(path->waypoints[size_t(index)], layer) != kBlocked) continue;
        if (layer == 0) {
            gardenstate::TakeCurrentClick(&detourPoint);
            path->blockedAhead = true;
        }
        path->status = CMovePath::kStop;
        break;
    }
    // This runs only on layer 0 and only if ReportGoalBlocked agrees.
    if (layer == 0 && WaypointCost(path->waypoints[size_t(path->last)], 0) == kBlocked &&
        gardenstate::ReportGoalBlocked())
        path->status = CMovePath::kStop;
    // An earlier stop status is not cleared here, so the path does not advance while it holds.
    if (path->status != CMovePath::kStop) ++path->current;
}

void CPathManager::ResetPath(CMovePath* path) {
    path->status = CMovePath::kWalking;
    path->spareWord = 0;
    path->current = 0;
    for (int32_t& word : path->moverWords) word = 0;
    // startPoint is kept, and resetPoint takes its value.
    path->resetPoint = path->startPoint;
    path->last = -1;
    path->counter = 1;
    path->waypoints.clear();
    path->targetPoint = TVec2();
    path->idle = true;
}
