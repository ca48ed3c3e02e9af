// The garden's counters: event rules, percents, the week roll-over and the
// reading by statistic id.
#include "game/world/stats/CStatistics.h"

#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CVisitorLink.h"

namespace {

// What an unlocked shop item counts as, by its kind: seed packets and
// sprouts by the plant they grow (flowers 20, trees 21, bushes 22),
// decorations by building category 30 (the statues, ids 47 to 49, and the
// fountains). Grass seed counts as no plant good; the items a new garden
// offers are never unlocked and count for nothing.
constexpr int32_t kFlowerPlant = 20;
constexpr int32_t kTreePlant = 21;
constexpr int32_t kBushPlant = 22;
constexpr int32_t kDecorationBuilding = 30;
constexpr int32_t kFirstStatue = 47;
constexpr int32_t kLastStatue = 49;
constexpr int32_t kBuildingClass = 3;

}  // namespace

CStatistics& CStatistics::Instance() {
    static CStatistics* instance = new CStatistics();  // lives as long as the program
    return *instance;
}

void CStatistics::Reset() { *this = CStatistics(); }

void CStatistics::UpdateScore() {
    CVisitorLink* visitors = CVisitorLink::Get();
    mScore = visitors ? visitors->GetSaveValues().totalWish : 0;
}

int32_t CStatistics::Percent(int32_t numerator, int32_t denominator) {
    if (numerator == 0 || denominator == 0) return 0;
    return int32_t(int64_t(numerator) * 100 / denominator);
}

// A kind enters the kind counters with its first one and leaves them only
// when its last counted one goes: a removal the counts never saw (a count
// already 0) changes no kind counter.
void CStatistics::CountKind(int32_t* perKind, int32_t* kindCounter, int32_t* allKinds, int32_t step) {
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
    mGrownPlants += step;
    if (category == 20 && id >= 80 && id < 80 + kFlowerKinds) {
        mFlowers += step;
        CountKind(&mFlowersPerKind[id - 80], &mFlowerKinds, &mPlantKinds, step);
    } else if (category == 21 && id >= 90 && id < 90 + kTreeKinds) {
        mTrees += step;
        CountKind(&mTreesPerKind[id - 90], &mTreeKinds, &mPlantKinds, step);
    } else if (category == 22 && id >= 100 && id < 100 + kBushKinds) {
        mBushes += step;
        CountKind(&mBushesPerKind[id - 100], &mBushKinds, &mPlantKinds, step);
    }
}

void CStatistics::CountBuilding(int32_t id, int32_t step) {
    if (id == 51) {
        mRoadPieces += step;
    } else if (id == 53) {
        mTrashCans += step;
    } else if (id == 54) {
        mRecyclingCans += step;
    } else if (id >= 47 && id <= 49) {
        mStatues += step;
        mDecorations += step;
        CountKind(&mStatuesPerKind[id - 47], &mStatueKinds, &mDecorationKinds, step);
    } else if (id == 40 || id == 41) {
        mFountains += step;
        mDecorations += step;
        CountKind(&mFountainsPerKind[id - 40], &mFountainKinds, &mDecorationKinds, step);
    }
}

void CStatistics::OnPlantDied() {
    ++mDeadPlantsThisWeek;
    ++mDeadPlants;
}

void CStatistics::OnDeadPlantDugUp() {
    --mDeadPlantsThisWeek;
    --mDeadPlants;
}

void CStatistics::OnVisitorEntered() {
    ++mVisitorsInPark;
    ++mVisitorsEntered;
    ++mVisitorsEnteredThisWeek;
}

void CStatistics::OnVisitorLeft(int32_t happiness) {
    --mVisitorsInPark;
    ++mVisitorsLeft;
    ++mVisitorsLeftThisWeek;
    if (happiness > 0) {
        ++mSatisfiedVisitors;
        ++mSatisfiedThisWeek;
    }
    mSatisfactionPercent = Percent(mSatisfiedVisitors, mVisitorsLeft);
    mSatisfactionPercentThisWeek = Percent(mSatisfiedThisWeek, mVisitorsLeftThisWeek);
}

