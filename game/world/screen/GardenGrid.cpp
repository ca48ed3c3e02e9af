// GardenGrid: the item-list operations.
#include "game/world/screen/GardenGrid.h"

#include <algorithm>

#include "game/world/items/CItem.h"

namespace {
// Only the first match is unlinked, and an absent item leaves the list unchanged; the item itself
// is never deleted.
void Unlink(std::list<CItem*>& list, CItem* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
// Same for a vector: erase shifts the later entries down, so the order of the remaining items
// holds.
void Erase(std::vector<CItem*>& vector, CItem* item) {
    auto it = std::find(vector.begin(), vector.end(), item);
    if (it != vector.end()) vector.erase(it);
}
}  // namespace

void GardenGrid::RemoveItem(CItem* item) { Unlink(items, item); }
void GardenGrid::RemoveGroundTool(CItem* item) { Unlink(groundTools, item); }
void GardenGrid::RemoveFromSpareList(CItem* item) { Unlink(spareList, item); }
void GardenGrid::RemoveBonusFlower(CItem* item) { Erase(bonusFlowers, item); }
void GardenGrid::RemoveBonusTree(CItem* item) { Erase(grownTrees, item); }
void GardenGrid::RemoveExtraStageTree(CItem* item) { Erase(extraStageTrees, item); }

// Only the flags change: null entries are skipped and no item leaves the list.
void GardenGrid::ResetPlacementMarks() {
    for (CItem* item : placementMarks)
        if (item && item->placementBlocked) item->placementBlocked = false;
}

// Null entries are skipped, and at most one item is unlinked: the first whose placementBlocked is
// clear.
void GardenGrid::RemoveUnmarkedPlacement() {
    auto it = std::find_if(placementMarks.begin(), placementMarks.end(),
                           [](const CItem* item) { return item && !item->placementBlocked; });
    if (it != placementMarks.end()) placementMarks.erase(it);
}
