#pragma once
// CHudShop: the HUD controller's shop: the slot records of the catalogue's
// items and of the new-item badges, their binding to the garden window's
// widgets, the tray's list of offered items with its paging, its slide in
// and out, its auto-close and the layout of the shown entries.
//
// Owned by CGUIActionManager (one per garden), which gives it the warnings
// (for the tutorial's refusal) and the tooltips. It owns its slot records and the
// tray's rectangles; the widgets are the garden window's. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/interface/hud/CHudPart.h"
#include "game/interface/shop/CShopCatalogue.h"
#include "game/interface/shop/CShopSlot.h"

class CHudToolTips;
class CHudWarnings;
class TButton;
class TWindowGlobals;
struct CHudButtons;

class CHudShop : private CHudPart {
public:
    CHudShop(CHudToolTips& toolTips, CHudWarnings& warnings) : mToolTips(toolTips), mWarnings(warnings) {}

    // Binds its "CPP_" functions into the controller's globals.
    void BindLuaFunctions(TWindowGlobals& globals);

    // Life: the slot records (the visible blanks, the catalogue by
    // category, the badges) and the tray's rectangles, made by the
    // controller's construction; released by its teardown.
    void MakeSlots();
    void ReleaseShopSlots();
    // The scroll buttons the garden found.
    void SetScrollButtons(const CHudButtons& buttons);

    // Binding: each catalogue slot and badge to its widgets, every one
    // hidden; the start assortment offered; the slots' shop tooltips.
    void BindSlots();
    // For the 36 catalogue slots: both flags to the flag, their widgets hidden.
    void HideShopSlots(bool flag);

    // The catalogue slot of a code name, or null; of catalogue index 0 to 35.
    CShopSlot* FindCatalogueSlot(const TString& name);
    CShopSlot* CatalogueSlot(int32_t index) const;
    // The save file's slot order: the 36 catalogue slots, then the 7 badges.
    CShopSlot* SaveSlot(int32_t index);

    // The tray: list, layout, paging, slide and auto-close.
    int32_t RebuildShopList();
    // Items unlocked since the list was taken join its end.
    void AppendUnlockedToList();
    void HideShopWidgets();
    void LayoutShopSlots();
    void UpdateShopPanel();
    void KeepShopOpenOnHover();
    // The shop button: opens the tray (buy mode for a purchase) or starts
    // closing it, within the tutorial's gates.
    void CPP_ShowShop();
    void CPP_IncreaseShopIndex();
    void CPP_DecreaseShopIndex();
    void CPP_IncreaseShopIndexFF();
    void CPP_DecreaseShopIndexFF();
    // The four scroll buttons on the tray's end posts.
    void PlaceScrollButtons();
    // Each scroll button shows greyed (its twin "...Button2" in its place)
    // while a press would not move the list.
    void ShowScrollEnds();
    // The list index a press of ">>" or "<<" moves to (the present index
    // when it would not move).
    int32_t NextCategoryIndex() const;
    int32_t PreviousCategoryIndex() const;
    // A new item's banner came up: the tray shows the page holding it at
    // its next opening, until the player has had it in view in the open
    // tray or has placed one. Every item announced is kept until then: an
    // opening shows the page of the oldest one still waiting.
    void NoteAnnounced(CShopSlot* slot);
    // The items announced and not yet shown, oldest first; an item no
    // longer offered, or placed, is dropped on the way.
    const std::vector<CShopSlot*>& Announced();
    // The announcements kept in a saved garden, in the badges' first flags
    // (badges are never offered) as a 7-bit number, bit k in the flag of
    // badge k: 0 for none; one item as its catalogue index + 1; several as
    // bit 6 with bits 0 to 5 marking which of the first six items on offer
    // and never placed (in catalogue order) are announced.
    void SaveAnnounced(bool (*badgeFlags)[2]);
    void RestoreAnnounced(const bool (*badgeFlags)[2]);
    // Whether the point (on the screen) lies over the open tray.
    bool IsOnOpenTray(const TVec2& point) const;
    // The tray is sliding in, open or sliding out: its list and the places
    // of its entries are those taken as it began to slide in.
    bool TrayShows() const { return m_shopOpening || m_shopOpen || m_shopClosing; }

    // Tray geometry and scrolling.
    TRect* m_shopRect = nullptr;
    TRect* m_barLeftRect = nullptr;
    TRect* m_barRightRect = nullptr;
    int32_t m_shopIndex = 0;
    int32_t m_shopCount = 0;
    TButton* m_scrollRightButton = nullptr;
    TButton* m_scrollLeftButton = nullptr;
    TButton* m_scrollFFRightButton = nullptr;
    TButton* m_scrollFFLeftButton = nullptr;
    // Categories.
    int32_t m_categoryFirst[kCategoryCount] = {};
    uint8_t m_categoryPresent[kCategoryCount] = {};
    // Slots: the visible list (blank records of its own at first, then
    // references to catalogue slots), the catalogue by category, the badges.
    CShopSlot* m_visibleShop[kCatalogueSize] = {};
    CShopSlot* m_tools[8] = {};
    CShopSlot* m_flowerSeeds[9] = {};
    CShopSlot* m_treeSprouts[5] = {};
    CShopSlot* m_bushSeeds[3] = {};
    CShopSlot* m_kiosks[4] = {};
    CShopSlot* m_decorations[5] = {};
    CShopSlot* m_fountains[2] = {};
    CShopSlot* m_newItemSlots[kNewItemSlotCount] = {};
    // The tray's state.
    uint8_t m_pointerOverShop = 0;
    uint8_t m_shopOpening = 0;
    uint8_t m_shopOpen = 0;
    uint8_t m_shopClosing = 0;
    // The items of new-item banners, oldest first, until the open tray has
    // shown each; not owned.
    std::vector<CShopSlot*> m_announced;
    // The tray is closing by itself (its time ran out, or the tutorial's
    // planting step), not at the player's click on the shop button.
    bool m_closingByItself = false;
    // A tray gone by its time: the garden clock when it had gone (-1: none
    // waits to come back). Within its time from then, the pointer coming
    // onto its place brings it back.
    int32_t m_wentByTimeAt = -1;

private:
    // Starts the slide in: from below the view, or back from where a slide
    // out has taken the tray.
    void SlideIn(bool fromBelow, bool asItWent = false);
    // The page holding the slot in the tray's list, when it is out of view.
    void ShowPageOf(const CShopSlot* slot);
    // The first six items on offer and never placed, in catalogue order:
    // the items the saved set of several announcements can name.
    std::vector<CShopSlot*> FirstNewOnOffer() const;
    // The slot's announcement is used up.
    void DropAnnounced(const CShopSlot* slot);
    // Every slot record MakeSlots made (visible blanks, catalogue, badges),
    // each owned once.
    std::vector<std::unique_ptr<CShopSlot>> mSlotStore;
    CHudToolTips& mToolTips;
    CHudWarnings& mWarnings;
};
