#pragma once
// CGUIActionManager: the garden screen's interaction and HUD controller, one
// per open garden. It holds what the garden window shows over the world and
// what the player does with the tool bar: the selection and area sprites,
// the item in hand, the shop's slots, the money, the numbers of
// "scripts/values/guiActionValues.lua", the interface sounds and effects;
// and it owns and wires the parts that each keep one concern of the HUD:
// the certificate records (CHudCertificates), the unlock messages
// (CHudMessages), the warning bubble (CHudWarnings), the marks over the
// garden (CHudMarkers: action-marker arrows, tutorial pointers, overlay
// items), the overview's price panel and thumbnails (CHudOverview) and the
// shop's tooltips (CHudToolTips). Each part reaches the others through it.
//
// Life: Instance builds it on first use (the garden screen's Init, through
// the HUD link of game/world that InstallInterface installs); Shutdown, at
// the garden's teardown, tears it down with its parts, and the next Instance
// builds a fresh one that reads its values again. It owns its sprites,
// effects, shop slots and parts; it holds the garden window's widgets and
// the garden's items only by reference.
//
// The hand (what is held, the carried garden item, buy mode) is the world's
// CHand; the controller shows its picture. A carried garden item stays the
// garden's, deleted exactly once, by the garden's teardown.
//
// The "CPP_" Lua functions live in the controller's own TWindowGlobals,
// bound by RegisterLuaFunctions to the part that owns each (their names are
// the scripts') and cleared by the teardown: a script that kept one gets a
// Lua error afterwards. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/certificates/CCertificateRecords.h"
#include "game/interface/certificates/CHudCertificates.h"
#include "game/interface/certificates/CHudMessages.h"
#include "game/interface/certificates/CMessageRecord.h"
#include "game/interface/hud/CHudMarkers.h"
#include "game/interface/hud/CHudWarnings.h"
#include "game/interface/overview/CHudOverview.h"
#include "game/interface/shop/CShopCatalogue.h"
#include "game/interface/shop/CShopSlot.h"
#include "game/interface/tooltips/CHudToolTips.h"
#include "game/interface/tooltips/CToolTipManager.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/CNamedValue.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/links/CHudLink.h"

class CGardenerBase;
class CItem;
class CItemTool;
class CMapCell;
class TButton;
class TLuaParticleSystem;
class TSound;

namespace Quel {
class AnimatedSprite;
}

class CGUIActionManager {
public:
    static constexpr int32_t kArrowCount = CHudMarkers::kArrowCount;
    static constexpr int32_t kFootprintCount = 5;

    // The controller, built on first use; null when it cannot be built.
    static CGUIActionManager* Instance();
    // The controller when one lives, else null (builds nothing).
    static CGUIActionManager* Current();
    // Tears the controller down; nothing when none lives.
    static void Shutdown();

    // Per garden update, run last by the world tick.
    void Update(bool pointerOverCell, const TVec2& pointer, CGardenerBase* gardener);
    // The HUD over the garden (the tooltip windows draw with the tree).
    void Draw();

    // The gardener's fill bar (created on the first update, then placed and
    // staged by the carried tool's quantity); the stage of a quantity.
    void UpdateProgressBar(CGardenerBase* gardener);
    static const char* ProgressStage(float quantity, float maximum);
    // The hover mark over the world point (pixels) while the pointer is
    // over the garden: its classification in m_hoverVerdict (1 none, 2
    // refused, 3 at once, 4 after the dig-or-drop question), its sprite,
    // place and the glow of the item under it; false when it hid the mark.
    bool UpdateHover(const TVec2& point, CMapCell* grid, CGardenerBase* gardener);
    // m_selectionSize from the cell's occupant; false (unchanged) when no
    // size fits.
    bool ChooseMarkSize(const CMapCell& cell);
    // The sprite of m_selectionSize playing the classification, which the
    // gardener's queue keeps for the records it adds.
    void SetMarkSprite();
    void HideHoverMark();
    // Whether a neighbouring tile (two cells away) is dug, planted or paved
    // while (x, y) is empty, or holds an item ordered dug out.
    static bool HasWorkedNeighbour(const CMapCell* grid, int32_t x, int32_t y);
    // Whether the gardener's tool, the queue's current one when it holds
    // records, is of the category.
    static bool IsCurrentToolCategory(const CItem* carried, int32_t category);
    // Whether the tool the gardener is predicted to hold (after his queue,
    // else `item`) has the category.
    static bool IsCellInGardenerAction(const CItem* item, int32_t category);
    // Whether the pointer is on the HUD rather than the garden: over the
    // open shop, or a HUD button has it.
    bool PointerOverHud() const;
    // Hides the garden's item tooltip while the pointer is on the HUD.
    void HideItemTooltipOverHud();
    void DrawMoneyCounter();
    void DrawMoneyEffect();
    void DrawNoticeEffects();

