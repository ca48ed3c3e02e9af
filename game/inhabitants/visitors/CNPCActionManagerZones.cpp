// The sixteen visitor zones, their four places each with the places' cell
// lists and ranking, the zone pick, the random place cell and a wandering
// visitor's goal.
#include <algorithm>
#include <utility>

#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// All four bounds are inclusive cell indices.
struct Rect {
    int32_t left, right, top, bottom;
};

// The four parts of a rectangle, split at its middle column and row.
void Split(const Rect& r, Rect parts[4]) {
    // Midpoints truncate. Example: columns 2..37 give mx = 19, splitting into 2..19 and 20..37.
    const int32_t mx = int32_t((r.left + r.right) * 0.5), my = int32_t((r.top + r.bottom) * 0.5);
    parts[0] = {r.left, mx, r.top, my};
    parts[1] = {mx + 1, r.right, r.top, my};
    parts[2] = {r.left, mx, my + 1, r.bottom};
    parts[3] = {mx + 1, r.right, my + 1, r.bottom};
}

// Corner order is top-left, top-right, bottom-left, bottom-right. RectOf and ZonesOfCell read only
// corners 0 and 3.
void SetCorners(TVec2 corners[4], const Rect& r) {
    corners[0] = TVec2(float(r.left), float(r.top));
    corners[1] = TVec2(float(r.right), float(r.top));
    corners[2] = TVec2(float(r.left), float(r.bottom));
    corners[3] = TVec2(float(r.right), float(r.bottom));
}

Rect RectOf(const TVec2 corners[4]) {
    return {int32_t(corners[0].x), int32_t(corners[3].x), int32_t(corners[0].y), int32_t(corners[3].y)};
}

// The list a layer-1 path-grid code files a cell under; -1 for none.
int32_t ListOfCode(int32_t code) {
    // Several codes share a list, and any code not named here leaves the cell unlisted.
    switch (code) {
        case 1:
        case 2:
            return 0;
        case 9:
        case 100:
        case 103:
            return 1;
        case 150:
            return 2;
        case 151:
            return 3;
        default:
            return -1;
    }
}

bool IsRoad(const CItem* item) { return item && item->id == CMapCell::kRoadId; }

}  // namespace

// The fixed area splits into four quarters, each into four zones (16 in total), and each zone into
// four places. Zone z owns places 4z..4z+3. Example: quarter 0 (columns 2..37, rows 4..39) gives
// zone 0 columns 2..19 and rows 4..21, and that zone's place 0 columns 2..10 and rows 4..12.
void CNPCActionManager::BuildZones() {
    const Rect quarters[4] = {{2, 37, 4, 39}, {38, 73, 4, 39}, {2, 37, 40, 76}, {38, 73, 40, 76}};
    for (int32_t q = 0; q < 4; ++q) {
        Rect zones[4];
        Split(quarters[q], zones);
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t z = 4 * q + i;
            SetCorners(zoneCorners[z], zones[i]);
            Rect places[4];
            Split(zones[i], places);
            for (int32_t j = 0; j < 4; ++j) SetCorners(placeRecords[4 * z + j].corners, places[j]);
        }
    }
}

// Every size becomes -1 and the places are listed in natural order.
void CNPCActionManager::ResetPlaceRanking() {
    for (int32_t z = 0; z < kZones; ++z)
        for (int32_t r = 0; r < 4; ++r) placeRanking[z][r] = PlaceRank{{-1, -1, -1, -1}, 4 * z + r};
}

// Rebuilds every place's lists from layer 1 of the path grid. Without a window state the lists
// stay empty with zero counts. The ranking is reset here, so sizes come back only after
// RankZonePlaces or RankAllPlaces runs.
void CNPCActionManager::BuildPlaceLists() {
    ResetPlaceRanking();
    CGameWindowState* garden = CGameWindowState::Instance();
    for (int32_t p = 0; p < kPlaces; ++p) {
        PlaceRecord& place = placeRecords[p];
        for (int32_t list = 0; list < 4; ++list) {
            place.lists[list].clear();
            placeCellCounts[p][list] = 0;
        }
        if (!garden) continue;
        const Rect r = RectOf(place.corners);
        for (int32_t x = r.left; x <= r.right; ++x)
            for (int32_t y = r.top; y <= r.bottom; ++y) {
                const int32_t list = ListOfCode(CPathManager::GetGridValue(x, y, 1));
                if (list < 0) continue;
                place.lists[list].push_back(garden->grid.GetCell(x, y));
                ++placeCellCounts[p][list];
            }
    }
}

