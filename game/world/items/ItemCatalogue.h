#pragma once
// The item catalogue: one row for every item the player can buy or hold,
// and the only place that says what such an item is. The shop, the hand,
// the put-down, the constructors of the kinds and the gardener all read it:
// - identity: the code name (the shop slot's, the hand sprite's and the
//   made item's) and the kind a put-down makes (class code, category, id);
// - the hand: its animation asset, the look it switches to and the
//   footprint (size value) it covers while held;
// - growing: the plant a seed packet or tree sprout becomes;
// - the shop: the price's key in the "Prices" table of the HUD's values
//   file (none: not for sale), the widget stem, the string-table labels,
//   the tooltip icon and picture, the icon's place, whether a new garden
//   offers the item and its place in the binding pass.
// The 36 items the shop sells come first, in the shop's order; the items
// only a gardener's hand holds follow. Constant table, any thread.
#include <cstdint>
#include <span>

#include "game/world/grid/ItemClass.h"

namespace catalogue {

// The class codes a put-down makes (CItem's).
using itemclass::kBuilding;
using itemclass::kTool;

struct Item {
    const char* name;  // the code name
    // What a put-down makes. A tool's id is 0 where every id of its
    // category is the same kind.
    int32_t classCode, category, id;
    const char* handAnimation;  // also the look of a tool on the ground
    const char* handLook;       // null: the sprite's default animation
    int32_t footprint;          // 20 one cell, 40, 80, 160 or 360
    // The plant a seed packet or sprout grows into; category 0: none.
    int32_t plantCategory, plantId;
    // The shop (priceKey null: not sold, and none of the fields below set).
    const char* priceKey;    // "seedDaisyPrice"
    int32_t shopGroup;       // 0 tools ... 6 fountains
    const char* stem;        // "SeedDaisy": "SeedDaisyButton", "SeedDaisyButton2"
    const char* titleLabel;  // "SeedDaisy_Msg"
    const char* descLabel;   // "SeedDaisyTooltipShop"
    const char* icon;        // in "ToolIconGroup"
    const char* picture;     // in "ToolImageGroup"
    float iconX, iconY;      // the icon's place in the tooltip
    bool start;              // offered by a new garden
    int32_t order;           // 1..36: the binding pass's order
    // The look a placed item's sprite is set back to before it goes (null:
    // none).
    const char* restLook = nullptr;
    // The look a placed item's sprite plays once it stands in the garden
    // (null: the one its kind chooses).
    const char* placedLook = nullptr;

    bool ForSale() const { return priceKey != nullptr; }
    bool Grows() const { return plantCategory != 0; }
    // Held on one cell and snapped to it (every item of footprint 20).
    bool OneCell() const { return footprint == 20; }
    // A put-down makes the building of that id.
    bool IsBuilding(int32_t buildingId) const { return classCode == kBuilding && id == buildingId; }
};

inline constexpr int32_t kShopItemCount = 36;

// Every item; the shop's come first.
std::span<const Item> Items();
// The shop's items in its order, index 0 to 35.
std::span<const Item> ShopItems();
// The item of a code name, or null (null name too).
const Item* Find(const char* name);
// The seed packet or tree sprout a tool of (category, id) is, matched
// exactly; null for a tool that grows nothing.
const Item* FindSeed(int32_t category, int32_t id);
// The item whose shop title label is `label` ("SeedDaisy_Msg"), or null: a
// new-item message names its item by the title it shows.
const Item* FindTitle(const char* label);
// The tree sprout the tutorial has the player buy and put down.
const Item& TutorialSprout();
// The look the sprite of the item of that code name goes back to before it
// is deleted, or null.
const char* RestLook(const char* name);

// The goods a visitor pays for, in the order of the selling prices: the
// park's ticket, then the goods of the four stores.
inline constexpr int32_t kGoodTicket = 0;
inline constexpr int32_t kGoodLemonade = 1;
inline constexpr int32_t kGoodHotdog = 2;
inline constexpr int32_t kGoodToy = 3;
inline constexpr int32_t kGoodShirt = 4;
inline constexpr int32_t kGoodCount = 5;
// A good's name ("ticket", "lemonade", "hotdog", "toy", "shirt"); null for
// another number.
const char* GoodName(int32_t good);
// The store that sells a good (null for the ticket); the good a store sells
// (kGoodTicket for an item that is no store).
const Item* StoreOf(int32_t good);
int32_t GoodOf(const Item& item);

}  // namespace catalogue
