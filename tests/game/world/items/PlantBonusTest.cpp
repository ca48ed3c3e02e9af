// Plant bonuses: the bands, the gates and offers, the rabbit's ring, the
// guests and orchids a bonus brings and what a dying or destroyed plant
// does with them.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCells.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/items/PlantsFixture.h"

namespace {

class PlantBonus : public worldtest::PlantsFixture {
protected:
    // Band i (1 to 8) holds counts above 10 (i - 1) up to 10 i with cap i
    // (trees: extra stage cap 10 i); band 8's upper bound says 0.
    static void Bands(CPlantValues& v) {
        for (int32_t i = 0; i < 8; ++i) {
            v.flowerBands[i] = {{10 * i, i == 7 ? 0 : 10 * (i + 1)}, i + 1};
            v.treeBands[i] = {{10 * i, i == 7 ? 0 : 10 * (i + 1)}, i + 1, 10 * (i + 1)};
        }
    }
    CItemPlant::BonusState& bonus = CItemPlant::Bonus();
};

TEST_F(PlantBonus, BandsWithAnOpenLastBand) {
    struct Case {
        int32_t count, cap;
    } cases[] = {{0, 99}, {5, 1}, {10, 1}, {11, 2}, {30, 3}, {31, 4}, {70, 7}, {71, 8}, {500, 8}};
    CItemPlant flower(20, 80), tree(21, 90);
    Bands(flower.values);
    Bands(tree.values);
    for (const Case& c : cases) {
        CStatistics::Instance().plants.flowers = c.count;
        CStatistics::Instance().plants.trees = c.count;
        bonus.maxBonusFlowers = bonus.maxBonusTrees = bonus.maxExtraStageTrees = 99;  // no band: kept
        flower.UpdateBonusLimits();
        EXPECT_EQ(bonus.maxBonusFlowers, c.cap) << c.count;
        EXPECT_EQ(bonus.maxBonusTrees, 99) << "a flower leaves the trees alone";
        tree.UpdateBonusLimits();
        EXPECT_EQ(bonus.maxBonusTrees, c.cap) << c.count;
        EXPECT_EQ(bonus.maxExtraStageTrees, c.cap == 99 ? 99 : 10 * c.cap) << c.count;
    }
}

TEST_F(PlantBonus, GatesOffersAndSlots) {
    state.clock.gameClock = 5000;
    CStatistics::Instance().plants.flowers = 1;
    auto* flower = NewPlant(20, 80, 10, 10);
    Bands(flower->values);
    flower->RegisterGrownPlant();
    EXPECT_EQ(state.grid.bonusFlowers, std::vector<CItem*>{flower});
    EXPECT_TRUE(bonus.flowerBonusOpen);
    EXPECT_EQ(bonus.nextBonusTime, 45000);

    // A 0 % offer always fails and pushes the next one 40 s on.
    state.clock.gameClock = 50000;
    flower->values.flowerBonusChance = 0;
    flower->GrantBonus();
    EXPECT_TRUE(flower->bonusOffered);
    EXPECT_FALSE(flower->flowerBonus);
    EXPECT_EQ(bonus.nextBonusTime, 90000);

    // A sure offer brings a butterfly and fills the only slot.
    flower->values.flowerBonusChance = 101;
    flower->GrantBonus();
    EXPECT_TRUE(flower->flowerBonus);
    ASSERT_EQ(flower->guests.size(), 1u);
    const int32_t kind = animals.GetKind(flower->guests[0]);
    EXPECT_TRUE(kind >= 5 && kind <= 7) << kind;
    EXPECT_EQ(bonus.bonusFlowerCount, 1);
    EXPECT_FALSE(bonus.flowerBonusOpen);
    EXPECT_EQ(bonus.nextBonusTime, 90000) << "a success leaves the time alone";

    // Its slot comes back when it goes, and the gate opens again.
    flower->stage = 5;
    CStatistics::Instance().plants.grown = 1;
    flower->RemoveFromStatistics();
    EXPECT_EQ(bonus.bonusFlowerCount, 0);
    EXPECT_TRUE(bonus.flowerBonusOpen);
    EXPECT_EQ(bonus.nextBonusTime, 90000);

    // With a cap of 0 the flower gate never opens.
    CItemPlant::ResetBonus();
    CStatistics::Instance().plants.flowers = 0;
    flower->values.flowerBands[0] = {{-1, 5}, 0};
    flower->RegisterGrownPlant();
    EXPECT_FALSE(bonus.flowerBonusOpen);
}

TEST_F(PlantBonus, TheExtraStage) {
    auto* tree = NewPlant(21, 90, 20, 20);
    Bands(tree->values);
    CStatistics::Instance().plants.trees = 1;
    tree->RegisterGrownPlant();
    EXPECT_EQ(state.grid.grownTrees, std::vector<CItem*>{tree});
    EXPECT_EQ(state.grid.extraStageTrees, std::vector<CItem*>{tree});
    ASSERT_TRUE(bonus.extraStageOpen);
    tree->values.extraStageChance = 101;
    tree->GrantExtraStage();
    EXPECT_TRUE(tree->extraStage);
    EXPECT_TRUE(state.grid.extraStageTrees.empty());
    EXPECT_EQ(bonus.extraStageCount, 1);
}

TEST_F(PlantBonus, RabbitsNeedARingWithoutBuildings) {
    EXPECT_TRUE(CItemPlant::CanHostRabbit(20, 20));
    // Every ring cell, and two cells just outside it.
    const int32_t ring[][2] = {{19, 19}, {20, 19}, {21, 19}, {22, 19}, {19, 20}, {19, 21},
                               {19, 22}, {22, 20}, {22, 21}, {20, 22}, {21, 22}, {22, 22}};
    struct Occupant {
        int32_t klass, id;
        bool passes;
    } occupants[] = {{3, 40, false}, {3, 51, true}, {3, 55, true}, {4, 0, true}, {2, 90, true}};
    for (const Occupant& o : occupants)
        for (const auto& cell : ring) {
            Cell(cell[0], cell[1])->occClass = o.klass;
            Cell(cell[0], cell[1])->occId = o.id;
            EXPECT_EQ(CItemPlant::CanHostRabbit(20, 20), o.passes) << cell[0] << "," << cell[1] << " id " << o.id;
            Cell(cell[0], cell[1])->ClearOccupant();
        }
    for (const auto& outside : {std::pair{23, 20}, std::pair{19, 23}}) {
        Cell(outside.first, outside.second)->occClass = 3;
        EXPECT_TRUE(CItemPlant::CanHostRabbit(20, 20));
        Cell(outside.first, outside.second)->ClearOccupant();
    }

    // A tree whose ring holds a bench gets a monkey on a low draw; with a
    // free ring rabbits come too.
    auto* tree = NewPlant(21, 90, 30, 30);
    auto kinds = [&](bool bench) {
        Cell(29, 30)->occClass = bench ? 3 : 0;
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 40; ++i) {
            tree->CreateBonus();
            for (CAnimalBase* guest : tree->guests) seen.insert(animals.GetKind(guest));
            tree->DeleteGuests();
        }
        return seen;
    };
    EXPECT_EQ(kinds(true).count(1), 0u);
    EXPECT_EQ(kinds(false).count(1), 1u);
}

