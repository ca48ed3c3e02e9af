// The HUD's shop: its slot records and their binding, the list of unlocked
// items, its paging, the slide in and out, the auto-close and the layout of
// the shown entries.
#include "game/interface/shop/CHudShop.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/hud/CHudWarnings.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/tooltips/CHudToolTips.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

using hudwidgets::FindButton;
using hudwidgets::FindImage;
using hudwidgets::Hide;

// The five groups that slide with the tray, and the two end posts.
const char* const kShopGroups[] = {"ToolImageGroup", "ToolGroup", "ToolGroup2", "NewShop", "Shop"};
const char* const kShopPosts[] = {"BarLeft", "BarRight"};

constexpr int32_t kShownEntries = 7;
constexpr int32_t kFirstX = 30;
constexpr int32_t kLastX = 420;
constexpr int32_t kEntryStep = 65;
// The "new" badge sits on its entry's top right corner: inside the 60 pixels
// high band of the tray's groups, which show nothing below it.
constexpr int32_t kBadgeX = 28;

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

// The shop button under the pointer: in rollover, or its rectangle holds the
// pointer (a pointer that jumped onto it may not have put it in rollover).
bool PointerOnShopButton(const TVec2& pointer) {
    const TButton* button = hudwidgets::GardenButton("ShopButton");
    if (!button || !button->HasFlag(kWindowShown)) return false;
    if (InRollover(button)) return true;
    const TRect r = button->GetScreenRect();
    return float(r.left) <= pointer.x && pointer.x < float(r.right) && float(r.top) <= pointer.y &&
           pointer.y < float(r.bottom);
}

void CancelDragAndDelete() {
    if (CGameWindowState* g = Garden()) g->CancelDragAndDelete();
}

void RestartShopCloseTimer() {
    if (CGameWindowState* g = Garden()) g->clock.RestartShopCloseTimer();
}

// The pictures hidden first, in "ToolImageGroup".
const char* const kHiddenPictures[] = {
    "ShovelImg",
    "WateringImg",
    "SqueegeImg",
    "GarbageImg",
    "BrickImg",
    "SeedGrassImg",
    "SeedAfricanlilyImg",
    "SeedDaisyImg",
    "SeedLupinImg",
    "SeedNarcissusImg",
    "SeedRoseImg",
    "SeedSunflowerImg",
    "SeedTulipImg",
    "SeedZantedeschiaImg",
    "SeedBushImg",
    "SeedBushFernImg",
    "SeedBushHostaImg",
    "SproutCedarImg",
    "SproutPalmImg",
    "SproutElmImg",
    "SproutJacarandaImg",
    "SproutMapleImg",
    "IrrigatiorImg",
    "WellImg",
    "TrashImg",
    "TrashRecycleImg",
    "BenchImg",
    "StatueBearImg",
    "StatueLionImg",
    "StatuePeasantImg",
    "FountainSmallImg",
    "FountainDolphinImg",
    "LemonadeImg",
    "HotDogImg",
    "ToyImg",
    "TshirtImg",
};
TString NewItemButton(int32_t n) { return TString::Format("NewShopItemButton0%d", int(n)); }

TString NewItemButton2(int32_t n) { return TString::Format("NewShopItemButton0%d_2", int(n)); }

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

// A "new" badge lies over a corner of its entry and takes the clicks there:
// it presses the entry's button that shows (the one to buy or the greyed
// one), found by name so that a press never reaches a widget gone since.
class PressMarkedEntry : public TButton::Action {
public:
    PressMarkedEntry(TString buy, TString poor) : mBuy(std::move(buy)), mPoor(std::move(poor)) {}
    void Execute(TButton*) override {
        for (const TString& name : {mBuy, mPoor}) {
            TButton* entry = name.Length() > 0 ? hudwidgets::GardenButton(name) : nullptr;
            if (entry && entry->HasFlag(kWindowShown)) {
                entry->DoCommand();
                return;
            }
        }
    }
    bool Marks(const TString& buy) const { return mBuy == buy; }

private:
    TString mBuy, mPoor;
};

