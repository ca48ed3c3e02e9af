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
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// What goes into the hand for each item name.
struct InHandRow {
    const char* name;
    const char* animation;
    int32_t footprint;
    const char* then;  // null: the sprite's default animation
};

const InHandRow kInHand[] = {
    {"shovel", "anim/shovel", 20, nullptr},
    {"seedgrass", "anim/seed_grass", 20, nullptr},
    {"seedbush", "anim/seed_bush_a", 20, nullptr},
    {"seed_bush_fern_sago_palm", "anim/seed_fern", 20, nullptr},
    {"seed_bush_hosta_gold", "anim/seed_hosta_gold_standard", 20, nullptr},
    {"seeddaisy", "anim/seed_daisy", 20, nullptr},
    {"seedlupin", "anim/seed_lupin", 20, nullptr},
    {"seednarcissus", "anim/seed_narcissus", 20, nullptr},
    {"seedrose", "anim/seed_rose", 20, nullptr},
    {"seedsunflower", "anim/seed_sunflower", 20, nullptr},
    {"seedtulip", "anim/seed_tulip", 20, nullptr},
    {"seedzantedeschia", "anim/seed_zantedeschia", 20, nullptr},
    {"seedlily", "anim/seed_africanlily", 20, nullptr},
    {"tree_cedar", "anim/sprout_cedar_do_lebanon", 20, nullptr},
    {"tree_elm", "anim/sprout_field_elm", 20, nullptr},
    {"tree_palm", "anim/sprout_date_palm", 20, nullptr},
    {"tree_jacaranda", "anim/sprout_jacaranda", 20, nullptr},
    {"tree_maple", "anim/sprout_red_sunset_maple", 20, nullptr},
    {"wateringcan", "anim/watering", 20, nullptr},
    {"wateringcanbig", "anim/watering_big", 20, nullptr},
    {"brick", "anim/brick", 20, nullptr},
    {"squeege", "anim/squeege", 20, nullptr},
    {"bearstatue", "anim/statue_bear", 40, nullptr},
    {"lionstatue", "anim/statue_lion", 40, "Statue_Lion_FirstStage"},
    {"peasantstatue", "anim/statue_peasant", 40, "Statue_Peasant_FirstStage"},
    {"smallfountain", "anim/fountain_small", 160, nullptr},
    {"bigfountain", "anim/fountain_dolphin", 360, nullptr},
    {"irrigation", "anim/irrigation_a", 40, nullptr},
    {"well", "anim/well", 40, "DoAnim"},
    {"bench", "anim/bench", 80, "DoAnim"},
    {"lemonade", "anim/store_lemonade", 80, nullptr},
    {"hotdog", "anim/store_hot_dog", 80, nullptr},
    {"tshirt", "anim/store_t_shirt", 80, nullptr},
    {"toy", "anim/store_toy", 80, nullptr},
    {"garbagebag", "anim/garbage", 20, nullptr},
    {"garbagebagbig", "anim/garbage_small", 20, nullptr},
    {"trashcan", "anim/trash_a", 20, nullptr},
    {"recyclingcan", "anim/trash_b", 20, nullptr},
};

// The items that sit on one cell when held.
const char* const kSingleCellItems[] = {
    "seedgrass",
    "seedbush",
    "seed_bush_fern_sago_palm",
    "seed_bush_hosta_gold",
    "seeddaisy",
    "seedlupin",
    "seednarcissus",
    "seedrose",
    "seedsunflower",
    "seedtulip",
    "seedzantedeschia",
    "seedlily",
    "brick",
    "trashcan",
    "recyclingcan",
    "shovel",
    "tree_elm",
    "tree_palm",
    "tree_jacaranda",
    "tree_cedar",
    "tree_maple",
    "wateringcan",
    "wateringcanbig",
    "garbagebag",
    "garbagebagbig",
    "squeege",
};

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

// The warning of a shop click while an item from the garden is in hand.
constexpr const char* kCarryingWarning = "PutDownFirst";

bool TutorialOff() {
    const CGameWindowState* g = Garden();
    return !g || !g->tutorialOn;
}

bool StepIs(const char* step) {
    const CGameWindowState* g = Garden();
    return g && g->tutorialOn && g->tutorialStep == step;
}

int32_t TutorialCounter() {
    const CGameWindowState* g = Garden();
    return g ? g->tutorialCount : 0;
}

void AdvanceTutorial() {
    if (CGameWindowState* g = Garden()) g->AdvanceTutorial();
}

void CancelDragAndDelete() {
    if (CGameWindowState* g = Garden()) g->CancelDragAndDelete();
}

void SetGardenDrag(bool on) {
    if (CGameWindowState* g = Garden()) g->dragMode = on;
}

