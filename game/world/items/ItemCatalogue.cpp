// The item catalogue's table, and the shop's prices read from each row's
// price key.
#include "game/world/items/ItemCatalogue.h"

#include <cstring>

#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/values/CValuesFile.h"

namespace catalogue {

namespace {

// clang-format off
const Item kItems[] = {
    // Tools.
    {"shovel", kTool, 11, 0, "anim/shovel", nullptr, 20, 0, 0,
     "shovelPrice", 0, "Shovel", "Shovel_Msg", "ShovelTooltipShop", "ShovelIcon", "ShovelImg", 155, 5, true, 1},
    {"wateringcan", kTool, 19, 0, "anim/watering", nullptr, 20, 0, 0,
     "wateringcanPrice", 0, "WateringCan", "WateringCan_Msg", "WateringCanTooltipShop", "WateringIcon", "WateringImg", 155, 2, true, 2},
    {"irrigation", kBuilding, 31, 55, "anim/irrigation_a", nullptr, 40, 0, 0,
     "irrigationPrice", 0, "Irrigator", "Irrigator_Msg", "IrrigatorTooltipShop", "IrrigationIcon", "IrrigatiorImg", 155, 0, false, 4, "DoAnim"},
    {"squeege", kTool, 15, 0, "anim/squeege", nullptr, 20, 0, 0,
     "squeegePrice", 0, "Squeege", "Squeege_Msg", "SqueegeTooltipShop", "SqueegeIcon", "SqueegeImg", 155, 6, false, 5},
    {"garbagebag", kTool, 16, 0, "anim/garbage", nullptr, 20, 0, 0,
     "garbagebagPrice", 0, "GarbageBag", "GarbageBag_Msg", "GarbageBagTooltipShop", "GarbageIcon", "GarbageImg", 152, 4, false, 6},
    {"trashcan", kBuilding, 31, 53, "anim/trash_a", nullptr, 20, 0, 0,
     "trashcanPrice", 0, "TrashCan", "TrashCan_Msg", "TrashCanTooltipShop", "TrashIcon", "TrashImg", 152, 5, false, 7},
    {"brick", kTool, 14, 0, "anim/brick", nullptr, 20, 0, 0,
     "brickPrice", 0, "Brick", "Brick_Msg", "BrickTooltipShop", "BrickIcon", "BrickImg", 152, 0, true, 3},
    {"recyclingcan", kBuilding, 31, 54, "anim/trash_b", nullptr, 20, 0, 0,
     "recyclingcanPrice", 0, "RecyclingTrashCan", "RecycleCan_Msg", "RecyclingCanTooltipShop", "RecycleTrashgIcon", "TrashRecycleImg", 152, 5, false, 8},
    // Flower and grass seeds.
    {"seeddaisy", kTool, 12, 25, "anim/seed_daisy", nullptr, 20, 20, 80,
     "seedDaisyPrice", 1, "SeedDaisy", "SeedDaisy_Msg", "SeedDaisyTooltipShop", "FlowerDaisyIcon", "SeedDaisyImg", 152, 8, true, 9},
    {"seedlupin", kTool, 12, 26, "anim/seed_lupin", nullptr, 20, 20, 81,
     "seedLupinPrice", 1, "SeedLupin", "SeedLupin_Msg", "SeedLupinTooltipShop", "FlowerLupinIcon", "SeedLupinImg", 151, 10, false, 10},
    {"seednarcissus", kTool, 12, 27, "anim/seed_narcissus", nullptr, 20, 20, 82,
     "seedNarcissusPrice", 1, "SeedNarcissus", "SeedNarcissus_Msg", "SeedNarcissusTooltipShop", "FlowerNarcissusIcon", "SeedNarcissusImg", 151, 8, false, 11},
    {"seedrose", kTool, 12, 28, "anim/seed_rose", nullptr, 20, 20, 83,
     "seedRosePrice", 1, "SeedRose", "SeedRose_Msg", "SeedRoseTooltipShop", "FlowerRoseIcon", "SeedRoseImg", 151, 8, false, 12},
    {"seedsunflower", kTool, 12, 29, "anim/seed_sunflower", nullptr, 20, 20, 84,
     "seedSunflowerPrice", 1, "SeedSunflower", "SeedSunflower_Msg", "SeedSunflowerTooltipShop", "FlowerSunflowerIcon", "SeedSunflowerImg", 151, 8, false, 13},
    {"seedtulip", kTool, 12, 30, "anim/seed_tulip", nullptr, 20, 20, 85,
     "seedTulipPrice", 1, "SeedTulip", "SeedTulip_Msg", "SeedTulipTooltipShop", "FlowerTulipsIcon", "SeedTulipImg", 151, 8, false, 14},
    {"seedzantedeschia", kTool, 12, 31, "anim/seed_zantedeschia", nullptr, 20, 20, 86,
     "seedZantedeschiaPrice", 1, "SeedZantedeschia", "SeedZantedeschia_Msg", "SeedZantedeschiaTooltipShop", "FlowerZantedeschiaIcon", "SeedZantedeschiaImg", 151, 8, false, 15},
    {"seedlily", kTool, 12, 32, "anim/seed_africanlily", nullptr, 20, 20, 87,
     "seedLilyPrice", 1, "SeedLily", "SeedLily_Msg", "SeedLilyTooltipShop", "FlowerAfricanlilyIcon", "SeedAfricanlilyImg", 151, 8, false, 16},
    {"seedgrass", kTool, 12, 21, "anim/seed_grass", nullptr, 20, 23, 110,
     "seedGrassPrice", 1, "SeedGrass", "SeedGrass_Msg", "SeedGrassTooltipShop", "GrassIcon", "SeedGrassImg", 153, 5, true, 17},
    // Tree sprouts.
    {"tree_elm", kTool, 13, 33, "anim/sprout_field_elm", nullptr, 20, 21, 90,
     "treeElmPrice", 2, "TreeElm", "SproutElm_Msg", "TreeElmTooltipShop", "TreeFieldIcon", "SproutElmImg", 153, 9, true, 21},
    {"tree_palm", kTool, 13, 34, "anim/sprout_date_palm", nullptr, 20, 21, 91,
     "treePalmPrice", 2, "TreePalm", "SproutPalm_Msg", "TreePalmTooltipShop", "TreePalmIcon", "SproutPalmImg", 151, 10, false, 22},
    {"tree_jacaranda", kTool, 13, 35, "anim/sprout_jacaranda", nullptr, 20, 21, 92,
     "treeJacarandaPrice", 2, "TreeJacaranda", "SproutJacaranda_Msg", "TreeJacarandaTooltipShop", "TreeJacarandaIcon", "SproutJacarandaImg", 152, 9, false, 23},
    {"tree_maple", kTool, 13, 36, "anim/sprout_red_sunset_maple", nullptr, 20, 21, 93,
     "treeMaplePrice", 2, "TreeMaple", "SproutMaple_Msg", "TreeMapleTooltipShop", "TreeSunsetIcon", "SproutMapleImg", 152, 9, false, 24},
    {"tree_cedar", kTool, 13, 37, "anim/sprout_cedar_do_lebanon", nullptr, 20, 21, 94,
     "treeCedarPrice", 2, "TreeCedar", "SproutLebanon_Msg", "TreeCedarTooltipShop", "TreeCedarIcon", "SproutCedarImg", 151, 9, false, 25},
    // Bush seeds.
    {"seedbush", kTool, 12, 22, "anim/seed_bush_a", nullptr, 20, 22, 100,
     "seedBushPrice", 3, "SeedBush", "SeedBush_Msg", "SeedBushTooltipShop", "BushIcon", "SeedBushImg", 151, 10, false, 18},
    {"seed_bush_fern_sago_palm", kTool, 12, 23, "anim/seed_fern", nullptr, 20, 22, 101,
     "seedBushFernPrice", 3, "SeedBushFernSagoPalm", "SeedBushFern_Msg", "SeedBushFernTooltipShop", "BushFernIcon", "SeedBushFernImg", 151, 10, false, 19},
    {"seed_bush_hosta_gold", kTool, 12, 24, "anim/seed_hosta_gold_standard", nullptr, 20, 22, 102,
     "seedBushHostaPrice", 3, "SeedBushHostaGold", "SeedBushHosta_Msg", "SeedBushHostaTooltipShop", "BushHostaIcon", "SeedBushHostaImg", 151, 10, false, 20},
    // Kiosks.
    {"lemonade", kBuilding, 33, 61, "anim/store_lemonade", nullptr, 80, 0, 0,
     "lemonadeKioskPrice", 4, "Lemonade", "Lemonade_Msg", "LemonadeStoreTooltipShop", "LemonadeIcon", "LemonadeImg", 153, 9, false, 31},
    {"hotdog", kBuilding, 33, 60, "anim/store_hot_dog", nullptr, 80, 0, 0,
     "hotdogKioskPrice", 4, "HotDog", "HotDog_Msg", "HotDogStoreTooltipShop", "HotDogIcon", "HotDogImg", 153, 9, false, 32},
    {"tshirt", kBuilding, 33, 62, "anim/store_t_shirt", nullptr, 80, 0, 0,
     "tshirtKioskPrice", 4, "TShirt", "TShirt_Msg", "TShirtStoreTooltipShop", "TShirtIcon", "TshirtImg", 155, 9, false, 33},
    {"toy", kBuilding, 33, 63, "anim/store_toy", nullptr, 80, 0, 0,
     "toyKioskPrice", 4, "Toy", "Toy_Msg", "ToyStoreTooltipShop", "ToyIcon", "ToyImg", 155, 9, false, 34},
    // Decorations.
    {"bench", kBuilding, 31, 52, "anim/bench", "DoAnim", 80, 0, 0,
     "benchPrice", 5, "Bench", "Bench_Msg", "BenchTooltipShop", "BenchIcon", "BenchImg", 152, 7, false, 27, "DoAnim"},
    {"bearstatue", kBuilding, 30, 47, "anim/statue_bear", nullptr, 40, 0, 0,
     "bearStatuePrice", 5, "StatueBear", "StatueBear_Msg", "BearStatueTooltipShop", "StatueBearIcon", "StatueBearImg", 152, 8, false, 28},
    {"lionstatue", kBuilding, 30, 48, "anim/statue_lion", "Statue_Lion_FirstStage", 40, 0, 0,
     "lionStatuePrice", 5, "StatueLion", "StatueLion_Msg", "LionStatueTooltipShop", "StatueLionIcon", "StatueLionImg", 152, 4, false, 29},
    {"peasantstatue", kBuilding, 30, 49, "anim/statue_peasant", "Statue_Peasant_FirstStage", 40, 0, 0,
     "peasantStatuePrice", 5, "StatuePeasant", "StatuePeasant_Msg", "PeasantStatueTooltipShop", "StatuePeasantIcon", "StatuePeasantImg", 152, 8, false, 30},
    {"well", kBuilding, 31, 56, "anim/well", "DoAnim", 40, 0, 0,
     "wellPrice", 5, "Well", "Well_Msg", "WellTooltipShop", "WellIcon", "WellImg", 152, 6, true, 26, "DoAnim", "well"},
    // Fountains.
    {"smallfountain", kBuilding, 30, 40, "anim/fountain_small", nullptr, 160, 0, 0,
     "smallFountainPrice", 6, "SmallFountain", "SmallFountain_Msg", "SmallFountainTooltipShop", "SmallFountainIcon", "FountainSmallImg", 151, 5, false, 35},
    {"bigfountain", kBuilding, 30, 41, "anim/fountain_dolphin", nullptr, 360, 0, 0,
     "bigFountainPrice", 6, "BigFountain", "BigFountain_Msg", "BigFountainTooltipShop", "DolphinFountainIcon", "FountainDolphinImg", 151, 9, false, 36},
    // Not sold: the big watering can and garbage bag are only ever lifted
    // from the garden.
    {"wateringcanbig", kTool, 20, 0, "anim/watering_big", nullptr, 20, 0, 0,
     nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, false, 0},
    {"garbagebagbig", kTool, 17, 0, "anim/garbage_small", nullptr, 20, 0, 0,
     nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, false, 0},
};
// clang-format on

static_assert(std::size(kItems) >= kShopItemCount);

// The goods by number: name, and the store's code name (null: no store).
struct GoodRow {
    // The good's name as GoodName hands it out.
    const char* name;
    // The code name of the catalogue row that sells this good, passed to Find by StoreOf; null for
    // the ticket, which no store sells.
    const char* store;
};
// Indexed by good number, so the rows must stay in the order of the kGood constants:
// kGoods[kGoodShirt] is {"shirt", "tshirt"}, which makes StoreOf(4) find the T-shirt kiosk row.
const GoodRow kGoods[kGoodCount] = {
    {"ticket", nullptr}, {"lemonade", "lemonade"}, {"hotdog", "hotdog"}, {"toy", "toy"}, {"shirt", "tshirt"},
};

}  // namespace

// The whole table: the 36 shop rows, then the two held-only rows that have no price key.
std::span<const Item> Items() { return kItems; }

// The first kShopItemCount rows; the static_assert above keeps this slice inside the table.
std::span<const Item> ShopItems() { return Items().first(kShopItemCount); }

// A linear scan by strcmp that returns the first row whose code name matches.
const Item* Find(const char* name) {
    // A null name is refused here, because strcmp must not be given a null pointer.
    if (!name) return nullptr;
    for (const Item& item : kItems)
        if (std::strcmp(item.name, name) == 0) return &item;
    return nullptr;
}

// Matches a tool row on exact category and id, and only a row that grows something. For example,
// (12, 25) gives "seeddaisy". The shovel (11, 0) never matches, because its plant category is 0.
const Item* FindSeed(int32_t category, int32_t id) {
    for (const Item& item : kItems)
        if (item.classCode == kTool && item.category == category && item.id == id && item.Grows()) return &item;
    return nullptr;
}

// The two held-only rows have a null title label. They are skipped before strcmp, so they can
// never match.
const Item* FindTitle(const char* label) {
    if (!label) return nullptr;
    for (const Item& item : kItems)
        if (item.titleLabel && std::strcmp(item.titleLabel, label) == 0) return &item;
    return nullptr;
}

// A function-local static, bound once on the first call. It dereferences Find's result without a
// check; the table does hold a "tree_elm" row, so that row must not be renamed or removed.
const Item& TutorialSprout() {
    static const Item& sprout = *Find("tree_elm");
    return sprout;
}

// Null both for an unknown name and for a row without a rest look. In this table only the
// irrigator, bench and well rows set one ("DoAnim").
const char* RestLook(const char* name) {
    const Item* item = Find(name);
    return item ? item->restLook : nullptr;
}

// One bounds check covers both negative numbers and numbers past the last good: GoodName(5) and
// GoodName(-1) give null.
const char* GoodName(int32_t good) { return good >= 0 && good < kGoodCount ? kGoods[good].name : nullptr; }

// The strict test against kGoodTicket leaves the ticket out, since it has no store row. For
// example, StoreOf(kGoodHotdog) is Find("hotdog"), the hot-dog kiosk.
const Item* StoreOf(int32_t good) {
    return good > kGoodTicket && good < kGoodCount ? Find(kGoods[good].store) : nullptr;
}

// The loop starts after the ticket because the ticket's store entry is null and cannot go to
// strcmp. The row's code name is compared with each store name: the "tshirt" row gives kGoodShirt
// (4), while "bench" matches none and falls through to kGoodTicket.
int32_t GoodOf(const Item& item) {
    for (int32_t good = kGoodTicket + 1; good < kGoodCount; ++good)
        if (std::strcmp(kGoods[good].store, item.name) == 0) return good;
    return kGoodTicket;
}

}  // namespace catalogue

