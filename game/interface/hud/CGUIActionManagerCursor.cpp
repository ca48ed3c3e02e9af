// The pointer's cursor (chosen every update from the HUD buttons, the
// modes, the hand and the gardener's work; the platform's cursor changes
// only when the choice does) and the dig-or-drop choice.
#include <algorithm>
#include <cmath>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudCards.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The image of each cursor code.
const char* const kCursorImages[] = {
    "cursor/cursor01.png", "cursor/cursor02.png", "cursor/cursor04.png", "cursor/cursor03.png",
    "cursor/cursor05.png", "cursor/cursor06.png", "cursor/cursor07.png", "cursor/cursor08.png",
    "cursor/cursor09.png", "cursor/cursor10.png", "cursor/cursor12.png", "cursor/cursor11.png",
    "cursor/cursor13.png", "cursor/cursor14.png", "cursor/cursor15.png", "cursor/cursor16.png",
};

uint32_t PlatformTime() {
    const TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

int32_t ButtonState(const char* name) {
    TWindow* window = hudwidgets::FindInGarden(name);
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window)->GetState() : -1;
}

// A descriptor's tool shows its cursor while it is unlimited, a watering
// can or garbage bag, or not used up.
bool ShowsTool(const CItemDesc& desc) {
    return desc.value2 == -1 || desc.category == 19 || desc.category == 16 || desc.value1 > 0;
}

// The dig-or-drop choice stands this far above the gardener's feet: its two
// pads sit beside his shoulders, clear of the cell he works on and of the
// cells around it, which stay in sight while the player decides.
constexpr float kChoiceLift = 40.0f;
// The buttons' places from the choice's anchor: the first at (-57.7, -40.2),
// the second at (15.2, -40.2), each 42 pixels square.
constexpr float kFirstButtonX = -57.7f, kSecondButtonX = 15.2f, kButtonY = -40.2f, kButtonSize = 42.0f;

using ChoiceReach = CGUIActionManager::ChoiceReach;

// The reach of the two buttons, widened to every frame of the panel's
// picture placed at (0, 0): its pads and their leaves reach past the
// buttons, most of all in the opening's overshoot. A panel without frames
// reaches as far as the buttons.
ChoiceReach ReachOf(Quel::AnimatedSprite* panel) {
    ChoiceReach reach{-kFirstButtonX, kSecondButtonX + kButtonSize, -kButtonY, kButtonY + kButtonSize};
    if (!panel) return reach;
    const int32_t shown = panel->GetCurrentFrame();
    for (int32_t frame = 0; frame < panel->GetFrameCount(); ++frame) {
        panel->SetCurrentFrame(frame);
        const TRect b = panel->GetBounds(nullptr);
        if (b.right <= b.left || b.bottom <= b.top) continue;
        reach.left = std::max(reach.left, -float(b.left));
        reach.right = std::max(reach.right, float(b.right));
        reach.up = std::max(reach.up, -float(b.top));
        reach.down = std::max(reach.down, float(b.bottom));
    }
    panel->SetCurrentFrame(shown);
    return reach;
}

// The choice's anchor in the world for the gardener at `feet`: lifted, then
// moved just enough that the panel and both buttons stay whole on the
// screen.
TVec2 ChoiceAnchor(const TVec2& feet, const ChoiceReach& reach) {
    const TVec2 world(feet.x, feet.y - kChoiceLift);
    const TVec2 s = CCamera::WorldToScreen(world);
    const float x = std::clamp(s.x, reach.left, float(garden::kViewWidth) - reach.right);
    const float y = std::clamp(s.y, reach.up, float(garden::kViewHeight) - reach.down);
    return TVec2(world.x + (x - s.x), world.y + (y - s.y));
}

}  // namespace

int32_t CGUIActionManager::CursorForCategory(int32_t category) {
    switch (category) {
        case 11:
            return 5;
        case 19:
            return 6;
        case 14:
            return 7;
        case 12:
            return 8;
        case 13:
            return 9;
        case 15:
            return 10;
        case 16:
            return 11;
        case 23:
        case 60:
            return 12;
        case 24:
        case 61:
            return 13;
        case 22:
        case 63:
            return 14;
        case 21:
        case 62:
            return 15;
        default:
            return 0;
    }
}

