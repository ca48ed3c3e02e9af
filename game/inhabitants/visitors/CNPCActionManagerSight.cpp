// A visitor's look ahead: the view and near rectangles, the scan for items
// to react to or to use, and the free cells beside a chosen target with the
// bench seats.
#include <cmath>

#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace {

bool IsCan(int32_t id) { return id == CItemBuild::kTrashCan || id == CItemBuild::kRecyclingCan; }

// Whether (x, y) lies in the rectangle from start to end, whichever way it runs.
bool Inside(const TVec2 r[2], int32_t x, int32_t y) {
    // Normalising the corners accepts a rectangle whose end lies left of or above its start, as
    // the Left and Back facings produce. Example: corners (10,5) and (5,9) give x 5..10 and y
    // 5..9, with both bounds inclusive.
    const float lx = std::min(r[0].x, r[1].x), hx = std::max(r[0].x, r[1].x);
    const float ly = std::min(r[0].y, r[1].y), hy = std::max(r[0].y, r[1].y);
    return float(x) >= lx && float(x) <= hx && float(y) >= ly && float(y) <= hy;
}

// The range from a to b inclusive, stepping towards b.
template <typename F>
void Walk(int32_t a, int32_t b, F&& f) {
    // The callback returns false to stop early. The end value b is always visited, and a == b
    // visits that one value. Example: Walk(3, 1, f) calls f(3), f(2), f(1).
    const int32_t step = a <= b ? 1 : -1;
    for (int32_t v = a;; v += step) {
        if (!f(v)) return;
        if (v == b) return;
    }
}

}  // namespace

// Turns the body position into a cell by dividing by the cell size in pixels. It then builds the
// view and near rectangles for the current facing and prunes candidates that are no longer seen.
// It scans for new ones only while no target is held, and returns whether a target exists
// afterwards.
bool CNPCActionManager::LookAhead(CMapCell* cells, CNpc* v) {
    const TVec2 at = v->BodyPosition();
    const int32_t cx = int32_t(at.x / float(garden::kCellPixels));
    const int32_t cy = int32_t(at.y / float(garden::kCellPixels));
    // Facing is refreshed before the switch so that the rectangles follow the visitor's current
    // direction.
    v->UpdateFacing();
    TVec2 view[2], nearRect[2];
    auto set = [&](int32_t vx0, int32_t vy0, int32_t vx1, int32_t vy1, int32_t nx0, int32_t ny0, int32_t nx1,
                   int32_t ny1) {
        view[0] = TVec2(float(vx0), float(vy0));
        view[1] = TVec2(float(vx1), float(vy1));
        nearRect[0] = TVec2(float(nx0), float(ny0));
        nearRect[1] = TVec2(float(nx1), float(ny1));
    };
    // Example: facing Front at cell (20,30) gives a view from (14,30) to (25,35) and a near
    // rectangle from (19,30) to (21,32). Back mirrors the rows upward, and Right and Left swap the
    // roles of x and y. The first corner always sits on the visitor's own row or column, so the
    // scan walks outward from it.
    switch (v->look.facing) {
        case CNpc::kBack:
            set(cx - 6, cy, cx + 5, cy - 5, cx - 1, cy, cx + 1, cy - 2);
            break;
        case CNpc::kFront:
            set(cx - 6, cy, cx + 5, cy + 5, cx - 1, cy, cx + 1, cy + 2);
            break;
        case CNpc::kRight:
            set(cx, cy - 6, cx + 5, cy + 5, cx, cy - 1, cx + 2, cy + 1);
            break;
        case CNpc::kLeft:
            set(cx, cy - 6, cx - 5, cy + 5, cx, cy - 1, cx - 2, cy + 1);
            break;
        // An unknown facing collapses both rectangles to cell (0,0), so the scan looks at that one
        // cell only.
        default:
            set(0, 0, 0, 0, 0, 0, 0, 0);
            break;
    }
    // Kept candidates are checked against the fresh rectangles first. The empty loop keeps
    // dropping unseen ones until DropNextUnseenCandidate returns true.
    if (!v->HasNoCandidates()) {
        v->UpdateCandidateVisibility(view[0], view[1], nearRect[0], nearRect[1], cells);
        while (!v->DropNextUnseenCandidate()) {
        }
    }
    // A target that is already held suppresses scanning and choosing entirely.
    if (!v->wishes.target) {
        ScanForTargets(view, nearRect, cells, v);
        if (!v->HasNoCandidates()) v->ChooseTarget();
    }
    return v->wishes.target != nullptr;
}

