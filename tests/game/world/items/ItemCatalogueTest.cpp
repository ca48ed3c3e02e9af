// The item catalogue: every item is a kind the constructors make under the
// item's own name, seeds and sprouts grow known plants, and the shop sells
// 36 distinct items with a binding order each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemKinds.h"

namespace {

TEST(ItemCatalogueTest, EveryItemIsAKindMadeUnderItsName) {
    for (const catalogue::Item& item : catalogue::Items()) {
        SCOPED_TRACE(item.name);
        if (item.classCode == CItem::kTool) {
            const kinds::ToolKind* kind = kinds::FindToolKind(item.category, item.id);
            ASSERT_NE(kind, nullptr);
            EXPECT_STREQ(kind->name, item.name);
            EXPECT_STREQ(kind->animation, item.handAnimation) << "a tool on the ground looks as it does in hand";
            EXPECT_EQ(item.footprint, kinds::kToolSize);
        } else {
            ASSERT_EQ(item.classCode, CItem::kBuilding);
            const kinds::BuildKind* kind = kinds::FindBuildKind(item.category, item.id);
            ASSERT_NE(kind, nullptr);
            EXPECT_STREQ(kind->name, item.name);
            EXPECT_EQ(kind->sizeValue, item.footprint);
        }
    }
    // Kinds that are no catalogue item keep their own names.
    EXPECT_STREQ(kinds::FindToolKind(23, 0)->name, "food_hot_dog");
    EXPECT_STREQ(kinds::FindBuildKind(32, 71)->name, "fixed_building");
    EXPECT_STREQ(kinds::FindBuildKind(31, 51)->name, "road");
}

TEST(ItemCatalogueTest, SeedsAndSproutsGrowKnownPlants) {
    const struct {
        int32_t toolCategory, toolId;
        const char* name;  // null: grows nothing
        int32_t plantCategory, plantId;
    } cases[] = {
        {12, 21, "seedgrass", 23, 110}, {12, 24, "seed_bush_hosta_gold", 22, 102},
        {12, 25, "seeddaisy", 20, 80},  {12, 32, "seedlily", 20, 87},
        {13, 33, "tree_elm", 21, 90},   {13, 37, "tree_cedar", 21, 94},
        {11, 0, nullptr, 0, 0},         {14, 0, nullptr, 0, 0},
        {13, 32, nullptr, 0, 0},        {12, 33, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolCategory << "/" << c.toolId);
        const catalogue::Item* seed = catalogue::FindSeed(c.toolCategory, c.toolId);
        ASSERT_EQ(seed != nullptr, c.name != nullptr);
        if (!seed) continue;
        EXPECT_STREQ(seed->name, c.name);
        EXPECT_EQ(seed->plantCategory, c.plantCategory);
        EXPECT_EQ(seed->plantId, c.plantId);
    }
    for (const catalogue::Item& item : catalogue::Items()) {
        if (item.Grows()) {
            EXPECT_NE(kinds::FindPlantKind(item.plantCategory, item.plantId), nullptr) << item.name;
        }
    }
}

TEST(ItemCatalogueTest, TheShopSellsEachItemOnce) {
    std::set<std::string> names;
    std::set<int32_t> orders;
    for (const catalogue::Item& item : catalogue::ShopItems()) {
        EXPECT_TRUE(item.ForSale()) << item.name;
        names.insert(item.name);
        orders.insert(item.order);
    }
    EXPECT_EQ(names.size(), size_t(catalogue::kShopItemCount));
    ASSERT_EQ(orders.size(), size_t(catalogue::kShopItemCount));
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), catalogue::kShopItemCount);

    std::set<std::string> unsold;
    for (const catalogue::Item& item : catalogue::Items().subspan(catalogue::kShopItemCount)) {
        EXPECT_FALSE(item.ForSale()) << item.name;
        EXPECT_TRUE(names.insert(item.name).second) << item.name << " twice";
        unsold.insert(item.name);
    }
    EXPECT_EQ(unsold, (std::set<std::string>{"wateringcanbig", "garbagebagbig"}));

    EXPECT_EQ(catalogue::Find("seeddaisy"), &catalogue::Items()[8]);
    EXPECT_EQ(catalogue::Find("daisy"), nullptr);
    EXPECT_EQ(catalogue::Find(nullptr), nullptr);
}

}  // namespace
