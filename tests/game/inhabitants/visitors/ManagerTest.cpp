// The visitor manager: the pool and its release timetable, the total wish
// and the visitor limit and its values, the zones and places, forgetting an
// item.
#include <fstream>
#include <sstream>

#include "game/world/GardenReset.h"
#include "game/world/items/CItemBuild.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::SeededTime;
using visitorstest::VisitorsFixture;

// A one-cell item that covers its own cell.
class CellItem : public worldtest::TestItem {
public:
    using worldtest::TestItem::TestItem;
    // Reports the item only in the one cell it stands on, so the zone and place updates that ask a
    // cell about its item find it there and nowhere else.
    bool ContainsCell(int32_t row, int32_t column, int32_t cellRow, int32_t cellColumn) override {
        return row == cellRow && column == cellColumn;
    }
};

// Gives each test the manager's timetable start and a ticking loop that records when each visitor
// first appears.
class ManagerTest : public VisitorsFixture {
protected:
    // Init at clock 0, then the test's timetable: a pause of 1000 + 100 x
    // (flat index) before each vector and 300 ms between releases.
    void StartTimetable() {
        CNPCActionManager* m = Manager();
        m->Init();
        for (int32_t g = 0; g < 2; ++g)
            for (int32_t t = 0; t < 4; ++t) m->values.creationTime[g][t] = 1000 + 100 * (4 * g + t);
        m->values.generateNpcTime = 300;
        m->values.wishToEnter = 0;
        // Scheduling comes after the values are written, so the release and group timers are
        // worked out from the test's pauses and pace.
        m->ScheduleNextRelease();
        m->ScheduleGroupAdvance();
    }
    // Runs the manager in 10 ms ticks until `until`, noting each visitor's
    // release time (the tick its body appears).
    void Run(SeededTime& time, int32_t until, std::map<int32_t, int32_t>* released) {
        while (time.clock < until) {
            // The clock moves before each update, so a visitor released by the update at 1300 is
            // recorded at 1300 and never at the clock the loop started from.
            time.Advance(10);
            Manager()->Update(grid);
            // Only the first tick with a body counts, because a recorded id is never overwritten.
            for (CNpc* v : Manager()->visitors)
                if (v->look.bodySprite && !released->count(v->id)) (*released)[v->id] = time.clock;
        }
    }
};

TEST_F(ManagerTest, TheReaderTakesTheWishBandsRowByRow) {
    const CNPCActionValues v = visitorstest::LoadValuesText<CNPCActionValues>(
        "NPCActionManager = {\n"
        "  VisitorsLimit = { Limit1_minTotalWish = 0, Limit1_maxTotalWish = 20,\n"
        "    Limit1_maxVisitors = 3, Limit10_minTotalWish = 600,\n"
        "    Limit10_maxTotalWish = 100000, Limit10_maxVisitors = 22 },\n"
        "  WeightPlace = { Cond2_minTotalWish = 90, Cond2_maxTotalWish = 50,\n"
        "    Cond4_weightPrice = 1.6, Limit4_weightPrice = 9 } }\n");
    // Limit1 lands in row 0, and an integer maximum of visitors reads as a float.
    EXPECT_EQ(v.limitMaxTotalWish[0], 20);
    EXPECT_FLOAT_EQ(v.limitMaxVisitors[0], 3.0f);
    EXPECT_EQ(v.limitMinTotalWish[9], 600) << "the last row is Limit10";
    EXPECT_EQ(v.limitMaxTotalWish[9], 100000);
    EXPECT_FLOAT_EQ(v.limitMaxVisitors[9], 22.0f);
    // Cond2 names the minimum 90 and the maximum 50, so the reader stores the pair as 50 to 90.
    EXPECT_EQ(v.condMinTotalWish[1], 50) << "a reversed band is swapped";
    EXPECT_EQ(v.condMaxTotalWish[1], 90);
    EXPECT_FLOAT_EQ(v.condWeightPrice[3], 1.6f);
    // Limit4_weightPrice is not a Cond row name, so the Cond table's row 0 keeps its 0 while Cond4
    // fills row 3.
    EXPECT_FLOAT_EQ(v.condWeightPrice[0], 0.0f) << "each table reads its own row names only";
    // Limit2 has no keys in the text, so its minimum stays 0.
    EXPECT_EQ(v.limitMinTotalWish[1], 0) << "a missing row reads 0";
}