// Returns true only when the need or trash-can mode adds a candidate, and that first hit ends both
// walks. In wandering mode every passing item is added but found stays false, so the whole view is
// scanned and false is returned.
bool CNPCActionManager::ScanForTargets(const TVec2 view[2], const TVec2 nearRect[2], CMapCell* cells, CNpc* v) {
    if (!cells) return false;
    bool found = false;
    // Columns from the view's start to its end, rows likewise (the corners
    // already run the facing's way).
    Walk(int32_t(view[0].x), int32_t(view[1].x), [&](int32_t x) {
        Walk(int32_t(view[0].y), int32_t(view[1].y), [&](int32_t y) {
            if (CPathManager::IsBlocked(1, x, y, false) || !garden::IsInGrid(x, y)) return true;
            const CMapCell* cell = &cells[garden::CellIndex(x, y)];
            // IsTargetCell filters on the cell's occupant summary before any item lookup.
            if (!IsTargetCell(cell, v->wishes.wishMode)) return true;
            // The candidate's item and position come from the anchor cell, not from the scanned
            // cell.
            CMapCell* anchor = AnchorCellOf(y, x, cells);
            CItem* item = anchor ? anchor->GetItem(0) : nullptr;
            if (!item) return true;
            const bool building = item->classCode == CItem::kBuilding;
            // Disliked or broken items pass only if the visitor wants to complain, and liked ones
            // only if it wants to contemplate. Items with attractiveness 0 skip both checks.
            if (item->attractiveness < 0 || (building && visitors::IsBrokenBuilding(item))) {
                if (!v->WantsToComplain()) return true;
            } else if (item->attractiveness > 0) {
                if (!v->WantsToContemplate()) return true;
            }
            // A building must be attractive, a decoration, a store, a bench or a can. A road among
            // them passes only when it is broken.
            if (building) {
                const bool passes = item->attractiveness != 0 || item->category == CItemBuild::kDecorations ||
                                    item->category == CItemBuild::kStores || item->id == CItemBuild::kBench ||
                                    IsCan(item->id);
                if (!passes) return true;
                if (item->id == CItemBuild::kRoad && !visitors::IsBrokenBuilding(item)) return true;
            } else if (item->classCode == CItem::kPlant && item->attractiveness == 0) {
                return true;
            }
            // Litter and roads count only when the anchor lies inside the near rectangle, not
            // merely inside the view.
            if ((item->classCode == CItem::kLitter || item->id == CItemBuild::kRoad) &&
                !Inside(nearRect, anchor->column, anchor->row))
                return true;
            // An item reached again through another of its cells already has a candidate, so it is
            // skipped.
            if (v->HasCandidateFor(item)) return true;
            const TVec2 where(float(anchor->column), float(anchor->row));
            if (v->wishes.wishMode == CNpc::kSearchingNeed) {
                if (ServesNeed(item, v->wishes.need)) {
                    v->AddCandidate(item, where, CandidateValue(v->type, item));
                    found = true;
                    return false;
                }
            } else if (v->wishes.wishMode == CNpc::kSearchingTrashCan) {
                v->AddCandidate(item, where, CandidateValue(v->type, item));
                found = true;
                return false;
            } else if (v->wishes.wishMode == CNpc::kWandering) {
                v->AddCandidate(item, where, CandidateValue(v->type, item));
            }
            return true;
        });
        return !found;
    });
    return found;
}

// Decides from the cell's occupant fields alone, and an unknown wish mode rejects every cell. In
// wandering mode a road counts unless its category is kFixed.
bool CNPCActionManager::IsTargetCell(const CMapCell* cell, int32_t wishMode) const {
    if (!cell) return false;
    switch (wishMode) {
        case CNpc::kSearchingNeed:
            return cell->occId == 60 || cell->occId == 61 || cell->occId == 62 || cell->occId == 63 ||
                   cell->occId == CItemBuild::kBench;
        case CNpc::kSearchingTrashCan:
            return IsCan(cell->occId);
        case CNpc::kWandering:
            return cell->occClass == CMapCell::kLitter || cell->occCategory == CItemBuild::kDecorations ||
                   cell->occClass == CMapCell::kPlant ||
                   (cell->occId == CMapCell::kRoadId && cell->occCategory != CItemBuild::kFixed);
        default:
            return false;
    }
}

