// The garden screen's clicks: the command click with its limits, the trash
// tool's refunds, buying and moving items in drag mode, and the right
// button's way out of the modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/foundation/TPlatform.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "game/shell/QuelSprite.h"
#include "game/shell/TGardenLink.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CLakeManager.h"
#include "game/world/items/ItemCells.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/stats/CStatistics.h"
#include "tests/game/world/fakes/GrownDaisy.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

using worldtest::GameWindowFixture;

class GameWindowClickTest : public GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        window->tutorial.on = false;
        window->SetTutorialStep("HowToPlay");
        hand = Quel::AnimatedSprite::Create("anim/bench", 0);
    }
    void TearDown() override {
        delete hand;
        GameWindowFixture::TearDown();
    }
    int Count(const std::string& call) const { return int(std::count(hud.calls.begin(), hud.calls.end(), call)); }
    CPlayerActionManager* Queue() { return CPlayerActionManager::Instance(); }
    // Places a kind as a purchase would and answers its anchor cell (tests
    // keep to the rows below the lake).
    CMapCell* Place(int32_t x, int32_t y, int32_t category, int32_t id) {
        window->PlaceItem(y, x, CItem::kBuilding, category, id, 0);
        return window->grid.selectedCell;
    }
    // The garden's item under the pointer for the drag and trash tools.
    void Point(CMapCell* cell) {
        window->grid.draggedCellX = cell->column;
        window->grid.draggedCellY = cell->row;
        window->grid.draggedItem = cell->GetItem(0);
    }
    // The screen point at the middle of the picture of the cell's item (the
    // camera at its start).
    TPoint OnPicture(CMapCell* cell) {
        const TRect b = window->ItemBounds(cell->GetItem(0));
        return TPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // The pointer's screen point over a cell (the camera at its start).
    static TPoint ScreenOf(int32_t x, int32_t y) { return TPoint{x * 20 + 5, y * 20 + 5}; }
    void Mode(bool drag, bool del) {
        window->pointer.dragMode = drag;
        window->pointer.deleteMode = del;
    }

    // A bench bought for 100 in the hand, in drag mode, with 250 to pay.
    void HoldBoughtBench() {
        Money().Start(250);
        hud.hand.sprite = hand;
        hud.hand.feedback = hand;
        Hand().Take("bench", 80, 100);
        Hand().buyMode = true;
        Mode(true, false);
    }
    // A pointer event as the platform gives it to the window manager.
    void Send(int type, int x, int y) {
        TEvent e{};
        e.type = type;
        e.x = x;
        e.y = y;
        manager->HandleEvent(&e);
    }
    static CHand& Hand() { return CHand::Get(); }
    static CPurse& Money() { return CPurse::Get(); }

    Quel::AnimatedSprite* hand = nullptr;
};

TEST_F(GameWindowClickTest, AClickActsOnTheCellUnderIt) {
    window->OnClick(TPoint{250, 130});
    EXPECT_EQ(window->pointer.world, TVec2(250, 130));
    EXPECT_EQ(window->grid.selectedCell, window->grid.GetCell(12, 6));
}

// An order the gardener cannot take now is refused with the reason: forty
// orders wait, or the stop the right button asked for is still under way.
TEST_F(GameWindowClickTest, FortyQueuedCommandsTakeNoMore) {
    for (int i = 0; i < 40; ++i) Queue()->records.push_back(new CActionRecord);
    window->OnClick(TPoint{300, 400});
    EXPECT_EQ(Queue()->GetActionCount(), 40);
    EXPECT_EQ(Count("CreateArrow"), 0);
    EXPECT_EQ(Count("SetWarningKey(QueueFull)"), 1);
    for (int i = 0; i < 39; ++i) {
        delete Queue()->records.back();
        Queue()->records.pop_back();
    }
    Queue()->stopRequested = true;
    window->OnClick(TPoint{300, 400});
    EXPECT_EQ(Queue()->GetActionCount(), 1);
    EXPECT_EQ(Count("SetWarningKey(OrdersStopping)"), 1);
    Queue()->stopRequested = false;
}

// A step that waits for a button, the hand or the shop takes no garden
// click: one is refused with the tutorial's word, never left unanswered.
TEST_F(GameWindowClickTest, StepsWithoutGardenClicksAnswerNotYet) {
    window->tutorial.on = true;
    for (const char* step : {"UseDrag", "UseDelete", "BuySprout"}) {
        hud.calls.clear();
        window->SetTutorialStep(step);
        window->OnClick(TPoint{300, 400});
        EXPECT_EQ(Queue()->GetActionCount(), 0) << step;
        std::vector<std::string> warnings;
        for (const std::string& c : hud.calls)
            if (c.rfind("SetWarningKey", 0) == 0) warnings.push_back(c);
        EXPECT_EQ(warnings, std::vector<std::string>{"SetWarningKey(NoActionYet)"}) << step;
    }
}

// The HUD's widgets are children of the screen, and the toolkit passes the
// pointer events they decline (or that reach the screen while it follows a
// held item) on to it: a click on a widget is no click on the garden. Plain
// windows only group widgets and are looked through, however large; a
// tooltip (the item's beside the pointer, the shop's over the tray) and the
// warning bubble beside the gardener take nothing.
TEST_F(GameWindowClickTest, AClickOnAHudWidgetLeavesTheGardenAlone) {
    auto place = [](TWindow* w, int32_t x, int32_t y, int32_t width, int32_t height) {
        w->MoveTo(x, y);
        w->SetSize(width, height);
        return w;
    };
    TWindow* group = place(Add(window, static_cast<TWindow*>(TWindow::Create()), "Group"), 0, 0, 800, 600);
    place(Add(group, static_cast<TWindow*>(TText::Create()), "Label"), 600, 10, 100, 40);
    place(Add(window, static_cast<TWindow*>(TButton::Create()), "Slot"), 200, 500, 50, 50);
    TWindow* hidden = place(Add(window, static_cast<TWindow*>(TButton::Create()), "Gone"), 400, 500, 50, 50);
    hidden->SetFlags(0);
    place(window->FindChild("ToolTip", -1), 300, 300, 200, 34);
    TWindow* shopTip = place(Add(window, static_cast<TWindow*>(TWindow::Create()), "ToolTipShop"), 500, 400, 220, 96);
    place(Add(shopTip, static_cast<TWindow*>(TImage::Create()), "tooltipframe"), 0, 0, 220, 96);
    TWindow* bubble = place(Add(window, static_cast<TWindow*>(TWindow::Create()), "WarningMsg"), 100, 200, 300, 60);
    place(Add(bubble, static_cast<TWindow*>(TText::Create()), "WarningMsgText"), 20, 10, 260, 40);
    const struct {
        TPoint at;
        bool garden;
    } cases[] = {
        {{210, 510}, false},  // a button
        {{650, 20}, false},   // a text inside a group as large as the screen
        {{100, 100}, true},   // the group alone
        {{410, 510}, true},   // a hidden button
        {{310, 310}, true},   // the tooltip
        {{550, 450}, true},   // the shop's tooltip card
        {{150, 220}, true},   // the warning bubble's words, over a plant
    };
    for (const auto& c : cases) {
        window->pointer.world = TVec2(-1, -1);
        window->OnClick(c.at);
        EXPECT_EQ(window->pointer.world != TVec2(-1, -1), c.garden) << c.at.x << "," << c.at.y;
    }
}

