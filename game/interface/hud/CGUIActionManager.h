#pragma once
// CGUIActionManager: the garden screen's interaction and HUD controller, one
// per open garden. It holds what the garden window shows over the world and
// what the player does with the tool bar: the selection and area sprites,
// the drag and delete modes, the money, the numbers of
// "scripts/values/guiActionValues.lua", the interface sounds and effects;
// and it owns and wires the parts that each keep one concern of the HUD:
// the shop (CHudShop: its slots, the tray, the shop button), the picture of
// the hand (CHudHand: buying into it, the held sprite on the grid), the
// certificate records (CHudCertificates), the unlock messages
// (CHudMessages), the warning bubble (CHudWarnings), the marks over the
// garden (CHudMarkers: action-marker arrows, tutorial pointers, overlay
// items), the overview's price panel and thumbnails (CHudOverview) and the
// shop's tooltips (CHudToolTips). Each part is given, when built, the other
// parts and the pieces of the controller it uses (values, sounds, sprites,
// the cursor and the drag mode through CHudModes); no part includes the
// controller.
//
// Life: Instance builds it on first use (the garden screen's Init, through
// the HUD link of game/world that InstallInterface installs); Shutdown, at
// the garden's teardown, tears it down with its parts, and the next Instance
// builds a fresh one that reads its values again. It owns its sprites,
// effects and parts; it holds the garden window's widgets and
// the garden's items only by reference.
//
// The hand (what is held, the carried garden item, buy mode) is the world's
// CHand; the controller's CHudHand shows its picture. A carried garden item stays the
// garden's, deleted exactly once, by the garden's teardown.
//
// The "CPP_" Lua functions live in the controller's own TWindowGlobals,
// bound by RegisterLuaFunctions, each by the part that owns it (their names
// are the scripts') and cleared by the teardown: a script that kept one gets a
// Lua error afterwards. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/certificates/CCertificateRecords.h"
#include "game/interface/certificates/CHudCertificates.h"
#include "game/interface/certificates/CHudMessages.h"
#include "game/interface/certificates/CMessageRecord.h"
#include "game/interface/hud/CHudHand.h"
#include "game/interface/hud/CHudMarkers.h"
#include "game/interface/hud/CHudModes.h"
#include "game/interface/hud/CHudSounds.h"
#include "game/interface/hud/CHudWarnings.h"
#include "game/interface/overview/CHudOverview.h"
#include "game/interface/shop/CHudShop.h"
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

namespace Quel {
class AnimatedSprite;
}

class CGUIActionManager final : private CHudModes {
public:
    static constexpr int32_t kArrowCount = CHudMarkers::kArrowCount;
    static constexpr int32_t kFootprintCount = CHudHand::kFootprintCount;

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
    // The sprite of m_selectionSize playing the look of the classification
    // `look` (m_hoverVerdict, or refused where the tutorial refuses the
    // click); the gardener's queue keeps m_hoverVerdict for the records it
    // adds.
    void SetMarkSprite(int32_t look);
    void HideHoverMark();
    // Whether the pointer is over a button of the dig-or-drop choice.
    bool ChoiceButtonHovered() const;
    // Shows the mark of m_hoverVerdict over the cell (or hides it for "none")
    // with the look `look`, and moves the glow to the item under it; true
    // when the mark's sprite is to be placed.
    bool ShowHoverMark(const CMapCell& cell, const CMapCell* selected, int32_t look);
    // Whether a neighbouring tile (two cells away) is dug, planted or paved
    // while (x, y) is empty, or holds an item ordered dug out.
    static bool HasWorkedNeighbour(const CMapCell* grid, int32_t x, int32_t y);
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
    void ResetCursor() override;
    // The dig-or-drop choice: false while its panel opens, true once the
    // two buttons show; closing hides them and drops the panel.
    bool ShowDigDropChoice(CGardenerBase* gardener);
    void CloseDigDropChoice();
    // Moves the choice's buttons (screen widgets) over its panel, whose
    // anchor is the world point given.
    void PlaceChoiceButtons(const TVec2& anchor);
    // Whether a click on a choice button at that platform time answers the
    // choice, the hand's click before it (on the garden) having come at
    // `previousClick`: the buttons had stood in their place for
    // kChoiceSettleMs by then, and the click is no part of a quick run of
    // clicks (the one before it kQuickRunMs ago at least). A quick hand
    // clicking its way across the lawn (0.3 to 0.5 s apart) is not
    // answering a button that came up, or was pushed aside by a card,
    // under its next click: it has not turned to look at it.
    static constexpr uint32_t kChoiceSettleMs = 500;
    static constexpr uint32_t kQuickRunMs = 600;
    bool ChoiceAnswerAimed(uint32_t clickTime, uint32_t previousClick) const;
    // The cards over the garden (the message card, the tutorial's panel)
    // are drawn over the choice: when one comes over it, the panel and its
    // buttons go to the nearest place clear of them, and stay there once
    // the card is gone (buttons under the player's pointer never move away
    // by themselves). Every update while the choice opens or waits.
    void KeepChoiceClearOfCards();
    // A click on the place a shown button left when a card moved it,
    // pressed within the garden's grace for closed places: the player was
    // reaching for that button. It is no garden order; he hears that the
    // question still waits (for its buttons at their new place). Whether
    // the click was taken so.
    bool TakeClickOnMovedChoice(int32_t screenX, int32_t screenY);
    // How far the choice (its panel's frames and its buttons) reaches from
    // its anchor on each side.
    struct ChoiceReach {
        float left = 0, right = 0, up = 0, down = 0;
    };