TEST_F(ManagerTest, PoolOfFortyEightInTypeGroupAndCornerOrder) {
    SeededTime time(1);
    time.Install();
    CNPCActionManager* m = Manager();
    m->CreateInitialVisitors();
    ASSERT_EQ(m->visitors.size(), 48u);
    // The first 32 ids are the plain visitors, eight per type and two per corner: for example i =
    // 13 is type 1, corner 2. Ids 33 to 48 are the variant 1 visitors, four per type and one per
    // corner: for example i = 41 is type 2, corner 1.
    for (int32_t i = 0; i < 48; ++i) {
        const CNpc* v = m->visitors[size_t(i)];
        EXPECT_EQ(v->id, i + 1);
        const bool special = i >= 32;
        const int32_t type = special ? (i - 32) / 4 : i / 8;
        const int32_t corner = special ? (i - 32) % 4 : (i % 8) / 2;
        EXPECT_EQ(v->type, type) << i;
        EXPECT_EQ(v->variant, special ? 1 : 0) << i;
        EXPECT_EQ(v->walk.streetSide, corner) << i;
    }
    // Each type has one vector of eight plain visitors and one of four variants, each in id order.
    // Entry 5 of the plain vector of type t is id 8t + 6, and entry 2 of its variant vector is id
    // 35 + 4t.
    for (int32_t t = 0; t < 4; ++t) {
        ASSERT_EQ(m->visitorPool[0][t].size(), 8u);
        ASSERT_EQ(m->visitorPool[1][t].size(), 4u);
        EXPECT_EQ(m->visitorPool[0][t][5]->visitor->id, 8 * t + 6);
        EXPECT_EQ(m->visitorPool[1][t][2]->visitor->id, 33 + 4 * t + 2);
    }
    EXPECT_EQ(m->FindVisitorById(48), m->visitors.back());
    // Ids run from 1 to 48, so 49 finds nothing.
    EXPECT_EQ(m->FindVisitorById(49), nullptr);
}

TEST_F(ManagerTest, ASecondGardenNumbersItsVisitorsFromOneThroughTheLink) {
    SeededTime time(1);
    time.Install();
    visitorstest::VisitorLinks link;
    link.Install();
    // The visitors made through the link's manager are the ones Manager() reports.
    link.manager.CreateInitialVisitors();
    ASSERT_EQ(Manager()->visitors.size(), 48u);
    // The garden ends: the garden's reset reaches the manager through the link.
    ResetGarden();
    // After the reset, a second creation gives 48 visitors again, with ids 1 to 48, rather than
    // adding to the old ones.
    link.manager.CreateInitialVisitors();
    ASSERT_EQ(Manager()->visitors.size(), 48u);
    EXPECT_EQ(Manager()->visitors.front()->id, 1);
    EXPECT_EQ(Manager()->visitors.back()->id, 48);
    EXPECT_NE(link.records.FindVisitorById(1), nullptr);
    EXPECT_EQ(link.records.FindVisitorById(49), nullptr);
    // Removing the link ends the test, after its record lookup has been checked.
    link.Remove();
}