// Takes y before x. Litter and can cells come back unchanged, as does any cell when there is no
// window state. Other cells go through PeekCell with a mode chosen by the occupant: wide for
// stores and benches, a fountain mode per fountain size, tile-below for plants outside category
// 21, and plain tile otherwise. Out-of-grid coordinates give null.
CMapCell* CNPCActionManager::AnchorCellOf(int32_t y, int32_t x, CMapCell* cells) const {
    if (!cells || !garden::IsInGrid(x, y)) return nullptr;
    CMapCell* cell = &cells[garden::CellIndex(x, y)];
    if (cell->occClass == CMapCell::kLitter || IsCan(cell->occId)) return cell;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return cell;
    const TVec2 point{float(x), float(y)};
    int32_t mode = GardenGrid::kSelectTile;
    if (cell->occCategory == CItemBuild::kStores || cell->occId == CItemBuild::kBench)
        mode = GardenGrid::kSelectWide;
    else if (cell->occId == CItemBuild::kSmallFountain)
        mode = GardenGrid::kSelectSmallFountain;
    else if (cell->occId == CItemBuild::kBigFountain)
        mode = GardenGrid::kSelectBigFountain;
    else if (cell->occClass == CMapCell::kPlant && cell->occCategory != 21)
        mode = GardenGrid::kSelectTileBelow;
    CMapCell* anchor = garden->grid.PeekCell(point, mode);
    // When the tile-below pick finds no cell or no item, the plain tile pick at the same point is
    // used instead.
    if (mode == GardenGrid::kSelectTileBelow && (!anchor || !anchor->GetItem(0)))
        anchor = garden->grid.PeekCell(point, GardenGrid::kSelectTile);
    return anchor;
}

