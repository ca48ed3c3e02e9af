// The tool bar's operations: buying into the hand, the drag and delete
// modes, the shop's opening and closing, the overview request; the hand
// sprite on the grid and the bench's orientation.
#include <cmath>

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

// The index in m_areaSprites of a footprint, -1 for other values.
int32_t AreaIndex(int32_t footprint) {
    switch (footprint) {
        case 20:
            return 0;
        case 40:
            return 1;
        case 80:
            return 2;
        case 160:
            return 3;
        case 360:
            return 4;
        default:
            return -1;
    }
}

CGameWindowState* Garden() { return CGameWindowState::Instance(); }

void CancelDragAndDelete() {
    if (CGameWindowState* g = Garden()) g->CancelDragAndDelete();
}

// The tutorial's gate of a tool switch (switchingOn: the mode goes on).
bool ToolSwitchGate(CGameWindowState& garden, bool deleteSwitch, bool switchingOn, bool held) {
    return deleteSwitch ? tutorial::GateTrashButton(garden, switchingOn)
                        : tutorial::GateDragButton(garden, switchingOn, held);
}

TButton* GardenButton(const char* name) {
    TWindow* window = hudwidgets::FindInGarden(name);
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

void ToggleButton(const char* name) {
    if (TButton* button = GardenButton(name)) button->Toggle();
}

// Flipped, then off: the button of the mode that the other one replaces.
void ResetButton(const char* name) {
    if (TButton* button = GardenButton(name)) {
        button->Toggle();
        button->SetToggleState(false);
    }
}

void MoveWindow(const char* name, int32_t x, int32_t y) {
    if (TWindow* window = hudwidgets::FindInGarden(name)) window->MoveTo(x, y);
}

TRect WindowRect(const char* name) {
    TWindow* window = hudwidgets::FindInGarden(name);
    return window ? window->GetRect() : TRect();
}

void MoveButton(TButton* button, int32_t x, int32_t y) {
    if (button) button->MoveTo(x, y);
}

}  // namespace

void CGUIActionManager::RaiseRefusal() {
    if (mWarnings.m_warningShown) return;
    mWarnings.m_warningShown = 1;
    mWarnings.SetWarningKey("NoActionYet");
}

bool CGUIActionManager::CPP_BuyItem(TString name) {
    CGameWindowState* garden = Garden();
    if (!garden) return true;
    CHand& hand = CHand::Get();
    const int32_t price = GetItemPrice(name);
    const CCommandCheck check = commands::CheckBuy(*garden, name, price, m_shopOpen == 1 && m_shopOpening == 0);
    if (!check.ok) {
        if (check.reason == commands::kPutDownFirst) {
            // The hand stays as it is and the player is told; buy mode would
            // make the carried item's put-down a sale.
            hand.buyMode = false;
            if (mWarnings.m_warningShown == 0) mWarnings.ShowWarningNow(check.reason);
        } else if (check.reason == commands::kNotForSale) {
            Log("CGUIActionManager: \"%s\" has no shop price; not sold.", name.CStr());
        } else if (check.reason == commands::kTooLittleMoney) {
            ReleaseHeldItem();
            hand.buyMode = false;
        }
        // The tutorial's refusal is the only one the shop's script hears.
        return check.reason != commands::kTutorialStep;
    }
    const catalogue::Item* item = catalogue::Find(name.CStr());
    commands::RunBuy(*garden, name, item ? item->footprint : 0, price);
    if (item) {
        // A sprite already in hand goes before the new one takes its place
        // (a lifted garden item keeps its cell).
        delete m_hand.sprite;
        m_hand.sprite = Quel::AnimatedSprite::Create(item->handAnimation, 0);
        if (m_hand.sprite) {
            m_hand.sprite->SetName(name);
            if (item->handLook) m_hand.sprite->SetAnimation(item->handLook);
        }
    }
    if (m_hand.sprite) {
        if (!garden->pointer.dragMode) {
            if (TButton* drag = GardenButton("DragButton")) drag->SetToggleState(true);
            CPP_StateDrag();
        }
        const TVec2 pointer = PointerOnScreen();
        SnapHeldItemToGrid(int32_t(pointer.x), int32_t(pointer.y));
        TWindowManager* manager = TWindowManager::Get();
        if (TWindow* window = hudwidgets::GardenWindow(); manager && window) manager->AddHoverWindow(window);
    }
    if (const int32_t area = AreaIndex(hand.footprint); area >= 0) m_hand.feedback = m_areaSprites[area];
    return true;
}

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
    const bool held = m_hand.sprite != nullptr;
    if (!ToolSwitchGate(*garden, deleteSwitch, false, held)) {
        ToggleButton(ownButton);
        RaiseRefusal();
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
        if (mWarnings.m_warningShown == 0) mWarnings.ShowWarningNow(commands::kPutDownFirst);
        return false;
    }
    // A purchase not yet put down goes back to the shop.
    ReleaseHeldItem();
    hand.buyMode = false;
    TWindowManager* manager = TWindowManager::Get();
    if (TWindow* window = hudwidgets::GardenWindow(); manager && window) manager->RemoveHoverWindow(window);
    return true;
}