int32_t CGUIActionManager::ChooseCursorCode(CGardenerBase* gardener) {
    const char* const buttons[] = {"DragButton", "TrashButton", "MenuButton", "ShopButton", "OverviewButton"};
    for (const char* name : buttons)
        if (ButtonState(name) == TButton::kPressed) return 1;
    if ((ButtonState("DragButton") == TButton::kRollover && !DragModeOn()) ||
        (ButtonState("TrashButton") == TButton::kRollover && !DeleteModeOn()) ||
        ButtonState("MenuButton") == TButton::kRollover || ButtonState("ShopButton") == TButton::kRollover ||
        ButtonState("OverviewButton") == TButton::kRollover)
        return 0;
    if (mShop.m_pointerOverShop && !mHand.m_hand.sprite) return 0;
    if (DragModeOn()) return mHand.m_hand.sprite ? 3 : 2;
    if (DeleteModeOn()) return 4;
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (garden && garden->clock.paused) return 0;
    if (m_selectionSprite && m_selectionSprite->IsVisible() && (m_selectionSize == 0 || m_selectionSize == 3)) return 0;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CGardenerLink* link = CGardenerLink::Get();
    if (queue->records.empty()) {
        const CItem* carried = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
        return carried ? CursorForCategory(carried->category) : 0;
    }
    CGardenerStateLink* states = CGardenerStateLink::Get();
    if (queue->records.size() == 1 && states && queue->state &&
        queue->state == states->GetState(EGardenerState::kChooseDigDrop))
        return 5;
    const CActionRecord* record = queue->currentRecord ? queue->currentRecord : queue->records.front();
    switch (record->code) {
        case kActionDrop:
            return 0;
        case kActionPick:
            return ShowsTool(record->targetDesc) ? CursorForCategory(record->targetDesc.category) : 0;
        case kActionTakeGoods:
            if (record->targetDesc.category == 33) return CursorForCategory(record->targetDesc.id);
            [[fallthrough]];
        default:
            return ShowsTool(record->carriedDesc) ? CursorForCategory(record->carriedDesc.category) : 0;
    }
}

void CGUIActionManager::ChooseCursor(CGardenerBase* gardener) {
    m_cursorKind = ChooseCursorCode(gardener);
    if (m_cursorKind != m_appliedCursorKind) {
        UpdateCursor(m_cursorKind);
        m_appliedCursorKind = m_cursorKind;
    }
}

void CGUIActionManager::UpdateCursor(int32_t code) {
    if (code < 0 || code > 15) return;
    if (TPlatform* platform = TPlatform::Get()) platform->SetCursor(TTexture::Get(kCursorImages[code]), 22, 16, 0);
}

void CGUIActionManager::ResetCursor() {
    m_cursorKind = m_appliedCursorKind = 0;
    UpdateCursor(0);
}

// The dig-or-drop choice: its panel at the gardener's shoulders plays its
// opening, then the pair of buttons for the target shows over it.

bool CGUIActionManager::ShowDigDropChoice(CGardenerBase* gardener) {
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !gardener) return false;
    // Dig or drop over empty ground or a hole; destroy or cancel otherwise.
    const CActionRecord* record = CPlayerActionManager::Instance()->currentRecord;
    const CItem* top = record && record->cell ? record->cell->GetItem(0) : nullptr;
    const bool open = !top || top->classCode == CItem::kHole;
    if (m_choiceAnimating == 0) {
        m_choiceAnimating = 1;
        delete m_choiceSprite;
        m_choiceSprite = Quel::AnimatedSprite::Create(open ? "anim/bt_digdrop" : "anim/bt_destroycancel", 0);
        // Measured before it is placed: its frames' bounds are then its
        // reach from its anchor.
        m_choiceReach = ReachOf(m_choiceSprite);
        m_choiceAnchor = ChoiceAnchor(link->GetPosition(gardener), m_choiceReach);
        m_choiceSprite->SetVisible(true);
        KeepChoiceClearOfCards();
        m_choiceSprite->SetAnimation("Anim_Bt_DigDrop");
        return false;
    }
    if (m_choiceSprite && !m_choiceSprite->IsFinished()) return false;
    m_choiceAnimating = 0;
    m_choiceButtons[0] = open ? m_digButton : m_destroyButton;
    m_choiceButtons[1] = open ? m_dropButton : m_cancelButton;
    hudwidgets::Hide(m_digButton);
    hudwidgets::Hide(m_dropButton);
    if (!m_choiceSprite) {
        m_choiceReach = ReachOf(nullptr);
        m_choiceAnchor = ChoiceAnchor(link->GetPosition(gardener), m_choiceReach);
    }
    // A button the garden window lacks is skipped; the choice still opens.
    for (TButton* button : m_choiceButtons)
        if (button) button->SetFlags(kWindowShown);
    m_choiceShown = 1;
    // The buttons stand over the panel, wherever its anchor was moved to.
    KeepChoiceClearOfCards();
    // A click may answer only once the player could see the buttons there.
    m_choicePlacedAt = PlatformTime();
    // Every question says in words what its two buttons do, above them,
    // for as long as it waits.
    mWarnings.ExplainChoice(open ? "DigOrDrop" : "DigUpOrLeave");
    return true;
}