// Returns false for a missing item or target, when no free cell is found, or when a bench has no
// free seat. Every path past the first check sets planAttempted.
bool CNPCActionManager::ChooseApproachCells(CMapCell* cells, CNpc* v, CItem* item) {
    if (!item || !v->wishes.target) return false;
    // Litter and broken roads are handled where the visitor stands: the goal becomes its own
    // position and it counts as arrived.
    if (item->classCode == CItem::kLitter || (item->id == CItemBuild::kRoad && visitors::IsBrokenBuilding(item))) {
        v->walk.goalPoint = v->BodyPosition();
        v->walk.arrivedAtGoal = true;
        v->wishes.planAttempted = true;
        return true;
    }
    const int32_t tx = int32_t(std::trunc(v->wishes.target->cell.x)),
                  ty = int32_t(std::trunc(v->wishes.target->cell.y));
    const int32_t mode = v->wishes.wishMode;
    const bool fountain = item->id == CItemBuild::kSmallFountain || item->id == CItemBuild::kBigFountain;
    int32_t rings = 1;
    // Contemplating or complaining at a non-fountain searches up to three rings outward, while
    // every other case uses one. The ring loop stops at the first ring that yields any cell, and
    // the fountain sides do not depend on r.
    if (mode == CNpc::kContemplating || mode == CNpc::kComplaining) rings = fountain ? 1 : 3;
    // Cells collected on an earlier call are reused, and the search runs only when the list is
    // empty.
    if (v->walk.approachCells.empty() && cells) {
        struct Side {
            int32_t x0, x1, y0, y1;
        };
        auto consider = [&](const Side& s) {
            for (int32_t x = s.x0; x <= s.x1; ++x)
                for (int32_t y = s.y0; y <= s.y1; ++y) {
                    if (!garden::IsInGrid(x, y)) continue;
                    const CMapCell* c = &cells[garden::CellIndex(x, y)];
                    // A cell qualifies when no visitor stands on it, it is not reserved, and its
                    // occupant is empty, a hole, litter, road or high grass. Its layer-1 path
                    // value must also not be blocked.
                    const bool ground = c->occClass == CMapCell::kEmpty || c->occClass == CMapCell::kHole ||
                                        c->occClass == CMapCell::kLitter || c->occId == CMapCell::kRoadId ||
                                        c->occId == CMapCell::kHighGrassId;
                    if (!c->visitor && !c->reserved && ground &&
                        CPathManager::GetGridValue(x, y, 1) != CPathManager::kBlocked)
                        v->walk.approachCells.emplace_back(float(x), float(y));
                }
        };
        for (int32_t r = 1; r <= rings && v->walk.approachCells.empty(); ++r) {
            std::vector<Side> sides;
            if (mode == CNpc::kContemplating || mode == CNpc::kComplaining || mode == CNpc::kDroppingLitter) {
                const auto* plant = item->classCode == CItem::kPlant && item->category != 21 ? item : nullptr;
                if (plant) {
                    // This is a ring around the two-by-two block from (tx,ty-1) to (tx+1,ty).
                    // Example: a target at (10,20) with r = 1 gives rows 18 and 21 and columns 9
                    // and 12.
                    sides = {{tx - r, tx + 1 + r, ty - r - 1, ty - r - 1},
                             {tx - r, tx - r, ty - r - 1, ty + r},
                             {tx - r, tx + 1 + r, ty + r, ty + r},
                             {tx + 1 + r, tx + 1 + r, ty - r - 1, ty + r}};
                } else if (fountain) {
                    // This is the ring just outside the n-by-n square that starts at the target.
                    // Example: a small fountain at (10,20) gives rows 19 and 24 and columns 9 and
                    // 14.
                    const int32_t n = item->id == CItemBuild::kSmallFountain ? 4 : 8;
                    sides = {{tx - 1, tx + n, ty - 1, ty - 1},
                             {tx - 1, tx - 1, ty - 1, ty + n},
                             {tx - 1, tx + n, ty + n, ty + n},
                             {tx + n, tx + n, ty - 1, ty + n}};
                } else if (IsCan(item->id)) {
                    // This is a square ring r cells around the single target cell; r = 1 is the
                    // border of the 3x3 block.
                    sides = {{tx - r, tx + r, ty - r, ty - r},
                             {tx - r, tx - r, ty - r, ty + r},
                             {tx - r, tx + r, ty + r, ty + r},
                             {tx + r, tx + r, ty - r, ty + r}};
                } else {
                    // This is a ring around the two-by-two block from (tx,ty) to (tx+1,ty+1).
                    // Example: a target at (10,20) with r = 1 gives rows 19 and 22 and columns 9
                    // and 12.
                    sides = {{tx - r, tx + 1 + r, ty - r, ty - r},
                             {tx - r, tx - r, ty - r, ty + 1 + r},
                             {tx - r, tx + 1 + r, ty + 1 + r, ty + 1 + r},
                             {tx + 1 + r, tx + 1 + r, ty - r, ty + 1 + r}};
                }
            } else if (mode == CNpc::kUsingItem && v->wishes.need == CNpc::kTired) {
                // A tired visitor using an item only considers the four cells of row ty+2,
                // starting at tx. This check precedes the general using-item case.
                sides = {{tx, tx + 3, ty + 2, ty + 2}};
            } else if (mode == CNpc::kSpendingMoney || mode == CNpc::kUsingItem) {
                // These sides form three edges around columns tx..tx+3 and rows ty..ty+1: the left
                // column, the bottom row and the right column, with no top.
                sides = {{tx - 1, tx - 1, ty, ty + 2}, {tx - 1, tx + 4, ty + 2, ty + 2}, {tx + 4, tx + 4, ty, ty + 2}};
            }
            for (const Side& side : sides) consider(side);
        }
        // With no free cell anywhere, the need is cleared to kNoNeed.
        if (v->walk.approachCells.empty()) {
            v->wishes.planAttempted = true;
            v->wishes.need = CNpc::kNoNeed;
            return false;
        }
    }
    // The goal is chosen before the bench check, so a full bench still leaves a goal point set
    // while the method returns false.
    v->ChooseGoalPoint();
    if (item->id == CItemBuild::kBench) {
        auto* bench = dynamic_cast<CItemBuild*>(item);
        if (bench) {
            int32_t seat = 0;
            // useStateA 3 means both seats are free, and a roll below 50 takes seat 1 and records
            // it. The next visitor takes the other seat and sets the state to 0, after which
            // visitors fail. Example: 3 → seat 1 and state 1 → seat 2 and state 0. Other values
            // assign no seat but still succeed.
            switch (bench->useStateA) {
                case 0:
                    v->wishes.planAttempted = true;
                    return false;
                case 3:
                    seat = CGardenTime::Roll(0, 100) < 50 ? 1 : 2;
                    bench->useStateA = seat;
                    break;
                case 1:
                    seat = 2;
                    bench->useStateA = 0;
                    break;
                case 2:
                    seat = 1;
                    bench->useStateA = 0;
                    break;
                default:
                    break;
            }
            if (seat) {
                bench->useStateB = seat;
                v->service.seat = seat;
            }
        }
    }
    v->wishes.planAttempted = true;
    return true;
}
