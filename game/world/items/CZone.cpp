// CZone: the zone's tick (walks, grass and rabbit passes), the removal of a
// member and the dissolving of the whole zone.
#include "game/world/items/CZone.h"

#include <algorithm>

#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/links/CAnimalLink.h"

namespace {

// Wild grass is a plant of the zone's grass category and id; only such grass is removed when a
// tree leaves its last zone.
bool IsWildGrass(const CItem* item) {
    return item && item->classCode == CItem::kPlant && item->category == CZone::kGrassCategory &&
           item->id == CZone::kGrassId;
}

// Nulls the caller's pointer, so a member or the rabbit list never keeps a freed guest.
void DeleteAnimal(CAnimalBase*& animal) {
    delete animal;
    animal = nullptr;
}

void DeleteOrchid(CItem*& orchid) {
    delete orchid;
    orchid = nullptr;
}

}  // namespace

CZone::Walk CZone::OrchidWalk() {
    return Walk{orchidsDone,    orchidCount,    orchidCursor, orchidTimerArmed,
                orchidSpawning, orchidDeadline, kOrchidWait,  true};
}

CZone::Walk CZone::AnimalWalk() {
    return Walk{animalsDone,    animalCount,    animalCursor, animalTimerArmed,
                animalSpawning, animalDeadline, kAnimalWait,  false};
}

// Order per tick: the grass pass, the animal walk, the orchid walk, the rabbit pass, then any
// pending orchid updates.
void CZone::Update(CMapCell* grid) {
    if (grassPending) GrassPass(grid);
    // A running walk advances by one member; otherwise a new walk starts when the visited count
    // differs from memberCount and no timer is armed.
    for (Walk walk : {AnimalWalk(), OrchidWalk()}) {
        if (walk.spawning)
            WalkStep(walk, grid);
        else if (walk.done != memberCount && !walk.armed)
            StartWalk(walk);
    }
    if (rabbitPending) RabbitPass();
    const int32_t count = std::min(memberCount, int32_t(members.size()));
    for (int32_t i = 0; i < count; ++i) {
        CZoneMember* member = members[size_t(i)];
        if (member->orchid && member->orchid->updatePending && member->cell)
            member->orchid->Update(member->cell->row, member->cell->column, grid);
    }
}

void CZone::StartWalk(Walk walk) const {
    walk.spawning = true;
    walk.deadline = gardenstate::FromNow(walk.wait);
}

void CZone::WalkStep(Walk walk, CMapCell* grid) {
    const int32_t count = std::min(memberCount, int32_t(members.size()));
    if (walk.cursor < 0 || walk.cursor >= count) {
        // Members left since the walk began: nothing is left to visit.
        walk.done = memberCount;
        walk.spawning = false;
        walk.armed = false;
        return;
    }
    CZoneMember* member = members[size_t(walk.cursor)];
    // A missing tree, or one below stage 5, holds the walk at this member without moving the
    // cursor until the tree grows.
    if (!member->tree || member->tree->stage < 5) return;
    // Each member takes at least two steps: one arms the wait, and later steps pass only once the
    // clock reaches the deadline.
    if (!walk.armed) {
        walk.armed = true;
        walk.deadline = gardenstate::FromNow(walk.wait);
        return;
    }
    if (gardenstate::Clock() < walk.deadline) return;

    // A tree never gets a second guest of the same sort, counted over every zone it belongs to,
    // and the chance falls as the zone fills.
    if (!TreeHasGuest(member->tree, walk.orchid) && ShareChancePasses(walk.count)) {
        if (walk.orchid) {
            const int32_t id = gardenstate::RandomInt(kFirstOrchidId, kLastOrchidId);
            CMapCell* cell = TreeCell(member, grid);
            if (cell) {
                if (CItem* orchid = CPlantHooks::Create(kOrchidCategory, id)) {
                    member->orchid = orchid;
                    orchid->CreateSprites(cell);
                    orchid->updatePending = true;
                    ++walk.count;
                }
            }
        } else if (CAnimalLink* link = CAnimalLink::Get()) {
            CMapCell* cell = TreeCell(member, grid);
            if (cell) {
                if (CAnimalBase* monkey = link->CreateAnimal(kAnimalMonkey)) {
                    member->animal = monkey;
                    link->CreateSprite(monkey, cell);
                    ++walk.count;
                }
            }
        }
    }
    if (walk.cursor == count - 1) {
        walk.done = memberCount;
        walk.spawning = false;
    }
    walk.armed = false;
    ++walk.cursor;
}