void MarkEntry(TButton* badge, const CShopSlot& slot) {
    const TString buy = slot.m_button ? slot.m_button->GetName() : TString();
    const auto* marked = dynamic_cast<const PressMarkedEntry*>(badge->GetAction());
    if (marked && marked->Marks(buy)) return;
    badge->SetAction(new PressMarkedEntry(buy, slot.m_button2 ? slot.m_button2->GetName() : TString()));
}

}  // namespace

int32_t CHudShop::RebuildShopList() {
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

void CHudShop::AppendUnlockedToList() {
    int32_t n = std::max(0, m_shopCount - 1);
    for (int32_t index = 0; index < kCatalogueSize && n < kCatalogueSize; ++index) {
        CShopSlot* slot = CatalogueSlot(index);
        if (!slot || !slot->m_unlocked) continue;
        if (std::find(m_visibleShop, m_visibleShop + n, slot) != m_visibleShop + n) continue;
        m_visibleShop[n++] = slot;
    }
    if (n + 1 == m_shopCount) return;
    m_shopCount = n + 1;
    // The list has grown past the page: the scroll ends show it.
    ShowScrollEnds();
}

void CHudShop::HideShopWidgets() {
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        if (CShopSlot* slot = CatalogueSlot(i)) {
            Hide(slot->m_button);
            Hide(slot->m_button2);
            Hide(slot->m_image);
        }
    }
    for (CShopSlot* badge : m_newItemSlots) {
        if (!badge) continue;
        Hide(badge->m_button);
        Hide(badge->m_button2);
        Hide(badge->m_image);
    }
}

void CHudShop::LayoutShopSlots() {
    int32_t i = m_shopIndex;
    HideShopWidgets();
    // The tray lays out the list it took as it began to slide in, until it
    // has slid out: an item unlocked meanwhile pushes no entry to another
    // place (a player goes back to a place he has seen, also after reading
    // the new item's banner). It joins the end of the list at once, so the
    // item its banner announces is on the open tray, and takes its own place
    // at the next opening.
    if (!TrayShows())
        m_shopCount = RebuildShopList();
    else
        AppendUnlockedToList();
    const int32_t n = m_shopCount - 1;
    int32_t x = kFirstX;
    int32_t badge = 0;
    // The open tray shows its entries: an announced one among them has been
    // seen by the player.
    const bool trayUp = m_shopOpen && !m_shopOpening && !m_shopClosing;
    // Only the list's own entries are laid out: the records past n are
    // blanks (or stale) without widgets.
    for (; i >= 0 && i < n && x <= kLastX; ++i) {
        CShopSlot* slot = m_visibleShop[i];
        if (!slot || !slot->m_unlocked) continue;
        if (trayUp) DropAnnounced(slot);
        TButton* buy = slot->m_button;
        if (buy) buy->MoveTo(x, 0);
        if (!CPurse::Get().CanPay(CShopPrices::Get().Of(slot->m_name.CStr()))) {
            Hide(buy);
            if (slot->m_button2) {
                Show(slot->m_button2);
                slot->m_button2->MoveTo(x, 0);
            }
        } else {
            Show(buy);
            Hide(slot->m_button2);
        }
        if (slot->m_seen == 0 && badge < kNewItemSlotCount) {
            if (TButton* mark = m_newItemSlots[badge] ? m_newItemSlots[badge]->m_button : nullptr) {
                mark->MoveTo(x + kBadgeX, 0);
                MarkEntry(mark, *slot);
                Show(mark);
            }
            ++badge;
        }
        x += kEntryStep;
    }
    ShowScrollEnds();
}

void CHudShop::NoteAnnounced(CShopSlot* slot) {
    if (!slot) return;
    std::erase(m_announced, slot);
    m_announced.push_back(slot);
}

void CHudShop::DropAnnounced(const CShopSlot* slot) { std::erase(m_announced, slot); }

const std::vector<CShopSlot*>& CHudShop::Announced() {
    const std::vector<CShopSlot*> pending = m_announced;
    for (CShopSlot* slot : pending)
        if (!slot->m_unlocked || slot->m_seen) DropAnnounced(slot);
    return m_announced;
}

