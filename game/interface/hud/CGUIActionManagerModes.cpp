// The tool bar's operations: the drag and delete modes within the
// tutorial's gates and the overview request.
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

CGameWindowState* Garden() { return CGameWindowState::Instance(); }

// The tutorial's gate of a tool switch (switchingOn: the mode goes on).
bool ToolSwitchGate(CGameWindowState& garden, bool deleteSwitch, bool switchingOn, bool held) {
    return deleteSwitch ? tutorial::GateTrashButton(garden, switchingOn)
                        : tutorial::GateDragButton(garden, switchingOn, held);
}

void ToggleButton(const char* name) {
    if (TButton* button = hudwidgets::GardenButton(name)) button->Toggle();
}

// Flipped, then off: the button of the mode that the other one replaces.
void ResetButton(const char* name) {
    if (TButton* button = hudwidgets::GardenButton(name)) {
        button->Toggle();
        button->SetToggleState(false);
    }
}

}  // namespace

void CGUIActionManager::CPP_StateDelete() { SwitchToolMode(true); }

void CGUIActionManager::CPP_StateDrag() { SwitchToolMode(false); }

void CGUIActionManager::SwitchToolMode(bool deleteSwitch) {
    CGameWindowState* garden = Garden();
    if (!garden) return;
    // The switched mode and the one it replaces: their buttons and the
    // garden's flags.
    const char* ownButton = deleteSwitch ? "TrashButton" : "DragButton";
    const char* otherButton = deleteSwitch ? "DragButton" : "TrashButton";
    bool& own = deleteSwitch ? garden->pointer.deleteMode : garden->pointer.dragMode;
    bool& other = deleteSwitch ? garden->pointer.dragMode : garden->pointer.deleteMode;
    const bool held = mHand.m_hand.sprite != nullptr;
    if (!ToolSwitchGate(*garden, deleteSwitch, false, held)) {
        ToggleButton(ownButton);
        mWarnings.RaiseRefusal();
        return;
    }
    if (held && garden->pointer.dragMode && (own || deleteSwitch) && !LeaveDragWithHeldItem(ownButton)) return;
    if (own) {
        own = false;
        return;
    }
    if (other) ResetButton(otherButton);
    other = false;
    own = true;
    // The step that waited for this switch moves on.
    ToolSwitchGate(*garden, deleteSwitch, true, held);
}

bool CGUIActionManager::LeaveDragWithHeldItem(const char* pressedButton) {
    CHand& hand = CHand::Get();
    if (hand.fromGarden) {
        // An item lifted from the garden goes back only by being put down:
        // the hand stays, shown under the pointer, and the player is told.
        ToggleButton(pressedButton);
        mWarnings.Warn(commands::kPutDownFirst);
        return false;
    }
    // A purchase not yet put down goes back to the shop.
    mHand.ReleaseHeldItem();
    hand.buyMode = false;
    TWindowManager* manager = TWindowManager::Get();
    if (TWindow* window = hudwidgets::GardenWindow(); manager && window) manager->RemoveHoverWindow(window);
    return true;
}

bool CGUIActionManager::CPP_ShowOverviewMain() {
    CGameWindowState* garden = Garden();
    if (!garden || tutorial::GateOverviewButton(*garden)) return true;
    mWarnings.RaiseRefusal();
    return false;
}