void CGUIActionManager::PlaceChoiceButtons(const TVec2& anchor) {
    const TVec2 places[2] = {CCamera::WorldToScreen(TVec2(anchor.x + kFirstButtonX, anchor.y + kButtonY)),
                             CCamera::WorldToScreen(TVec2(anchor.x + kSecondButtonX, anchor.y + kButtonY))};
    for (int i = 0; i < 2; ++i) {
        TButton* button = m_choiceButtons[i];
        if (!button) continue;
        const TPoint place{int32_t(places[i].x), int32_t(places[i].y)};
        const TRect& now = button->GetRect();
        if (now.left == place.x && now.top == place.y) continue;
        button->MoveTo(place.x, place.y);
        // Shown buttons that came to a new place (a card pushed them aside,
        // the camera scrolled) may now stand under a hand that was aiming
        // at the lawn.
        if (m_choiceShown) m_choicePlacedAt = PlatformTime();
    }
}

bool CGUIActionManager::ChoiceAnswerAimed(uint32_t clickTime, uint32_t previousClick) const {
    return m_choiceShown && int32_t(clickTime - m_choicePlacedAt) >= int32_t(kChoiceSettleMs) &&
           int32_t(clickTime - previousClick) >= int32_t(kQuickRunMs);
}

void CGUIActionManager::KeepChoiceClearOfCards() {
    if (!m_choiceSprite && !m_choiceShown) return;
    // The choice whole on the screen where it stands, widened to whole
    // pixels.
    const TVec2 s = CCamera::WorldToScreen(m_choiceAnchor);
    const TRect wanted(int32_t(std::floor(s.x - m_choiceReach.left)), int32_t(std::floor(s.y - m_choiceReach.up)),
                       int32_t(std::ceil(s.x + m_choiceReach.right)), int32_t(std::ceil(s.y + m_choiceReach.down)));
    TRect card;
    const TPoint clear = hudcards::ClearOf(wanted, TRect(0, 0, garden::kViewWidth, garden::kViewHeight),
                                           hudcards::CardsOnScreen(mMessages.CardArea(card) ? &card : nullptr));
    if (clear.x != wanted.left || clear.y != wanted.top) {
        // A card came over the choice: it makes way, and stays there when
        // the card goes (the player may be aiming at its buttons by then).
        // A click on a button's old place a moment later was aimed at that
        // button: it reaches neither the card nor the lawn, and the player
        // hears where the question now waits.
        CGameWindowState* garden = CGameWindowState::Instance();
        for (int i = 0; i < 2; ++i) {
            const TButton* button = m_choiceButtons[i];
            m_choiceLeftPlaces[i] = m_choiceShown && button ? button->GetScreenRect() : TRect();
            if (garden && m_choiceLeftPlaces[i].right > m_choiceLeftPlaces[i].left)
                garden->pointer.NoteClosedWindow(m_choiceLeftPlaces[i]);
        }
        m_choiceMovedAt = PlatformTime();
        m_choiceAnchor.x += float(clear.x - wanted.left);
        m_choiceAnchor.y += float(clear.y - wanted.top);
    }
    if (m_choiceSprite) m_choiceSprite->SetPositionXY(m_choiceAnchor.x, m_choiceAnchor.y);
    if (m_choiceShown) PlaceChoiceButtons(m_choiceAnchor);
}

bool CGUIActionManager::TakeClickOnMovedChoice(int32_t screenX, int32_t screenY) {
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (!m_choiceShown || !garden) return false;
    auto on = [&](const TRect& r) {
        return r.left <= screenX && screenX < r.right && r.top <= screenY && screenY < r.bottom;
    };
    // A button at its new place that overlaps its old one answers for itself.
    const bool onButton = std::ranges::any_of(
        m_choiceButtons, [&](const TButton* b) { return b && b->HasFlag(kWindowShown) && on(b->GetScreenRect()); });
    const bool onPlace = !onButton && std::ranges::any_of(m_choiceLeftPlaces, on);
    // Judged at the click's press, as the garden judges its closed places.
    if (!onPlace || int32_t(garden->pointer.pressTime - m_choiceMovedAt) >= int32_t(PointerInput::kClosedWindowGraceMs))
        return false;
    mWarnings.Warn("AnswerFirst");
    Log("Question: a click at %d,%d where its buttons stood before a card moved them is no garden order", screenX,
        screenY);
    return true;
}

void CGUIActionManager::CloseDigDropChoice() {
    for (TButton* button : m_choiceButtons) hudwidgets::Hide(button);
    // The places its buttons left keep no click off the garden once it is
    // answered.
    if (CGameWindowState* garden = CGameWindowState::Instance())
        std::erase_if(garden->pointer.closedWindows, [&](const PointerInput::ClosedWindow& w) {
            return std::ranges::find(m_choiceLeftPlaces, w.rect) != std::end(m_choiceLeftPlaces);
        });
    for (TRect& place : m_choiceLeftPlaces) place = TRect();
    if (m_choiceSprite) {
        m_choiceSprite->SetVisible(false);
        m_choiceSprite->SetAnimation("Anim");
        delete m_choiceSprite;
        m_choiceSprite = nullptr;
    }
    m_choiceShown = 0;
}
