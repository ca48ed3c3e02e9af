// CGameWindowState's answers to the garden's lower classes (GardenAccess.h):
// its clock, random integer, cells, gardener and dragged item.
#include "game/world/grid/GardenAccess.h"
#include "game/world/screen/CGameWindowState.h"

namespace gardenstate {

// Each answer asks the registered state anew on every call, so any of them may run before a state
// exists; without one each falls back to zero or null.
bool Exists() { return CGameWindowState::Instance() != nullptr; }

int32_t Clock() {
    const CGameWindowState* state = CGameWindowState::Instance();
    return state ? state->clock.gameClock : 0;
}

int32_t FrameTime() {
    const CGameWindowState* state = CGameWindowState::Instance();
    return state ? state->clock.frameTime : 0;
}

// Needs no state: the static draw seeds from the platform's generator, or from a process generator
// before the platform exists.
int32_t RandomInt(int32_t lo, int32_t hi) { return CGameWindowState::RandomInt(lo, hi); }

// Null without a state; with one, the grid's GetCell alone decides what an (x, y) outside the grid
// gives.
CMapCell* Cell(int32_t x, int32_t y) {
    CGameWindowState* state = CGameWindowState::Instance();
    return state ? state->grid.GetCell(x, y) : nullptr;
}

CGardenerBase* Gardener() {
    const CGameWindowState* state = CGameWindowState::Instance();
    return state ? state->gardener : nullptr;
}

// A read-only view of the item being dragged: null when nothing is dragged or no state is
// registered.
const CItem* DraggedItem() {
    const CGameWindowState* state = CGameWindowState::Instance();
    return state ? state->grid.draggedItem : nullptr;
}

}  // namespace gardenstate
