#pragma once
// CGUIActionManager: the garden screen's interaction and HUD controller, one
// per open garden. It holds what the garden window shows over the world and
// what the player does with the tool bar: the selection and area sprites,
// the pool of 40 action-marker arrows, the item in hand, the shop's slots,
// the money, the warning and message state, the certificate records, the
// numbers of "scripts/values/guiActionValues.lua", the interface sounds and
// effects, and the shop's tooltip manager.
//
// Life: Instance builds it on first use (the garden screen's Init, through
// the HUD link of game/world that InstallInterface installs); Shutdown, at
// the garden's teardown, tears it down, and the next Instance builds a fresh
// one that reads its values again. It owns its sprites, effects, shop slots,
// markers and tooltip entries; it holds the garden window's widgets and the
// garden's items only by reference.
//
// The hand (what is held, the carried garden item, buy mode) is the world's
// CHand; the controller shows its picture. A carried garden item stays the
// garden's, deleted exactly once, by the garden's teardown.
//
// The "CPP_" Lua functions live in the controller's own TWindowGlobals,
// bound by RegisterLuaFunctions and cleared by the teardown: a script that
// kept one gets a Lua error afterwards. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/certificates/CCertificateRecords.h"
#include "game/interface/certificates/CMessageRecord.h"
#include "game/interface/shop/CShopCatalogue.h"
#include "game/interface/shop/CShopSlot.h"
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

// One arrow over the target cell of a queued gardener action.
struct CActionMarker {
    Quel::AnimatedSprite* m_arrow = nullptr;  // one of the pool's
    int32_t m_arrowIndex = -1;                // -1: recorded without an arrow (pool empty)
    TVec2 m_arrowPosition;
    uint8_t m_placed = 0;
};

class CGUIActionManager {
public:
    static constexpr int32_t kArrowCount = 40;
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
    // The draw's pieces.
    void DrawItemExtras();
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
    void AddShopTooltip(int32_t mode, CShopSlot* slot);
    void AddToolTipTitleLine(const char* text, const TVec2& position);
    void AddToolTipDescriptionLine(const char* text, const TVec2& position);
    void AddToolTipPicture(CShopSlot* slot, const TVec2& position);
    // The item's price beside the card's coin (none for an unpriced item).
    void AddToolTipPriceLine(CShopSlot* slot, const TVec2& position);
    // For the 36 catalogue slots: both flags to the flag, their widgets hidden.
    void HideShopSlots(bool flag);

    // Binds the "CPP_" functions into the controller's own globals.
    void RegisterLuaFunctions();

    // Action markers.
    void CreateArrow(int32_t x, int32_t y);
    void PositionArrow(int32_t x, int32_t y);
    void RemoveActionMarker(int32_t index);
    void ClearActionMarkers();
    int32_t GetActionMarkerCount() const { return m_actionMarkerCount; }

    // Overlay items (the HUD draws their effect sprites).
    void AddItem(CItem* item);
    void RemoveItem(CItem* item);
    void ClearItems();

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
    // Tutorial pointers.
    void HideTutorialArrow();
    void HidePointEffect();
    void SetWarningKey(const TString& key) { m_warningKey = key; }

    // Certificates.
    void SetReward(int32_t index, int32_t amount, const char* name);
    int32_t GetReward(int32_t index, const char* name) const;
    void SetMedalCriteriaReached(int32_t index, const char* medal, bool on);
    void SetMedalDone(int32_t index, const char* medal, bool on);
    void SetMedalAwarded(int32_t index, const char* medal, bool on);
    void SetCriterionReached(int32_t index, const char* medal, int32_t criterion, bool on);
    bool AreMedalCriteriaReached(int32_t index, const char* medal) const;
    bool IsMedalDone(int32_t index, const char* medal) const;
    bool IsMedalAwarded(int32_t index, const char* medal) const;