TEST_F(ManagerTest, ReleaseTimesOfAllFortyEight) {
    SeededTime time(2);
    time.Install();
    StartTimetable();
    std::map<int32_t, int32_t> released;
    Run(time, 60000, &released);
    // All 48 must appear within 60 s of simulated time for the per-entry checks to mean anything.
    ASSERT_EQ(released.size(), 48u);
    // Each vector opens its pause after the previous vector's last release;
    // its visitors follow one per 300 ms.
    const int32_t order[8][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    int32_t last = 0;
    for (int32_t k = 0; k < 8; ++k) {
        // Vector k opens 1000 + 100k ms after the last release of the vector before it. Vector 0
        // opens at 1000 and releases at 1300 to 3400. Vector 1 then opens at 3400 + 1100 = 4500,
        // and its first release is at 4800.
        const int32_t opens = last + 1000 + 100 * k;
        const auto& vector = Manager()->visitorPool[order[k][0]][order[k][1]];
        for (size_t j = 0; j < vector.size(); ++j) {
            const int32_t expected = opens + 300 * int32_t(j + 1);
            EXPECT_EQ(released[vector[j]->visitor->id], expected) << "vector " << k << " entry " << j;
            last = expected;
        }
    }
    // With the pool used up, no release stays pending and releases are switched off.
    EXPECT_FALSE(Manager()->releasePending);
    EXPECT_FALSE(Manager()->releaseEnabled);
}

TEST_F(ManagerTest, TheTutorialHoldsReleasesButNotGroupAdvances) {
    SeededTime time(3);
    time.Install();
    garden->tutorial.on = true;
    StartTimetable();
    std::map<int32_t, int32_t> released;
    Run(time, 5000, &released);
    // The pause of the first vector, 1000 ms, has run out well before 5000, yet no body appears
    // while the tutorial is on.
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(Manager()->groupCounter[0], 0) << "the first vector opened during the tutorial";
    garden->tutorial.on = false;
    Run(time, 5700, &released);
    EXPECT_EQ(released.size(), 3u);
    // The first tick after the tutorial ends releases at once, since the pause had already passed;
    // the rest follow at the 300 ms pace: 5310, then 5610.
    EXPECT_EQ(released[1], 5010);
    EXPECT_EQ(released[2], 5310);
    EXPECT_EQ(released[3], 5610);
}

TEST_F(ManagerTest, ALoadedGardenCatchesUpAtFiveSecondSteps) {
    SeededTime time(4);
    time.Install();
    garden->saveExists = true;
    CNPCActionManager* m = Manager();
    // The file's values are loaded first, then the pace and the wish to enter are overwritten for
    // the test.
    m->LoadValues();
    m->values.generateNpcTime = 300;
    m->values.wishToEnter = 0;
    // The saved position is vector 0, group counter 1, release index 3. The manager must catch up
    // to it before the normal pace returns.
    m->savedGroupIndex = 0;
    m->savedGroupCounter = 1;
    m->savedReleaseIndex = 3;
    m->CreateInitialVisitors();
    m->Init();
    std::map<int32_t, int32_t> released;
    Run(time, 70000, &released);
    // The eight men of vector 0 come 5 s apart, from 10000 to 45000.
    for (int32_t j = 0; j < 8; ++j) EXPECT_EQ(released[j + 1], 10000 + 5000 * j) << "man " << j;
    EXPECT_EQ(released[9], 55000);
    EXPECT_EQ(released[10], 60000);
    EXPECT_EQ(released[11], 65000);
    // Ids 9 to 11 still come at 5 s steps. Id 12 follows 300 ms after id 11, the normal pace.
    EXPECT_EQ(released[12], 65300) << "the saved position reached, the normal pace";
}

TEST_F(ManagerTest, VisitorLimitOverEveryBandAndPriceColumn) {
    CNPCActionManager* m = Manager();
    // Band 1 covers wish 0 to 20 and lets in 6.
    m->values.limitMaxTotalWish[0] = 20;
    m->values.limitMaxVisitors[0] = 6;
    // Bands 2 to 9 sit in rows 1 to 8 and each allows 8 visitors: band n covers 10n to 10(n + 1),
    // so row 1 covers 20 to 30 and row 8 covers 90 to 100.
    for (int32_t n = 2; n <= 9; ++n) {
        m->values.limitMinTotalWish[n - 1] = 10 * n;
        m->values.limitMaxTotalWish[n - 1] = 10 * (n + 1);
        m->values.limitMaxVisitors[n - 1] = 8;
    }
    // Band 10 starts at 100 and has no maximum set.
    m->values.limitMinTotalWish[9] = 100;
    m->values.limitMaxVisitors[9] = 10;
    std::ifstream table(testharness::DataDir() + "/visitor-limit.txt");
    ASSERT_TRUE(table.is_open());
    std::string line;
    int32_t cases = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int32_t wish = 0, price = 0, expected = 0;
        // Each row of the data file holds a wish, a ticket price and the limit expected.
        fields >> wish >> price >> expected;
        m->totalWish = wish;
        hud.salePrices["ticket"] = price;
        // The -7 is written before each row, so a row that left the limit untouched would show -7
        // instead of an old result.
        m->maxVisitors = -7;
        m->UpdateTicketWish();
        EXPECT_EQ(m->maxVisitors, expected) << "wish " << wish << " price " << price;
        ++cases;
    }
    // More than 20 rows must be read, so an empty or missing-row file cannot pass.
    EXPECT_GT(cases, 20);
    // A wish in a gap between bands keeps the limit; a band without its
    // visitors key lets nobody in.
    m->values.limitMinTotalWish[4] = 58;
    m->totalWish = 55;
    m->maxVisitors = 3;
    m->UpdateTicketWish();
    EXPECT_EQ(m->maxVisitors, 3);
    // Band 10 now allows 0, so a wish of 500 lets nobody in.
    m->values.limitMaxVisitors[9] = 0;
    m->totalWish = 500;
    m->UpdateTicketWish();
    EXPECT_EQ(m->maxVisitors, 0);
}

