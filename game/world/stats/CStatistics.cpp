// The garden's counters: event rules, percents, the week roll-over and the
// reading by statistic id.
#include "game/world/stats/CStatistics.h"

#include "game/world/grid/ItemClass.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CVisitorLink.h"

namespace {

// What an unlocked shop item counts as, by its kind: seed packets and
// sprouts by the plant they grow (flowers 20, trees 21, bushes 22),
// decorations by building category 30 (the statues, ids 47 to 49, and the
// fountains). Grass seed counts as no plant good; the items a new garden
// offers are never unlocked and count for nothing.
constexpr int32_t kFlowerPlant = 20;
// These plant categories are the same numbers CountPlant tests as 20, 21 and 22. The statue ids
// match CountBuilding's 47 to 49 range and CBuildingCounts::kStatueKinds.
constexpr int32_t kTreePlant = 21;
constexpr int32_t kBushPlant = 22;
constexpr int32_t kDecorationBuilding = 30;
constexpr int32_t kFirstStatue = 47;
constexpr int32_t kLastStatue = 49;

}  // namespace

// The constructor is private, so this first-use record is the only CStatistics the program can
// get.
CStatistics& CStatistics::Instance() {
    static CStatistics* instance = new CStatistics();  // lives as long as the program
    return *instance;
}

// Assigning a default-built record returns every field to its initializer: roadPieces goes back to
// -kFixedRoadPieces, the shop goes back to its two starting plant goods, and week and newWeek go
// back to 0 and false.
void CStatistics::Reset() { *this = CStatistics(); }

void CStatistics::UpdateScore() {
    CVisitorLink* visitors = CVisitorLink::Get();
    // score changes only when this runs; between calls it keeps the last total read.
    score = visitors ? visitors->GetSaveValues().totalWish : 0;
}

int32_t CStatistics::Percent(int32_t numerator, int32_t denominator) {
    // The zero test spares the division. Widening to 64 bits keeps numerator x 100 from
    // overflowing. For example, Percent(2, 3) = 200 / 3 = 66.
    if (numerator == 0 || denominator == 0) return 0;
    return int32_t(int64_t(numerator) * 100 / denominator);
}

// A kind enters the kind counters with its first one and leaves them only
// when its last counted one goes: a removal the counts never saw (a count
// already 0) changes no kind counter.
void CStatistics::CountKind(int32_t* perKind, int32_t* kindCounter, int32_t* allKinds, int32_t step) {
    // The post-increment tests the old count. The first tulip takes its count from 0 to 1 and
    // raises both kind counters; the second takes it from 1 to 2 and changes nothing. Removals go
    // 2 to 1 (no change), then 1 to 0 (both kind counters drop).
    if (step > 0) {
        if ((*perKind)++ == 0) {
            ++*kindCounter;
            ++*allKinds;
        }
    } else if (*perKind > 0 && --*perKind == 0) {
        --*kindCounter;
        --*allKinds;
    }
}

void CStatistics::CountPlant(int32_t category, int32_t id, int32_t step) {
    CPlantCounts& p = plants;
    // grown moves for every call, even an unmatched category or an id out of range. For example,
    // category 20 with id 85 also counts flowersPerKind[5], while id 88 counts in grown only.
    p.grown += step;
    if (category == 20 && id >= 80 && id < 80 + CPlantCounts::kFlowerKinds) {
        p.flowers += step;
        CountKind(&p.flowersPerKind[id - 80], &p.flowerKinds, &p.kinds, step);
    } else if (category == 21 && id >= 90 && id < 90 + CPlantCounts::kTreeKinds) {
        p.trees += step;
        CountKind(&p.treesPerKind[id - 90], &p.treeKinds, &p.kinds, step);
    } else if (category == 22 && id >= 100 && id < 100 + CPlantCounts::kBushKinds) {
        p.bushes += step;
        CountKind(&p.bushesPerKind[id - 100], &p.bushKinds, &p.kinds, step);
    }
}

void CStatistics::CountBuilding(int32_t id, int32_t step) {
    CBuildingCounts& b = buildings;
    // Ids are tested in order and any other id counts nothing. Statues and fountains both feed
    // decorations and decorationKinds, so decorationKinds equals statueKinds plus fountainKinds.
    if (id == 51) {
        b.roadPieces += step;
    } else if (id == 53) {
        b.trashCans += step;
    } else if (id == 54) {
        b.recyclingCans += step;
    } else if (id >= 47 && id <= 49) {
        b.statues += step;
        b.decorations += step;
        CountKind(&b.statuesPerKind[id - 47], &b.statueKinds, &b.decorationKinds, step);
    } else if (id == 40 || id == 41) {
        b.fountains += step;
        b.decorations += step;
        CountKind(&b.fountainsPerKind[id - 40], &b.fountainKinds, &b.decorationKinds, step);
    }
}

void CStatistics::OnPlantDied() {
    // Both dead counters move together. thisWeek.deadPlants can go below 0 when a plant that died
    // in an earlier week is dug up after the roll-over.
    ++thisWeek.deadPlants;
    ++plants.dead;
}