TEST_F(PlantBonus, GuestsGoWithTheirPlantOnce) {
    // A bonus flower dies: its butterfly is deleted and forgotten, so the
    // flower's destructor does not delete it again.
    auto* flower = NewPlant(20, 80, 10, 10);
    GrowTo(flower, 10, 10, 5);
    flower->flowerBonus = true;
    flower->RestoreGuest(6);
    EXPECT_EQ(bonus.bonusFlowerCount, 0) << "restoring changes no counter";
    flower->waterDeadline = 0;
    for (int32_t i = 0; i < 300 && flower->updatePending; ++i) Tick(flower, 10, 10);
    ASSERT_TRUE(flower->dead);
    EXPECT_TRUE(flower->guests.empty());
    EXPECT_EQ(animals.deletions, 1);
    EXPECT_TRUE(state.grid.bonusFlowers.empty());
    items::ClearLayer(*Cell(10, 11), 0, true);
    EXPECT_EQ(animals.deletions, 1);

    // A destroyed tree takes its guests and orchids with it.
    auto* tree = NewPlant(21, 91, 40, 40);
    tree->RestoreGuest(0);
    tree->RestoreGuest(5);  // no butterflies on trees
    tree->AddOrchid(121);
    tree->AddOrchid(99);
    ASSERT_EQ(tree->guests.size(), 1u);
    ASSERT_EQ(tree->orchids.size(), 1u);
    EXPECT_EQ(tree->orchids[0]->sprite->GetPosition(), TVec2(827.0f, 780.0f)) << "on a palm";
    EXPECT_TRUE(tree->orchids[0]->updatePending);
    for (int32_t i = 0; i < 3; ++i) {
        state.clock.gameClock += 20000;
        tree->UpdateGuests(40, 40, grid);
    }
    EXPECT_EQ(tree->orchids[0]->stage, 2) << "the orchid flowers";
    EXPECT_FALSE(tree->orchids[0]->updatePending);
    items::ClearLayer(*Cell(40, 40), 0, true);
    EXPECT_EQ(animals.deletions, 2);
}

}  // namespace
