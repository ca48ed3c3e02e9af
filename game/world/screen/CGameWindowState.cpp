// CGameWindowState: construction, the singleton, the pause and the word
// that plants have died.
#include "game/world/screen/CGameWindowState.h"

#include <string>

#include "game/world/commands/CHand.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"

namespace {
CGameWindowState* gState = nullptr;
}

CGameWindowState::CGameWindowState() : mCellStore(std::make_unique<CMapCell[]>(garden::kCellCount)) {
    grid.cells = mCellStore.get();
    if (!gState) {
        gState = this;
        CItem::forgetOnDestroy = [](CItem* item) {
            if (gState) gState->grid.ForgetPlacementMark(item);
        };
    }
    for (int32_t x = 0; x < garden::kGridSize; ++x) {
        for (int32_t y = 0; y < garden::kGridSize; ++y) {
            CMapCell& cell = grid.cells[garden::CellIndex(x, y)];
            cell.column = x;
            cell.row = y;
            cell.ClearOccupant();
            cell.terrain = 0;
        }
    }
    grid.selectedCell = &grid.cells[0];
}

CGameWindowState::~CGameWindowState() {
    if (gState == this) {
        gState = nullptr;
        CItem::forgetOnDestroy = nullptr;
    }
}

CGameWindowState* CGameWindowState::Instance() { return gState; }

void CGameWindowState::CancelDragAndDelete() {
    CHand& hand = CHand::Get();
    if (pointer.dragMode && !hand.fromGarden) {
        // A purchase not yet put down goes back to the shop.
        if (hand.buyMode) {
            hand.Release();
            hand.buyMode = false;
        }
        pointer.dragMode = false;
    } else if (pointer.deleteMode) {
        pointer.deleteMode = false;
    }
}

void CGameWindowState::SetPause(bool on) {
    clock.paused = on;
    // The pointer's moves while the garden was paused (over its dialog, or
    // across a switch between full screen and window) did not reach the
    // garden: it takes the pointer where the last event left it, so a
    // carried item is drawn there at once rather than after the next move.
    if (!on) pointer.screen = TVec2(float(pointer.event[0]), float(pointer.event[1]));
    // A dialog over the garden (the pause menu, also after a switch between
    // full screen and window): the item's tooltip and the shop's go with the
    // garden's hover, and their delays start again when the garden comes back.
    if (on) {
        ShowToolTip(false);
        pointer.tooltipItem = nullptr;
    }
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    if (on) {
        if (CPointerLink* pointer = CPointerLink::Get()) {
            pointer->ClearPendingPointerActions();
            pointer->UpdateCursor(0);
        }
        hud->PauseCoinSound(true);
        hud->HideToolTips();
    } else {
        hud->PauseCoinSound(false);
    }
}

void CGameWindowState::NotePlantDeath(const TString& nameLabel) {
    if (nameLabel.Length() == 0) return;
    if (plantDeaths.count++ == 0) plantDeaths.nameLabel = nameLabel;
}

void CGameWindowState::TellPlantDeaths() {
    if (plantDeaths.count == 0) return;
    // Deaths wait while another warning is read, and are then told in one
    // line with the ones that came meanwhile.
    CMessageLink* messages = CMessageLink::Get();
    if (!messages || messages->IsWarningShown()) return;
    const bool one = plantDeaths.count == 1;
    const TString words =
        one ? GetLocalizedText(plantDeaths.nameLabel) : TString(std::to_string(plantDeaths.count).c_str());
    messages->SetWarningKeyNaming(one ? "PlantDied" : "PlantsDied", words);
    plantDeaths = PlantDeaths();
}
