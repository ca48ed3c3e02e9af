// CGameWindowState: the garden's random integer and the dragged tool.
#include <algorithm>

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPlatformUtils.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
#include "game/world/screen/CGameWindowState.h"

int32_t CGameWindowState::RandomIntFromSeed(uint32_t seed, int32_t lo, int32_t hi) {
    if (hi < lo) std::swap(lo, hi);
    TRandom generator;
    generator.Seed(seed);
    return generator.Range(lo, hi);
}

int32_t CGameWindowState::RandomInt(int32_t lo, int32_t hi) {
    // Each call reseeds from a generator, never from a clock, so two calls in
    // the same millisecond still differ.
    static TRandom processGenerator;
    TPlatform* platform = TPlatform::Get();
    uint32_t seed = platform ? platform->Random() : processGenerator.Next();
    return RandomIntFromSeed(seed, lo, hi);
}

// BEGIN moved fields: every access is rewritten to the parts above.
namespace {
void UnlinkListed(std::list<CItem*>& list, CItem* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
void EraseListed(std::vector<CItem*>& vector, CItem* item) {
    auto it = std::find(vector.begin(), vector.end(), item);
    if (it != vector.end()) vector.erase(it);
}
}  // namespace

void CGameWindowState::RemoveItem(CItem* item) { UnlinkListed(items, item); }
void CGameWindowState::RemoveGroundTool(CItem* item) { UnlinkListed(groundTools, item); }
void CGameWindowState::RemoveFromSpareList(CItem* item) { UnlinkListed(spareList, item); }
void CGameWindowState::RemoveBonusFlower(CItem* item) { EraseListed(bonusFlowers, item); }
void CGameWindowState::RemoveBonusTree(CItem* item) { EraseListed(grownTrees, item); }
void CGameWindowState::RemoveExtraStageTree(CItem* item) { EraseListed(extraStageTrees, item); }

void CGameWindowState::ResetPlacementMarks() {
    for (CItem* item : placementMarks)
        if (item && item->placementBlocked) item->placementBlocked = false;
}

void CGameWindowState::RemoveUnmarkedPlacement() {
    auto it = std::find_if(placementMarks.begin(), placementMarks.end(),
                           [](const CItem* item) { return item && !item->placementBlocked; });
    if (it != placementMarks.end()) placementMarks.erase(it);
}

// END moved fields

namespace {
// The dragged item as a tool when it is one of the listed ground tools.
CItemTool* DraggedGroundTool(const CGameWindowState& state) {
    CItem* item = state.draggedItem;
    if (!item || item->classCode != CItem::kTool) return nullptr;
    if (std::find(state.groundTools.begin(), state.groundTools.end(), item) == state.groundTools.end()) return nullptr;
    return static_cast<CItemTool*>(item);
}
}  // namespace

void CGameWindowState::MarkDraggedTool() {
    if (CItemTool* tool = DraggedGroundTool(*this)) tool->dragged = true;
}

void CGameWindowState::UnmarkDraggedTool() {
    if (CItemTool* tool = DraggedGroundTool(*this)) tool->dragged = false;
}

void CGameWindowState::ReleaseDraggedItem() {
    if (draggedItem && draggedItem->classCode == CItem::kTool) {
        draggedToolPicked = false;
        UnmarkDraggedTool();
    }
    draggedItem = nullptr;
    draggedCellX = 0;
    draggedCellY = 0;
}