    // The cursor: the code for the current state (0 the plain pointer, 1
    // a button held, 2 and 3 drag mode, 4 delete mode, 5 to 15 the tools
    // and goods), applied only when it changes; pausing resets it to 0.
    static int32_t CursorForCategory(int32_t category);
    int32_t ChooseCursorCode(CGardenerBase* gardener);
    void ChooseCursor(CGardenerBase* gardener);
    void UpdateCursor(int32_t code);
    void ResetCursor();
    // The dig-or-drop choice: false while its panel opens, true once the
    // two buttons show; closing hides them and drops the panel.
    bool ShowDigDropChoice(CGardenerBase* gardener);
    void CloseDigDropChoice();
    // Moves the choice's buttons (screen widgets) over its panel, whose
    // anchor is the world point given.
    void PlaceChoiceButtons(const TVec2& anchor);

    // Values (read once by the constructor).
    void LoadValues();
    int32_t GetItemPrice(const TString& name) const { return FindNamedValue(m_itemPrices, name); }
    int32_t GetSalePrice(const TString& name) const { return FindNamedValue(m_salePrices, name); }
    int32_t FindGoodsIndex(const TString& name) const { return FindNamedIndex(m_salePrices, name); }
    // Changes a selling price (the overview's price panel, the save); a
    // name that is no good is logged and changes nothing.
    void SetSalePrice(const TString& name, int32_t price);
    // The save reader's free-item records, in saved order from position 0.
    // A position other than the next one is logged and skipped.
    void RestoreFreeItem(int32_t index, int32_t itemId, int32_t limit);
    void RestoreFreeVisitorItem(int32_t index, int32_t itemId, int32_t limit);
    void ClearFreeItems();

    // Widgets: binds the shop slots and hides the HUD's widgets of the
    // garden window (the shop's start assortment); takes the HUD buttons the
    // garden found.
    void BindWidgets();
    void SetButtons(const CHudButtons& buttons);
    // For the 36 catalogue slots: both flags to the flag, their widgets hidden.
    void HideShopSlots(bool flag);

    // Binds the "CPP_" functions into the controller's own globals.
    void RegisterLuaFunctions();

    // The hand.
    // Empties the world's hand and deletes its picture.
    void ReleaseHeldItem();
    CHandItem GetHandItem() const { return m_hand; }
    // Follows the world's hand: its picture goes once the hand is empty, and
    // a purchase put down marks its shop slot bought (a store's also opens
    // the kiosk message). Run by each update and before the save's values
    // are taken.
    void SettleHand();
    // The garden's drag and delete modes (false without a garden).
    static bool DragModeOn();
    static bool DeleteModeOn();

    // Fills the open certificate window of the record ("CPP_InitCertificate").
    void CPP_InitCertificate(int32_t index);

    // The values the save file keeps, and giving them back (money as
    // SetMoney takes it; the free-item lists replaced whole; an empty
    // criterion stays reached).
    CHudSaveValues GetSaveValues();
    void SetSaveValues(const CHudSaveValues& values);

    // The catalogue slot of a code name, or null; of catalogue index 0 to 35.
    CShopSlot* FindCatalogueSlot(const TString& name);
    CShopSlot* CatalogueSlot(int32_t index);