void CHudShop::ShowPageOf(const CShopSlot* slot) {
    const int32_t n = m_shopCount - 1;
    for (int32_t i = 0; i < n; ++i) {
        if (m_visibleShop[i] != slot) continue;
        // Already in view: the page stays as the player left it.
        if (i >= m_shopIndex && i < m_shopIndex + kShownEntries) return;
        m_shopIndex = std::min(i, std::max(0, n - kShownEntries));
        return;
    }
}

namespace {

// The saved form of several announcements: bit 6 on, bits 0 to 5 for the
// first six items on offer and never placed. One item is saved as its
// catalogue index + 1 (at most 36, below bit 6), as files always had it.
constexpr int32_t kAnnouncedSet = 1 << 6;
constexpr int32_t kAnnouncedSetSize = 6;
static_assert(kCatalogueSize < kAnnouncedSet && kAnnouncedSet < (1 << kNewItemSlotCount));

}  // namespace

std::vector<CShopSlot*> CHudShop::FirstNewOnOffer() const {
    std::vector<CShopSlot*> slots;
    for (int32_t i = 0; i < kCatalogueSize && int32_t(slots.size()) < kAnnouncedSetSize; ++i)
        if (CShopSlot* slot = CatalogueSlot(i); slot && slot->m_unlocked && !slot->m_seen) slots.push_back(slot);
    return slots;
}

void CHudShop::SaveAnnounced(bool (*badgeFlags)[2]) {
    const std::vector<CShopSlot*>& pending = Announced();
    int32_t code = 0;
    if (pending.size() > 1) {
        const std::vector<CShopSlot*> marked = FirstNewOnOffer();
        for (size_t k = 0; k < marked.size(); ++k)
            if (std::find(pending.begin(), pending.end(), marked[k]) != pending.end()) code |= 1 << k;
        if (std::popcount(uint32_t(code)) == int32_t(pending.size())) {
            code |= kAnnouncedSet;
        } else {
            // An item past the first six new ones cannot be told in the
            // flags: the oldest announcement is kept, the others are said.
            code = 0;
            for (size_t a = 1; a < pending.size(); ++a)
                Log("Shop: the announcement of \"%s\" is not kept in the saved garden (only the oldest, \"%s\", "
                    "fits)",
                    pending[a]->m_name.CStr(), pending[0]->m_name.CStr());
        }
    }
    if (code == 0 && !pending.empty())
        for (int32_t i = 0; i < kCatalogueSize; ++i)
            if (CatalogueSlot(i) == pending[0]) code = i + 1;
    for (int32_t k = 0; k < kNewItemSlotCount; ++k) badgeFlags[k][0] = (code >> k) & 1;
}

void CHudShop::RestoreAnnounced(const bool (*badgeFlags)[2]) {
    int32_t code = 0;
    for (int32_t k = 0; k < kNewItemSlotCount; ++k)
        if (badgeFlags[k][0]) code |= 1 << k;
    m_announced.clear();
    if (code == 0) return;
    if (code & kAnnouncedSet) {
        const std::vector<CShopSlot*> marked = FirstNewOnOffer();
        for (size_t k = 0; k < marked.size(); ++k)
            if (code & (1 << k)) m_announced.push_back(marked[k]);
        if (std::popcount(uint32_t(code & ~kAnnouncedSet)) != int32_t(m_announced.size()))
            Log("Shop: the saved announcements %d name items no longer new on offer; %zu are kept", int(code),
                m_announced.size());
        return;
    }
    CShopSlot* slot = code <= kCatalogueSize ? CatalogueSlot(code - 1) : nullptr;
    // Only an item still offered and never placed is looked for again.
    if (slot && slot->m_unlocked && !slot->m_seen)
        m_announced.push_back(slot);
    else
        Log("Shop: the saved announcement %d names no new item on offer; none is kept", int(code));
}

// A step through the list is the player using the shop: like resting the
// pointer on one of its buttons, it keeps the panel open for the whole delay
// again (a click on a scroll button leaves it held, not in rollover, and a
// pointer that jumped onto the button may not have put it in rollover).