namespace {

// The catalogue index of an item for sale, -1 for any other.
int32_t ShopIndex(const catalogue::Item* item) {
    // Pointer arithmetic against the shop slice, so only a pointer into the table itself finds its
    // index; a copy of a row gives -1. The shovel row gives 0 and "bigfountain" gives 35. The
    // held-only rows lie past the slice and give -1.
    const auto shop = catalogue::ShopItems();
    // A null item and any row outside the first 36 give -1.
    if (!item || item < shop.data() || item >= shop.data() + shop.size()) return -1;
    return int32_t(item - shop.data());
}

}  // namespace

// A function-local static, read from the values file on the first call only. Later Set calls
// change this one instance until Reset.
CShopPrices& CShopPrices::Get() {
    static CShopPrices prices = Read(CValuesFile::Get(kPriceValuesFile));
    return prices;
}

// Builds a fresh set of prices, one per shop row.
CShopPrices CShopPrices::Read(const CValuesFile& file) {
    CShopPrices prices;
    // Every price key is looked up in the "Prices" table under the "GUIActionManager" global.
    const CValuesTable table = file.Global("GUIActionManager").Table("Prices");
    // Pushed in ShopItems order, so mPrices[i] is the price of the row at ShopIndex i. Every shop
    // row has a price key, so none is null here.
    for (const catalogue::Item& item : catalogue::ShopItems()) prices.mPrices.push_back(table.Int(item.priceKey));
    return prices;
}

// The row's position in the shop slice doubles as the index into mPrices.
int32_t CShopPrices::Of(const catalogue::Item& item) const {
    const int32_t index = ShopIndex(&item);
    // Any row outside the shop slice gets -1 instead of an index into mPrices.
    return index < 0 ? -1 : mPrices[size_t(index)];
}

// Find already returns null for a null or unknown name, so both of those cases give -1 here.
int32_t CShopPrices::Of(const char* name) const {
    const catalogue::Item* item = catalogue::Find(name);
    return item ? Of(*item) : -1;
}

// An unknown, null or unsold name makes ShopIndex give -1, and nothing is written.
void CShopPrices::Set(const char* name, int32_t price) {
    const int32_t index = ShopIndex(catalogue::Find(name));
    if (index >= 0) mPrices[size_t(index)] = price;
}

// Reads the file again and replaces the whole object, so every price changed through Set is lost.
void CShopPrices::Reset() { *this = Read(CValuesFile::Get(kPriceValuesFile)); }
