// CGameWindowState: construction, the singleton and the pause.
#include "game/world/screen/CGameWindowState.h"

#include "engine/foundation/TPlatform.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/GardenClock.h"

namespace {
CGameWindowState* gState = nullptr;
}

CGameWindowState::CGameWindowState() : mCellStore(std::make_unique<CMapCell[]>(garden::kCellCount)) {
    cells = mCellStore.get();
    if (!gState) gState = this;
    for (int32_t x = 0; x < garden::kGridSize; ++x) {
        for (int32_t y = 0; y < garden::kGridSize; ++y) {
            CMapCell& cell = cells[garden::CellIndex(x, y)];
            cell.column = x;
            cell.row = y;
            cell.ClearOccupant();
            cell.terrain = 0;
        }
    }
    selectedCell = &cells[0];
}

CGameWindowState::~CGameWindowState() {
    if (gState == this) gState = nullptr;
}

CGameWindowState* CGameWindowState::Instance() { return gState; }

// BEGIN moved fields: every access is rewritten to the parts above.
namespace {

uint32_t PlatformTime() {
    const TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

}  // namespace

void CGameWindowState::NoteClosedWindow(const TRect& screenRect) {
    closedWindowRect = screenRect;
    closedWindowTime = PlatformTime();
    closedWindowKnown = true;
}

bool CGameWindowState::IsClickForClosedWindow(int32_t screenX, int32_t screenY) const {
    if (!closedWindowKnown || PlatformTime() - closedWindowTime >= kClosedWindowGraceMs) return false;
    const TRect& r = closedWindowRect;
    return screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom;
}
// END moved fields

void CGameWindowState::CancelDragAndDelete() {
    CHand& hand = CHand::Get();
    if (dragMode && !hand.fromGarden) {
        // A purchase not yet put down goes back to the shop.
        if (hand.buyMode) {
            hand.Release();
            hand.buyMode = false;
        }
        dragMode = false;
    } else if (deleteMode) {
        deleteMode = false;
    }
}

void CGameWindowState::SetPause(bool on) {
    paused = on;
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    if (on) {
        hud->ClearPendingPointerActions();
        hud->UpdateCursor(0);
        hud->PauseCoinSound(true);
    } else {
        hud->PauseCoinSound(false);
    }
}