// This is a selection sort of the zone's places by list-0 count, descending. The strict > keeps
// the lower index first on ties, and each rank row copies all four counts and the place index.
void CNPCActionManager::RankZonePlaces(int32_t place) {
    const int32_t z = place / 4;
    if (z < 0 || z >= kZones) return;
    bool ranked[4] = {false, false, false, false};
    for (int32_t r = 0; r < 4; ++r) {
        int32_t best = -1;
        for (int32_t i = 0; i < 4; ++i) {
            if (ranked[i]) continue;
            if (best < 0 || placeCellCounts[4 * z + i][0] > placeCellCounts[4 * z + best][0]) best = i;
        }
        ranked[best] = true;
        PlaceRank& entry = placeRanking[z][r];
        for (int32_t list = 0; list < 4; ++list) entry.sizes[list] = placeCellCounts[4 * z + best][list];
        entry.place = 4 * z + best;
    }
}

// Passes each zone's first place, since RankZonePlaces derives the zone as place / 4.
void CNPCActionManager::RankAllPlaces() {
    for (int32_t z = 0; z < kZones; ++z) RankZonePlaces(4 * z);
}

// Writes its result into cellClasses instead of returning it, as the list index used by
// UpdatePlaces. An item1 that matches none of the final branches leaves cellClasses as it was.
void CNPCActionManager::ClassifyCell(CMapCell* cell) {
    if (!cell) return;
    const CItem* item1 = cell->GetItem(1);
    const CItem* item2 = cell->GetItem(2);
    // For a non-road building, the class comes from the layer beneath it: a hole gives 2, a road
    // 0, and anything else 1.
    auto underLayer = [this, cell]() {
        if (cell->underClass == CMapCell::kHole)
            cellClasses = 2;
        else if (cell->underId == CMapCell::kRoadId)
            cellClasses = 0;
        else
            cellClasses = 1;
    };
    if (!item1) {
        if (cell->occClass == CMapCell::kBuilding && cell->occId != CMapCell::kRoadId)
            underLayer();
        else
            cellClasses = 1;
        return;
    }
    // When a second item is present, only item1 decides the class.
    if (item2) {
        cellClasses = IsRoad(item1) ? 0 : (item1->classCode == CItem::kHole ? 2 : 1);
        return;
    }
    if (item1->classCode == CItem::kBuilding && !IsRoad(item1))
        underLayer();
    else if (item1->classCode == CItem::kHole)
        cellClasses = 2;
    else if (IsRoad(item1))
        cellClasses = 0;
    else if (item1->classCode == CItem::kPlant)
        cellClasses = 3;
}

