// CGameWindowState: the garden's random integer and the dragged tool.
#include <algorithm>

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TPlatformUtils.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
#include "game/world/screen/CGameWindowState.h"

int32_t CGameWindowState::RandomIntFromSeed(uint32_t seed, int32_t lo, int32_t hi) {
    if (hi < lo) std::swap(lo, hi);
    TRandom generator(seed);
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

namespace {
// The dragged item as a tool when it is one of the listed ground tools.
CItemTool* DraggedGroundTool(const GardenGrid& grid) {
    CItem* item = grid.draggedItem;
    if (!item || item->classCode != CItem::kTool) return nullptr;
    if (std::find(grid.groundTools.begin(), grid.groundTools.end(), item) == grid.groundTools.end()) return nullptr;
    return static_cast<CItemTool*>(item);
}
}  // namespace

void CGameWindowState::MarkDraggedTool() {
    if (CItemTool* tool = DraggedGroundTool(grid)) tool->dragged = true;
}

void CGameWindowState::UnmarkDraggedTool() {
    if (CItemTool* tool = DraggedGroundTool(grid)) tool->dragged = false;
}

void CGameWindowState::ReleaseDraggedItem() {
    if (grid.draggedItem && grid.draggedItem->classCode == CItem::kTool) {
        grid.draggedToolPicked = false;
        UnmarkDraggedTool();
    }
    grid.draggedItem = nullptr;
    grid.draggedCellX = 0;
    grid.draggedCellY = 0;
}
