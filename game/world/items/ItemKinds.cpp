// The item kinds' tables.
#include "game/world/items/ItemKinds.h"

#include <array>
#include <cstring>

#include "game/world/items/ItemCatalogue.h"

namespace kinds {

namespace {

// The tools as the constructor stores them; a row without a name is the
// catalogue's item of its requested kind and takes the item's name and hand
// animation. Goods lying on the ground are no catalogue items.
const ToolKind kToolRows[] = {
    {11, kAnyId, 11, 20, nullptr, nullptr, "anim/shovel_glow"},
    {12, 21, 12, 21, nullptr, nullptr, "anim/seed_grass_glow"},
    {12, 22, 12, 22, nullptr, nullptr, "anim/seed_bushs_glow"},
    {12, 23, 12, 23, nullptr, nullptr, "anim/seed_bushs_glow"},
    {12, 24, 12, 24, nullptr, nullptr, "anim/seed_bushs_glow"},
    {12, 25, 12, 25, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 26, 12, 26, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 27, 12, 27, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 28, 12, 28, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 29, 12, 29, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 30, 12, 30, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 31, 12, 31, nullptr, nullptr, "anim/seed_flower_glow"},
    {12, 32, 12, 32, nullptr, nullptr, "anim/seed_flower_glow"},
    {13, 33, 13, 33, nullptr, nullptr, "anim/sprout_elm_glow"},
    {13, 34, 13, 34, nullptr, nullptr, "anim/sprout_palm_glow"},
    {13, 35, 13, 35, nullptr, nullptr, "anim/sprout_jacaranda_glow"},
    {13, 36, 13, 36, nullptr, nullptr, "anim/sprout_maple_glow"},
    {13, 37, 13, 37, nullptr, nullptr, "anim/sprout_lebanon_glow"},
    {14, kAnyId, 14, 20, nullptr, nullptr, "anim/brick_glow"},
    {15, kAnyId, 15, 20, nullptr, nullptr, "anim/squeege_glow"},
    {16, kAnyId, 16, 20, nullptr, nullptr, "anim/garbage_glow"},
    {17, kAnyId, 16, 20, nullptr, nullptr, "anim/garbage_glow"},
    {19, kAnyId, 19, 20, nullptr, nullptr, "anim/watering_glow"},
    {20, kAnyId, 19, 20, nullptr, nullptr, "anim/watering_glow"},
    {21, kAnyId, 21, 20, "gift_tshirt", "anim/shovel", nullptr},
    {22, kAnyId, 22, 20, "gift_toy", "anim/watering", nullptr},
    {23, kAnyId, 23, 20, "food_hot_dog", "anim/watering_big", nullptr},
    {24, kAnyId, 24, 20, "food_lemonade", "anim/watering_big", nullptr},
};

// Each row covers the ids firstId to lastId inclusive, and FindPlantKind answers the first row
// whose category and range hold the id. For example, category 20 with id 84 falls in 80..87 and
// gives "flower" with "anim/hole_seed". The tree rows each cover one id and start with shape code
// 70; the other rows start with 0. Plants take no name from the catalogue.
const PlantKind kPlants[] = {
    {20, 80, 87, "flower", "anim/hole_seed", 0},
    {21, 90, 90, "tree", "anim/tree_field_elm", 70},
    {21, 91, 91, "tree", "anim/tree_date_palm", 70},
    {21, 92, 92, "tree", "anim/tree_jacaranda", 70},
    {21, 93, 93, "tree", "anim/tree_red_sunset_maplem", 70},
    {21, 94, 94, "tree", "anim/tree_cedar_do_lebanon", 70},
    {22, 100, 102, "bush", "anim/hole_seed", 0},
    {23, 110, 110, "grass", "anim/hole_seed", 0},
    {23, 111, 111, "grass", "anim/grass_high", 0},
    {24, 120, 120, "orchid", "anim/orchid_blue", 0},
    {24, 121, 121, "orchid", "anim/orchid_pink", 0},
    {24, 122, 122, "orchid", "anim/orchid_yellow", 0},
};

// The buildings; a row with a look but no name is the catalogue's item of
// its kind and takes the item's name.
const BuildKind kBuildRows[] = {
    {30, 40, nullptr, "anim/fountain_small", 160, 4, 4, 0, "SmallFontain_AtractiveWeight", 0, true,
     "anim/fountain_small_water", true},
    {30, 41, nullptr, "anim/fountain_dolphin", 360, 8, 8, 0, "BigFontain_AtractiveWeight", 0, true,
     "anim/fountain_dolphin_water", true},
    {30, 47, nullptr, "anim/statue_bear", 40, 2, 2, 0, "BearStatue_AtractiveWeight", 0, true, nullptr, true},
    {30, 48, nullptr, "anim/statue_lion", 40, 2, 2, 0, "LionStatue_AtractiveWeight", 0, true, nullptr, true},
    {30, 49, nullptr, "anim/statue_peasant", 40, 2, 2, 0, "PeasantStatue_AtractiveWeight", 0, true, nullptr, true},
    {31, 51, "road", "anim/road", 40, 2, 2, 0, nullptr, 1, true, nullptr, true},
    {31, 52, nullptr, "anim/bench", 80, 4, 2, 74, nullptr, 0, false, nullptr, true},
    {31, 53, nullptr, "anim/trash_normal", 20, 1, 1, 70, nullptr, 0, false, nullptr, true},
    {31, 54, nullptr, "anim/trash_recicle", 20, 1, 1, 70, nullptr, 0, false, nullptr, true},
    {31, 55, nullptr, "anim/irrigation_a", 40, 2, 2, 70, nullptr, 0, false, "anim/water_irrigation_b", true},
    {31, 56, nullptr, "anim/well", 40, 2, 2, 70, nullptr, 0, false, nullptr, true},
    {32, 51, "fixed_building", "anim/road", 40, 2, 2, 0, nullptr, 0, true, nullptr, true},
    {32, 70, "fixed_building", "anim/turnstile_inverse", 40, 2, 2, 70, nullptr, 0, false, nullptr, true},
    {32, 71, "fixed_building", "anim/wall_front_0", 400, 21, 1, 70, nullptr, 0, false, nullptr, true},
    {32, 72, nullptr, nullptr, 0, 21, 1, 0, nullptr, 0, false, nullptr, false},
    {32, 73, "fixed_building", "anim/wall_left_0", 400, 1, 21, 70, nullptr, 0, false, nullptr, true},
    {32, 74, "fixed_building", "anim/wall_right_0", 400, 2, 2, 70, nullptr, 0, false, nullptr, true},
    {32, 75, "fixed_building", "anim/entry_01", 210, 16, 2, 70, nullptr, 0, false, nullptr, true},
    {33, 60, nullptr, "anim/store_hot_dog", 80, 4, 2, 70, nullptr, 0, false, nullptr, true},
    {33, 61, nullptr, "anim/store_lemonade", 80, 4, 2, 70, nullptr, 0, false, nullptr, true},
    {33, 62, nullptr, "anim/store_t_shirt", 80, 4, 2, 70, nullptr, 0, false, nullptr, true},
    {33, 63, nullptr, "anim/store_toy", 80, 4, 2, 70, nullptr, 0, false, nullptr, true},
};

// The catalogue's item of the class code and kind, the tools' any-id rows
// matching each id of their category.
const catalogue::Item* CatalogueItem(int32_t classCode, int32_t category, int32_t id) {
    // This scans the whole catalogue and the first match wins; with id kAnyId the first item of
    // that class and category answers, whatever its own id.
    for (const catalogue::Item& item : catalogue::Items())
        if (item.classCode == classCode && item.category == category && (id == kAnyId || item.id == id)) return &item;
    // When no item matches, the fill lambdas leave the kind's name (and a tool's animation) null.
    return nullptr;
}

// A table's rows with the catalogue's names filled in.
template <typename Kind, size_t N, typename Fill>
std::array<Kind, N> Resolved(const Kind (&rows)[N], Fill fill) {
    // Each element is a copy of its row that fill may then change, so the constant tables
    // themselves are never written.
    std::array<Kind, N> out;
    for (size_t i = 0; i < N; ++i) {
        out[i] = rows[i];
        fill(out[i]);
    }
    return out;
}

// Resolved once, on first use.
const auto& Tools() {
    // As a function-local static, the lambda runs only on the first call, and C++ initialises it
    // once even across threads. Every later call returns the same array, so the pointers
    // FindToolKind returns stay valid for the rest of the run.
    static const auto tools = Resolved(kToolRows, [](ToolKind& kind) {
        // Rows that already carry a name (the gifts and the food) keep their own name and
        // animation; only unnamed rows ask the catalogue.
        if (kind.name) return;
        // The lookup uses the requested category and id, not the stored ones. For example, the row
        // {17, kAnyId, 16, ...} asks for the first catalogue tool of category 17.
        if (const catalogue::Item* item = CatalogueItem(1, kind.requestedCategory, kind.requestedId)) {
            kind.name = item->name;
            kind.animation = item->handAnimation;
        }
    });
    return tools;
}

const auto& Builds() {
    // The name check skips rows named in the table, and the hasLook check skips the back wall (32,
    // 72), so the wall stays nameless. Only the name comes from the catalogue; the animation is
    // always the table's.
    static const auto builds = Resolved(kBuildRows, [](BuildKind& kind) {
        if (kind.name || !kind.hasLook) return;
        if (const catalogue::Item* item = CatalogueItem(3, kind.category, kind.id)) kind.name = item->name;
    });
    return builds;
}

// There is one row per litter category, matched by category alone, since every litter item has id
// 0.
const LitterKind kLitter[] = {
    {50, "anim/trash_paper"},
    {51, "anim/trash_cup"},
};

}  // namespace

// The first row that matches wins. Category 12 has one row per id from 21 to 32, so (12, 40) finds
// nothing and answers null, while a kAnyId row such as category 11 matches every id.
const ToolKind* FindToolKind(int32_t category, int32_t id) {
    for (const ToolKind& kind : Tools())
        if (kind.requestedCategory == category && (kind.requestedId == kAnyId || kind.requestedId == id)) return &kind;
    return nullptr;
}

// A null asset answers false before the scan. The test uses the stored category, so the rows
// requested as 17 and 20 (stored as 16 and 19) count for the garbage and watering assets. It
// compares only the animation, never glowAnimation, and skips rows whose animation stayed null.
bool ToolKindHasAsset(int32_t storedCategory, const char* asset) {
    if (!asset) return false;
    for (const ToolKind& kind : Tools())
        if (kind.storedCategory == storedCategory && kind.animation && std::strcmp(kind.animation, asset) == 0)
            return true;
    return false;
}

// The id test is inclusive at both ends. For example, (21, 93) gives the maple tree, and (21, 95)
// gives null.
const PlantKind* FindPlantKind(int32_t category, int32_t id) {
    for (const PlantKind& kind : kPlants)
        if (kind.category == category && id >= kind.firstId && id <= kind.lastId) return &kind;
    return nullptr;
}

// All rows of one category share a name, so the first row found is enough; 25 and any other
// unlisted category give null.
const char* PlantCategoryName(int32_t category) {
    for (const PlantKind& kind : kPlants)
        if (kind.category == category) return kind.name;
    return nullptr;
}

// Both category and id must match. Id 51 appears under category 31 ("road") and 32
// ("fixed_building"), and only the category tells them apart.
const BuildKind* FindBuildKind(int32_t category, int32_t id) {
    for (const BuildKind& kind : Builds())
        if (kind.category == category && kind.id == id) return &kind;
    return nullptr;
}

// Only the two hole categories, 200 and 216, count.
bool IsHoleCategory(int32_t category) { return category == kFreshHole || category == kReplacingHole; }

// An unknown category such as 52 gives null.
const LitterKind* FindLitterKind(int32_t category) {
    for (const LitterKind& kind : kLitter)
        if (kind.category == category) return &kind;
    return nullptr;
}

}  // namespace kinds
