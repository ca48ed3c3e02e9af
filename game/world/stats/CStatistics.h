#pragma once
// CStatistics: the garden's counters (what grows and stands in the park, who
// visits and how they feel, complaints, garbage, shop unlocks), written by the
// parts of the game as events happen and read by the certificate rules, the
// unlock messages, the statistics overview and the save file. It counts and
// never decides anything.
//
// One record for the program, created on first use. The counters are plain
// public data in a few records by concern (plants, buildings, shop unlocks,
// visitors, this week and last week), which the save file reads and writes
// directly; the event
// operations below hold the counting rules so that every writer applies
// them alike. Reset brings a new garden back to the initial values. Main
// thread only; includes nothing of media or the toolkit (the score reads the
// visitor link).
#include <cstdint>

// What grows in the garden: the full-grown flowers, trees and bushes, all and
// by kind (a kind counts once it has one grown plant), and the dead plants
// still standing.
struct CPlantCounts {
    static constexpr int32_t kFlowerKinds = 8;  // flower ids 80 to 87
    static constexpr int32_t kTreeKinds = 5;    // tree ids 90 to 94
    static constexpr int32_t kBushKinds = 3;    // bush ids 100 to 102

    int32_t grown = 0;
    int32_t flowers = 0;
    int32_t trees = 0;
    int32_t bushes = 0;
    int32_t kinds = 0;
    int32_t flowersPerKind[kFlowerKinds] = {};
    int32_t flowerKinds = 0;
    int32_t treesPerKind[kTreeKinds] = {};
    int32_t treeKinds = 0;
    int32_t bushesPerKind[kBushKinds] = {};
    int32_t bushKinds = 0;
    int32_t dead = 0;
};

// What stands in the garden: statues and fountains (the decorations), all and
// by kind, road pieces and the two kinds of can.
struct CBuildingCounts {
    static constexpr int32_t kStatueKinds = 3;    // building ids 47 to 49
    static constexpr int32_t kFountainKinds = 2;  // building ids 40, 41
    // The fixed park scenery lays this many road pieces, which count like
    // any other: road pieces start below zero so that they read 0 once it
    // stands.
    static constexpr int32_t kFixedRoadPieces = 19;

    int32_t statues = 0;
    int32_t fountains = 0;
    int32_t statuesPerKind[kStatueKinds] = {};
    int32_t fountainsPerKind[kFountainKinds] = {};
    int32_t fountainKinds = 0;
    int32_t statueKinds = 0;
    int32_t decorations = 0;
    int32_t decorationKinds = 0;
    int32_t roadPieces = -kFixedRoadPieces;
    int32_t trashCans = 0;
    int32_t recyclingCans = 0;
};

// The kinds of goods the shop offers, raised by each unlock; a new garden's
// shop starts with two plant goods (a flower seed and a tree sprout).
struct CShopUnlocks {
    int32_t plantGoods = 2;
    int32_t flowerSeeds = 1;
    int32_t treeSprouts = 1;
    int32_t bushSeeds = 0;
    int32_t statues = 0;
    int32_t decorations = 0;
};

// The visitors for all time: who came and went, how many left satisfied,
// their needs, their complaints by subject and the garbage they threw away.
struct CVisitorCounts {
    int32_t inPark = 0;
    int32_t entered = 0;
    int32_t left = 0;
    int32_t satisfied = 0;
    int32_t satisfactionPercent = 0;
    int32_t needsArisen = 0;
    int32_t needsUnmet = 0;
    // Of needsUnmet, those a garden loaded from a file without the needs
    // that arose brought (needsArisen counts from that load, and these
    // count as arisen besides); 0 otherwise.
    int32_t needsUnmetLoaded = 0;
    int32_t litterComplaints = 0;
    int32_t plantComplaints = 0;
    int32_t decorationComplaints = 0;
    int32_t roadComplaints = 0;
    int32_t garbageThrown = 0;
    int32_t garbageRecycled = 0;
    int32_t recyclingPercent = 0;
};