void CHudShop::CPP_IncreaseShopIndex() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    if (m_shopIndex < m_shopCount - 1 - kShownEntries) ++m_shopIndex;
}

void CHudShop::CPP_DecreaseShopIndex() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    if (m_shopIndex >= 1) --m_shopIndex;
}

void CHudShop::CPP_IncreaseShopIndexFF() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    m_shopIndex = NextCategoryIndex();
}

void CHudShop::CPP_DecreaseShopIndexFF() {
    CancelDragAndDelete();
    RestartShopCloseTimer();
    m_shopIndex = PreviousCategoryIndex();
}

int32_t CHudShop::NextCategoryIndex() const {
    const int32_t i = m_shopIndex;
    if (i + 8 >= m_shopCount) return i;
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
    return std::min(target, std::max(0, m_shopCount - 1 - kShownEntries));
}

int32_t CHudShop::PreviousCategoryIndex() const {
    const int32_t i = m_shopIndex;
    if (i - 8 <= 0) return 0;
    const int32_t* start = m_categoryFirst;
    const uint8_t* present = m_categoryPresent;
    if (present[5] && i > start[5]) return start[5];
    if (present[4] && present[5] && i > start[4] && i <= start[5]) return start[4];
    if (present[3] && present[4] && i > start[3] && i <= start[4]) return start[3];
    if (present[2] && present[3] && i > start[2] && i <= start[3]) return start[2];
    if (present[1] && present[2] && i > start[1] && i <= start[2]) return start[1];
    return start[0];
}

void CHudShop::ShowScrollEnds() {
    const bool moves[] = {
        m_shopIndex >= 1,
        m_shopIndex < m_shopCount - 1 - kShownEntries,
        PreviousCategoryIndex() != m_shopIndex,
        NextCategoryIndex() != m_shopIndex,
    };
    TButton* const live[] = {m_scrollLeftButton, m_scrollRightButton, m_scrollFFLeftButton, m_scrollFFRightButton};
    for (int32_t k = 0; k < 4; ++k) {
        if (!live[k]) continue;
        TButton* greyed = hudwidgets::GardenButton(live[k]->GetName() + "2");
        // Without its greyed twin a button stays as it is: pressing it at
        // an end does nothing.
        if (!greyed) continue;
        greyed->MoveTo(live[k]->GetRect().left, live[k]->GetRect().top);
        if (moves[k]) {
            Show(live[k]);
            Hide(greyed);
        } else {
            Hide(live[k]);
            Show(greyed);
        }
    }
}

void CHudShop::KeepShopOpenOnHover() {
    // The tray stays open while the pointer rests anywhere over it (on an
    // item, between items, on a post), so its tooltips can be read.
    RestartShopCloseTimer();
    // The list's blank records have no widgets: they are skipped.
    for (CShopSlot* slot : m_visibleShop) {
        if (!slot || (!slot->m_button && !slot->m_button2)) continue;
        if (InRollover(slot->m_button) && mToolTips.m_toolTipsEnabled == 0) mToolTips.m_toolTipsEnabled = 1;
    }
}

namespace {

// The tray's place on the screen, open or not.
bool OnTrayPlace(const TVec2& point) { return point.y > 500 && point.x > 130 && point.x < 680; }

}  // namespace

bool CHudShop::IsOnOpenTray(const TVec2& point) const { return m_shopOpen && OnTrayPlace(point); }