// While an item is in hand the screen is on the window manager's hover list
// and takes every pointer event before any hit test: a shop slot, a scroll
// button or a tool under the pointer still gets its move, press and click
// (once), and the garden takes none of them as its own.
TEST_F(GameWindowClickTest, TheHudWorksWhileAnItemIsInHand) {
    struct Count : TButton::Action {
        int* presses;
        explicit Count(int* p) : presses(p) {}
        void Execute(TButton*) override { ++*presses; }
    };
    int presses = 0;
    auto* slot = static_cast<TButton*>(Add(window, static_cast<TWindow*>(TButton::Create()), "Slot"));
    slot->MoveTo(200, 500);
    slot->SetSize(50, 50);
    slot->SetAction(new Count(&presses));
    HoldBoughtBench();
    manager->AddHoverWindow(window);
    window->pointer.world = TVec2(-1, -1);
    Send(kEventMouseMove, 210, 510);
    EXPECT_EQ(slot->GetState(), TButton::kRollover);
    Send(kEventMouseMove, 212, 512);
    Send(kEventMouseDown, 212, 512);
    EXPECT_EQ(slot->GetState(), TButton::kPressed);
    Send(kEventMouseUp, 212, 512);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window->pointer.world, TVec2(-1, -1)) << "no click on the garden";
    // Off the slot again: the slot lets go, the garden has the pointer.
    Send(kEventMouseMove, 400, 300);
    EXPECT_EQ(slot->GetState(), TButton::kNormal);
    EXPECT_TRUE(manager->IsHoverWindow(window));
    EXPECT_EQ(window->pointer.screen, TVec2(400, 300));
}

// A shop entry with a "new" badge over its top right corner: the pointer
// comes onto the entry, then up onto the badge, and clicks there. Whether the
// screen follows a held item or only gives the resting pointer's move to the
// widget under it at its update, the click presses one of the two (the badge
// buys the entry's item as the entry does): the item is bought once.
TEST_F(GameWindowClickTest, OneClickOnABadgeOverAnEntryBuysOnce) {
    struct Buy : TButton::Action {
        int* buys;
        explicit Buy(int* b) : buys(b) {}
        void Execute(TButton*) override { ++*buys; }
    };
    for (const bool holding : {false, true}) {
        int buys = 0;
        auto* entry = static_cast<TButton*>(Add(window, static_cast<TWindow*>(TButton::Create()), "ElmButton"));
        entry->MoveTo(200, 500);
        entry->SetSize(56, 56);
        entry->SetAction(new Buy(&buys));
        auto* badge = static_cast<TButton*>(Add(window, static_cast<TWindow*>(TButton::Create()), "NewBadge"));
        badge->MoveTo(228, 500);
        badge->SetSize(30, 30);
        badge->SetAction(new Buy(&buys));
        if (holding) {
            HoldBoughtBench();
            manager->AddHoverWindow(window);
        }
        for (const TPoint at : {TPoint{210, 540}, TPoint{240, 510}}) {
            window->pointer.event[0] = at.x;
            window->pointer.event[1] = at.y;
            Send(kEventMouseMove, at.x, at.y);
            Tick();
        }
        Send(kEventMouseDown, 240, 510);
        Send(kEventMouseUp, 240, 510);
        EXPECT_EQ(buys, 1) << (holding ? "holding an item" : "empty hand");
        window->RemoveChild(entry);
        window->RemoveChild(badge);
        delete entry;
        delete badge;
        manager->RemoveHoverWindow(window);
    }
}

// A press on a widget makes the click that widget's, though the widget is
// gone when the release comes (the tutorial's last "OK" closes its window).
TEST_F(GameWindowClickTest, TheClickOfAButtonThatClosesItsWindowStaysOffTheGarden) {
    TWindow* ok = Add(window, static_cast<TWindow*>(TButton::Create()), "OK");
    ok->MoveTo(150, 200);
    ok->SetSize(100, 40);
    window->OnPress(TPoint{200, 220});
    ok->SetFlags(0);
    window->pointer.world = TVec2(-1, -1);
    window->OnClick(TPoint{200, 220});
    EXPECT_EQ(window->pointer.world, TVec2(-1, -1)) << "no click on the garden";
    window->OnPress(TPoint{200, 220});
    window->OnClick(TPoint{200, 220});
    EXPECT_EQ(window->pointer.world, TVec2(200, 220)) << "the next press there is the garden's";
}

// A banner over the garden (a message card: a picture as its body and a
// button that closes it) takes the clicks on it, through the window manager
// as the player's pointer gives them: whether its button puts the card away
// at once or at the next update, no order is queued and no order arrow
// shows. The lawn below it is the garden's (the click's routing comes
// before anything the tool in hand decides).
TEST_F(GameWindowClickTest, ABannerTakesTheClicksOnItsButtonAndItsBody) {
    struct PutAway : TButton::Action {
        CGameWindow* screen;
        TWindow* card;
        bool* close;
        PutAway(CGameWindow* s, TWindow* c, bool* now) : screen(s), card(c), close(now) {}
        void Execute(TButton*) override {
            if (!*close) return;
            screen->pointer.NoteClosedWindow(card->GetScreenRect());
            card->MoveTo(2000, 2000);
            card->SetFlags(0);
        }
    };
    TWindow* card = Add(window, static_cast<TWindow*>(TWindow::Create()), "MessageWindow");
    TWindow* frame = Add(card, static_cast<TWindow*>(TImage::Create()), "messageframe");
    frame->SetSize(720, 180);
    auto* lovely = static_cast<TButton*>(Add(card, static_cast<TWindow*>(TButton::Create()), "SkipButton"));
    lovely->MoveTo(387, 108);
    lovely->SetSize(120, 32);
    bool closeAtOnce = false;
    lovely->SetAction(new PutAway(window, card, &closeAtOnce));
    auto show = [&] {
        card->MoveTo(20, 20);
        card->SetSize(720, 180);
        card->SetFlags(kWindowShown);
        window->pointer.closedWindows.clear();
    };
    auto click = [&](int x, int y) {
        Send(kEventMouseMove, x, y);
        Send(kEventMouseDown, x, y);
        Send(kEventMouseUp, x, y);
    };
    // The lawn below the card: the click there gives an order.
    show();
    click(400, 400);
    ASSERT_EQ(Queue()->GetActionCount(), 1) << "the lawn takes the click";
    Queue()->ClearRecords();
    const int arrows = Count("CreateArrow");
    const struct {
        TPoint at;
        bool closeAtOnce;
        const char* what;
    } cases[] = {
        {{466, 142}, false, "the button (the card goes at the next update)"},
        {{466, 142}, true, "the button that puts the card away at once"},
        {{400, 150}, false, "the card's body"},
        {{100, 60}, false, "the card's picture at its left"},
    };
    for (const auto& c : cases) {
        show();
        closeAtOnce = c.closeAtOnce;
        Send(kEventMouseMove, 400, 400);
        click(c.at.x, c.at.y);
        EXPECT_EQ(Queue()->GetActionCount(), 0) << c.what;
        EXPECT_EQ(Count("CreateArrow"), arrows) << c.what;
        Queue()->ClearRecords();
    }
}

// A card that comes up under a hand already on its way: the press that
// comes less than half a second after it appeared, and that press's click
// however late its release, belong to the garden under it; a press after
// that is the card's.
TEST_F(GameWindowClickTest, APressJustAfterACardCameUpIsTheGardens) {
    TWindow* card = Add(window, static_cast<TWindow*>(TWindow::Create()), "MessageWindow");
    TWindow* frame = Add(card, static_cast<TWindow*>(TImage::Create()), "messageframe");
    frame->SetSize(720, 180);
    card->MoveTo(20, 300);  // over the lawn of the rows below the lake
    card->SetSize(720, 180);
    const struct {
        uint32_t pressAge, releaseAge;
        int orders;
        const char* what;
    } cases[] = {
        {100, 150, 1, "pressed and released at once"},
        {100, 3000, 1, "released after the card settled"},
        {PointerInput::kOpenedWindowSettleMs + 300, PointerInput::kOpenedWindowSettleMs + 350, 0, "settled card"},
    };
    auto age = [&](uint32_t ms) {
        for (PointerInput::OpenedWindow& opened : window->pointer.openedWindows)
            opened.time = TPlatform::Get()->GetTime() - ms;
    };
    // The press and the click as the screen's input handler gives them (its
    // own click time, in engine time, is not what is tested here).
    const TPoint at{400, 400};
    for (const auto& c : cases) {
        card->SetFlags(kWindowShown);
        window->pointer.NoteOpenedWindow(card);
        age(c.pressAge);
        window->OnPress(at);
        age(c.releaseAge);
        window->OnRelease(at);
        window->OnClick(at);
        EXPECT_EQ(Queue()->GetActionCount(), c.orders) << c.what;
        Queue()->ClearRecords();
        card->SetFlags(0);
    }
    window->pointer.openedWindows.clear();
}