// The counts of the current week; the roll-over starts them again from 0.
struct CWeekCounts {
    int32_t visitorsEntered = 0;
    int32_t visitorsLeft = 0;
    int32_t satisfied = 0;
    int32_t satisfactionPercent = 0;
    int32_t litterComplaints = 0;
    int32_t plantComplaints = 0;
    int32_t garbageThrown = 0;
    int32_t garbageRecycled = 0;
    int32_t recyclingPercent = 0;
    // Plants that died this week, less dead plants dug up this week.
    int32_t deadPlants = 0;
};

// What the roll-over keeps of the week that ended.
struct CLastWeekCounts {
    int32_t visitorsEntered = 0;
    int32_t satisfactionPercent = 0;
    int32_t litterComplaints = 0;
    int32_t plantComplaints = 0;
    int32_t recyclingPercent = 0;
    int32_t deadPlants = 0;
};

class CStatistics {
public:
    // Things a visitor can dislike.
    enum class Dislike { kPlant, kLitter, kRoad, kDecoration };

    // Statistic ids read by the certificate rules.
    static constexpr int32_t kFirstId = 24;
    static constexpr int32_t kLastId = 45;

    static CStatistics& Instance();
    // Every field back to its initial value, for a new garden in the same run
    // (the one reset list calls it when a garden ends).
    void Reset();

    // The field with a certificate statistic id (24 to 45); -1 for any other.
    int32_t GetById(int32_t id) const;
    // The score shown by the statistics overview := the visitor manager's
    // total wish (the garden's summed attractiveness); 0 while no visitor
    // link is installed.
    void UpdateScore();

    // A flower (category 20), tree (21) or bush (22) reached its full-grown
    // stage; any other plant counts among the grown plants only.
    void OnPlantGrown(int32_t category, int32_t id) { CountPlant(category, id, +1); }
    // A full-grown plant died or was dug up alive: the mirror of OnPlantGrown.
    void OnGrownPlantGone(int32_t category, int32_t id) { CountPlant(category, id, -1); }
    void OnPlantDied();
    void OnDeadPlantDugUp();
    // A building's sprites were first made / the building was removed (road
    // 51, trash can 53, recycling can 54, statues 47-49, fountains 40-41;
    // other ids count nothing).
    void OnBuildingPlaced(int32_t id) { CountBuilding(id, +1); }
    void OnBuildingRemoved(int32_t id) { CountBuilding(id, -1); }
    void OnVisitorEntered();
    // A visitor left; happiness above 0 counts as satisfied.
    void OnVisitorLeft(int32_t happiness);
    void OnNeedArisen() { ++visitors.needsArisen; }
    void OnNeedUnmet() { ++visitors.needsUnmet; }
    void OnDislike(Dislike what);
    void OnGarbageThrown(bool intoRecyclingCan);
    // The certificate evaluation unlocked the shop slot of this item name.
    void OnShopUnlock(const char* itemName);
    // The week roll-over, run by the tick in the update where the new-week
    // flag is set: the week advances and this week's values become last
    // week's.
    void RollOverWeek();

    // 100 x numerator / denominator, truncated; 0 when either is 0.
    static int32_t Percent(int32_t numerator, int32_t denominator);

    // The record, with its initial values, by concern (the save takes the
    // counters in its own order).
    bool newWeek = false;
    int32_t week = 0;
    CPlantCounts plants;
    CBuildingCounts buildings;
    CShopUnlocks shop;
    CVisitorCounts visitors;
    CWeekCounts thisWeek;
    CLastWeekCounts lastWeek;
    int32_t score = 0;

private:
    CStatistics() = default;

    // A per-kind count and the counters of kinds with at least one, by
    // step +1 or -1.
    static void CountKind(int32_t* perKind, int32_t* kindCounter, int32_t* allKinds, int32_t step);
    void CountPlant(int32_t category, int32_t id, int32_t step);
    void CountBuilding(int32_t id, int32_t step);
};

// A counter as a table names it (the certificates' triggers, the overview's
// rows): the function that reads it from the record.
using StatReader = int32_t (*)(const CStatistics&);

// The reader of the counter at a member path, e.g.
// ReadStat<&CStatistics::plants, &CPlantCounts::flowers> or
// ReadStat<&CStatistics::week>. Each path has one function, so readers of the
// same counter compare equal.
template <auto... kPath>
int32_t ReadStat(const CStatistics& s) {
    return (s.*....*kPath);
}