// A cell without an item is first replaced by the cell SelectTargetCell picks for it. For each
// place, every cell the item covers is filed under a list. The first covered cell takes
// cellClasses as it stands, and only later non-road building cells are reclassified.
void CNPCActionManager::UpdatePlaces(CMapCell* cell, bool added) {
    if (!cell) return;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return;
    if (!cell->GetItem(0)) {
        CMapCell* selected =
            CGameLogic::Instance()->SelectTargetCell(garden->grid, TVec2(float(cell->column), float(cell->row)), cell);
        if (selected) cell = selected;
    }
    CItem* item = cell->GetItem(0);
    if (!item) return;
    for (int32_t p = 0; p < kPlaces; ++p) {
        PlaceRecord& place = placeRecords[p];
        const Rect r = RectOf(place.corners);
        std::vector<std::pair<CMapCell*, int32_t>> entries;
        for (int32_t x = r.left; x <= r.right; ++x)
            for (int32_t y = r.top; y <= r.bottom; ++y) {
                if (!item->ContainsCell(cell->row, cell->column, y, x)) continue;
                CMapCell* covered = garden->grid.GetCell(x, y);
                if (!entries.empty() && covered->occClass == CMapCell::kBuilding && covered->occId != CMapCell::kRoadId)
                    ClassifyCell(covered);
                entries.emplace_back(covered, cellClasses);
            }
        if (entries.empty()) continue;
        // Adding appends the cell. Removing erases the first matching pointer and skips any absent
        // one, so the counts stay in step with the lists.
        for (const auto& [covered, list] : entries) {
            if (list < 0 || list > 3) continue;
            std::vector<CMapCell*>& cells = place.lists[list];
            if (added) {
                cells.push_back(covered);
                ++placeCellCounts[p][list];
            } else {
                auto it = std::find(cells.begin(), cells.end(), covered);
                if (it == cells.end()) continue;
                cells.erase(it);
                --placeCellCounts[p][list];
            }
        }
        // A road changes the ranking of its own zone only.
        if (IsRoad(item)) RankZonePlaces(p);
    }
}

// Zones are ranked by the type's attractiveness, descending, and the downward scan with >= gives
// ties to the lower-numbered zone. Walking that ranking, each zone gets a roll against a chance
// set by its visitor count. A zone with zero attractiveness is never picked this way, and the
// top-ranked zone is the fallback.
int32_t CNPCActionManager::PickZone(int32_t type, int32_t currentZone) {
    const int32_t t = type >= 0 && type < 4 ? type : 0;
    int32_t ranked[kZones];
    bool placed[kZones] = {};
    for (int32_t rank = 0; rank < kZones; ++rank) {
        int32_t best = -1;
        int32_t bestValue = 0;
        for (int32_t z = kZones - 1; z >= 0; --z) {
            if (placed[z]) continue;
            if (best < 0 || zoneAttractiveness[t][z] >= bestValue) {
                best = z;
                bestValue = zoneAttractiveness[t][z];
            }
        }
        placed[best] = true;
        ranked[rank] = best;
    }
    int32_t chosen = -1;
    for (int32_t i = 0; i < kZones && chosen < 0; ++i) {
        const int32_t z = ranked[i];
        const int32_t roll = CGardenTime::Roll(0, 100);
        const int32_t n = zoneVisitorCount[z];
        int32_t chance = 0;
        if (n <= values.maxNpcInPlace[0])
            chance = values.chancePlace[0];
        else if (values.minNpcInPlace[1] <= n && n <= values.maxNpcInPlace[1])
            chance = values.chancePlace[1];
        else if (values.minNpcInPlace[2] <= n && n <= values.maxNpcInPlace[2])
            chance = values.chancePlace[2];
        else if (n >= values.minNpcInPlace[3])
            chance = values.chancePlace[3];
        if (roll < chance && zoneAttractiveness[t][z] != 0) chosen = z;
    }
    if (chosen < 0) chosen = ranked[0];
    // Visitor counts move only when the zone actually changes, and an invalid current zone is not
    // decremented.
    if (chosen != currentZone) {
        ++zoneVisitorCount[chosen];
        if (currentZone >= 0 && currentZone < kZones) --zoneVisitorCount[currentZone];
    }
    return chosen;
}

// Fields 0..3 are the list sizes and field 4 is the place index. Bad arguments give -1, and the
// sizes are also -1 after a reset.
int32_t CNPCActionManager::GetPlaceRankField(int32_t zone, int32_t rank, int32_t field) const {
    if (zone < 0 || zone >= kZones || rank < 0 || rank > 3 || field < 0 || field > 4) return -1;
    const PlaceRank& entry = placeRanking[zone][rank];
    return field == 4 ? entry.place : entry.sizes[field];
}