TEST_F(ManagerTest, TotalWishAndZoneAttractivenessComeAndGoWithAnItem) {
    CNPCActionManager* m = Manager();
    m->attractivenessTable[CNpc::kWoman][1] = 50;
    m->attractivenessTable[CNpc::kMan][1] = 15;
    CellItem flower(CItem::kPlant, 20, 80);
    flower.attractiveness = 10;
    Cell(4, 6)->SetItem(&flower, 1);
    m->UpdateTotalWish(&flower, true);
    m->UpdateAttractiveness(&flower, true);
    m->UpdateZoneAttractiveness(Cell(4, 6));
    EXPECT_EQ(m->totalWish, 10);
    // The expected 5 and 1 match the flower's 10 scaled by 50 / 100 and by 15 / 100, with the
    // man's 1.5 cut down to 1. The cell (4, 6) lies in zone 0.
    EXPECT_EQ(m->zoneAttractiveness[CNpc::kWoman][0], 5);
    EXPECT_EQ(m->zoneAttractiveness[CNpc::kMan][0], 1);
    EXPECT_EQ(m->lastZone, 0);
    m->UpdateTotalWish(&flower, false);
    m->UpdateAttractiveness(&flower, false);
    m->UpdateZoneAttractiveness(Cell(4, 6));
    EXPECT_EQ(m->totalWish, 0);
    EXPECT_EQ(m->zoneAttractiveness[CNpc::kWoman][0], 0);
    // Never below 0: removing what was never counted.
    m->UpdateTotalWish(&flower, false);
    EXPECT_EQ(m->totalWish, 0);
    // A bench has no column: only the total wish moves.
    worldtest::TestItem bench(CItem::kBuilding, 31, 52);
    bench.attractiveness = 7;
    m->UpdateAttractiveness(&bench, true);
    for (int32_t t = 0; t < 4; ++t) EXPECT_EQ(m->typeDelta[t], 0);
    // The cell is emptied before the flower on the stack goes out of scope.
    Cell(4, 6)->SetItem(nullptr, 1);
}

TEST_F(ManagerTest, TheTotalWishStopsAtTheEndOfItsRange) {
    CNPCActionManager* m = Manager();
    CellItem flower(CItem::kPlant, 20, 80);
    flower.attractiveness = 10;
    m->totalWish = INT32_MAX - 5;
    // INT32_MAX - 5 + 10 would overflow, so the sum stops at INT32_MAX.
    m->UpdateTotalWish(&flower, true);
    EXPECT_EQ(m->totalWish, INT32_MAX);
    m->UpdateTotalWish(&flower, false);
    // The 5 lost at the top is not remembered, so the removal lands at INT32_MAX - 10 and not at
    // INT32_MAX - 5.
    EXPECT_EQ(m->totalWish, INT32_MAX - 10);
}