// The tutorial's panel that goes for good (its "OK" at the last step, or
// the last step's time running out as the player reaches for "OK") keeps
// the click on its place off the garden: no walk to the spot under the
// button. Between two steps the panel comes back, and a click there is the
// garden's at once.
TEST_F(GameWindowClickTest, TheTutorialPanelThatGoesForGoodKeepsItsClickOffTheGarden) {
    TWindow* panel = window->FindChild("TutorialWindow", -1);
    ASSERT_NE(panel, nullptr);
    panel->SetSize(360, 255);
    const TPoint ok{200, 223};  // the panel's "OK"
    const struct {
        const char* step;
        bool on;
        bool garden;
    } cases[] = {
        {"HowToPlay", true, false},    // its "OK", or its time ran out
        {"Welcome", true, false},      // the first panel's time ran out
        {"HowToPlay", false, false},   // the tutorial ended (skipped, a message closed it)
        {"WaterFlowers", true, true},  // between two steps
    };
    for (const auto& c : cases) {
        window->pointer.closedWindows.clear();
        window->tutorial.on = c.on;
        window->SetTutorialStep(c.step);
        window->RevealTutorialWindow();
        window->HideTutorialWindow();
        window->tutorial.on = false;
        window->pointer.world = TVec2(-1, -1);
        window->OnPress(ok);
        window->OnRelease(ok);
        window->OnClick(ok);
        EXPECT_EQ(window->pointer.world != TVec2(-1, -1), c.garden) << c.step << " " << c.on;
        EXPECT_EQ(Queue()->GetActionCount(), c.garden ? 1 : 0) << c.step << " " << c.on;
        Queue()->ClearRecords();
    }
}

// A window that closed by itself a moment ago keeps the clicks aimed at it
// off the garden for a short while; elsewhere, and afterwards, the garden
// takes them.
TEST_F(GameWindowClickTest, AClickOnAWindowThatJustClosedStaysOffTheGarden) {
    window->pointer.NoteClosedWindow(TRect(300, 200, 500, 300));
    const struct {
        TPoint at;
        uint32_t ago;
        bool garden;
    } cases[] = {
        {{400, 250}, 0, false},
        {{400, 250}, 700, false},   // a hand reaching for the button as it went
        {{400, 250}, 2000, false},  // one that set off for it from across the garden
        {{400, 250}, PointerInput::kClosedWindowGraceMs - 50, false},
        {{400, 350}, 0, true},
        {{400, 250}, PointerInput::kClosedWindowGraceMs, true},
    };
    const uint32_t closedAt = window->pointer.closedWindows.back().time;
    for (const auto& c : cases) {
        window->pointer.closedWindows.back().time = closedAt - c.ago;
        window->pointer.world = TVec2(-1, -1);
        window->OnClick(c.at);
        EXPECT_EQ(window->pointer.world != TVec2(-1, -1), c.garden) << c.at.y << " " << c.ago;
    }
}

// Each window that closed a moment ago keeps its own place off the garden,
// whatever closed after it (a card that went by itself, then the shop's
// tray and the tutorial's panel a moment later), each for its own grace.
TEST_F(GameWindowClickTest, EachWindowThatJustClosedKeepsItsOwnPlace) {
    const TRect card(20, 20, 740, 200), tray(136, 502, 719, 606), panel(0, 0, 360, 255);
    PointerInput& pointer = window->pointer;
    for (const TRect& r : {card, tray, panel}) pointer.NoteClosedWindow(r);
    ASSERT_EQ(pointer.closedWindows.size(), 3u);
    // The card went 2.5 s ago, the tray 1 s ago, the panel just now.
    const uint32_t now = pointer.closedWindows.back().time;
    pointer.closedWindows[0].time = now - 2500;
    pointer.closedWindows[1].time = now - 1000;
    const struct {
        TPoint at;
        uint32_t later;  // ms after the records above
        bool garden;
    } cases[] = {
        {{455, 162}, 0, false},   // the card's "See the diploma"
        {{400, 560}, 0, false},   // the tray
        {{100, 100}, 0, false},   // the panel over the card
        {{400, 400}, 0, true},    // the lawn between them
        {{455, 162}, 500, true},  // the card's grace is over
        {{400, 560}, 500, false}, {{400, 560}, 2000, true}, {{100, 100}, 2000, false},
    };
    const std::vector<PointerInput::ClosedWindow> noted = pointer.closedWindows;
    for (const auto& c : cases) {
        pointer.closedWindows = noted;
        for (auto& w : pointer.closedWindows) w.time -= c.later;
        pointer.world = TVec2(-1, -1);
        window->OnClick(c.at);
        EXPECT_EQ(pointer.world != TVec2(-1, -1), c.garden) << c.at.x << "," << c.at.y << " +" << c.later;
        pointer.event[0] = c.at.x;
        pointer.event[1] = c.at.y;
        EXPECT_EQ(pointer.IsOnClosedWindow(), !c.garden) << c.at.x << "," << c.at.y << " +" << c.later;
    }
    // The same place closing again keeps one record, the newest.
    pointer.closedWindows = noted;
    pointer.NoteClosedWindow(card);
    EXPECT_EQ(pointer.closedWindows.size(), 3u);
    EXPECT_EQ(pointer.closedWindows.back().rect, card);
}

// A click kept off the garden by a card that has just closed is offered to
// the messages (a certificate's card whose "See the diploma" the player
// reached for as it went); a click elsewhere is not.
TEST_F(GameWindowClickTest, AClickOnAClosedCardIsOfferedToItsMessage) {
    window->pointer.NoteClosedWindow(TRect(20, 20, 740, 200));
    hud.messages.takesClosedCardClick = true;
    const struct {
        TPoint at;
        bool offered;
    } cases[] = {{{455, 162}, true}, {{400, 400}, false}};
    for (const auto& c : cases) {
        hud.messages.calls.clear();
        window->pointer.world = TVec2(-1, -1);
        window->OnClick(c.at);
        const std::string offer =
            "TakeClickOnClosedCard(" + std::to_string(c.at.x) + "," + std::to_string(c.at.y) + ")";
        EXPECT_EQ(std::count(hud.messages.calls.begin(), hud.messages.calls.end(), offer), c.offered ? 1 : 0) << c.at.y;
        EXPECT_EQ(window->pointer.world != TVec2(-1, -1), !c.offered) << c.at.y;
    }
}

// A click is as old as its press: one pressed on the window before it
// closed, or pressed within the grace, stays off the garden however late
// its release comes; a press after the grace, or elsewhere, is the garden's.
TEST_F(GameWindowClickTest, AClickOnAClosedWindowCountsFromItsPress) {
    const struct {
        TPoint at;
        int32_t pressAfterClose;
        uint32_t releaseAfterClose;
        bool garden;
    } cases[] = {
        {{400, 250}, -300, 4000, false},  // pressed on the window, held while it went
        {{400, 250}, 900, 1100, false},   // a slow hand, pressed in time
        {{400, 250}, int32_t(PointerInput::kClosedWindowGraceMs) - 50, PointerInput::kClosedWindowGraceMs + 400, false},
        {{400, 250}, int32_t(PointerInput::kClosedWindowGraceMs), PointerInput::kClosedWindowGraceMs + 50, true},
        {{400, 350}, 900, 1100, true},
    };
    for (const auto& c : cases) {
        window->pointer.NoteClosedWindow(TRect(300, 200, 500, 300));
        window->pointer.closedWindows.back().time -= c.releaseAfterClose;
        window->OnPress(c.at);
        window->pointer.pressTime = window->pointer.closedWindows.back().time + uint32_t(c.pressAfterClose);
        window->OnRelease(c.at);
        window->pointer.world = TVec2(-1, -1);
        window->OnClick(c.at);
        EXPECT_EQ(window->pointer.world != TVec2(-1, -1), c.garden) << c.at.y << " " << c.pressAfterClose;
    }
}