// Looks through every zone the tree belongs to, because a member of another zone may already carry
// the guest.
bool CZone::TreeHasGuest(CItem* tree, bool orchid) const {
    const std::vector<CZone*>* zones = CPlantHooks::ZonesOf(tree);
    if (!zones) return false;
    for (const CZone* zone : *zones) {
        if (!zone) continue;
        for (const CZoneMember* member : zone->members)
            if (member->tree == tree && (orchid ? member->orchid != nullptr : member->animal != nullptr)) return true;
    }
    return false;
}

// With a sprite the cell comes from the drawn position: each coordinate is divided by kCellPixels
// and truncated, so a position in the third cell span gives index 2.
CMapCell* CZone::TreeCell(const CZoneMember* member, CMapCell* grid) {
    if (!member->tree->sprite) return member->cell;
    const TVec2 position = member->tree->LookPosition();
    const int32_t x = int32_t(position.x / float(garden::kCellPixels));
    const int32_t y = int32_t(position.y / float(garden::kCellPixels));
    // Negative coordinates are refused because truncation would fold anything above minus one cell
    // onto index 0.
    if (position.x < 0.0f || position.y < 0.0f || !garden::IsInGrid(x, y)) return nullptr;
    return &grid[garden::CellIndex(x, y)];
}

bool CZone::ShareChancePasses(int32_t count) const {
    // The share is guests per hundred members; for example, 3 guests among 10 members gives 30,
    // which then needs a roll of 30 or more.
    const int32_t share = memberCount > 0 ? count * 100 / memberCount : 0;
    const int32_t roll = gardenstate::RandomInt(0, 100);
    if (share <= 20) return true;
    if (share <= 50) return roll >= 30;
    if (share <= 70) return roll >= 50;
    return roll >= 70;
}

// Every member rolls on its own watcher count and all of them must pass: 0 or 1 watchers always
// pass, 2 or 3 need 30, 4 to 6 need 50, 7 needs 70, and more than 7 never pass.
bool CZone::RabbitChancePasses() const {
    bool passes = true;
    for (const CZoneMember* member : members) {
        const int32_t n = CPlantHooks::WatcherCount(member->tree);
        const int32_t roll = gardenstate::RandomInt(0, 100);
        const bool memberPasses = n <= 1 || (n <= 3 && roll >= 30) || (n <= 6 && roll >= 50) || (n == 7 && roll >= 70);
        passes = passes && memberPasses;
    }
    return passes;
}

void CZone::GrassPass(CMapCell* grid) {
    // Nothing happens before grassTime; after that the pass runs once and clears grassPending
    // however many tufts it made.
    if (gardenstate::Clock() < grassTime) return;
    const int32_t count = std::min(memberCount, int32_t(members.size()));
    for (int32_t m = 0; m < count; ++m) {
        for (CMapCell* cell : members[size_t(m)]->cells) {
            const int32_t x = cell->column;
            const int32_t y = cell->row;
            // Each member cell is the top-left corner of a 2 by 2 block; a block past the grid's
            // last row or column is skipped.
            if (!garden::IsInGrid(x + 1, y + 1)) continue;
            CMapCell* block[4] = {&grid[garden::CellIndex(x, y)], &grid[garden::CellIndex(x + 1, y)],
                                  &grid[garden::CellIndex(x, y + 1)], &grid[garden::CellIndex(x + 1, y + 1)]};
            if (!std::all_of(block, block + 4, [](const CMapCell* c) { return c->occClass == CMapCell::kEmpty; }))
                continue;
            // The record is written only for grass the factory really made.
            if (!gardenstate::CreateItem(CItem::kPlant, kGrassCategory, cell, kGrassId)) continue;
            // All four cells get the grass's class, category, id and tile size, so later passes
            // see the block as taken.
            for (CMapCell* c : block) {
                c->occClass = CMapCell::kPlant;
                c->occCategory = kGrassCategory;
                c->occId = kGrassId;
                c->occSize = garden::kSizeTile;
            }
            if (CItem* grass = cell->GetItem(0)) {
                grass->CreateSprites(cell);
                grass->updatePending = true;
            }
            CPathManager::StampFootprint(x, y, cell, 100, 0);
            CPathManager::StampFootprint(x, y, cell, 102, 1);
            CPathManager::StampFootprint(x, y, cell, 11, 2);
        }
    }
    grassPending = false;
}

