#pragma once
// The item kinds as data: for each class, the categories and ids the
// constructors know, with the name, animation asset, size value, footprint
// and starting shape code each gets. The constructors of the tools, plants,
// buildings, holes and litter read it; every rule that names a kind by
// category and id refers to it. A kind that is an item the player buys or
// holds takes its name (and a tool its animation) from the item catalogue
// (ItemCatalogue.h). Constant tables, any thread.
#include <cstdint>

namespace kinds {

// A tool or good lying on the ground (class code 1). Some requested kinds
// store another category or id (a shovel asked for with any id is stored
// with id 20; the big watering can, category 20, is stored as 19).
struct ToolKind {
    int32_t requestedCategory;
    int32_t requestedId;  // kAnyId: every id
    int32_t storedCategory;
    int32_t storedId;
    const char* name;
    const char* animation;
    const char* glowAnimation;  // null: none
};
constexpr int32_t kAnyId = -1;
// Every tool is one cell and takes no part in neighbour shapes.
constexpr int32_t kToolSize = 20;

// The tool kind requested as (category, id); null for a kind no constructor
// knows: such a tool keeps the requested id, gets category 0, size 20 and
// no name or animation.
const ToolKind* FindToolKind(int32_t category, int32_t id);
// Whether a tool stored with the category may show the animation asset
// (the kinds stored under another category count: the big garbage bag
// and the big watering can).
bool ToolKindHasAsset(int32_t storedCategory, const char* asset);

// A plant (class code 2): 2 x 2, stage 1 at construction.
struct PlantKind {
    int32_t category;
    int32_t firstId;
    int32_t lastId;
    const char* name;
    const char* animation;  // at construction
    int32_t shapeCode;
};
constexpr int32_t kPlantSize = 40;
const PlantKind* FindPlantKind(int32_t category, int32_t id);
// The name of a plant category (20 "flower", 21 "tree", 22 "bush", 23
// "grass", 24 "orchid"); null for others. A plant of a known category with
// an unknown id still takes it.
const char* PlantCategoryName(int32_t category);

// A building or decoration (class code 3). The attractiveness is the number
// of a key of "scripts/values/itemValues.lua" when valueKey is set, else the
// constant value. The back wall (32, 72) has no name, animation, size value
// or shape code (hasLook false) and is an invisible obstacle.
struct BuildKind {
    int32_t category;
    int32_t id;
    const char* name;
    const char* animation;
    int32_t sizeValue;
    int32_t footprintColumns;
    int32_t footprintRows;
    int32_t shapeCode;
    const char* valueKey;  // null: the value is `value`
    int32_t value;
    bool shapeAware;             // initial refreshAllowed
    const char* extraAnimation;  // the water sprite the constructor makes, or null
    bool hasLook;
};
const BuildKind* FindBuildKind(int32_t category, int32_t id);

// Holes (class code 4): id 0, 2 x 2, shape code 0; category 200 for a fresh
// dig, 216 where an item was dug up or lawn turned back into a hole.
constexpr int32_t kFreshHole = 200;
constexpr int32_t kReplacingHole = 216;
constexpr int32_t kHoleSize = 40;
constexpr const char* kHoleAnimation = "anim/hole";
constexpr const char* kClosingHoleAnimation = "anim/hole_closing_up";
bool IsHoleCategory(int32_t category);

// Litter (class code 5): id 0, one cell, attractiveness -1; 50 paper, 51 cup.
struct LitterKind {
    int32_t category;
    const char* animation;
};
constexpr int32_t kLitterSize = 20;
constexpr int32_t kLitterAttractiveness = -1;
const LitterKind* FindLitterKind(int32_t category);

}  // namespace kinds