void CHudShop::UpdateShopPanel() {
    CGameWindowState* garden = Garden();
    // 1. The pointer over the open tray keeps it open; so does the pointer
    // resting on the shop button that opened it (the player has not left
    // the shop: the next click goes to a slot, not to the garden).
    // A purchase in hand keeps it too: the player is placing what he took
    // from it, and once it is put down the tray waits its whole time from
    // then for him to come back for the next item (it went a moment after
    // a slow placing, and the click meant for the next slot walked the
    // gardener). Off the tray with empty hands, its time runs.
    const TVec2 pointer = hudwidgets::PointerOnScreen();
    m_pointerOverShop = IsOnOpenTray(pointer);
    const bool onShopButton = PointerOnShopButton(pointer);
    const CHand& hand = CHand::Get();
    const bool placingPurchase = hand.buyMode && !hand.fromGarden && !hand.IsEmpty();
    if (m_pointerOverShop)
        KeepShopOpenOnHover();
    else if (m_shopOpen && (onShopButton || placingPurchase))
        RestartShopCloseTimer();
    // A tray going by time as the pointer comes onto it (to tap an arrow or
    // an item that slides away under it) comes back, as the pointer resting
    // on the open tray keeps it. The tutorial's planting step closes it for
    // good; a tray closed at the player's click goes on.
    if (m_pointerOverShop && m_shopClosing && m_closingByItself && garden && !garden->tutorial.on) SlideIn(false);
    // Gone by its time, it comes back as the pointer comes onto its place
    // within its time from then: the player who looked at what he had just
    // put down reaches for the next item (a click there meanwhile is kept
    // off the garden, below).
    if (m_wentByTimeAt >= 0 && !TrayShows()) {
        const int32_t since = CGardenTime::Clock() - m_wentByTimeAt;
        if (!garden || garden->tutorial.on || since < 0 || since > garden->clock.initShopTimeToClose)
            m_wentByTimeAt = -1;
        else if (OnTrayPlace(pointer))
            SlideIn(true, true);
    }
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
        if (due) {
            m_shopClosing = 1;
            m_closingByItself = true;
        }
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
                // A tray that went by itself may have gone as the player
                // reached for it: a click on its place a moment later, and
                // the pointer resting there, are not the garden's. One gone
                // by its time waits as long again to be called back, and a
                // click on its place meanwhile is not the garden's either.
                if (m_closingByItself && garden && m_shopRect) {
                    TRect area = *m_shopRect;
                    for (const TRect* post : {m_barLeftRect, m_barRightRect})
                        if (post)
                            area = TRect(std::min(area.left, post->left), std::min(area.top, post->top),
                                         std::max(area.right, post->right), std::max(area.bottom, post->bottom));
                    const bool byTime = !garden->tutorial.on;
                    const int32_t wait = garden->clock.initShopTimeToClose;
                    garden->pointer.NoteClosedWindow(
                        area, byTime ? std::max(PointerInput::kClosedWindowGraceMs, uint32_t(std::max(wait, 0)))
                                     : PointerInput::kClosedWindowGraceMs);
                    if (byTime) m_wentByTimeAt = CGardenTime::Clock();
                }
                m_closingByItself = false;
                m_shopClosing = 0;
                m_shopOpen = 0;
                for (int32_t i = 0; i < 15; ++i) {
                    if (CShopSlot* slot = m_visibleShop[i]) {
                        Hide(slot->m_button);
                        Hide(slot->m_button2);
                        Hide(slot->m_image);
                    }
                }
            }
        }
    }
}

void CHudShop::ReleaseShopSlots() {
    for (CShopSlot*& slot : m_visibleShop) slot = nullptr;
    for (CShopSlot*& slot : m_tools) slot = nullptr;
    for (CShopSlot*& slot : m_flowerSeeds) slot = nullptr;
    for (CShopSlot*& slot : m_treeSprouts) slot = nullptr;
    for (CShopSlot*& slot : m_bushSeeds) slot = nullptr;
    for (CShopSlot*& slot : m_kiosks) slot = nullptr;
    for (CShopSlot*& slot : m_decorations) slot = nullptr;
    for (CShopSlot*& slot : m_fountains) slot = nullptr;
    for (CShopSlot*& slot : m_newItemSlots) slot = nullptr;
    m_announced.clear();
    mSlotStore.clear();
    delete m_shopRect;
    delete m_barLeftRect;
    delete m_barRightRect;
    m_shopRect = m_barLeftRect = m_barRightRect = nullptr;
}

CShopSlot* CHudShop::FindCatalogueSlot(const TString& name) {
    const auto rows = catalogue::ShopItems();
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        if (name == rows[i].name) return CatalogueSlot(i);
    return nullptr;
}

