// The HUD's picture of the hand: buying into it, the held sprite on the
// grid, and following the world's hand.
#include "game/interface/hud/CHudHand.h"

#include <cmath>

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/certificates/CHudMessages.h"
#include "game/interface/hud/CHudModes.h"
#include "game/interface/hud/CHudWarnings.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/shop/CHudShop.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The index in the controller's area sprites of a footprint, -1 for other
// values.
int32_t AreaIndex(int32_t footprint) {
    // Maps a footprint to its index in mAreaSprites: 80 gives 2, 360 gives 4. Any other value,
    // such as 0 for a kind missing from the catalogue, gives -1, and the caller then leaves the
    // area mark as it was.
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

// Null while no garden state exists; every caller checks before use.
CGameWindowState* Garden() { return CGameWindowState::Instance(); }

void CancelDragAndDelete() {
    if (CGameWindowState* g = Garden()) g->CancelDragAndDelete();
}

}  // namespace

bool CHudHand::CPP_BuyItem(TString name) {
    CGameWindowState* garden = Garden();
    if (!garden) return true;
    CHand& hand = CHand::Get();
    const int32_t price = CShopPrices::Get().Of(name.CStr());
    // The last argument is true only while the shop is fully open: m_shopOpen is 1 and it is no
    // longer opening.
    const CCommandCheck check =
        commands::CheckBuy(*garden, name, price, mShop.m_shopOpen == 1 && mShop.m_shopOpening == 0);
    if (!check.ok) {
        if (check.reason == commands::kPutDownFirst) {
            // The hand stays as it is and the player is told; buy mode would
            // make the carried item's put-down a sale.
            hand.buyMode = false;
            mWarnings.Warn(check.reason);
        } else if (check.reason == commands::kNotForSale) {
            Log("CGUIActionManager: \"%s\" has no shop price; not sold.", name.CStr());
        } else if (check.reason == commands::kTooLittleMoney) {
            // Too little money empties the world's hand and deletes its picture, so nothing stays
            // held at a price that can't be paid.
            ReleaseHeldItem();
            hand.buyMode = false;
        }
        // The tutorial's refusal is the only one the shop's script hears.
        return check.reason != commands::kTutorialStep;
    }
    const catalogue::Item* item = catalogue::Find(name.CStr());
    // A kind missing from the catalogue is bought with footprint 0 and keeps the sprite already in
    // hand.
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
        // The button's toggle and CPP_StateDrag go together, so the tool bar shows the mode the
        // hand needs. A garden already in drag mode is left alone.
        if (!garden->pointer.dragMode) {
            if (TButton* drag = hudwidgets::GardenButton("DragButton")) drag->SetToggleState(true);
            mModes.CPP_StateDrag();
        }
        const TVec2 pointer = hudwidgets::PointerOnScreen();
        // Snapping at the current pointer puts the new sprite under the cursor at once, before any
        // pointer move.
        SnapHeldItemToGrid(int32_t(pointer.x), int32_t(pointer.y));
        TWindowManager* manager = TWindowManager::Get();
        if (TWindow* window = hudwidgets::GardenWindow(); manager && window) manager->AddHoverWindow(window);
    }
    // Reads the world hand's footprint after RunBuy, so the area mark matches the bought kind.
    if (const int32_t area = AreaIndex(hand.footprint); area >= 0) m_hand.feedback = mAreaSprites[area];
    return true;
}

void CHudHand::ReleaseHeldItem() {
    CHand::Get().Release();
    if (Quel::AnimatedSprite* sprite = m_hand.sprite) {
        if (const char* look = catalogue::RestLook(sprite->GetName().CStr())) sprite->SetAnimation(look);
        delete sprite;
    }
    // Resetting to a default CHandItem drops the deleted sprite's pointer. It also drops the area
    // mark, which stays owned by the controller and is not deleted.
    m_hand = CHandItem();
}

void CHudHand::SettleHand() {
    CHand& hand = CHand::Get();
    // The picture goes only once the world has emptied the hand; a hand still holding something
    // keeps it.
    if (m_hand.sprite && hand.IsEmpty()) ReleaseHeldItem();
    const CPlacedPurchase placed = hand.TakePlaced();
    // TakePlaced gives an empty kind when nothing was put down since the last call, so only new
    // placements mark a slot.
    if (placed.kind.Length() == 0) return;
    if (CShopSlot* slot = mShop.FindCatalogueSlot(placed.kind)) slot->m_seen = 1;
    if (placed.store) mMessages.m_lemonadePlaced = 1;
}

// The bench keeps the one orientation its picture and its seats are made for
// ("down"): the orientation named is not taken.
void CHudHand::CPP_HideBenchOrientation(bool hide, TString /*orientation*/) {
    // Acts only when hiding is asked for and the bench stands on a valid place; otherwise the
    // placement goes on.
    if (!hide || !CHand::Get().placementOk) return;
    CancelDragAndDelete();
    CHand::Get().placingBench = false;
}

void CHudHand::SnapHeldItemToGrid(int32_t x, int32_t y) {
    Quel::AnimatedSprite* sprite = m_hand.sprite;
    if (!sprite) return;
    // Without a camera the view is centred on the garden's origin.
    TVec2 camera(garden::kViewCentreX, garden::kViewCentreY);
    if (const TVec2* c = CCamera::Instance()) camera = *c;
    // Screen point to world point: offset from the view centre, added to the camera position.
    const float wx = camera.x + float(x) - garden::kViewCentreX;
    const float wy = camera.y + float(y) - garden::kViewCentreY;
    const TString name = sprite->GetName();
    const catalogue::Item* item = catalogue::Find(name.CStr());
    // One-cell items go to the centre of their 20-pixel cell: wx 47 gives trunc(2.35) = 2, so x =
    // 50. trunc rounds toward zero, so wx -5 also lands at 10.
    if (item && item->OneCell()) {
        sprite->SetPositionXY(20 * std::trunc(wx / 20) + 10, 20 * std::trunc(wy / 20) + 10);
    } else if (item && item->IsBuilding(CItemBuild::kIrrigation)) {
        // Irrigation snaps to 40-pixel blocks: wx 95 gives trunc(2.375) = 2, so x = 100.
        sprite->SetPositionXY(40 * std::trunc(wx / 40) + 20, 40 * std::trunc(wy / 40) + 20);
    } else {
        int32_t cx = int32_t(std::trunc(wx / 20));
        int32_t cy = int32_t(std::trunc(wy / 20));
        auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
        float dy = 20;
        // The clamps keep larger footprints inside the grid's cells. Footprint 20 and unknown
        // values take the default case and are not clamped.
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
                // The 360 footprint sits 6 pixels higher than the others.
                dy = 14;
                break;
            default:
                break;
        }
        // For example, footprint 160 at cx -3, cy 5 clamps cx to 1 and gives (40, 120).
        sprite->SetPositionXY(float(20 * cx) + 20, float(20 * cy) + dy);
    }
    // The area mark follows the sprite, so it moves with every snap.
    if (m_hand.feedback) m_hand.feedback->SetPosition(sprite->GetPosition());
}

// The script names call these member functions on this instance.
void CHudHand::BindLuaFunctions(TWindowGlobals& globals) {
    globals.Bind("CPP_SetBuyMode", this, &CHudHand::CPP_SetBuyMode);
    globals.Bind("CPP_SetPlacingBench", this, &CHudHand::CPP_SetPlacingBench);
    globals.Bind("CPP_BuyItem", this, &CHudHand::CPP_BuyItem);
    globals.Bind("CPP_HideBenchOrientation", this, &CHudHand::CPP_HideBenchOrientation);
}