// A picture rising above its item's cells takes the clicks on the empty
// cells it covers (the well's roof stands over grass); the click goes to the
// item's anchor cell. Elsewhere the cell under the pointer keeps the click.
TEST_F(GameWindowClickTest, APictureTakesTheClickAboveItsCells) {
    CMapCell* well = Place(8, 20, CItemBuild::kPlayerBuilt, CItemBuild::kWell);
    ASSERT_EQ(well, window->grid.GetCell(8, 20));
    const TRect b = window->ItemBounds(well->GetItem(0));
    const int32_t cx = (b.left + b.right) / 2, roof = b.top + 4;
    ASSERT_LT(roof / 20, 20) << "the well's picture reaches above its cells";
    EXPECT_EQ(window->aim.PictureCellAt(cx, roof), well);
    EXPECT_EQ(window->aim.PictureCellAt(b.right + 25, roof), nullptr) << "beside the picture";
    EXPECT_EQ(window->aim.PictureCellAt(170, 410), nullptr) << "the anchor holds the item itself";
    EXPECT_EQ(window->aim.PictureCellAt(190, 430), well) << "another of the well's cells";

    window->OnClick(TPoint{cx, roof});
    EXPECT_EQ(window->pointer.world, TVec2(float(cx), float(roof)));
    EXPECT_NE(window->grid.selectedCell, window->grid.GetCell(cx / 20, roof / 20))
        << "no plain walk to the roof's cell";
}

// The visitor manager picks the waiting visitor under the mouse whose need
// the gardener's goods meet; a click then queues the sale to it, on the cell
// under its body.
TEST_F(GameWindowClickTest, AClickOnTheServedVisitorQueuesTheSale) {
    struct Visitor : CVisitorBase {
    } visitor;
    visitors.record.cell = window->grid.GetCell(15, 21);
    visitors.record.position = TVec2(15 * 20 + 10, 22 * 20 + 5);
    window->grid.visitorTarget = &visitor;
    window->OnClick(ScreenOf(15, 20));
    ASSERT_EQ(Queue()->GetActionCount(), 1);
    const CActionRecord* sale = Queue()->records.back();
    EXPECT_EQ(sale->code, kActionServe);
    EXPECT_EQ(sale->cell, window->grid.GetCell(15, 22));
    EXPECT_EQ(window->grid.GetCell(15, 22)->visitor, &visitor);
    EXPECT_TRUE(visitors.record.awaitingService);
    EXPECT_EQ(visitors.record.cell, window->grid.GetCell(15, 22));
}

TEST_F(GameWindowClickTest, TheTrashToolPaysBackSixtyPercent) {
    const struct {
        const char* name;
        int32_t category, id, price, refund;
    } cases[] = {{"bench", 31, 52, 100, 60}, {"trashcan", 31, 53, 7, 4}, {"well", 31, 56, -1, 0}};
    Mode(false, true);
    int32_t x = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CShopPrices::Get().Set(c.name, c.price);
        Money().Start(1000);
        const int32_t trashCans = CStatistics::Instance().buildings.trashCans;
        CMapCell* cell = Place(x, 60, c.category, c.id);
        ASSERT_EQ(cell->occId, c.id);
        EXPECT_EQ(CStatistics::Instance().buildings.trashCans, trashCans + (c.id == 53 ? 1 : 0));
        Point(cell);
        window->OnClick(ScreenOf(cell->column, cell->row));
        EXPECT_EQ(Money().Money(), 1000 + c.refund);
        EXPECT_EQ(cell->occClass, CMapCell::kEmpty);
        EXPECT_EQ(window->grid.draggedItem, nullptr);
        EXPECT_EQ(CStatistics::Instance().buildings.trashCans, trashCans) << "gone from the statistics too";
        x += 10;
    }
    EXPECT_EQ(Count("ForgetItem"), 0);  // (the visitors' calls go to their own fake)
    EXPECT_EQ(std::count(visitors.calls.begin(), visitors.calls.end(), "ForgetItem"), 3);
}

TEST_F(GameWindowClickTest, TheTrashToolLeavesWhatItMayNotTake) {
    Mode(false, true);
    Money().Start(0);
    CShopPrices::Get().Set("bench", 100);
    CMapCell* reserved = Place(20, 60, 31, 52);
    reserved->reserved = true;
    CMapCell* red = Place(30, 60, 31, 52);
    red->GetItem(0)->sprite->SetColor(TVec4(1, 0.6f, 0.6f, 1));
    CMapCell* road = window->grid.GetCell(22, 6);  // the fixed entrance road
    ASSERT_EQ(road->occId, 51);
    for (CMapCell* cell : {reserved, red, road}) {
        Point(cell);
        window->DeleteDraggedItem();
        EXPECT_NE(cell->GetItem(0), nullptr);
    }
    EXPECT_EQ(Money().Money(), 0);
    reserved->reserved = false;
}

// Every click of the hand or the bin that takes nothing says why: what lies
// under it is nothing they take (lawn, a plant, a path, the park's own
// structures, litter), or the item is in use (the screen tints it red).
// The item stays where it is.
TEST_F(GameWindowClickTest, TheHandAndTheBinSayWhyTheyLeaveWhatIsUnderTheClick) {
    CShopPrices::Get().Set("bench", 100);
    Money().Start(0);
    CMapCell* daisy = window->grid.GetCell(14, 61);
    worldtest::GrownDaisy(*window, 14, 60);
    window->PlaceItem(60, 18, CItem::kBuilding, 31, 51, 0);  // a laid path
    CMapCell* path = window->grid.GetCell(18, 60);
    auto* litter = new CItemGarbage(50);
    CMapCell* littered = window->grid.GetCell(24, 60);
    littered->SetItem(litter, 1);
    litter->OccupyCells(60, 24, window->grid.cells);
    litter->CreateSprites(littered);
    CMapCell* bench = Place(30, 60, 31, 52);
    static_cast<CItemBuild*>(bench->GetItem(0))->occupied = true;
    CMapCell* stand = Place(40, 60, 33, 60);
    static_cast<CItemBuild*>(stand->GetItem(0))->inUse = true;
    window->PlaceItem(60, 50, CItem::kTool, 11, 0, 0);  // a shovel the gardener is to fetch
    CMapCell* fetched = window->grid.selectedCell;
    fetched->reserved = true;
    CMapCell* entrance = window->grid.GetCell(22, 6);
    const struct {
        const char* what;
        CMapCell* cell;
        bool picture;  // clicked on the item's picture, else on the cell
        const char *hand, *bin;
    } cases[] = {
        {"open lawn", window->grid.GetCell(10, 60), false, "MoveNothing", "RemoveNothing"},
        {"a grown daisy", daisy, false, "MovePlant", "RemovePlant"},
        {"a laid path", path, false, "MovePath", "RemovePath"},
        {"the entrance path", entrance, false, "ParkFixed", "ParkFixed"},
        {"litter", littered, false, "LitterNoBagYet", "LitterNoBagYet"},
        {"a bench a visitor sits on", bench, true, "BenchInUse", "BenchInUse"},
        {"a stand serving a visitor", stand, true, "StandInUse", "StandInUse"},
        {"a tool the gardener is to fetch", fetched, true, "OrderWaits", "OrderWaits"},
    };
    for (const auto& c : cases) {
        for (const bool bin : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (bin ? ", the bin" : ", the hand"));
            const CItem* before = c.cell->GetItem(0);
            Mode(!bin, bin);
            window->ReleaseDraggedItem();
            hud.messages.warningShown = false;
            hud.calls.clear();
            window->OnClick(c.picture ? OnPicture(c.cell) : ScreenOf(c.cell->column, c.cell->row));
            EXPECT_EQ(Count(std::string("SetWarningKey(") + (bin ? c.bin : c.hand) + ")"), 1);
            EXPECT_EQ(c.cell->GetItem(0), before) << "left where it is";
            EXPECT_TRUE(Hand().IsEmpty());
            EXPECT_EQ(Money().Money(), 0);
        }
    }
    fetched->reserved = false;
}

