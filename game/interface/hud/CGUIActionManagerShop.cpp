// The shop panel: the list of unlocked items, its paging, the slide in and
// out, the auto-close and the layout of the shown entries.
#include <algorithm>

#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

// The five groups that slide with the tray, and the two end posts.
const char* const kShopGroups[] = {"ToolImageGroup", "ToolGroup", "ToolGroup2", "NewShop", "Shop"};
const char* const kShopPosts[] = {"BarLeft", "BarRight"};

constexpr int32_t kShownEntries = 7;
constexpr int32_t kFirstX = 30;
constexpr int32_t kLastX = 420;
constexpr int32_t kEntryStep = 65;

TWindow* Panel(const char* name) { return hudwidgets::FindInGarden(name); }

int32_t Top(const char* name) {
    const TWindow* window = Panel(name);
    return window ? window->GetRect().top : 0;
}

void MoveBy(const char* name, int32_t dy) {
    if (TWindow* window = Panel(name)) window->MoveTo(window->GetRect().left, window->GetRect().top + dy);
}

void SetTop(const char* name, int32_t top) {
    if (TWindow* window = Panel(name)) window->MoveTo(window->GetRect().left, top);
}

void Show(TWindow* window) {
    if (window) window->SetFlags(kWindowShown);
}

bool InRollover(const TButton* button) { return button && button->GetState() == TButton::kRollover; }

CGameWindowState* Garden() { return CGameWindowState::Instance(); }

void CancelDragAndDelete() {
    if (CGameWindowState* g = Garden()) g->CancelDragAndDelete();
}

void RestartShopCloseTimer() {
    if (CGameWindowState* g = Garden()) g->clock.RestartShopCloseTimer();
}

}  // namespace

int32_t CGUIActionManager::RebuildShopList() {
    for (uint8_t& present : m_categoryPresent) present = 0;
    int32_t n = 0;
    int32_t index = 0;
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        for (int32_t k = 0; k < kCategorySizes[c]; ++k, ++index) {
            CShopSlot* slot = CatalogueSlot(index);
            if (!slot || !slot->m_unlocked) continue;
            if (!m_categoryPresent[c]) {
                m_categoryFirst[c] = n;
                m_categoryPresent[c] = 1;
            }
            m_visibleShop[n++] = slot;
        }
    }
    return n + 1;
}

void CGUIActionManager::HideShopWidgets() {
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        if (CShopSlot* slot = CatalogueSlot(i)) {
            hudwidgets::Hide(slot->m_button);
            hudwidgets::Hide(slot->m_button2);
            hudwidgets::Hide(slot->m_image);
        }
    }
    for (CShopSlot* badge : m_newItemSlots) {
        if (!badge) continue;
        hudwidgets::Hide(badge->m_button);
        hudwidgets::Hide(badge->m_button2);
        hudwidgets::Hide(badge->m_image);
    }
}

void CGUIActionManager::LayoutShopSlots() {
    int32_t i = m_shopIndex;
    HideShopWidgets();
    m_shopCount = RebuildShopList();
    const int32_t n = m_shopCount - 1;
    int32_t x = kFirstX;
    int32_t badge = 0;
    // Only the list's own entries are laid out: the records past n are
    // blanks (or stale) without widgets.
    for (; i >= 0 && i < n && x <= kLastX; ++i) {
        CShopSlot* slot = m_visibleShop[i];
        if (!slot || !slot->m_unlocked) continue;
        TButton* buy = slot->m_button;
        if (buy) buy->MoveTo(x, 0);
        if (!CPurse::Get().CanPay(GetItemPrice(slot->m_name))) {
            hudwidgets::Hide(buy);
            if (slot->m_button2) {
                Show(slot->m_button2);
                slot->m_button2->MoveTo(x, 0);
            }
        } else {
            Show(buy);
            hudwidgets::Hide(slot->m_button2);
        }
        if (slot->m_seen == 0 && badge < kNewItemSlotCount) {
            if (TButton* mark = m_newItemSlots[badge] ? m_newItemSlots[badge]->m_button : nullptr) {
                mark->MoveTo(x, 62);
                Show(mark);
            }
            ++badge;
        }
        x += kEntryStep;
    }
}

// A step through the list is the player using the shop: like resting the
// pointer on one of its buttons, it keeps the panel open for the whole delay
// again (a click on a scroll button leaves it held, not in rollover, and a
// pointer that jumped onto the button may not have put it in rollover).

void CGUIActionManager::CPP_IncreaseShopIndex() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    if (m_shopIndex < m_shopCount - 1 - kShownEntries) ++m_shopIndex;
}

void CGUIActionManager::CPP_DecreaseShopIndex() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    if (m_shopIndex >= 1) --m_shopIndex;
}