void SetGardenDelete(bool on) {
    if (CGameWindowState* g = Garden()) g->deleteMode = on;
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
    // A shop click (it sets buy mode first) while an item lifted from the
    // garden is in hand: that item has left its cells and only goes back by
    // being put down, so the purchase would lose it, and buy mode would make
    // its put-down a sale. The hand stays as it is and the player is told.
    if (m_movingGardenItem == 1 && m_buyMode == 1) {
        m_buyMode = 0;
        if (mWarnings.m_warningShown == 0) mWarnings.ShowWarningNow(kCarryingWarning);
        return true;
    }
    const int32_t price = GetItemPrice(name);
    const bool shopRoute = m_shopOpen == 1 && m_shopOpening == 0 && m_buyMode == 1;
    const bool affordable = m_money - price >= 0;
    if (shopRoute && price < 0) {
        // An item without a shop price is not for sale.
        Log("CGUIActionManager: \"%s\" has no shop price; not sold.", name.CStr());
        return true;
    }
    const bool take = (shopRoute && affordable) || (m_dragMode == 1 && m_buyMode == 0);
    if (!take) {
        if (shopRoute && !affordable) {
            ReleaseHeldItem();
            m_buyMode = 0;
        }
        return true;
    }
    if (StepIs("BuySprout") && TutorialCounter() == 2) {
        if (!(name == "tree_elm")) return false;
        AdvanceTutorial();
    }
    for (const InHandRow& row : kInHand) {
        if (!(name == row.name)) continue;
        // A sprite already in hand goes before the new one takes its place
        // (the rest of the hand stays: a lifted garden item keeps its cell).
        delete m_hand.sprite;
        m_hand.sprite = Quel::AnimatedSprite::Create(row.animation, 0);
        if (m_hand.sprite) {
            m_hand.sprite->SetName(name);
            if (row.then) m_hand.sprite->SetAnimation(row.then);
        }
        m_hand.sizeValue = row.footprint;
        break;
    }
    if (m_hand.sprite) {
        if (m_dragMode == 0) {
            SetGardenDrag(true);
            if (TButton* drag = GardenButton("DragButton")) drag->SetToggleState(true);
            CPP_StateDrag();
        }
        const TVec2 pointer = PointerOnScreen();
        SnapHeldItemToGrid(int32_t(pointer.x), int32_t(pointer.y));
        TWindowManager* manager = TWindowManager::Get();
        if (TWindow* window = hudwidgets::GardenWindow(); manager && window) manager->AddHoverWindow(window);
    }
    if (const int32_t area = AreaIndex(m_hand.sizeValue); area >= 0) m_hand.feedback = m_areaSprites[area];
    return true;
}

void CGUIActionManager::CPP_StateDelete() {
    SwitchToolMode(true, TutorialOff() || StepIs("HowToPlay") || (StepIs("UseDelete") && TutorialCounter() == 1));
}

void CGUIActionManager::CPP_StateDrag() {
    SwitchToolMode(false, TutorialOff() || StepIs("HowToPlay") || (StepIs("UseDrag") && TutorialCounter() == 1) ||
                              (StepIs("BuySprout") && TutorialCounter() >= 2 && m_hand.sprite));
}

void CGUIActionManager::SwitchToolMode(bool deleteSwitch, bool allowed) {
    // The switched mode and the one it replaces: their buttons, the
    // controller's copies and the garden window's flags.
    const char* ownButton = deleteSwitch ? "TrashButton" : "DragButton";
    const char* otherButton = deleteSwitch ? "DragButton" : "TrashButton";
    uint8_t& own = deleteSwitch ? m_deleteMode : m_dragMode;
    uint8_t& other = deleteSwitch ? m_dragMode : m_deleteMode;
    void (*const setOwn)(bool) = deleteSwitch ? SetGardenDelete : SetGardenDrag;
    void (*const setOther)(bool) = deleteSwitch ? SetGardenDrag : SetGardenDelete;
    if (!allowed) {
        ToggleButton(ownButton);
        RaiseRefusal();
        return;
    }
    if (own == 1) {
        setOwn(false);
        own = 0;
        return;
    }
    if (other == 1) ResetButton(otherButton);
    setOther(false);
    other = 0;
    setOwn(true);
    own = 1;
    if (StepIs(deleteSwitch ? "UseDelete" : "UseDrag") && TutorialCounter() == 1) {
        mMarkers.HideTutorialArrow();
        mMarkers.HidePointEffect();
        AdvanceTutorial();
    }
}

void CGUIActionManager::CPP_ShowShop() {
    CancelDragAndDelete();
    const bool shopStep = TutorialOff() || StepIs("BuySprout") || StepIs("HowToPlay");
    if (!shopStep) RaiseRefusal();
    if (m_shopOpening == 0 && m_shopOpen == 0 && shopStep) {
        if (StepIs("BuySprout") && TutorialCounter() == 1) mMarkers.HideTutorialArrow();
        MoveWindow("Shop", 159, 670);
        MoveWindow("BarLeft", 136, 670);
        MoveWindow("BarRight", 630, 670);
        for (const char* group : {"ToolGroup", "ToolGroup2", "NewShop", "ToolImageGroup"}) MoveWindow(group, 154, 650);
        PlaceScrollButtons();
        m_shopOpening = 1;
        // An item carried from the garden is no purchase.
        if (m_movingGardenItem == 0) m_buyMode = 1;
    } else if (m_shopOpen == 1 && m_shopClosing == 0 && (TutorialOff() || StepIs("HowToPlay"))) {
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
    if (!TutorialOff() && !StepIs("EnterOverview") && !StepIs("HowToPlay")) {
        RaiseRefusal();
        return false;
    }
    if (StepIs("EnterOverview")) {
        mMarkers.HideTutorialArrow();
        mMarkers.HidePointEffect();
        AdvanceTutorial();
    }
    return true;
}

// The bench keeps the one orientation its picture and its seats are made for
// ("down"): the orientation named is not taken.
void CGUIActionManager::CPP_HideBenchOrientation(bool hide, TString /*orientation*/) {
    if (!hide || m_benchChoiceActive != 1) return;
    CancelDragAndDelete();
    m_placingBench = 0;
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
    bool single = false;
    for (const char* item : kSingleCellItems) single = single || name == item;
    if (single) {
        sprite->SetPositionXY(20 * std::trunc(wx / 20) + 10, 20 * std::trunc(wy / 20) + 10);
    } else if (name == "irrigation") {
        sprite->SetPositionXY(40 * std::trunc(wx / 40) + 20, 40 * std::trunc(wy / 40) + 20);
    } else {
        int32_t cx = int32_t(std::trunc(wx / 20));
        int32_t cy = int32_t(std::trunc(wy / 20));
        auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
        float dy = 20;
        switch (m_hand.sizeValue) {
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