TEST_F(GameWindowClickTest, ABenchBoughtForAHundredWithTwoHundredFifty) {
    HoldBoughtBench();
    Button("DragButton")->SetToggleState(true);
    hud.calls.clear();
    window->OnClick(ScreenOf(41, 60));
    EXPECT_EQ(Money().Money(), 150);
    EXPECT_EQ(window->grid.selectedCell->occId, 52);
    EXPECT_EQ(window->grid.GetCell(40, 60)->occId, 52) << "anchored one column left of the pointer";
    const CPlacedPurchase placed = Hand().TakePlaced();
    EXPECT_STREQ(placed.kind.CStr(), "bench") << "the shop marks it bought";
    EXPECT_FALSE(placed.store);
    EXPECT_FALSE(Hand().buyMode);
    EXPECT_FALSE(window->pointer.dragMode);
    EXPECT_FALSE(Button("DragButton")->GetToggleState());
    EXPECT_TRUE(Hand().IsEmpty());
    EXPECT_TRUE(hud.calls.empty()) << "a put-down asks nothing of the HUD";
}

// A refused put-down keeps the purchase in the hand, unpaid, and tells the
// player why, each time (the bubble keeps the same warning as it is).
TEST_F(GameWindowClickTest, ARefusedPutDownSaysWhyAndKeepsTheItemInHand) {
    HoldBoughtBench();
    Place(44, 60, 31, 53);  // a trash can in the bench's ring
    window->OnClick(ScreenOf(41, 60));
    EXPECT_EQ(window->grid.GetCell(40, 60)->occId, 0) << "nothing placed";
    EXPECT_EQ(Money().Money(), 250);
    EXPECT_STREQ(Hand().kind.CStr(), "bench");
    EXPECT_TRUE(Hand().buyMode);
    EXPECT_TRUE(window->pointer.dragMode);
    EXPECT_EQ(Count("SetWarningKey(PlaceNoRoom)"), 1);
    window->OnClick(ScreenOf(41, 60));
    EXPECT_EQ(Count("SetWarningKey(PlaceNoRoom)"), 2);
}

TEST_F(GameWindowClickTest, AKindWithoutAPriceCostsNothing) {
    Money().Start(250);
    Hand().Take("bench", 80, -1);
    Hand().buyMode = true;
    Mode(true, false);
    window->OnClick(ScreenOf(41, 60));
    EXPECT_EQ(window->grid.GetCell(40, 60)->occId, 52);
    EXPECT_EQ(Money().Money(), 250);
}

TEST_F(GameWindowClickTest, MovingAStatueKeepsTheVisitorsWishRight) {
    Mode(true, false);
    CMapCell* from = Place(40, 60, 30, 47);
    CItem* statue = from->GetItem(0);
    // The statue's pull as its placing added it (whatever the values file
    // this process read).
    statue->attractiveness = 30;
    visitors.totalWish = 30;
    const int32_t placed = 30;
    // Picked up: the hand takes it, the wish is withdrawn.
    Point(from);
    window->OnClick(ScreenOf(40, 60));
    EXPECT_EQ(from->occClass, CMapCell::kEmpty);
    EXPECT_EQ(Hand().item, statue);
    EXPECT_TRUE(Hand().fromGarden);
    EXPECT_EQ(Count("BuyItem(bearstatue)"), 1);
    EXPECT_EQ(visitors.totalWish, 0);
    EXPECT_EQ(statue->sprite->GetAnimation(), TString("Statue_Bear_FirstStage"));
    // Set down elsewhere: no charge, drag mode stays, the wish comes back.
    Money().Start(500);
    CShopPrices::Get().Set("bearstatue", 300);
    // (the HUD's picture of the statue takes it into the hand)
    Hand().Take("bearstatue", 40, 300);
    window->OnClick(ScreenOf(50, 64));
    EXPECT_EQ(window->grid.GetCell(50, 64)->GetItem(0), statue);
    EXPECT_EQ(Money().Money(), 500);
    EXPECT_TRUE(window->pointer.dragMode);
    EXPECT_FALSE(Hand().fromGarden);
    EXPECT_TRUE(Hand().IsEmpty());
    EXPECT_EQ(visitors.totalWish, placed);
    // Thrown away: the wish is withdrawn once more.
    Mode(false, true);
    Point(window->grid.GetCell(50, 64));
    window->OnClick(ScreenOf(50, 64));
    EXPECT_EQ(window->grid.GetCell(50, 64)->occClass, CMapCell::kEmpty);
    EXPECT_EQ(visitors.totalWish, 0);
    EXPECT_EQ(Money().Money(), 500 + 180);
}

// ---------------------------------------------------------------- the right button

TEST_F(GameWindowClickTest, TheRightButtonLeavesTheModes) {
    // Delete mode: off, its button untoggled.
    Mode(false, true);
    Button("TrashButton")->SetToggleState(true);
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_FALSE(window->pointer.deleteMode);
    EXPECT_FALSE(Button("TrashButton")->GetToggleState());

    // Drag mode with an unpaid purchase: released free of charge.
    Mode(true, false);
    Money().Start(250);
    Hand().Take("bench", 80, 100);
    Hand().buyMode = true;
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_FALSE(window->pointer.dragMode);
    EXPECT_FALSE(Hand().buyMode);
    EXPECT_TRUE(Hand().IsEmpty());
    EXPECT_EQ(Money().Money(), 250);

    // Placing a bench ends in the normal mode like any right click in drag
    // mode.
    Mode(true, false);
    Hand().buyMode = true;
    Hand().placingBench = true;
    Hand().placementOk = false;
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_FALSE(window->pointer.dragMode);
    EXPECT_FALSE(Hand().placingBench);
    EXPECT_TRUE(Hand().placementOk);

    // An item carried from the garden stays in the hand, in drag mode; the
    // queued commands are cancelled.
    Mode(true, false);
    Hand().fromGarden = true;
    Queue()->records.push_back(new CActionRecord);
    Queue()->records.push_back(new CActionRecord);
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_TRUE(window->pointer.dragMode);
    EXPECT_TRUE(Queue()->stopRequested);
    EXPECT_TRUE(CGameLogic::Instance()->cancelQueueRequested);
}

TEST_F(GameWindowClickTest, TheRightButtonSparesALoneDig) {
    auto* dig = new CActionRecord;
    dig->code = kActionDig;
    Queue()->records.push_back(dig);
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_FALSE(Queue()->stopRequested) << "the dig goes on";
    // Waiting for the dig-or-drop choice, it is cancelled.
    Queue()->state = gardenerLink.GetState(EGardenerState::kChooseDigDrop);
    EXPECT_TRUE(window->OnRightUp(TPoint{}));
    EXPECT_TRUE(Queue()->stopRequested);
    Queue()->state = nullptr;
}