TEST_F(ManagerTest, ZonesAndPlacesFollowTheirTable) {
    CNPCActionManager* m = Manager();
    m->BuildZones();
    std::ifstream table(testharness::DataDir() + "/visitor-zones.txt");
    ASSERT_TRUE(table.is_open());
    std::string line;
    int32_t rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        int32_t index = 0, left = 0, right = 0, top = 0, bottom = 0;
        // A row reads kind, index, left, right, top, bottom. Kind "zone" names a zone's corners;
        // any other kind names a place record's corners.
        fields >> kind >> index >> left >> right >> top >> bottom;
        const TVec2* corners = kind == "zone" ? m->zoneCorners[index] : m->placeRecords[index].corners;
        // The corners are in the order top-left, top-right, bottom-left, bottom-right.
        EXPECT_EQ(corners[0], TVec2(float(left), float(top))) << line;
        EXPECT_EQ(corners[1], TVec2(float(right), float(top))) << line;
        EXPECT_EQ(corners[2], TVec2(float(left), float(bottom))) << line;
        EXPECT_EQ(corners[3], TVec2(float(right), float(bottom))) << line;
        ++rows;
    }
    // The file must hold exactly 24 rows of zones and places together.
    EXPECT_EQ(rows, 24);
}

TEST_F(ManagerTest, ZonePickRanksByAttractivenessLowerIndexFirst) {
    worldtest::ScriptedGardenTime time;
    time.Install();
    CNPCActionManager* m = Manager();
    m->values.maxNpcInPlace[0] = 100;
    m->values.chancePlace[0] = 50;
    // Every zone at 0: no roll chooses, zone 0 comes back.
    for (int32_t i = 0; i < 16; ++i) time.Push({0});
    EXPECT_EQ(m->PickZone(CNpc::kMan, -1), 0);
    // The second argument is the zone being left; -1 leaves none, so only zone 0's count rises.
    EXPECT_EQ(m->zoneVisitorCount[0], 1);
    // Zones 9 and 4 equally attractive: 4 ranks first.
    m->zoneAttractiveness[CNpc::kMan][9] = 30;
    m->zoneAttractiveness[CNpc::kMan][4] = 30;
    m->zoneAttractiveness[CNpc::kMan][2] = 10;
    // The ranking is 4, then 9, then 2. The roll of 50 misses zone 4, and the roll of 49 takes
    // zone 9, so a roll under the chance of 50 wins.
    time.Push({50, 49});
    EXPECT_EQ(m->PickZone(CNpc::kMan, 0), 9) << "the first roll misses zone 4, the second takes zone 9";
    // Leaving zone 0 takes its count back from 1 to 0.
    EXPECT_EQ(m->zoneVisitorCount[0], 0);
    EXPECT_EQ(m->zoneVisitorCount[9], 1);
    time.Push({0});
    // From zone 9, a roll of 0 takes the top-ranked zone 4, using the last queued roll.
    EXPECT_EQ(m->PickZone(CNpc::kMan, 9), 4);
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(ManagerTest, PlaceListsRanksAndRoadCells) {
    CNPCActionManager* m = Manager();
    m->BuildZones();
    // Zone 5's second place (x 65-73, y 4-12) gets three road cells, zone
    // 0's first place a hole.
    auto stamp = [](int32_t x, int32_t y, int32_t code) {
        CMapCell single;
        CPathManager::StampFootprint(x, y, &single, code, 1);
    };
    // Three cells of code 2 at y 6, x 66 to 68, all inside place 21 of zone 5.
    for (int32_t x = 66; x <= 68; ++x) stamp(x, 6, 2);
    stamp(3, 5, 150);
    m->BuildPlaceLists();
    m->RankAllPlaces();
    // Field 4 of a rank entry is the place index and field 0 is its cell count. Place 21, with its
    // three roads, ranks ahead of place 20 in zone 5.
    EXPECT_EQ(m->GetPlaceRankField(5, 0, 4), 21) << "the place with roads ranks first";
    EXPECT_EQ(m->GetPlaceRankField(5, 0, 0), 3);
    EXPECT_EQ(m->GetPlaceRankField(5, 1, 4), 20);
    EXPECT_EQ(m->GetZoneMinGridCode(5), 2) << "roads give their own code";
    // Zone 6 got no stamps and reads 100.
    EXPECT_EQ(m->GetZoneMinGridCode(6), 100);
    // A place without roads or ground: its holes.
    m->placeRecords[0].lists[1].clear();
    worldtest::ScriptedGardenTime time;
    time.Install();
    EXPECT_EQ(m->RandomPlaceCell(0), Cell(3, 5));
    // Place 64 has no cells, so it yields null.
    EXPECT_EQ(m->RandomPlaceCell(64), nullptr);
    // A road built in zone 5 re-ranks zone 5 and leaves the others alone.
    m->placeRanking[0][0].sizes[0] = 77;
    CellItem road(CItem::kBuilding, 31, CMapCell::kRoadId);
    road.attractiveness = 1;
    Cell(70, 10)->SetItem(&road, 1);
    Cell(70, 10)->occClass = CMapCell::kBuilding;
    Cell(70, 10)->occId = CMapCell::kRoadId;
    m->cellClasses = 0;
    // Adding the road at (70, 10), inside place 21, raises that place's count from 3 to 4 and its
    // rank entry with it.
    m->UpdatePlaces(Cell(70, 10), true);
    EXPECT_EQ(m->placeCellCounts[21][0], 4);
    EXPECT_EQ(m->GetPlaceRankField(5, 0, 0), 4);
    EXPECT_EQ(m->placeRanking[0][0].sizes[0], 77) << "zone 0 keeps its ranking";
    m->UpdatePlaces(Cell(70, 10), false);
    EXPECT_EQ(m->placeCellCounts[21][0], 3);
    // The cell has already been taken out, so a second removal leaves the count at 3.
    m->UpdatePlaces(Cell(70, 10), false);
    EXPECT_EQ(m->placeCellCounts[21][0], 3) << "a cell not in its list changes no count";
    // Clears the cell before the road item on the stack is destroyed.
    Cell(70, 10)->SetItem(nullptr, 1);
}

TEST_F(ManagerTest, ForgetItemClearsEveryCandidateOfTheItem) {
    SeededTime time(5);
    time.Install();
    CNPCActionManager* m = Manager();
    m->CreateInitialVisitors();
    worldtest::TestItem statue(CItem::kBuilding, 30, 47), tree(CItem::kPlant, 21, 90);
    CNpc* a = m->visitors[0];
    CNpc* b = m->visitors[1];
    // Both visitors get one candidate for the statue and one for the tree.
    for (CNpc* v : {a, b}) {
        v->wishes.candidates.push_back(new CNpcCandidate{&statue, TVec2(3, 4), 0, 0, true});
        v->wishes.candidates.push_back(new CNpcCandidate{&tree, TVec2(9, 9), 0, 1, true});
    }
    // Visitor a targets its statue candidate, and visitor b targets its tree candidate. So the
    // statue appears once as a target and once as a candidate that is not one.
    a->wishes.target = a->wishes.candidates[0];
    b->wishes.target = b->wishes.candidates[1];
    m->ForgetItem(&statue);
    // A null item must match no candidate, which the tree check below confirms.
    m->ForgetItem(nullptr);
    EXPECT_EQ(a->wishes.candidates[0]->item, nullptr) << "the target's item";
    EXPECT_EQ(b->wishes.candidates[0]->item, nullptr) << "a candidate that is not the target";
    EXPECT_EQ(b->wishes.candidates[1]->item, &tree);
    // Targets are cleared before the statue and tree on the stack go out of scope.
    a->wishes.target = b->wishes.target = nullptr;
}

}  // namespace
