// The item catalogue: every item is a kind the constructors make under the
// item's own name, seeds and sprouts grow known plants, the shop sells 36
// distinct items with a binding order each, each store sells one good, and
// the shop's prices come from each item's price key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/items/ItemKinds.h"
#include "game/world/values/CValuesFile.h"
#include "tests/harness/TestHarness.h"

namespace {

// A catalogue item is either a tool or a building. A tool must match its tool kind by name, its
// ground animation must match its hand animation, and its footprint must be the tool size. A
// building must match its build kind by name and size.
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
    // FindSeed maps a tool's category and id to the catalogue item and the plant it grows. In this
    // table, seeds are category 12 and trees category 13. A category 11 or 14 tool, or an id
    // outside the known ranges, grows nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toolCategory << "/" << c.toolId);
        const catalogue::Item* seed = catalogue::FindSeed(c.toolCategory, c.toolId);
        ASSERT_EQ(seed != nullptr, c.name != nullptr);
        if (!seed) continue;
        EXPECT_STREQ(seed->name, c.name);
        EXPECT_EQ(seed->plantCategory, c.plantCategory);
        EXPECT_EQ(seed->plantId, c.plantId);
    }
    // Every item that grows anything must point at a plant kind that exists.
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
    // The orders are kShopItemCount distinct numbers whose smallest is 1 and largest is
    // kShopItemCount, so they are exactly 1 to kShopItemCount.
    EXPECT_EQ(names.size(), size_t(catalogue::kShopItemCount));
    ASSERT_EQ(orders.size(), size_t(catalogue::kShopItemCount));
    EXPECT_EQ(*orders.begin(), 1);
    EXPECT_EQ(*orders.rbegin(), catalogue::kShopItemCount);

    std::set<std::string> unsold;
    // Every item past the first kShopItemCount is not for sale, and only the two big items remain
    // there. Names must also be unique across the whole catalogue.
    for (const catalogue::Item& item : catalogue::Items().subspan(catalogue::kShopItemCount)) {
        EXPECT_FALSE(item.ForSale()) << item.name;
        EXPECT_TRUE(names.insert(item.name).second) << item.name << " twice";
        unsold.insert(item.name);
    }
    EXPECT_EQ(unsold, (std::set<std::string>{"wateringcanbig", "garbagebagbig"}));

    // Find returns a pointer into Items() itself, so "seeddaisy" is entry 8. A plant's name such
    // as "daisy" or a null name finds nothing.
    EXPECT_EQ(catalogue::Find("seeddaisy"), &catalogue::Items()[8]);
    EXPECT_EQ(catalogue::Find("daisy"), nullptr);
    EXPECT_EQ(catalogue::Find(nullptr), nullptr);
}

// The ticket and the end marker have no store. Every good between them has a category 33 store
// that maps back to it, and there are 4 such distinct stores. A non-store item such as the bench
// maps to the ticket.
TEST(ItemCatalogueTest, EachStoreSellsOneGood) {
    EXPECT_EQ(catalogue::StoreOf(catalogue::kGoodTicket), nullptr);
    EXPECT_EQ(catalogue::StoreOf(catalogue::kGoodCount), nullptr);
    std::set<const catalogue::Item*> stores;
    for (int32_t good = catalogue::kGoodTicket + 1; good < catalogue::kGoodCount; ++good) {
        const catalogue::Item* store = catalogue::StoreOf(good);
        ASSERT_NE(store, nullptr) << catalogue::GoodName(good);
        EXPECT_EQ(store->category, 33) << store->name;  // the stores' category
        EXPECT_EQ(catalogue::GoodOf(*store), good);
        stores.insert(store);
    }
    EXPECT_EQ(stores.size(), 4u);
    EXPECT_STREQ(catalogue::GoodName(catalogue::kGoodShirt), "shirt");
    EXPECT_EQ(catalogue::GoodName(-1), nullptr);
    EXPECT_EQ(catalogue::GoodOf(*catalogue::Find("bench")), catalogue::kGoodTicket);
}

TEST(ItemCatalogueTest, PricesComeFromEachItemsKey) {
    const std::string path = testharness::TestDir() + "/prices.lua";
    // Keys need not match item names: "tshirt" reads tshirtKioskPrice.
    ASSERT_TRUE(testharness::WriteFile(
        path, "GUIActionManager = { Prices = { shovelPrice = 20, tshirtKioskPrice = 500, initPriceShirt = 10 } }"));
    CShopPrices prices = CShopPrices::Read(CValuesFile("::" + path));
    const struct {
        const char* name;
        int32_t price;
    } cases[] = {
        {"shovel", 20},         {"tshirt", 500}, {"well", 0},  // for sale, its key missing: free, not unpriced
        {"wateringcanbig", -1},                                // not for sale
        {"shirt", -1},                                         // a good, no item
        {nullptr, -1},
    };
    // An item for sale with no key costs 0. An item not for sale, a good, or a null name gives -1.
    for (const auto& c : cases) EXPECT_EQ(prices.Of(c.name), c.price) << (c.name ? c.name : "null");
    // Set takes effect only on items for sale, so the well becomes 35 while "wateringcanbig" stays
    // -1. Of accepts either a catalogue item or a name.
    prices.Set("well", 35);
    prices.Set("wateringcanbig", 35);
    EXPECT_EQ(prices.Of(*catalogue::Find("well")), 35);
    EXPECT_EQ(prices.Of("wateringcanbig"), -1);
}

}  // namespace