// While the gardener waits at the dig-or-drop question (perhaps out of
// view) a new order is not taken behind it, where the answer drop would
// call it off: the player is told to answer first.
TEST_F(GameWindowClickTest, AnOrderWhileTheQuestionWaitsAsksForTheAnswer) {
    auto* dig = new CActionRecord;
    dig->code = kActionDig;
    Queue()->records.push_back(dig);
    Queue()->currentRecord = dig;
    Queue()->lastIndex = 0;
    Queue()->state = gardenerLink.GetState(EGardenerState::kChooseDigDrop);
    window->OnClick(TPoint{300, 400});
    EXPECT_EQ(Queue()->GetActionCount(), 1);
    EXPECT_EQ(Count("CreateArrow"), 0);
    EXPECT_EQ(Count("SetWarningKey(AnswerFirst)"), 1);
    // Answered, the next order is taken again.
    Queue()->state = gardenerLink.GetState(EGardenerState::kBuild);
    window->OnClick(TPoint{300, 400});
    EXPECT_EQ(Queue()->GetActionCount(), 2);
    Queue()->state = nullptr;
    Queue()->currentRecord = nullptr;
}

TEST_F(GameWindowClickTest, TheTutorialRefusesTheRightButton) {
    window->tutorial.on = true;
    window->SetTutorialStep("UseDrag");
    Mode(false, true);
    EXPECT_FALSE(window->OnRightUp(TPoint{}));
    EXPECT_FALSE(window->OnRightUp(TPoint{}));
    EXPECT_TRUE(window->pointer.deleteMode);
    EXPECT_EQ(Count("SetWarningKey(NoActionYet)"), 2) << "each refusal is answered";
}

// A quick hand clicks a plant before any update followed the pointer to it:
// the hover mark the plant asks for is worked out at the click. In the
// tutorial a click counts only when it gave the order: a refused one leaves
// the step open to the next click instead of locking it.
TEST_F(GameWindowClickTest, AQuickClickOnTheTreeWatersItInTheTutorial) {
    // A young tree (its kind's occupant record on its 2 x 2 block).
    CMapCell* tree = window->grid.GetCell(30, 30);
    tree->SetItem(new CItemPlant(CItemPlant::kTree, 90), 0);
    for (int32_t x = 30; x <= 31; ++x)
        for (int32_t y = 30; y <= 31; ++y) {
            CMapCell* cell = window->grid.GetCell(x, y);
            cell->occClass = CMapCell::kPlant;
            cell->occCategory = CItemPlant::kTree;
            cell->occId = 90;
            cell->occSize = 40;
        }
    worldtest::TestItem can(CItem::kTool, 19, 0);
    can.state = 1;
    gardenerLink.carried = &can;
    window->tutorial.on = true;
    window->SetTutorialStep("WaterTree");
    window->tutorial.count = 1;
    window->tutorial.cell = tree;
    const TPoint at = ScreenOf(tree->column, tree->row);

    // The HUD finds nothing to do there: no order, and the step stays open.
    hud.pointer.hoverMarkerVisible = false;
    hud.pointer.hoverAtPoint = false;
    window->OnClick(at);
    EXPECT_EQ(Queue()->GetActionCount(), 0);
    hud.messages.warningShown = false;
    // The pointer came straight from elsewhere: the mark shows only once the
    // HUD looks at the click's point.
    hud.pointer.hoverAtPoint = true;
    window->OnClick(at);
    EXPECT_GE(Count("UpdateHoverAt"), 2);
    EXPECT_EQ(Queue()->GetActionCount(), 1) << "the gardener goes to water the tree";
    gardenerLink.carried = nullptr;
}

// The hand and the bin act on the item under the click's own point, though
// no frame was drawn since the pointer came there (the draw pass chooses the
// item under a resting pointer).
TEST_F(GameWindowClickTest, TheHandAndTheBinTakeTheItemUnderTheClick) {
    CShopPrices::Get().Set("bench", 100);
    Money().Start(0);
    CMapCell* binned = Place(20, 60, 31, 52);
    Mode(false, true);
    window->OnClick(OnPicture(binned));
    EXPECT_EQ(binned->occClass, CMapCell::kEmpty) << "the bin took the bench";
    EXPECT_EQ(Money().Money(), 60);

    CMapCell* moved = Place(40, 60, 30, 47);
    CMapCell* other = Place(50, 60, 30, 48);
    Mode(true, false);
    // The pointer rested on the other statue before it jumped and clicked.
    Point(other);
    window->OnClick(OnPicture(moved));
    EXPECT_EQ(moved->occClass, CMapCell::kEmpty) << "the hand took the statue under the click";
    EXPECT_NE(other->GetItem(0), nullptr) << "not the one the pointer left";
    EXPECT_EQ(Count("BuyItem(bearstatue)"), 1);
    delete Hand().item;  // off the grid in the hand
    Hand().Reset();
}

// ---------------------------------------------------------------- Escape

// Escape drops the move in hand: a purchase goes back to the shop unpaid and
// drag mode ends, as the right button does; an item lifted from the garden
// goes back to the cell it left, drag mode staying; where that cell has been
// taken meanwhile the item stays in hand and the player is told why. Other
// keys, Escape with nothing in hand, and Escape in a tutorial step that
// refuses the right button change nothing.
TEST_F(GameWindowClickTest, EscapeDropsTheMoveInHand) {
    constexpr uint8_t kEscape = 27;
    HoldBoughtBench();
    Button("DragButton")->SetToggleState(true);
    EXPECT_FALSE(window->OnChar('a'));
    EXPECT_STREQ(Hand().kind.CStr(), "bench");
    window->tutorial.on = true;
    window->SetTutorialStep("UseDrag");
    EXPECT_TRUE(window->OnChar(kEscape));
    EXPECT_STREQ(Hand().kind.CStr(), "bench") << "refused in this step";
    window->tutorial.on = false;
    EXPECT_TRUE(window->OnChar(kEscape));
    EXPECT_TRUE(Hand().IsEmpty());
    EXPECT_FALSE(Hand().buyMode);
    EXPECT_FALSE(window->pointer.dragMode);
    EXPECT_FALSE(Button("DragButton")->GetToggleState());
    EXPECT_EQ(Money().Money(), 250);
    EXPECT_FALSE(window->OnChar(kEscape)) << "nothing in hand";

    Mode(true, false);
    CMapCell* from = Place(40, 60, 30, 47);
    CItem* statue = from->GetItem(0);
    Point(from);
    window->OnClick(ScreenOf(40, 60));
    ASSERT_EQ(Hand().item, statue);
    Hand().Take("bearstatue", 40, 300);  // the HUD's picture of it
    // A trash can stands where the statue was: it stays in hand.
    hud.calls.clear();
    CMapCell* taken = Place(40, 60, 31, 53);
    EXPECT_TRUE(window->OnChar(kEscape));
    EXPECT_EQ(Hand().item, statue);
    EXPECT_TRUE(Hand().fromGarden);
    EXPECT_EQ(std::count_if(hud.calls.begin(), hud.calls.end(),
                            [](const std::string& call) { return call.rfind("SetWarningKey(", 0) == 0; }),
              1)
        << "the player is told why";
    // The can gone, Escape sets the statue back where it stood.
    Mode(false, true);
    Point(taken);
    window->OnClick(ScreenOf(40, 60));
    Mode(true, false);
    EXPECT_TRUE(window->OnChar(kEscape));
    EXPECT_EQ(window->grid.GetCell(40, 60)->GetItem(0), statue);
    EXPECT_TRUE(Hand().IsEmpty());
    EXPECT_FALSE(Hand().fromGarden);
    EXPECT_TRUE(window->pointer.dragMode);
}

