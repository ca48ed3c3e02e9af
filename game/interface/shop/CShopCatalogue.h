#pragma once
// The shop's catalogue: the 36 items in catalogue order (tools, flower
// seeds, tree sprouts, bush seeds, kiosks, decorations, fountains), each with
// its code name, the stem of its widget names, its string-table labels, its
// tooltip icon and shop picture, where the tooltip shows the icon, whether a
// new garden offers it, and its place in the binding pass.
#include <cstdint>

struct CShopCatalogueRow {
    int32_t category;        // 0 tools ... 6 fountains
    const char* codeName;    // "shovel"
    const char* stem;        // "Shovel": "ShovelImg", "ShovelButton", "ShovelButton2"
    const char* titleLabel;  // "Shovel_Msg"
    const char* descLabel;   // "ShovelTooltipShop"
    const char* icon;        // in "ToolIconGroup"
    const char* picture;     // in "ToolImageGroup"
    float iconX, iconY;      // the icon's place in the tooltip
    bool start;              // offered by a new garden
    int32_t order;           // 1..36: the binding pass's order
};

inline constexpr int32_t kCatalogueSize = 36;
inline constexpr int32_t kCategoryCount = 7;
// Slots per category in catalogue order.
inline constexpr int32_t kCategorySizes[kCategoryCount] = {8, 9, 5, 3, 4, 5, 2};
inline constexpr int32_t kNewItemSlotCount = 7;

// The catalogue, index 0 to 35.
const CShopCatalogueRow* ShopCatalogue();
// The row of a code name, or null.
const CShopCatalogueRow* FindCatalogueRow(const char* codeName);