    // Certificates, unlock messages, their queue and the certificate window
    // (game/interface/certificates). Bad indices and names answer 0.
    bool IsCriterionReached(int32_t index, const char* medal, int32_t criterion) const;
    int32_t GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) const;
    float GetCriterionValue(int32_t index, int32_t criterion) const;
    int32_t GetUnlockRequirement(int32_t index, int32_t requirement) const;
    void RestartWeekCount(CMessageRecord* record);
    bool CheckWeeklyCriterion(int32_t position, int32_t unused, int32_t criterion);
    void EvaluateCertificates();
    void RegisterUnlockMessages();
    void AddUnlockMessage(int32_t position, int32_t messageId, int32_t kind);
    void RestoreMessage(int32_t position, int32_t messageId, int32_t kind, int32_t stage, int32_t stageCount,
                        int32_t weekLimit);
    void FillMessageWindow(CMessageRecord* record);
    // Closes the message on screen; a certificate's window opens only when
    // the message window goes and openCertificate is set.
    void CloseMessage(bool keepWindow, bool openCertificate = true);
    void RemoveMessage(CMessageRecord* record);
    void ClearMessages();
    void ShowRewardMessage(int32_t kind, const char* title, const TVec2& iconPos, int32_t stage, int32_t reward);
    void CPP_InitCertificate(int32_t index);
    // A trigger's current value, and whether trigger n (0 to 3) holds.
    int32_t ReadWatch(const CWatch& watch) const;
    bool TriggerHolds(const CMessageRecord& record, int32_t n) const;
    std::vector<std::unique_ptr<CMessageRecord>> m_messages;
    std::vector<CMessageRecord*> m_readyMessages;
    CMessageRecord* m_currentMessage = nullptr;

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
    void CPP_EnableToolTipManager(bool on) { m_toolTipsEnabled = on; }
    void CPP_SetStatisticsOn(bool on) { m_statisticsOn = on; }
    void CPP_SetOverviewState(bool on) { m_overviewOpen = on; }
    // Script switches that the scripts call and that change nothing here.
    void CPP_ToolTipManager(TString /*name*/) {}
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

    // Warnings: one step per update while m_warningShown is 1 (set-up
    // update, then shown over the gardener until the deadline, then hidden).
    void UpdateWarnings(CGardenerBase* gardener);
    void ApplyWarningText();
    // Shows the warning of the key at once, over any warning showing.
    void ShowWarningNow(const char* key);
    void SetWarningText(const TString& text);
    void ShowWarningAtGardener(CGardenerBase* gardener);
    void HideWarning();

    // Tutorial pointers (a second show replaces the first) and the
    // dialog's functions.
    void ShowTutorialArrow();
    void ShowPointEffect();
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
    // A visitor is served: the kiosk's smoke puffs over its vendor.
    void ShowVendorSmoke(CItem* store);

    // Congratulations once all twelve records have their bronze medal.
    void CPP_VerifyCongratulationsWindow();
    void ShowCongratulations();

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

    // The overview's price panel (game/interface/overview): the prices into
    // the overview's texts and the visitors' ticket wish recomputed; the rows
    // of the available stands laid out; a price one step up (to 20 at most)
    // or down (to 0 at least), a name that is no good logged and nothing
    // changed; the panel's buttons forgotten when the overview closes.
    void ShowOverviewPrices();
    void LayoutPricePanel();
    void CPP_IncreaseOverviewPrice(TString name);
    void CPP_DecreaseOverviewPrice(TString name);
    void ClearPricePanel(const TWindow* page = nullptr);
    // The overview's thumbnails (game/interface/overview): bound, placed
    // and hidden with their bronze medal placed; all 36 medal images
    // hidden; the unlocked ones shown with their best medal; forgotten
    // when the overview closes (only those inside the closing page, all
    // without one). "CPP_InitMainOverview" runs them with the price panel
    // once the overview exists.
    void PlaceCertificateThumbnails();
    void HideMedalThumbnails();
    void ShowCertificateThumbnails();
    void ClearCertificateThumbnails(const TWindow* page = nullptr);
    void CPP_InitMainOverview();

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
    Quel::AnimatedSprite* m_arrows[kArrowCount] = {};
    std::vector<int32_t> m_freeArrows;
    Quel::AnimatedSprite* m_progressBar = nullptr;
    float m_progressShown = -1;     // the quantity the bar last showed
    uint8_t m_noticeEffectsOn = 0;  // a certificate's message is up: its celebration plays
    // The pictures of the world's hand (CHand) and the tutorial pointers:
    // m_hand.sprite is owned while in hand, m_hand.feedback is the area
    // sprite of its footprint.
    CHandItem m_hand;
    Quel::AnimatedSprite* m_tutorialArrow = nullptr;
    Quel::AnimatedSprite* m_pointEffect = nullptr;
    std::vector<std::unique_ptr<CActionMarker>> m_actionMarkers;
    // Messages and shop categories.
    int32_t m_messageCount = 0;
    uint8_t m_lemonadePlaced = 0;
    uint8_t* m_ambientalUnlocked = nullptr;
    int32_t m_categoryFirst[kCategoryCount] = {};
    uint8_t m_categoryPresent[kCategoryCount] = {};
    uint8_t m_toolTipsEnabled = 0;
    int32_t m_messageCloseTime = 0;
    int32_t m_nextMessageTime = 0;
    uint8_t m_messageShowing = 0;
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
    TString m_warningKey;
    uint8_t m_warningShown = 0;
    // The next warning step sets the text and the deadline first; the
    // controller's own, so a warning cut by a teardown leaves the next
    // garden's set-up in place.
    uint8_t m_warningNeedsSetup = 1;
    int32_t m_warningDeadline = 0;
    uint8_t m_pointerOverShop = 0;
    uint8_t m_statisticsOn = 0;
    uint8_t m_congratulationsPending = 0;
    uint8_t m_congratulationsShown = 0;
    int32_t m_bronzeAwards = 0;
    int32_t m_rearmReason = 0;
    std::vector<CNamedValue> m_itemPrices;
    std::vector<CNamedValue> m_salePrices;
    CCertificateRule m_certificateRules[kCertificateCount];
    uint8_t m_suppressCertMessages = 0;
    uint8_t m_suppressItemMessages = 0;
    // Modes and money.
    uint8_t m_shopOpening = 0;
    uint8_t m_shopOpen = 0;
    uint8_t m_overviewOpen = 0;
    uint8_t m_shopClosing = 0;
    uint8_t m_closeMessageRequest = 0;
    // The player pressed the message's button: a certificate's message then
    // opens its diploma ("See the diploma"); one that times out does not.
    uint8_t m_messageViewRequest = 0;
    uint8_t m_choiceShown = 0;
    // The dig-or-drop question was explained in this garden: the first time
    // it opens, the bubble at the gardener says what its buttons do and
    // stays while the question waits.
    uint8_t m_digDropExplained = 0;
    uint8_t m_choiceAnimating = 0;
    int32_t m_actionMarkerCount = 0;
    int32_t m_shownMoney = 0;
    uint8_t m_coinSoundPlaying = 0;
    uint8_t m_moneyEffectPending = 0;
    int32_t m_moneyEffectUntil = 0;
    TLuaParticleSystem* m_moneyEffects[3] = {};
    TLuaParticleSystem* m_noticeEffects[4] = {};
    uint8_t m_kioskAvailable[4] = {};  // lemonade, hot dog, toy, t-shirt stands
    // The price panel's label, increase and decrease buttons (overview).
    TButton* m_priceButtons[12] = {};
    // Values, records, sounds and the rest.
    CGuiActionValues m_values;
    std::vector<CFreeItemRecord> m_freeItems;
    std::vector<CFreeItemRecord> m_freeVisitorItems;
    CCertificateStatus m_certificateStatus[kCertificateCount];
    std::shared_ptr<TSound> m_coinSound;
    std::shared_ptr<TSound> m_moneySound;
    std::shared_ptr<TSound> m_clickSound;
    std::shared_ptr<TSound> m_messageSound;
    std::shared_ptr<TSound> m_congratulationsSound;
    int32_t m_hoverVerdict = 1;
    int32_t m_selectionSize = 4;
    std::vector<CItem*> m_items;
    CItem* m_hoveredItem = nullptr;  // the item whose glow is on
    CItem* m_lastHoveredItem = nullptr;
    CToolTipManager m_toolTipManager;
    CToolTipLines m_toolTipLines;
    CToolTipPictures m_toolTipPictures;
    CToolTipMedalRows m_toolTipExtras;

