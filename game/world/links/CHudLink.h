#pragma once
// CHudLink: what the garden world and the inhabitants ask of the HUD and
// interaction controller (CGUIActionManager), which lives in
// game/interface: its life, update and draw, the hand, the shop's prices
// and slots and the saved values (its messages, certificates, marks and
// pointer have links of their own: CMessageLink, CCertificateLink,
// CMarkerLink, CPointerLink). The interface implements it and InstallInterface installs it; the inhabitants reach the
// HUD through it too (they include nothing of game/interface); tests install recording fakes. While none is installed
// the garden runs without a HUD: nothing is shown, the hand is without a picture, the hover marker is hidden, flags
// read false, prices -1, and every setter is skipped. Set does not take ownership. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/links/CCertificateLink.h"
#include "game/world/links/TLinkSlot.h"

class CItem;
class CMapCell;
class CGardenerBase;
class TButton;
class TWindowGlobals;

namespace Quel {
class AnimatedSprite;
}

// The pictures of the hand (a copy); what the hand holds is the world's
// CHand.
struct CHandItem {
    Quel::AnimatedSprite* sprite = nullptr;    // null: no picture shows
    Quel::AnimatedSprite* feedback = nullptr;  // placement feedback sprite
};

// The HUD buttons the garden screen finds by name and hands over (null when
// missing or not a TButton).
struct CHudButtons {
    TButton* drop = nullptr;
    TButton* dig = nullptr;
    TButton* destroy = nullptr;
    TButton* cancel = nullptr;
    TButton* scrollLeft = nullptr;
    TButton* scrollRight = nullptr;
    TButton* scrollFastLeft = nullptr;
    TButton* scrollFastRight = nullptr;
};

// The controller's values that the save file keeps (its map panel and
// overview blocks), in the file's order.
struct CHudSavedMessage {
    int32_t criteriaMet = 0;  // count of criteria met
    int32_t messageId = 0;    // 0 to 11 certificates and awards, 12 to 17 new shop items
    int32_t displayMode = 0;
    int32_t criteriaCount = 0;
    int32_t weekTarget = 0;  // target of the criterion bound to the week, 0 when none
};
struct CHudFreeItem {
    int32_t itemId = 0;
    int32_t threshold = 0;
};
struct CHudSaveValues {
    static constexpr int32_t kShopSlots = 43;
    static constexpr int32_t kStores = 4;
    static constexpr int32_t kMaxMessages = 18;
    static constexpr int32_t kFreeItems = 19;
    static constexpr int32_t kFreeVisitorItems = 5;
    static constexpr int32_t kSalePrices = 5;  // the item catalogue's goods
    bool congratulationsShown = false;
    bool congratulationsPending = false;
    int32_t bronzeAwards = 0;
    int32_t money = 0;
    int32_t moneyShown = 0;
    bool newItemMessagesRegistered = false;
    bool certificateMessagesRegistered = false;
    // Per shop slot in the controller's order: unlocked, then bought.
    bool shopSlots[kShopSlots][2] = {};
    // Lemonade, hot-dog, toy and t-shirt store available.
    bool stores[kStores] = {};
    std::vector<CHudSavedMessage> messages;      // queue order, at most 18
    std::vector<CHudFreeItem> freeItems;         // seeds, sprouts, statues, fountains: at most 19
    std::vector<CHudFreeItem> freeVisitorItems;  // the four stores and the bench: at most 5
    // Per certificate: its status byte, then criteria reached, done and
    // awarded for bronze, silver and gold in turn.
    uint8_t certificates[kCertificateCount][10] = {};
    int32_t salePrices[kSalePrices] = {};
};

class CHudLink : public TLinkSlot<CHudLink> {
public:
    // Tears the controller down.
    virtual void Shutdown() = 0;
    // Binds the HUD's widgets by name, then takes the buttons the garden found.
    virtual void BindWidgets() = 0;
    virtual void SetButtons(const CHudButtons& buttons) = 0;
    // Binds the controller's "CPP_" functions into the garden's script (its
    // own set of window globals, asked by the garden screen's Init);
    // Shutdown clears them, so a kept copy raises a Lua error.
    virtual void RegisterLuaFunctions() = 0;
    // The per-frame update, run last by the world tick.
    virtual void Update(CMapCell* grid, bool pointerOverTarget, const TVec2& pointer, CGardenerBase* gardener) = 0;
    // Draws the HUD, last in the garden's draw pass.
    virtual void Draw() = 0;
    virtual void PauseCoinSound(bool paused) = 0;
    // A dialog over the garden: the shop's tooltip goes with the pointer's
    // hover (its delay starts again when the garden comes back).
    virtual void HideToolTips() = 0;
    virtual void SnapHeldItemToGrid(const TVec2& screenPoint) = 0;
    // Reads the controller's values (building it when none lives).
    virtual void LoadValues() = 0;
    // The hand's pictures.
    virtual CHandItem GetHandItem() = 0;
    // The hand sprite's world position ((0, 0) for an empty hand).
    virtual TVec2 GetHandSpritePosition() = 0;
    // "CPP_BuyItem": takes the named kind into the hand with its picture;
    // false when nothing was taken.
    virtual bool BuyItem(TString name) = 0;
    // Clears the flag the garden screen's initialisation clears.
    virtual void ClearStartFlag() = 0;
    // Sale price of a good by its name in the item catalogue's goods list,
    // -1 for others (the shop's prices are CShopPrices').
    virtual int32_t GetSalePrice(TString name) = 0;
    // Whether the shop offers the item of that code name (its slot is unlocked): any item of the catalogue
    // for sale.
    virtual bool IsSlotUnlocked(TString name) = 0;
    // A visitor paid for the good (its catalogue goods name; empty: nothing is sold): the money
    // sound plays, the good's sale price is added to the money and the counter counts.
    virtual void ShowSaleDollar(TString good) = 0;
    // Binds the HUD's "CPP_" Lua functions.
    virtual void RegisterLuaFunctions(TWindowGlobals* globals) = 0;
    // The values the save file keeps; a message on screen is closed first
    // (ShowNextMessage(false)), as the file holds only the queue. The
    // controller answers them; a HUD that does not saves the defaults.
    virtual CHudSaveValues GetSaveValues() { return CHudSaveValues(); }
    // Restores them in the file's order: flags, money (negative -> 0, else
    // also the money-changed flag), slots, stores, free items, messages
    // (RestoreMessage each, then the count), certificates, prices. A HUD
    // that does not take them keeps its own.
    virtual void SetSaveValues(const CHudSaveValues& /*values*/) {}
    // The garden ended: forget everything that belonged to it.
    virtual void Reset() = 0;
};