void CStatistics::OnDislike(Dislike what) {
    switch (what) {
        case Dislike::kPlant:
            ++mPlantComplaints;
            ++mPlantComplaintsThisWeek;
            break;
        case Dislike::kLitter:
            ++mLitterComplaints;
            ++mLitterComplaintsThisWeek;
            break;
        case Dislike::kRoad:
            ++mRoadComplaints;
            break;
        case Dislike::kDecoration:
            ++mDecorationComplaints;
            break;
    }
}

void CStatistics::OnGarbageThrown(bool intoRecyclingCan) {
    ++mGarbageThrown;
    ++mGarbageThrownThisWeek;
    if (intoRecyclingCan) {
        ++mGarbageRecycled;
        ++mGarbageRecycledThisWeek;
    }
    mRecyclingPercent = Percent(mGarbageRecycled, mGarbageThrown);
    mRecyclingPercentThisWeek = Percent(mGarbageRecycledThisWeek, mGarbageThrownThisWeek);
}

void CStatistics::OnShopUnlock(const char* itemName) {
    const catalogue::Item* item = catalogue::Find(itemName);
    if (!item || item->start) return;
    const bool flower = item->plantCategory == kFlowerPlant;
    const bool tree = item->plantCategory == kTreePlant;
    const bool bush = item->plantCategory == kBushPlant;
    const bool decoration = item->classCode == kBuildingClass && item->category == kDecorationBuilding;
    mPlantGoodsUnlocked += flower || tree || bush;
    mFlowerSeedsUnlocked += flower;
    mTreeSproutsUnlocked += tree;
    mBushSeedsUnlocked += bush;
    mStatuesUnlocked += decoration && item->id >= kFirstStatue && item->id <= kLastStatue;
    mDecorationsUnlocked += decoration;
}

void CStatistics::RollOverWeek() {
    ++mWeek;
    // This week's figure becomes last week's; the new week counts from 0.
    auto roll = [](int32_t& lastWeek, int32_t& thisWeek) {
        lastWeek = thisWeek;
        thisWeek = 0;
    };
    roll(mRecyclingPercentLastWeek, mRecyclingPercentThisWeek);
    roll(mSatisfactionPercentLastWeek, mSatisfactionPercentThisWeek);
    roll(mVisitorsEnteredLastWeek, mVisitorsEnteredThisWeek);
    roll(mPlantComplaintsLastWeek, mPlantComplaintsThisWeek);
    roll(mLitterComplaintsLastWeek, mLitterComplaintsThisWeek);
    roll(mDeadPlantsLastWeek, mDeadPlantsThisWeek);
    // Counts kept for this week only.
    mSatisfiedThisWeek = 0;
    mVisitorsLeftThisWeek = 0;
    mGarbageThrownThisWeek = 0;
    mGarbageRecycledThisWeek = 0;
}

int32_t CStatistics::GetById(int32_t id) const {
    switch (id) {
        case 24:
            return mFlowers;
        case 25:
            return mFlowerKinds;
        case 26:
            return mTrees;
        case 27:
            return mTreeKinds;
        case 28:
            return mBushes;
        case 29:
            return mBushKinds;
        case 30:
            return mRoadPieces;
        case 31:
            return mStatues;
        case 32:
            return mStatueKinds;
        case 33:
            return mFountains;
        case 34:
            return mFountainKinds;
        case 35:
            return mDecorationKinds;
        case 36:
            return mPlantKinds;
        case 37:
            return mDeadPlants;
        case 38:
            return mVisitorsEnteredThisWeek;
        case 39:
            return mVisitorsInPark;
        case 40:
            return mSatisfactionPercentThisWeek;
        case 41:
            return mLitterComplaintsThisWeek;
        case 42:
            return mPlantComplaintsThisWeek;
        case 43:
            return mRecyclingPercentThisWeek;
        case 44:
            return mDeadPlantsThisWeek;
        case 45:
            return mWeek;
        default:
            return -1;
    }
}