CShopSlot* CHudShop::CatalogueSlot(int32_t index) const {
    CShopSlot* const* categories[kCategoryCount] = {m_tools,  m_flowerSeeds, m_treeSprouts, m_bushSeeds,
                                                    m_kiosks, m_decorations, m_fountains};
    if (index < 0) return nullptr;
    for (int32_t c = 0; c < kCategoryCount; ++c) {
        if (index < kCategorySizes[c]) return categories[c][index];
        index -= kCategorySizes[c];
    }
    return nullptr;
}

CShopSlot* CHudShop::SaveSlot(int32_t index) {
    if (index < kCatalogueSize) return CatalogueSlot(index);
    index -= kCatalogueSize;
    return index < kNewItemSlotCount ? m_newItemSlots[index] : nullptr;
}

void CHudShop::HideShopSlots(bool flag) {
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        CShopSlot* slot = CatalogueSlot(i);
        if (!slot) continue;
        slot->m_unlocked = slot->m_seen = flag ? 1 : 0;
        Hide(slot->m_button);
        Hide(slot->m_button2);
        Hide(slot->m_image);
    }
}

void CHudShop::CPP_ShowShop() {
    CancelDragAndDelete();
    CGameWindowState* garden = Garden();
    if (!garden) return;
    const bool closed = m_shopOpening == 0 && m_shopOpen == 0;
    // A tray sliding out as the player clicks its button comes back from
    // where it is, whether it goes by itself or at his own earlier click:
    // he asks for the shop again (e.g. for a second item right after
    // placing one), and a click on the button never goes unanswered. Only a
    // tray sliding in goes on.
    const bool comingBack = m_shopClosing == 1;
    const bool opening = closed || comingBack;
    const bool shopStep = tutorial::GateShopButton(*garden, opening);
    if (!shopStep) mWarnings.RaiseRefusal();
    if (opening && shopStep) {
        SlideIn(closed);
    } else if (m_shopOpen == 1 && m_shopClosing == 0 && tutorial::InputsOpen(*garden)) {
        m_shopClosing = 1;
        m_closingByItself = false;
    }
}

void CHudShop::SlideIn(bool fromBelow, bool asItWent) {
    m_wentByTimeAt = -1;
    if (fromBelow) {
        MoveWindow("Shop", 159, 670);
        MoveWindow("BarLeft", 136, 670);
        MoveWindow("BarRight", 630, 670);
        for (const char* group : {"ToolGroup", "ToolGroup2", "NewShop", "ToolImageGroup"}) MoveWindow(group, 154, 650);
        // A fresh opening takes every item on offer, and shows the page of
        // the oldest item announced. A tray called back a moment after it
        // went by its time comes back with the page it went with: the player
        // reaches for the slot he saw there.
        if (!asItWent) {
            m_shopCount = RebuildShopList();
            if (!Announced().empty()) ShowPageOf(m_announced.front());
        }
    } else {
        // Back from where the slide out has taken it, as it was: the player
        // reaches for what he saw going.
        m_shopClosing = 0;
        m_shopOpen = 0;
        m_closingByItself = false;
    }
    PlaceScrollButtons();
    m_shopOpening = 1;
    // An item carried from the garden is no purchase.
    CHand& hand = CHand::Get();
    if (!hand.fromGarden) hand.buyMode = true;
}

void CHudShop::PlaceScrollButtons() {
    const TRect left = WindowRect("BarLeft");
    const TRect right = WindowRect("BarRight");
    MoveButton(m_scrollLeftButton, left.left + 2, left.top + 3);
    MoveButton(m_scrollRightButton, right.left + 9, right.top + 3);
    MoveButton(m_scrollFFLeftButton, left.left + 2, left.top + 33);
    MoveButton(m_scrollFFRightButton, right.left + 11, right.top + 33);
    ShowScrollEnds();
}