private:
    CGUIActionManager();
    ~CGUIActionManager();
    CGUIActionManager(const CGUIActionManager&) = delete;
    CGUIActionManager& operator=(const CGUIActionManager&) = delete;

    // The teardown's steps before the destructor.
    void TearDown();
    void ReleaseShopSlots();
    // The save file's slot order: the 36 catalogue slots, then the 7 badges.
    CShopSlot* SaveSlot(int32_t index);
    // Where an arrow goes for the world point (x, y) under the queue's
    // placement mode.
    TVec2 ArrowPosition(int32_t x, int32_t y);
    // The gardener's carried tool when it has a capacity, else null.
    static CItemTool* CarriedTool(CGardenerBase* gardener);
    // The first step of closing a message: a running tutorial ends.
    void CloseTutorialWithMessage();
    // Drag or delete mode on or off (the other one off), or the refusal.
    void SwitchToolMode(bool deleteSwitch);
    // The four scroll buttons on the shop's end posts.
    void PlaceScrollButtons();
    // Certificates and messages: a trigger's value and test, showing the
    // front of the ready queue, and what a restored record still needs.
    void ShowReadyMessage();
    void SetItemStage(CMessageRecord& record, const CMessageItem& item, int32_t itemId);
    void SaveMessages(CHudSaveValues* values);
    void RestoreMessages(const CHudSaveValues& values);

    // Every slot record the constructor made (visible blanks, catalogue,
    // badges), each owned once.
    std::vector<std::unique_ptr<CShopSlot>> mSlotStore;
    std::unique_ptr<TWindowGlobals> mGlobals;
};