// Finds the lowest non-negative, non-blocked layer-1 code over the zone's four places, starting at
// 151, so 151 means none lower was found.
int32_t CNPCActionManager::GetZoneMinGridCode(int32_t zone) const {
    int32_t best = 151;
    if (zone < 0 || zone >= kZones) return best;
    for (int32_t p = 4 * zone; p < 4 * zone + 4; ++p) {
        const Rect r = RectOf(placeRecords[p].corners);
        for (int32_t x = r.left; x <= r.right; ++x)
            for (int32_t y = r.top; y <= r.bottom; ++y) {
                const int32_t code = CPathManager::GetGridValue(x, y, 1);
                if (code != CPathManager::kBlocked && code >= 0 && code < best) best = code;
            }
    }
    return best;
}

// Takes the first non-empty list in order 0..3, shuffles it in place and returns its front. The
// shuffled order persists in the list.
CMapCell* CNPCActionManager::RandomPlaceCell(int32_t place) {
    if (place < 0 || place >= kPlaces) return nullptr;
    for (std::vector<CMapCell*>& cells : placeRecords[place].lists) {
        if (cells.empty()) continue;
        for (int32_t i = int32_t(cells.size()) - 1; i > 0; --i)
            std::swap(cells[size_t(i)], cells[size_t(CGardenTime::Roll(0, i))]);
        return cells.front();
    }
    return nullptr;
}

// The starting rank is the visitor's visit counter for the chosen zone. Each rank rolls against
// 85, or against 10 when the zone floor is 1 and the rank has no list-0 cells. A hit with list-0
// cells keeps the previous place; a hit without them takes the first rank that has cells, or rank
// 3. A miss takes the current rank if it has any cells. If the loop never picks, rank 0's place
// stands.
TVec2 CNPCActionManager::PickWanderGoal(CNpc* visitor) {
    CNpc& v = *visitor;
    const int32_t z = PickZone(v.type, v.walk.zone);
    v.walk.zone = z;
    v.walk.zoneFloor = GetZoneMinGridCode(z);
    int32_t i = v.walk.zoneVisits[z];
    int32_t chosen = GetPlaceRankField(z, 0, 4);
    bool chosenInLoop = false;
    int32_t threshold = 85;
    auto hasCells = [&](int32_t rank) {
        for (int32_t list = 0; list < 4; ++list)
            if (GetPlaceRankField(z, rank, list) > 0) return true;
        return false;
    };
    while (i < 4) {
        const int32_t r = CGardenTime::Roll(0, 100);
        const bool roads = GetPlaceRankField(z, i, 0) > 0;
        threshold = v.walk.zoneFloor == 1 && !roads ? 10 : 85;
        if (r < threshold) {
            if (roads) {
                chosen = v.walk.zonePlace;
            } else {
                int32_t rank = 0;
                while (rank < 3 && !hasCells(rank)) ++rank;
                chosen = GetPlaceRankField(z, rank, 4);
            }
            chosenInLoop = true;
            break;
        }
        if (hasCells(i)) {
            chosen = GetPlaceRankField(z, i, 4);
            chosenInLoop = true;
            break;
        }
        v.walk.zoneVisits[z] = v.walk.zoneVisits[z] >= 3 ? 0 : i + 1;
        ++i;
    }
    // After a pick, the counter resets to 0 when the low threshold was used or three visits are
    // reached, and otherwise points at the next rank.
    if (chosenInLoop) v.walk.zoneVisits[z] = threshold == 10 || v.walk.zoneVisits[z] >= 3 ? 0 : i + 1;
    v.walk.zonePlace = chosen;
    v.walk.goalsInZone = 1;
    if (CMapCell* goal = RandomPlaceCell(chosen)) return garden::CellCentre(goal->column, goal->row);
    // A place without a listed cell: its middle cell.
    const PlaceRecord& place = placeRecords[chosen >= 0 && chosen < 64 ? chosen : 0];
    const int32_t cx = int32_t((place.corners[0].x + place.corners[3].x) / 2);
    const int32_t cy = int32_t((place.corners[0].y + place.corners[3].y) / 2);
    return garden::CellCentre(cx, cy);
}