    // Lua functions (flag setters of the scripts).
    void CPP_SetBuyMode(bool on) { CHand::Get().buyMode = on; }
    void CPP_SetPlacingBench(bool on) { CHand::Get().placingBench = on; }
    void CPP_SetStatisticsOn(bool on) { m_statisticsOn = on; }
    void CPP_InitStatOverview() {}

    // Buying and tool modes (the tool bar's buttons), each within the
    // tutorial's gates. CPP_BuyItem takes an item into the hand: from the
    // open shop when the money covers its price (the garden charges it when
    // the item is placed), or a garden item lifted in drag mode; false only
    // when the tutorial refuses the item.
    bool CPP_BuyItem(TString name);
    void CPP_StateDelete();
    void CPP_StateDrag();
    void CPP_ShowShop();
    bool CPP_ShowOverviewMain();
    // Ends the bench's placement once it stands on a valid place; the
    // bench always faces "down" (m_benchOrientation).
    void CPP_HideBenchOrientation(bool hide, TString orientation);
    // Moves the hand sprite (and its area) onto the grid under the screen
    // point.
    void SnapHeldItemToGrid(int32_t x, int32_t y);
    // Raises the tutorial's refusal warning unless one is up.
    void RaiseRefusal();

    // The tutorial dialog's functions.
    void CPP_CloseDialogBox();
    void CPP_SetupSkipWindow();
    // Each update while the tutorial runs: at its last step the tutorial
    // window offers only "close" (hidden at every other step).
    void ShowTutorialButtons();

    // Money (the world's purse): one unit per update toward it with the
    // coin loop; a drop at once. The text "Money" shows m_shownMoney.
    void UpdateMoneyCounter();
    void UpdateMoneyText();
    void PauseCoinSound(bool paused);
    // A visitor paid for the good ("ticket", "lemonade", "hotdog", "shirt",
    // "toy"; empty: nothing sold): the money sound, the good's selling price
    // into the money, and the counter counts up to it.
    void ShowSaleDollar(const TString& good);

    // Congratulations once all twelve records have their bronze medal.
    void CPP_VerifyCongratulationsWindow();

    // The shop panel: list, layout, paging, slide and auto-close.
    int32_t RebuildShopList();
    void HideShopWidgets();
    void LayoutShopSlots();
    void UpdateShopPanel();
    void KeepShopOpenOnHover();
    // The pointer in screen pixels as the last input event left it (a move
    // over a HUD button included).
    static TVec2 PointerOnScreen();
    void CPP_IncreaseShopIndex();
    void CPP_DecreaseShopIndex();
    void CPP_IncreaseShopIndexFF();
    void CPP_DecreaseShopIndexFF();