void CHudShop::MakeSlots() {
    m_shopRect = new TRect();
    m_barLeftRect = new TRect();
    m_barRightRect = new TRect();
    auto make = [this] {
        mSlotStore.push_back(std::make_unique<CShopSlot>());
        return mSlotStore.back().get();
    };
    for (CShopSlot*& slot : m_visibleShop) slot = make();
    for (CShopSlot*& slot : m_tools) slot = make();
    for (CShopSlot*& slot : m_flowerSeeds) slot = make();
    for (CShopSlot*& slot : m_treeSprouts) slot = make();
    for (CShopSlot*& slot : m_bushSeeds) slot = make();
    for (CShopSlot*& slot : m_kiosks) slot = make();
    for (CShopSlot*& slot : m_decorations) slot = make();
    for (CShopSlot*& slot : m_fountains) slot = make();
    for (CShopSlot*& slot : m_newItemSlots) slot = make();
}

void CHudShop::SetScrollButtons(const CHudButtons& buttons) {
    m_scrollLeftButton = buttons.scrollLeft;
    m_scrollRightButton = buttons.scrollRight;
    m_scrollFFLeftButton = buttons.scrollFastLeft;
    m_scrollFFRightButton = buttons.scrollFastRight;
}

void CHudShop::BindSlots() {
    const auto rows = catalogue::ShopItems();
    // 1-2. Pictures.
    for (const char* name : kHiddenPictures) Hide(FindImage("ToolImageGroup", name));
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        CatalogueSlot(i)->m_image = FindImage("ToolImageGroup", TString(rows[i].stem) + "Img");
    // 3-6. The first buttons, then the second ones: each stored, then
    // hidden by fresh look-ups.
    auto bindButtons = [&](TButton* CShopSlot::*button, const char* group, const char* suffix,
                           TString (*badgeName)(int32_t)) {
        for (int32_t i = 0; i < kCatalogueSize; ++i)
            CatalogueSlot(i)->*button = FindButton(group, TString(rows[i].stem) + suffix);
        for (int32_t n = 1; n <= kNewItemSlotCount; ++n)
            m_newItemSlots[n - 1]->*button = FindButton("NewShop", badgeName(n));
        for (int32_t i = 0; i < kCatalogueSize; ++i) Hide(FindButton(group, TString(rows[i].stem) + suffix));
        for (int32_t n = 1; n <= kNewItemSlotCount; ++n) Hide(FindButton("NewShop", badgeName(n)));
    };
    bindButtons(&CShopSlot::m_button, "ToolGroup", "Button", NewItemButton);
    bindButtons(&CShopSlot::m_button2, "ToolGroup2", "Button2", NewItemButton2);
    // 7. Badges: not offered, their widgets hidden; m_seen stays.
    for (CShopSlot* slot : m_newItemSlots) {
        slot->m_unlocked = 0;
        Hide(slot->m_button);
        Hide(slot->m_image);
        Hide(slot->m_button2);
    }
    // 8. The catalogue closed; a new garden has announced nothing yet (a
    // loaded one gets its announcement back from the file).
    HideShopSlots(false);
    m_announced.clear();
    // 10. Each item in the binding order: its start flags, name, own binding
    // and its two shop tooltips.
    for (int32_t order = 1; order <= kCatalogueSize; ++order) {
        for (int32_t i = 0; i < kCatalogueSize; ++i) {
            if (rows[i].order != order) continue;
            CShopSlot* slot = CatalogueSlot(i);
            slot->m_unlocked = slot->m_seen = rows[i].start ? 1 : 0;
            slot->SetName(rows[i].name);
            slot->Bind();
            mToolTips.AddShopTooltip(0, slot);
            mToolTips.AddShopTooltip(1, slot);
        }
    }
}

void CHudShop::BindLuaFunctions(TWindowGlobals& globals) {
    globals.Bind("CPP_ShowShop", this, &CHudShop::CPP_ShowShop);
    globals.Bind("CPP_IncreaseShopIndex", this, &CHudShop::CPP_IncreaseShopIndex);
    globals.Bind("CPP_DecreaseShopIndex", this, &CHudShop::CPP_DecreaseShopIndex);
    globals.Bind("CPP_IncreaseShopIndexFF", this, &CHudShop::CPP_IncreaseShopIndexFF);
    globals.Bind("CPP_DecreaseShopIndexFF", this, &CHudShop::CPP_DecreaseShopIndexFF);
}
