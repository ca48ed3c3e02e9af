#pragma once
// The shop's layout over the item catalogue's 36 items for sale
// (game/world/items/ItemCatalogue.h, which holds each item's code name,
// widget stem, labels, icon, picture, start flag and binding order): the
// slots of each category in catalogue order (tools, flower seeds, tree
// sprouts, bush seeds, kiosks, decorations, fountains) and the new-item
// badges.
#include <cstdint>

#include "game/world/items/ItemCatalogue.h"

inline constexpr int32_t kCatalogueSize = catalogue::kShopItemCount;
inline constexpr int32_t kCategoryCount = 7;
// Slots per category in catalogue order.
inline constexpr int32_t kCategorySizes[kCategoryCount] = {8, 9, 5, 3, 4, 5, 2};
inline constexpr int32_t kNewItemSlotCount = 7;
