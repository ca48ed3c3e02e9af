#pragma once
// CStatistics: the garden's counters (what grows and stands in the park, who
// visits and how they feel, complaints, garbage, shop unlocks), written by the
// parts of the game as events happen and read by the certificate rules, the
// unlock messages, the statistics overview and the save file. It counts and
// never decides anything.
//
// One record for the program, created on first use. The fields are plain
// public data (the save file reads and writes them directly); the event
// operations below hold the counting rules so that every writer applies
// them alike. Reset brings a new garden back to the initial values. Main
// thread only; includes nothing of media or the toolkit (the score reads the
// visitor link).
#include <cstdint>

class CStatistics {
public:
    // Things a visitor can dislike.
    enum class Dislike { kPlant, kLitter, kRoad, kDecoration };

    static constexpr int32_t kFlowerKinds = 8;    // flower ids 80 to 87
    static constexpr int32_t kTreeKinds = 5;      // tree ids 90 to 94
    static constexpr int32_t kBushKinds = 3;      // bush ids 100 to 102
    static constexpr int32_t kStatueKinds = 3;    // building ids 47 to 49
    static constexpr int32_t kFountainKinds = 2;  // building ids 40, 41
    // The fixed park scenery lays this many road pieces, which count like
    // any other: road pieces start below zero so that they read 0 once it
    // stands.
    static constexpr int32_t kFixedRoadPieces = 19;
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
    void OnNeedArisen() { ++mNeedsArisen; }
    void OnNeedUnmet() { ++mNeedsUnmet; }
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

    // Fields, with their initial values (the save takes them in its own order).
    bool mNewWeek = false;
    int32_t mWeek = 0;
    int32_t mGrownPlants = 0;
    int32_t mFlowers = 0;
    int32_t mTrees = 0;
    int32_t mBushes = 0;
    int32_t mPlantKinds = 0;
    int32_t mFlowersPerKind[kFlowerKinds] = {};
    int32_t mFlowerKinds = 0;
    int32_t mTreesPerKind[kTreeKinds] = {};
    int32_t mTreeKinds = 0;
    int32_t mBushesPerKind[kBushKinds] = {};
    int32_t mBushKinds = 0;
    int32_t mPlantGoodsUnlocked = 2;
    int32_t mFlowerSeedsUnlocked = 1;
    int32_t mTreeSproutsUnlocked = 1;
    int32_t mBushSeedsUnlocked = 0;
    int32_t mDeadPlantsLastWeek = 0;
    int32_t mStatues = 0;
    int32_t mFountains = 0;
    int32_t mStatuesPerKind[kStatueKinds] = {};
    int32_t mFountainsPerKind[kFountainKinds] = {};
    int32_t mFountainKinds = 0;
    int32_t mStatueKinds = 0;
    int32_t mStatuesUnlocked = 0;
    int32_t mDecorations = 0;
    int32_t mDecorationKinds = 0;
    int32_t mDecorationsUnlocked = 0;
    int32_t mRoadPieces = -kFixedRoadPieces;
    int32_t mTrashCans = 0;
    int32_t mRecyclingCans = 0;
    int32_t mVisitorsInPark = 0;
    int32_t mVisitorsEntered = 0;
    int32_t mVisitorsLeft = 0;
    int32_t mVisitorsLeftThisWeek = 0;
    int32_t mVisitorsEnteredLastWeek = 0;
    int32_t mSatisfiedVisitors = 0;
    int32_t mSatisfiedThisWeek = 0;
    int32_t mNeedsArisen = 0;
    int32_t mNeedsUnmet = 0;
    int32_t mLitterComplaints = 0;
    int32_t mLitterComplaintsLastWeek = 0;
    int32_t mPlantComplaints = 0;
    int32_t mPlantComplaintsLastWeek = 0;
    int32_t mDecorationComplaints = 0;
    int32_t mRoadComplaints = 0;
    int32_t mGarbageThrown = 0;
    int32_t mGarbageThrownThisWeek = 0;
    int32_t mGarbageRecycled = 0;
    int32_t mGarbageRecycledThisWeek = 0;
    int32_t mVisitorsEnteredThisWeek = 0;
    int32_t mLitterComplaintsThisWeek = 0;
    int32_t mPlantComplaintsThisWeek = 0;
    // Plants that died this week, less dead plants dug up this week.
    int32_t mDeadPlantsThisWeek = 0;
    int32_t mDeadPlants = 0;
    int32_t mRecyclingPercent = 0;
    int32_t mRecyclingPercentLastWeek = 0;
    int32_t mSatisfactionPercent = 0;
    int32_t mSatisfactionPercentLastWeek = 0;
    int32_t mRecyclingPercentThisWeek = 0;
    int32_t mSatisfactionPercentThisWeek = 0;
    int32_t mScore = 0;

private:
    CStatistics() = default;

    // A per-kind count and the counters of kinds with at least one, by
    // step +1 or -1.
    static void CountKind(int32_t* perKind, int32_t* kindCounter, int32_t* allKinds, int32_t step);
    void CountPlant(int32_t category, int32_t id, int32_t step);
    void CountBuilding(int32_t id, int32_t step);
};