    // Shop panel geometry and scrolling.
    TRect* m_shopRect = nullptr;
    TRect* m_barLeftRect = nullptr;
    TRect* m_barRightRect = nullptr;
    int32_t m_shopIndex = 0;
    int32_t m_shopCount = 0;
    // Pointer and HUD buttons.
    int32_t m_cursorKind = 0;
    int32_t m_appliedCursorKind = 0;
    TButton* m_digButton = nullptr;
    TButton* m_dropButton = nullptr;
    TButton* m_destroyButton = nullptr;
    TButton* m_cancelButton = nullptr;
    TButton* m_choiceButtons[2] = {nullptr, nullptr};
    TButton* m_scrollRightButton = nullptr;
    TButton* m_scrollLeftButton = nullptr;
    TButton* m_scrollFFRightButton = nullptr;
    TButton* m_scrollFFLeftButton = nullptr;
    // Sprites (owned).
    Quel::AnimatedSprite* m_choiceSprite = nullptr;
    Quel::AnimatedSprite* m_selectionSprite = nullptr;  // one of m_selectSprites
    Quel::AnimatedSprite* m_areaSprites[kFootprintCount] = {};
    Quel::AnimatedSprite* m_selectSprites[kFootprintCount] = {};
    Quel::AnimatedSprite* m_progressBar = nullptr;
    float m_progressShown = -1;  // the quantity the bar last showed
    // The pictures of the world's hand (CHand): m_hand.sprite is owned while
    // in hand, m_hand.feedback is the area sprite of its footprint.
    CHandItem m_hand;
    // Shop categories.
    int32_t m_categoryFirst[kCategoryCount] = {};
    uint8_t m_categoryPresent[kCategoryCount] = {};
    // Shop slots: the visible list (blank records of its own at first, then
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
    CItem* m_hiddenItem = nullptr;
    TString m_benchOrientation = "down";
    uint8_t m_pointerOverShop = 0;
    uint8_t m_statisticsOn = 0;
    std::vector<CNamedValue> m_itemPrices;
    std::vector<CNamedValue> m_salePrices;
    // Modes and money.
    uint8_t m_shopOpening = 0;
    uint8_t m_shopOpen = 0;
    uint8_t m_shopClosing = 0;
    uint8_t m_choiceShown = 0;
    // The dig-or-drop question was explained in this garden: the first time
    // it opens, the bubble at the gardener says what its buttons do and
    // stays while the question waits.
    uint8_t m_digDropExplained = 0;
    uint8_t m_choiceAnimating = 0;
    int32_t m_shownMoney = 0;
    uint8_t m_coinSoundPlaying = 0;
    uint8_t m_moneyEffectPending = 0;
    int32_t m_moneyEffectUntil = 0;
    TLuaParticleSystem* m_moneyEffects[3] = {};
    TLuaParticleSystem* m_noticeEffects[4] = {};
    uint8_t m_kioskAvailable[4] = {};  // lemonade, hot dog, toy, t-shirt stands
    // Values, records, sounds and the rest.
    CGuiActionValues m_values;
    std::vector<CFreeItemRecord> m_freeItems;
    std::vector<CFreeItemRecord> m_freeVisitorItems;
    std::shared_ptr<TSound> m_coinSound;
    std::shared_ptr<TSound> m_moneySound;
    std::shared_ptr<TSound> m_clickSound;
    std::shared_ptr<TSound> m_messageSound;
    std::shared_ptr<TSound> m_congratulationsSound;
    int32_t m_hoverVerdict = 1;
    int32_t m_selectionSize = 4;
    CItem* m_hoveredItem = nullptr;  // the item whose glow is on
    CItem* m_lastHoveredItem = nullptr;

    // The parts it owns and wires.
    CHudCertificates mCertificates{*this};
    CHudMessages mMessages{*this};
    CHudMarkers mMarkers{*this};
    CHudWarnings mWarnings{*this};
    CHudOverview mOverview{*this};
    CHudToolTips mToolTips{*this};

private:
    friend class CHudCertificates;
    friend class CHudMarkers;
    friend class CHudMessages;
    friend class CHudOverview;
    friend class CHudToolTips;
    friend class CHudWarnings;

    CGUIActionManager();
    ~CGUIActionManager();
    CGUIActionManager(const CGUIActionManager&) = delete;
    CGUIActionManager& operator=(const CGUIActionManager&) = delete;

    // The teardown's steps before the destructor.
    void TearDown();
    void ReleaseShopSlots();
    // The save file's slot order: the 36 catalogue slots, then the 7 badges.
    CShopSlot* SaveSlot(int32_t index);
    // The gardener's carried tool when it has a capacity, else null.
    static CItemTool* CarriedTool(CGardenerBase* gardener);
    // The first step of closing a message: a running tutorial ends.
    void CloseTutorialWithMessage();
    // Drag or delete mode on or off (the other one off), or the refusal.
    void SwitchToolMode(bool deleteSwitch);
    // Drag mode is left with something in hand: a purchase goes back to the
    // shop (true); an item lifted from the garden stays in hand, the pressed
    // button flips back and the player is told to put it down (false).
    bool LeaveDragWithHeldItem(const char* pressedButton);
    // The four scroll buttons on the shop's end posts.
    void PlaceScrollButtons();

    // Every slot record the constructor made (visible blanks, catalogue,
    // badges), each owned once.
    std::vector<std::unique_ptr<CShopSlot>> mSlotStore;
    std::unique_ptr<TWindowGlobals> mGlobals;
};