void CStatistics::OnDeadPlantDugUp() {
    --thisWeek.deadPlants;
    --plants.dead;
}

void CStatistics::OnVisitorEntered() {
    // inPark falls again in OnVisitorLeft; entered only rises.
    ++visitors.inPark;
    ++visitors.entered;
    ++thisWeek.visitorsEntered;
}

void CStatistics::OnVisitorLeft(int32_t happiness) {
    --visitors.inPark;
    ++visitors.left;
    ++thisWeek.visitorsLeft;
    if (happiness > 0) {
        ++visitors.satisfied;
        ++thisWeek.satisfied;
    }
    // Both percents are recomputed from the running counts at each leave. For example, 3 satisfied
    // of 4 left gives 75. The week's percent starts again from 0 at the roll-over.
    visitors.satisfactionPercent = Percent(visitors.satisfied, visitors.left);
    thisWeek.satisfactionPercent = Percent(thisWeek.satisfied, thisWeek.visitorsLeft);
}

void CStatistics::OnDislike(Dislike what) {
    // Road and decoration complaints are counted for all time only; the week records have no field
    // for them.
    switch (what) {
        case Dislike::kPlant:
            ++visitors.plantComplaints;
            ++thisWeek.plantComplaints;
            break;
        case Dislike::kLitter:
            ++visitors.litterComplaints;
            ++thisWeek.litterComplaints;
            break;
        case Dislike::kRoad:
            ++visitors.roadComplaints;
            break;
        case Dislike::kDecoration:
            ++visitors.decorationComplaints;
            break;
    }
}

void CStatistics::OnGarbageThrown(bool intoRecyclingCan) {
    ++visitors.garbageThrown;
    ++thisWeek.garbageThrown;
    if (intoRecyclingCan) {
        ++visitors.garbageRecycled;
        ++thisWeek.garbageRecycled;
    }
    // For example, 1 recycled of 3 thrown gives 33 for both the all-time and the week percent.
    visitors.recyclingPercent = Percent(visitors.garbageRecycled, visitors.garbageThrown);
    thisWeek.recyclingPercent = Percent(thisWeek.garbageRecycled, thisWeek.garbageThrown);
}

void CStatistics::OnShopUnlock(const char* itemName) {
    // Unknown names and items with start set count nothing. Each bool adds 0 or 1. A flower also
    // counts as a plant good, and a fountain raises decorations but not statues.
    const catalogue::Item* item = catalogue::Find(itemName);
    if (!item || item->start) return;
    const bool flower = item->plantCategory == kFlowerPlant;
    const bool tree = item->plantCategory == kTreePlant;
    const bool bush = item->plantCategory == kBushPlant;
    const bool decoration = item->classCode == itemclass::kBuilding && item->category == kDecorationBuilding;
    shop.plantGoods += flower || tree || bush;
    shop.flowerSeeds += flower;
    shop.treeSprouts += tree;
    shop.bushSeeds += bush;
    shop.statues += decoration && item->id >= kFirstStatue && item->id <= kLastStatue;
    shop.decorations += decoration;
}

void CStatistics::RollOverWeek() {
    // visitorsLeft, satisfied and the garbage counts are not carried over; only the percents made
    // from them are. newWeek is left as it was.
    ++week;
    // What last week keeps of this week; the new week counts from 0.
    lastWeek.visitorsEntered = thisWeek.visitorsEntered;
    lastWeek.satisfactionPercent = thisWeek.satisfactionPercent;
    lastWeek.litterComplaints = thisWeek.litterComplaints;
    lastWeek.plantComplaints = thisWeek.plantComplaints;
    lastWeek.recyclingPercent = thisWeek.recyclingPercent;
    lastWeek.deadPlants = thisWeek.deadPlants;
    thisWeek = CWeekCounts();
}

int32_t CStatistics::GetById(int32_t id) const {
    // These are statistic ids, unrelated to the building ids in CountBuilding. Ids 39 and 37 read
    // all-time values, and the percents and complaints read this week's.
    switch (id) {
        case 24:
            return plants.flowers;
        case 25:
            return plants.flowerKinds;
        case 26:
            return plants.trees;
        case 27:
            return plants.treeKinds;
        case 28:
            return plants.bushes;
        case 29:
            return plants.bushKinds;
        case 30:
            return buildings.roadPieces;
        case 31:
            return buildings.statues;
        case 32:
            return buildings.statueKinds;
        case 33:
            return buildings.fountains;
        case 34:
            return buildings.fountainKinds;
        case 35:
            return buildings.decorationKinds;
        case 36:
            return plants.kinds;
        case 37:
            return plants.dead;
        case 38:
            return thisWeek.visitorsEntered;
        case 39:
            return visitors.inPark;
        case 40:
            return thisWeek.satisfactionPercent;
        case 41:
            return thisWeek.litterComplaints;
        case 42:
            return thisWeek.plantComplaints;
        case 43:
            return thisWeek.recyclingPercent;
        case 44:
            return thisWeek.deadPlants;
        case 45:
            return week;
        default:
            return -1;
    }
}