// The lake's outline belongs to the item in hand: over a HUD button, where
// the item is not drawn (the bin's button pressed while it is carried), the
// outline is not drawn either; back over the garden both show again.
TEST_F(GameWindowClickTest, TheLakesOutlineShowsOnlyWithTheItemInHand) {
    Mode(true, false);
    CMapCell* from = Place(40, 60, 30, 47);
    CItem* statue = from->GetItem(0);
    Point(from);
    window->OnClick(ScreenOf(40, 60));
    Hand().Take("bearstatue", 40, 300);
    TWindow* bin = Button("TrashButton");
    bin->MoveTo(744, 430);
    bin->SetSize(50, 50);
    const struct {
        TPoint at;
        bool shown;
    } cases[] = {{{760, 450}, false}, {{300, 300}, true}};
    for (const auto& c : cases) {
        window->pointer.event[0] = c.at.x;
        window->pointer.event[1] = c.at.y;
        EXPECT_EQ(window->HeldItemShown(), c.shown) << c.at.x;
        EXPECT_EQ(CLakeManager::ChooseOverlay(window->HeldItemShown()), c.shown ? 2 : 0) << c.at.x;
    }
    delete statue;  // off the grid in the hand
    Hand().Reset();
}

}  // namespace

namespace {

// A grown bed seen with the watering can: heads and balloons rise over the
// cells of the tiles above. A click waters the living plant the player sees
// there, not the dead one, or the litter, whose cell it is.
class GrownBedClickTest : public GameWindowClickTest {
protected:
    void SetUp() override {
        GameWindowClickTest::SetUp();
        CItemPlant::InstallHooks();
        can = GiveFullCan();
    }
    void TearDown() override {
        gardenerLink.carried = nullptr;
        delete can;
        GameWindowClickTest::TearDown();
    }
    // A grown daisy in the tile anchored at (x, y), alive or dead.
    CItemPlant* Daisy(int32_t x, int32_t y, bool dead) {
        CItemPlant* plant = worldtest::GrownDaisy(*window, x, y);
        plant->dead = dead;
        return plant;
    }
    // A world point of the picture inside the tile anchored at (x, y).
    static bool PointIn(const TRect& picture, int32_t x, int32_t y, TPoint* at) {
        for (int32_t py = 20 * y; py < 20 * y + 40; ++py)
            for (int32_t px = 20 * x; px < 20 * x + 40; ++px)
                if (px >= picture.left && px <= picture.right && py >= picture.top && py <= picture.bottom) {
                    *at = TPoint{px, py};
                    return true;
                }
        return false;
    }
    CItemTool* can = nullptr;
};

TEST_F(GrownBedClickTest, TheCanWatersTheLivingPlantSeenUnderThePointer) {
    Daisy(30, 30, true);
    CItemPlant* living = Daisy(30, 32, false);
    CMapCell* livingCell = window->grid.GetCell(30, 33);
    TPoint head;
    ASSERT_TRUE(PointIn(window->ItemBounds(living), 30, 30, &head)) << "the head rises over the dead plant's tile";
    living->thirsty = true;
    living->PlaceWaterBalloon();
    TPoint balloon;
    ASSERT_TRUE(PointIn(living->waterBalloon->GetBounds(nullptr), 30, 30, &balloon) ||
                PointIn(living->waterBalloon->GetBounds(nullptr), 30, 28, &balloon));
    // Litter lying in the living plant's tile, its picture over the cells
    // around it.
    auto* litter = new CItemGarbage(50);
    window->grid.GetCell(31, 32)->SetItem(litter, 1);
    litter->OccupyCells(32, 31, window->grid.cells);
    litter->CreateSprites(window->grid.GetCell(31, 32));
    const TRect paper = window->ItemBounds(litter);
    TPoint onLitter{(paper.left + paper.right) / 2, (paper.top + paper.bottom) / 2};

    const struct {
        const char* name;
        TPoint at;
    } cases[] = {
        {"its head over the dead plant's tile", head},
        {"its thirst balloon", balloon},
        {"its own tile", {20 * 30 + 10, 20 * 33 + 10}},
        {"litter in its tile", onLitter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TVec2 camera(window->view.camera->x - 400.0f, window->view.camera->y - 300.0f);
        window->OnClick(TPoint{c.at.x - int32_t(camera.x), c.at.y - int32_t(camera.y)});
        ASSERT_EQ(Queue()->GetActionCount(), 1);
        const CActionRecord* order = Queue()->records.back();
        EXPECT_EQ(order->code, kActionWaterPlant);
        EXPECT_EQ(order->cell, livingCell);
        CPlayerActionManager::Release();
    }
}

// Litter that landed on the very cell a plant stands on, its record in
// place of the plant's: the can's click there waters the plant, and the
// order names the plant (the gardener checks it before he pours). The
// second click comes while the first order holds the cell: the litter is
// no other order's to take, the plant takes a second watering.
TEST_F(GrownBedClickTest, TheCanWatersAPlantWhoseCellRecordsLitterOnIt) {
    CItemPlant* living = Daisy(30, 32, false);
    living->thirsty = true;
    CMapCell* livingCell = window->grid.GetCell(30, 33);
    auto* litter = new CItemGarbage(50);
    livingCell->SetItem(litter, 2);
    litter->CreateSprites(livingCell);
    items::WriteOccupant(*livingCell, *litter);
    ASSERT_EQ(livingCell->occClass, CMapCell::kLitter);
    TPoint head;
    ASSERT_TRUE(PointIn(window->ItemBounds(living), 30, 30, &head));

    const struct {
        const char* name;
        TPoint at;
    } cases[] = {
        {"its own cell", {20 * 30 + 10, 20 * 33 + 10}},
        {"its head over the tile above", head},
    };
    int32_t queued = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TVec2 camera(window->view.camera->x - 400.0f, window->view.camera->y - 300.0f);
        window->OnClick(TPoint{c.at.x - int32_t(camera.x), c.at.y - int32_t(camera.y)});
        ASSERT_EQ(Queue()->GetActionCount(), ++queued);
        const CActionRecord* order = Queue()->records.back();
        EXPECT_EQ(order->code, kActionWaterPlant);
        EXPECT_EQ(order->cell, livingCell);
        EXPECT_EQ(order->targetDesc.classCode, CMapCell::kPlant);
        EXPECT_EQ(order->targetDesc.category, living->category);
        EXPECT_EQ(order->targetDesc.id, living->id);
    }
    EXPECT_TRUE(livingCell->reserved);
}

// A visitor waiting for goods stands in front of a thirsty daisy. Where the
// hover mark shows the daisy, the click waters it; where the visitor takes
// the click but stands where the gardener cannot step up to him, the player
// hears so.
TEST_F(GrownBedClickTest, AWaitingVisitorInFrontOfAPlantLeavesNoClickUnanswered) {
    struct Visitor : CVisitorBase {
    } visitor;
    CItemPlant* daisy = Daisy(30, 32, false);
    daisy->thirsty = true;
    window->grid.visitorTarget = &visitor;
    visitors.record.cell = window->grid.GetCell(30, 34);
    visitors.record.position = TVec2(30 * 20 + 10, 34 * 20 + 10);
    const TVec2 camera(window->view.camera->x - 400.0f, window->view.camera->y - 300.0f);
    const TPoint onDaisy{20 * 30 + 10 - int32_t(camera.x), 20 * 33 + 10 - int32_t(camera.y)};

    window->OnClick(onDaisy);
    ASSERT_EQ(Queue()->GetActionCount(), 1);
    EXPECT_EQ(Queue()->records.back()->code, kActionWaterPlant);
    CPlayerActionManager::Release();

    // No mark: the visitor takes the click, on a building's cell.
    hud.pointer.hoverMarkerVisible = false;
    window->grid.visitorTarget = &visitor;
    window->grid.GetCell(30, 34)->occClass = CMapCell::kBuilding;
    window->grid.GetCell(30, 34)->occCategory = CItemBuild::kStores;
    hud.calls.clear();
    window->OnClick(onDaisy);
    EXPECT_EQ(Queue()->GetActionCount(), 0);
    EXPECT_EQ(Count("SetWarningKey(ServeNotHere)"), 1);
    window->grid.GetCell(30, 34)->ClearOccupant();
    window->grid.visitorTarget = nullptr;
}

// The last update saw the pointer on a visitor waiting for goods and chose
// him; a quick hand's click comes at once on the lawn away from him, where
// no mark shows. The click is judged at its own point: the visitor is no
// longer the target and the click is the lawn's (before, it went to the
// visitor the pointer had left, who stood out of reach, and the player
// heard so). Back on him, the click is his again.
TEST_F(GrownBedClickTest, AWaitingVisitorIsChosenAtTheClicksOwnPoint) {
    struct Visitor : CVisitorBase {
    } visitor;
    visitors.record.cell = window->grid.GetCell(30, 34);
    visitors.record.position = TVec2(30 * 20 + 10, 34 * 20 + 10);
    window->grid.GetCell(30, 34)->occClass = CMapCell::kBuilding;
    window->grid.GetCell(30, 34)->occCategory = CItemBuild::kStores;
    // The visitor's picture covers the cells around where he stands.
    const TRect body(30 * 20 - 10, 32 * 20, 31 * 20 + 10, 35 * 20);
    visitors.chooseServed = [&] {
        window->grid.visitorTarget = TRect::Overlaps(body, window->pointer.worldRect) ? &visitor : nullptr;
    };
    hud.pointer.hoverMarkerVisible = false;
    hud.pointer.hoverAtPoint = false;
    const TVec2 camera(window->view.camera->x - 400.0f, window->view.camera->y - 300.0f);
    auto screenOf = [&](int32_t x, int32_t y) { return TPoint{x - int32_t(camera.x), y - int32_t(camera.y)}; };
    const struct {
        const char* what;
        TPoint at;
        bool served;
    } cases[] = {
        {"on the lawn away from him", screenOf(50 * 20 + 10, 44 * 20 + 10), false},
        {"back on him", screenOf(30 * 20 + 10, 34 * 20 + 5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last update chose him.
        window->grid.visitorTarget = &visitor;
        hud.calls.clear();
        window->OnClick(c.at);
        EXPECT_EQ(window->grid.visitorTarget, c.served ? &visitor : nullptr);
        EXPECT_EQ(Count("SetWarningKey(ServeNotHere)"), c.served ? 1 : 0);
        CPlayerActionManager::Release();
    }
    window->grid.GetCell(30, 34)->ClearOccupant();
    window->grid.visitorTarget = nullptr;
}

// Litter clicked with the watering can or with empty hands: only the
// garbage bag picks it up, and the HUD shows no mark there. The click queues
// nothing and says why, and where a bag is to be had: one lying in the
// garden, the shop once it sells bags, or not yet at all.
TEST_F(GrownBedClickTest, LitterClickedWithoutTheBagSaysTheBagTakesIt) {
    auto* litter = new CItemGarbage(50);
    CMapCell* cell = window->grid.GetCell(40, 40);
    cell->SetItem(litter, 1);
    litter->OccupyCells(40, 40, window->grid.cells);
    litter->CreateSprites(cell);
    hud.pointer.hoverMarkerVisible = false;
    CItemTool bag(CItemTool::kGarbageBag, 0);
    const struct {
        const char* name;
        CItemTool* held;
        bool bagInGarden, bagSold;
        const char* warning;
    } cases[] = {
        {"can, no bag yet", can, false, false, "LitterNoBagYet"},
        {"empty hands, no bag yet", nullptr, false, false, "LitterNoBagYet"},
        {"can, the shop sells bags", can, false, true, "LitterBuyBag"},
        {"empty hands, a bag lies in the garden", nullptr, true, true, "LitterTakeBag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gardenerLink.carried = c.held;
        if (c.bagInGarden) window->grid.AddGroundTool(&bag);
        if (c.bagSold) hud.unlockedSlots.insert("garbagebag");
        hud.messages.warningShown = false;
        hud.calls.clear();
        const TVec2 camera(window->view.camera->x - 400.0f, window->view.camera->y - 300.0f);
        window->OnClick(TPoint{20 * 40 + 10 - int32_t(camera.x), 20 * 40 + 10 - int32_t(camera.y)});
        EXPECT_EQ(window->grid.selectedCell, cell);
        EXPECT_EQ(Queue()->GetActionCount(), 0);
        EXPECT_EQ(Count(std::string("SetWarningKey(") + c.warning + ")"), 1);
        window->grid.RemoveGroundTool(&bag);
        hud.unlockedSlots.clear();
    }
    gardenerLink.carried = can;
}

// The garden hears no moves while a HUD button has the pointer. When the
// button goes from under the resting pointer (the dig-or-drop choice after
// an answer), the garden takes the pointer from the last pointer event: the
// item it heard last is no longer the one under the pointer, and its
// tooltip does not follow the pointer until the next move.
TEST_F(GameWindowClickTest, WhenAButtonGoesFromUnderTheRestingPointerTheGardenTakesItsPlace) {
    window->tutorial.on = false;
    TWindow* dig = Add(window, static_cast<TWindow*>(TButton::Create()), "DigButton");
    dig->MoveTo(350, 250);
    dig->SetSize(42, 42);
    window->pointer.event[0] = 300;
    window->pointer.event[1] = 400;
    window->OnMouseMove(TPoint{300, 400});
    Tick();
    const TVec2 heard = window->pointer.screen;
    // The move onto the button is the button's.
    window->pointer.event[0] = 360;
    window->pointer.event[1] = 260;
    Tick();
    EXPECT_EQ(window->pointer.screen, heard);
    dig->SetFlags(0);
    Tick();
    EXPECT_EQ(window->pointer.screen, TVec2(360, 260));
    const TVec2 world = window->ScreenToWorld(TVec2(360, 260));
    EXPECT_EQ(window->pointer.worldRect.left, int32_t(world.x));
    EXPECT_EQ(window->pointer.worldRect.top, int32_t(world.y));
}

// The other way round: a button that comes under the resting pointer (an
// item of the shop's tray sliding in under it) takes the pointer as if it had
// moved there: it shows its rollover, which brings its tooltip.
TEST_F(GameWindowClickTest, AButtonThatComesUnderTheRestingPointerTakesIt) {
    window->tutorial.on = false;
    auto* item = static_cast<TButton*>(Add(window, static_cast<TWindow*>(TButton::Create()), "ElmButton"));
    item->MoveTo(350, 2000);
    item->SetSize(56, 56);
    window->pointer.event[0] = 360;
    window->pointer.event[1] = 260;
    window->OnMouseMove(TPoint{360, 260});
    Tick();
    ASSERT_EQ(item->GetState(), TButton::kNormal);
    item->MoveTo(350, 250);  // slid in under the pointer
    Tick();
    EXPECT_EQ(item->GetState(), TButton::kRollover);
    // The garden keeps the point it heard: the pointer is the button's.
    EXPECT_EQ(window->pointer.screen, TVec2(360, 260));
    // The pointer leaves the window from there: the button it left stays.
    TGardenLink::Get()->NotePointerLeft();
    item->OnMouseLeave();
    Tick();
    EXPECT_EQ(item->GetState(), TButton::kNormal);
}

// The pause menu (also opened by a switch between full screen and window)
// covers the garden: the item tooltip it showed does not stay over it.
TEST_F(GameWindowClickTest, PausingTheGardenTakesItsItemTooltipAway) {
    TWindow* tip = window->FindChild("ToolTip", -1);
    ASSERT_NE(tip, nullptr);
    tip->SetFlags(kWindowShown);
    window->SetPause(true);
    EXPECT_FALSE(tip->HasFlag(kWindowShown));
    EXPECT_EQ(window->pointer.tooltipItem, nullptr);
    window->SetPause(false);
}

}  // namespace