void CGUIActionManager::CPP_ShowShop() {
    CancelDragAndDelete();
    CGameWindowState* garden = Garden();
    if (!garden) return;
    const bool opening = m_shopOpening == 0 && m_shopOpen == 0;
    const bool shopStep = tutorial::GateShopButton(*garden, opening);
    if (!shopStep) RaiseRefusal();
    if (opening && shopStep) {
        MoveWindow("Shop", 159, 670);
        MoveWindow("BarLeft", 136, 670);
        MoveWindow("BarRight", 630, 670);
        for (const char* group : {"ToolGroup", "ToolGroup2", "NewShop", "ToolImageGroup"}) MoveWindow(group, 154, 650);
        PlaceScrollButtons();
        m_shopOpening = 1;
        // An item carried from the garden is no purchase.
        CHand& hand = CHand::Get();
        if (!hand.fromGarden) hand.buyMode = true;
    } else if (m_shopOpen == 1 && m_shopClosing == 0 && tutorial::InputsOpen(*garden)) {
        m_shopClosing = 1;
    }
}

void CGUIActionManager::PlaceScrollButtons() {
    const TRect left = WindowRect("BarLeft");
    const TRect right = WindowRect("BarRight");
    MoveButton(m_scrollLeftButton, left.left + 2, left.top + 3);
    MoveButton(m_scrollRightButton, right.left + 9, right.top + 3);
    MoveButton(m_scrollFFLeftButton, left.left + 2, left.top + 33);
    MoveButton(m_scrollFFRightButton, right.left + 11, right.top + 33);
}

bool CGUIActionManager::CPP_ShowOverviewMain() {
    CGameWindowState* garden = Garden();
    if (!garden || tutorial::GateOverviewButton(*garden)) return true;
    RaiseRefusal();
    return false;
}

// The bench keeps the one orientation its picture and its seats are made for
// ("down"): the orientation named is not taken.
void CGUIActionManager::CPP_HideBenchOrientation(bool hide, TString /*orientation*/) {
    if (!hide || !CHand::Get().placementOk) return;
    CancelDragAndDelete();
    CHand::Get().placingBench = false;
}

void CGUIActionManager::SnapHeldItemToGrid(int32_t x, int32_t y) {
    Quel::AnimatedSprite* sprite = m_hand.sprite;
    if (!sprite) return;
    // Without a camera the view is centred on the garden's origin.
    TVec2 camera(garden::kViewCentreX, garden::kViewCentreY);
    if (const TVec2* c = CCamera::Instance()) camera = *c;
    const float wx = camera.x + float(x) - garden::kViewCentreX;
    const float wy = camera.y + float(y) - garden::kViewCentreY;
    const TString name = sprite->GetName();
    const catalogue::Item* item = catalogue::Find(name.CStr());
    if (item && item->OneCell()) {
        sprite->SetPositionXY(20 * std::trunc(wx / 20) + 10, 20 * std::trunc(wy / 20) + 10);
    } else if (name == "irrigation") {
        sprite->SetPositionXY(40 * std::trunc(wx / 40) + 20, 40 * std::trunc(wy / 40) + 20);
    } else {
        int32_t cx = int32_t(std::trunc(wx / 20));
        int32_t cy = int32_t(std::trunc(wy / 20));
        auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
        float dy = 20;
        switch (CHand::Get().footprint) {
            case 40:
                cx = clamp(cx, 0, 75), cy = clamp(cy, 0, 75);
                break;
            case 80:
                cx = clamp(cx, 1, 74), cy = clamp(cy, 0, 75);
                break;
            case 160:
                cx = clamp(cx, 1, 74), cy = clamp(cy, 1, 74);
                break;
            case 360:
                cx = clamp(cx, 3, 72), cy = clamp(cy, 3, 71);
                dy = 14;
                break;
            default:
                break;
        }
        sprite->SetPositionXY(float(20 * cx) + 20, float(20 * cy) + dy);
    }
    if (m_hand.feedback) m_hand.feedback->SetPosition(sprite->GetPosition());
}
