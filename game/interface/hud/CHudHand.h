#pragma once
// CHudHand: the HUD controller's picture of the world's hand (CHand): buying
// a kind into the hand from the shop ("CPP_BuyItem"), the held item's sprite
// and area mark following the pointer on the grid, and settling the picture
// once the world has emptied the hand (a purchase put down marks its shop
// slot bought). A bench always faces "down": its picture has that one view
// and the visitors sit on it only facing front.
//
// Owned by CGUIActionManager (one per garden), which gives it the shop, the
// warnings, the messages, the area sprites and the drag mode (CHudModes).
// The held sprite is owned while in
// hand; the area mark is the controller's. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "game/interface/hud/CHudPart.h"
#include "game/world/commands/CHand.h"
#include "game/world/links/CHudLink.h"

class CHudMessages;
class CHudModes;
class CHudShop;
class CHudWarnings;
class TWindowGlobals;

namespace Quel {
class AnimatedSprite;
}

class CHudHand : private CHudPart {
public:
    // The area marks of the five footprints (20, 40, 80, 160 and 360).
    static constexpr int32_t kFootprintCount = 5;
    using AreaSprites = Quel::AnimatedSprite* const (&)[kFootprintCount];

    CHudHand(CHudShop& shop, CHudWarnings& warnings, CHudMessages& messages, AreaSprites areaSprites, CHudModes& modes)
        : mShop(shop), mWarnings(warnings), mMessages(messages), mAreaSprites(areaSprites), mModes(modes) {}

    // Binds its "CPP_" functions into the controller's globals.
    void BindLuaFunctions(TWindowGlobals& globals);

    // Takes an item into the hand: from the open shop when the money covers
    // its price (the garden charges it when the item is placed), or a garden
    // item lifted in drag mode; false only when the tutorial refuses the
    // item.
    bool CPP_BuyItem(TString name);
    // Empties the world's hand and deletes its picture.
    void ReleaseHeldItem();
    CHandItem GetHandItem() const { return m_hand; }
    // Follows the world's hand: its picture goes once the hand is empty, and
    // a purchase put down marks its shop slot bought (a store's also opens
    // the kiosk message). Run by each update and before the save's values
    // are taken.
    void SettleHand();
    // Moves the hand sprite (and its area) onto the grid under the screen
    // point.
    void SnapHeldItemToGrid(int32_t x, int32_t y);
    // Ends the bench's placement once it stands on a valid place; the
    // bench always faces "down" (m_benchOrientation).
    void CPP_HideBenchOrientation(bool hide, TString orientation);
    // Flag setters of the scripts.
    void CPP_SetBuyMode(bool on) { CHand::Get().buyMode = on; }
    void CPP_SetPlacingBench(bool on) { CHand::Get().placingBench = on; }

    // The pictures of the world's hand: m_hand.sprite is owned while in
    // hand, m_hand.feedback is the area sprite of its footprint.
    CHandItem m_hand;
    TString m_benchOrientation = "down";

private:
    CHudShop& mShop;
    CHudWarnings& mWarnings;
    CHudMessages& mMessages;
    AreaSprites mAreaSprites;
    CHudModes& mModes;
};