    // Values (read once by the constructor).
    void LoadValues();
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

    // Binds the "CPP_" functions into the controller's own globals.
    void RegisterLuaFunctions();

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

    // Lua functions (flag setters of the scripts).
    void CPP_InitStatOverview() {}

    // Tool modes and the overview (the tool bar's buttons), each within
    // the tutorial's gates.
    void CPP_StateDelete();
    void CPP_StateDrag() override;
    bool CPP_ShowOverviewMain();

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
    // Hides the shop's tooltip now (a dialog opens over the garden).
    void HideToolTips() { mToolTips.m_toolTipManager.Dismiss(); }
    // A visitor paid for the good (its name in the item catalogue's goods
    // list; empty: nothing sold): the money sound, the good's selling price
    // into the money, and the counter counts up to it.
    void ShowSaleDollar(const TString& good);

    // Congratulations once all twelve records have their bronze medal.
    void CPP_VerifyCongratulationsWindow();

    // Pointer and HUD buttons.
    int32_t m_cursorKind = 0;
    int32_t m_appliedCursorKind = 0;
    TButton* m_digButton = nullptr;
    TButton* m_dropButton = nullptr;
    TButton* m_destroyButton = nullptr;
    TButton* m_cancelButton = nullptr;
    TButton* m_choiceButtons[2] = {nullptr, nullptr};
    // Sprites (owned).
    Quel::AnimatedSprite* m_choiceSprite = nullptr;
    Quel::AnimatedSprite* m_selectionSprite = nullptr;  // one of m_selectSprites
    Quel::AnimatedSprite* m_areaSprites[kFootprintCount] = {};
    Quel::AnimatedSprite* m_selectSprites[kFootprintCount] = {};
    Quel::AnimatedSprite* m_progressBar = nullptr;
    float m_progressShown = -1;  // the quantity the bar last showed
    std::vector<CNamedValue> m_salePrices;
    // The dig-or-drop choice and money.
    uint8_t m_choiceShown = 0;
    // The platform time the shown buttons last came to a place: when they
    // showed, or moved under the pointer's hand (a card pushed them aside).
    uint32_t m_choicePlacedAt = 0;
    // The platform time of the last click on the buttons that was no answer.
    uint32_t m_choiceRefusedAt = 0;
    uint8_t m_choiceAnimating = 0;
    // The choice's anchor (a world point): as it opened, beside the
    // gardener and whole on the screen, then wherever a card sent it; and
    // its reach from there.
    TVec2 m_choiceAnchor;
    // The platform time a card last moved the choice, and the screen places
    // its shown buttons left then (none: empty).
    uint32_t m_choiceMovedAt = 0;
    TRect m_choiceLeftPlaces[2];
    ChoiceReach m_choiceReach;
    int32_t m_shownMoney = 0;
    // The font size the script gave the text "Money" (0 until it shows an
    // amount); an amount too wide for it is drawn smaller.
    int32_t m_moneyTextSize = 0;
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
    CHudSounds m_sounds;
    int32_t m_hoverVerdict = 1;
    int32_t m_selectionSize = 4;
    CItem* m_hoveredItem = nullptr;  // the item whose glow is on
    CItem* m_lastHoveredItem = nullptr;

    // The parts it owns, each given what it uses.
    CHudShop mShop{mToolTips, mWarnings};
    CHudHand mHand{mShop, mWarnings, mMessages, m_areaSprites, *this};
    CHudCertificates mCertificates{m_values, m_sounds};
    CHudMessages mMessages{m_values, m_sounds,    mCertificates,      mShop,
                           mMarkers, m_freeItems, m_freeVisitorItems, m_kioskAvailable};
    CHudMarkers mMarkers{m_sounds};
    CHudWarnings mWarnings{m_values, m_choiceShown, [this](TRect& card) { return mMessages.CardArea(card); }};
    CHudOverview mOverview{m_salePrices, m_kioskAvailable, mCertificates, *this};
    CHudToolTips mToolTips;

private:
    CGUIActionManager();
    ~CGUIActionManager();
    CGUIActionManager(const CGUIActionManager&) = delete;
    CGUIActionManager& operator=(const CGUIActionManager&) = delete;

    // The teardown's steps before the destructor.
    void TearDown();
    // The gardener's carried tool when it has a capacity, else null.
    static CItemTool* CarriedTool(CGardenerBase* gardener);
    // Drag or delete mode on or off (the other one off), or the refusal.
    void SwitchToolMode(bool deleteSwitch);
    // Drag mode is left with something in hand: a purchase goes back to the
    // shop (true); an item lifted from the garden stays in hand, the pressed
    // button flips back and the player is told to put it down (false).
    bool LeaveDragWithHeldItem(const char* pressedButton);

    std::unique_ptr<TWindowGlobals> mGlobals;
};