void CZone::RabbitPass() {
    if (gardenstate::Clock() < rabbitTime) return;
    CAnimalLink* link = CAnimalLink::Get();
    const int32_t count = std::min(memberCount, int32_t(members.size()));
    for (int32_t m = 0; m < count; ++m) {
        for (CMapCell* cell : members[size_t(m)]->cells) {
            // Only cells with tree cover of 3 or more, still in this zone and without a rabbit,
            // get a roll; the chance is checked last, so cells that fail the other tests cost no
            // rolls.
            if (cell->treeCover < 3 || cell->zone != this || cell->rabbitPlaced || !RabbitChancePasses()) continue;
            CAnimalBase* rabbit = link ? link->CreateAnimal(kAnimalRabbit) : nullptr;
            if (!rabbit) continue;
            cell->rabbitPlaced = true;
            animals.push_back(rabbit);
            link->CreateSprite(rabbit, cell);
        }
    }
    rabbitPending = false;
}

bool CZone::InNoZone(CItem* tree) {
    const std::vector<CZone*>* zones = CPlantHooks::ZonesOf(tree);
    // A tree with no zone list, for example while no hook is installed, counts as being in no
    // zone.
    return !zones || zones->empty();
}

void CZone::DropZone(CItem* tree, CZone* zone) {
    std::vector<CZone*>* zones = CPlantHooks::ZonesOf(tree);
    if (!zones) return;
    auto found = std::find(zones->begin(), zones->end(), zone);
    if (found != zones->end()) zones->erase(found);
}

void CZone::RemoveWildGrass(CMapCell* cell, CMapCell* grid, int32_t layer) {
    CItem* grass = cell->GetItem(1);
    if (IsWildGrass(grass)) CPlantHooks::RemoveFromCells(grass, cell->row, cell->column, grid, layer);
}

void CZone::RemoveMember(CItem* tree, CMapCell* grid) {
    auto found = std::find_if(members.begin(), members.end(), [tree](const CZoneMember* m) { return m->tree == tree; });
    if (found == members.end()) return;
    CZoneMember* member = *found;
    // The zone is dropped from the tree before InNoZone runs, so a tree whose only zone was this
    // one loses its wild grass.
    DropZone(tree, this);
    member->cell = nullptr;
    DeleteOrchid(member->orchid);
    DeleteAnimal(member->animal);
    const bool inNoZone = InNoZone(tree);
    for (CMapCell* cell : member->cells) {
        if (cell->treeCover >= 3) --denseCells;
        if (inNoZone) RemoveWildGrass(cell, grid, 1);
    }
    member->cells.clear();
    --memberCount;
    delete member;
    members.erase(found);
}

void CZone::Dissolve(CMapCell* grid, int32_t layer) {
    // Two passes: the first unlinks every member's cells and zone entry, and the second frees the
    // members with their orchids and monkeys.
    if (!members.empty()) {
        for (CZoneMember* member : members) {
            DropZone(member->tree, this);
            const bool inNoZone = InNoZone(member->tree);
            for (CMapCell* cell : member->cells) {
                // A cell is cleared only if it still points at this zone; its rabbit flag is reset
                // so that a later zone may place a rabbit there.
                if (cell->zone == this) {
                    cell->zone = nullptr;
                    cell->rabbitPlaced = false;
                }
                if (inNoZone) RemoveWildGrass(cell, grid, layer);
            }
            member->cells.clear();
        }
        for (CZoneMember* member : members) {
            member->cell = nullptr;
            // The member owns its guests; one left behind could never be
            // drawn or freed again, so they go with it in every case.
            DeleteOrchid(member->orchid);
            DeleteAnimal(member->animal);
            member->tree = nullptr;
            delete member;
        }
        members.clear();
    }
    // Rabbits belong to the zone, not to its members, so they are freed last, even when the zone
    // had no members left.
    for (CAnimalBase*& rabbit : animals) DeleteAnimal(rabbit);
    animals.clear();
}
