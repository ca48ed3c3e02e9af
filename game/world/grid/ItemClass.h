#pragma once
// The class codes of the garden's items, one definition for every place that
// stores or names one: the items themselves (CItem), the cells' occupant and
// under-layer records (CMapCell), the item catalogue and the save file.
// Constants only, any thread; includes nothing of the items.
#include <cstdint>

namespace itemclass {

inline constexpr int32_t kEmpty = 0;  // no item (a cell record only)
inline constexpr int32_t kTool = 1;
inline constexpr int32_t kPlant = 2;
inline constexpr int32_t kBuilding = 3;
inline constexpr int32_t kHole = 4;
inline constexpr int32_t kLitter = 5;

}  // namespace itemclass