void CGUIActionManager::CPP_IncreaseShopIndexFF() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    const int32_t i = m_shopIndex;
    if (i + 8 >= m_shopCount) return;
    const int32_t* start = m_categoryFirst;
    const uint8_t* present = m_categoryPresent;
    int32_t target;
    if (present[1] && i < start[1])
        target = start[1];
    else if (present[1] && present[2] && i >= start[1] && i < start[2])
        target = start[2];
    else if (present[2] && present[3] && i >= start[2] && i < start[3])
        target = start[3];
    else if (present[3] && present[4] && i >= start[3] && i < start[4])
        target = start[4];
    else
        target = start[5];
    // Near the end of the list the jump stops at the last full page: the
    // category comes into view and no place of the tray stays empty.
    m_shopIndex = std::min(target, std::max(0, m_shopCount - 1 - kShownEntries));
}

void CGUIActionManager::CPP_DecreaseShopIndexFF() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    const int32_t i = m_shopIndex;
    if (i - 8 <= 0) {
        m_shopIndex = 0;
        return;
    }
    const int32_t* start = m_categoryFirst;
    const uint8_t* present = m_categoryPresent;
    if (present[5] && i > start[5])
        m_shopIndex = start[5];
    else if (present[4] && present[5] && i > start[4] && i <= start[5])
        m_shopIndex = start[4];
    else if (present[3] && present[4] && i > start[3] && i <= start[4])
        m_shopIndex = start[3];
    else if (present[2] && present[3] && i > start[2] && i <= start[3])
        m_shopIndex = start[2];
    else if (present[1] && present[2] && i > start[1] && i <= start[2])
        m_shopIndex = start[1];
    else
        m_shopIndex = start[0];
}

TVec2 CGUIActionManager::PointerOnScreen() {
    // The last pointer position of any event: over the HUD's buttons the
    // garden window itself sees no move.
    const CGameWindowState* garden = Garden();
    return garden ? TVec2(float(garden->pointer.event[0]), float(garden->pointer.event[1])) : TVec2();
}

void CGUIActionManager::KeepShopOpenOnHover() {
    // The tray stays open while the pointer rests anywhere over it (on an
    // item, between items, on a post), so its tooltips can be read.
    RestartShopCloseTimer();
    // The list's blank records have no widgets: they are skipped.
    for (CShopSlot* slot : m_visibleShop) {
        if (!slot || (!slot->m_button && !slot->m_button2)) continue;
        if (InRollover(slot->m_button) && mToolTips.m_toolTipsEnabled == 0) mToolTips.m_toolTipsEnabled = 1;
    }
}

void CGUIActionManager::UpdateShopPanel() {
    CGameWindowState* garden = Garden();
    // 1. The pointer over the open tray keeps it open.
    const TVec2 pointer = PointerOnScreen();
    m_pointerOverShop = m_shopOpen && pointer.y > 500 && pointer.x > 130 && pointer.x < 680;
    if (m_pointerOverShop) KeepShopOpenOnHover();
    // 2. Sliding in.
    if (m_shopOpening) {
        if (Top("Shop") > 530) {
            for (const char* name : kShopGroups) MoveBy(name, -10);
            if (Top("Shop") < 530) SetTop("Shop", 530);
        }
        if (Top("Shop") <= 590 && Top("BarLeft") >= 498) {
            for (const char* name : kShopPosts) MoveBy(name, -10);
            PlaceScrollButtons();
        }
        if (Top("BarLeft") <= 498) {
            if (garden) tutorial::SettleShopOpened(*garden);
            for (const char* name : kShopPosts) SetTop(name, 502);
            PlaceScrollButtons();
            m_shopOpening = 0;
            m_shopOpen = 1;
            RestartShopCloseTimer();
            if (TWindow* shop = Panel("Shop")) *m_shopRect = shop->GetScreenRect();
            if (TWindow* left = Panel("BarLeft")) *m_barLeftRect = left->GetScreenRect();
            if (TWindow* right = Panel("BarRight")) *m_barRightRect = right->GetScreenRect();
        }
    }
    // 3. Closing by itself: by time outside the tutorial, at the planting
    // step in it.
    if (m_shopOpen && !m_shopClosing && garden) {
        const bool due = garden->tutorial.on ? garden->tutorial.step == "PlantTree"
                                             : CGardenTime::Clock() >= garden->clock.shopCloseTime;
        if (due) m_shopClosing = 1;
    }
    // 4. Sliding out.
    if (m_shopClosing) {
        if (CHand::Get().IsEmpty()) CHand::Get().buyMode = false;
        if (Top("BarLeft") <= 670) {
            for (const char* name : kShopPosts) MoveBy(name, 10);
            PlaceScrollButtons();
        }
        if (Top("BarLeft") >= 610) {
            for (const char* name : kShopGroups) MoveBy(name, 10);
            if (Top("Shop") >= 670) {
                for (const char* name : kShopGroups)
                    if (TWindow* window = Panel(name)) window->MoveTo(2000, 2000);
                for (const char* name : kShopPosts)
                    if (TWindow* window = Panel(name)) window->MoveTo(2000, 2000);
                PlaceScrollButtons();
                m_shopClosing = 0;
                m_shopOpen = 0;
                for (int32_t i = 0; i < 15; ++i) {
                    if (CShopSlot* slot = m_visibleShop[i]) {
                        hudwidgets::Hide(slot->m_button);
                        hudwidgets::Hide(slot->m_button2);
                        hudwidgets::Hide(slot->m_image);
                    }
                }
            }
        }
    }
}
