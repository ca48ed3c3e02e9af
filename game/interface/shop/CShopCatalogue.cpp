// The shop's 36 items.
#include "game/interface/shop/CShopCatalogue.h"

#include <cstring>

namespace {

// clang-format off
const CShopCatalogueRow kRows[kCatalogueSize] = {
    {0, "shovel", "Shovel", "Shovel_Msg", "ShovelTooltipShop", "ShovelIcon", "ShovelImg", 155, 5, true, 1},
    {0, "wateringcan", "WateringCan", "WateringCan_Msg", "WateringCanTooltipShop", "WateringIcon", "WateringImg", 155, 2, true, 2},
    {0, "irrigation", "Irrigator", "Irrigator_Msg", "IrrigatorTooltipShop", "IrrigationIcon", "IrrigatiorImg", 155, 0, false, 4},
    {0, "squeege", "Squeege", "Squeege_Msg", "SqueegeTooltipShop", "SqueegeIcon", "SqueegeImg", 155, 6, false, 5},
    {0, "garbagebag", "GarbageBag", "GarbageBag_Msg", "GarbageBagTooltipShop", "GarbageIcon", "GarbageImg", 152, 4, false, 6},
    {0, "trashcan", "TrashCan", "TrashCan_Msg", "TrashCanTooltipShop", "TrashIcon", "TrashImg", 152, 5, false, 7},
    {0, "brick", "Brick", "Brick_Msg", "BrickTooltipShop", "BrickIcon", "BrickImg", 152, 0, true, 3},
    {0, "recyclingcan", "RecyclingTrashCan", "RecycleCan_Msg", "RecyclingCanTooltipShop", "RecycleTrashgIcon", "TrashRecycleImg", 152, 5, false, 8},
    {1, "seeddaisy", "SeedDaisy", "SeedDaisy_Msg", "SeedDaisyTooltipShop", "FlowerDaisyIcon", "SeedDaisyImg", 152, 8, true, 9},
    {1, "seedlupin", "SeedLupin", "SeedLupin_Msg", "SeedLupinTooltipShop", "FlowerLupinIcon", "SeedLupinImg", 151, 10, false, 10},
    {1, "seednarcissus", "SeedNarcissus", "SeedNarcissus_Msg", "SeedNarcissusTooltipShop", "FlowerNarcissusIcon", "SeedNarcissusImg", 151, 8, false, 11},
    {1, "seedrose", "SeedRose", "SeedRose_Msg", "SeedRoseTooltipShop", "FlowerRoseIcon", "SeedRoseImg", 151, 8, false, 12},
    {1, "seedsunflower", "SeedSunflower", "SeedSunflower_Msg", "SeedSunflowerTooltipShop", "FlowerSunflowerIcon", "SeedSunflowerImg", 151, 8, false, 13},
    {1, "seedtulip", "SeedTulip", "SeedTulip_Msg", "SeedTulipTooltipShop", "FlowerTulipsIcon", "SeedTulipImg", 151, 8, false, 14},
    {1, "seedzantedeschia", "SeedZantedeschia", "SeedZantedeschia_Msg", "SeedZantedeschiaTooltipShop", "FlowerZantedeschiaIcon", "SeedZantedeschiaImg", 151, 8, false, 15},
    {1, "seedlily", "SeedLily", "SeedLily_Msg", "SeedLilyTooltipShop", "FlowerAfricanlilyIcon", "SeedAfricanlilyImg", 151, 8, false, 16},
    {1, "seedgrass", "SeedGrass", "SeedGrass_Msg", "SeedGrassTooltipShop", "GrassIcon", "SeedGrassImg", 153, 5, true, 17},
    {2, "tree_elm", "TreeElm", "SproutElm_Msg", "TreeElmTooltipShop", "TreeFieldIcon", "SproutElmImg", 153, 9, true, 21},
    {2, "tree_palm", "TreePalm", "SproutPalm_Msg", "TreePalmTooltipShop", "TreePalmIcon", "SproutPalmImg", 151, 10, false, 22},
    {2, "tree_jacaranda", "TreeJacaranda", "SproutJacaranda_Msg", "TreeJacarandaTooltipShop", "TreeJacarandaIcon", "SproutJacarandaImg", 152, 9, false, 23},
    {2, "tree_maple", "TreeMaple", "SproutMaple_Msg", "TreeMapleTooltipShop", "TreeSunsetIcon", "SproutMapleImg", 152, 9, false, 24},
    {2, "tree_cedar", "TreeCedar", "SproutLebanon_Msg", "TreeCedarTooltipShop", "TreeCedarIcon", "SproutCedarImg", 151, 9, false, 25},
    {3, "seedbush", "SeedBush", "SeedBush_Msg", "SeedBushTooltipShop", "BushIcon", "SeedBushImg", 151, 10, false, 18},
    {3, "seed_bush_fern_sago_palm", "SeedBushFernSagoPalm", "SeedBushFern_Msg", "SeedBushFernTooltipShop", "BushFernIcon", "SeedBushFernImg", 151, 10, false, 19},
    {3, "seed_bush_hosta_gold", "SeedBushHostaGold", "SeedBushHosta_Msg", "SeedBushHostaTooltipShop", "BushHostaIcon", "SeedBushHostaImg", 151, 10, false, 20},
    {4, "lemonade", "Lemonade", "Lemonade_Msg", "LemonadeStoreTooltipShop", "LemonadeIcon", "LemonadeImg", 153, 9, false, 31},
    {4, "hotdog", "HotDog", "HotDog_Msg", "HotDogStoreTooltipShop", "HotDogIcon", "HotDogImg", 153, 9, false, 32},
    {4, "tshirt", "TShirt", "TShirt_Msg", "TShirtStoreTooltipShop", "TShirtIcon", "TshirtImg", 155, 9, false, 33},
    {4, "toy", "Toy", "Toy_Msg", "ToyStoreTooltipShop", "ToyIcon", "ToyImg", 155, 9, false, 34},
    {5, "bench", "Bench", "Bench_Msg", "BenchTooltipShop", "BenchIcon", "BenchImg", 152, 7, false, 27},
    {5, "bearstatue", "StatueBear", "StatueBear_Msg", "BearStatueTooltipShop", "StatueBearIcon", "StatueBearImg", 152, 8, false, 28},
    {5, "lionstatue", "StatueLion", "StatueLion_Msg", "LionStatueTooltipShop", "StatueLionIcon", "StatueLionImg", 152, 4, false, 29},
    {5, "peasantstatue", "StatuePeasant", "StatuePeasant_Msg", "PeasantStatueTooltipShop", "StatuePeasantIcon", "StatuePeasantImg", 152, 8, false, 30},
    {5, "well", "Well", "Well_Msg", "WellTooltipShop", "WellIcon", "WellImg", 152, 6, true, 26},
    {6, "smallfountain", "SmallFountain", "SmallFountain_Msg", "SmallFountainTooltipShop", "SmallFountainIcon", "FountainSmallImg", 151, 5, false, 35},
    {6, "bigfountain", "BigFountain", "BigFountain_Msg", "BigFountainTooltipShop", "DolphinFountainIcon", "FountainDolphinImg", 151, 9, false, 36},
};
// clang-format on

}  // namespace

// Returns the first row of the static table, so the pointer stays valid for the whole run, and
// callers index it from 0 to kCatalogueSize - 1 in table order. The rows are grouped by their
// leading category number 0 to 6, with 8, 9, 5, 3, 4, 5 and 2 rows (36 in all), the same sizes as
// CHudShop's arrays m_tools through m_fountains. A category's first index is therefore the sum of
// the counts before it: category 2 starts at 8 + 9 = 17.
const CShopCatalogueRow* ShopCatalogue() { return kRows; }

// Walks all 36 rows in table order and compares each row's codeName with strcmp, so the match is
// exact and case-sensitive. The first equal row is returned; if two rows shared a code name, the
// later one could never be found.
const CShopCatalogueRow* FindCatalogueRow(const char* codeName) {
    // A null name returns null at once, because passing a null pointer to strcmp is undefined
    // behaviour.
    if (!codeName) return nullptr;
    for (const CShopCatalogueRow& row : kRows)
        if (std::strcmp(row.codeName, codeName) == 0) return &row;
    // Reached when no row's codeName is equal to the name. Callers get null here, as they do for a
    // null name, and must check for it before use.
    return nullptr;
}
