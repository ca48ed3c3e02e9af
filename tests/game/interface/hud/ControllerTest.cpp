// The HUD controller: its life, the arrow pool and the marker positions,
// the overlay items, the per-update steps, the link while no controller
// lives, and its Lua functions.
#include <numeric>

#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/hud/CGuiMarkerLink.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/screen/CCamera.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using interfacetest::HudFixture;

// Returns from, from + 1, ..., to - 1; e.g. Range(3, 6) is {3, 4, 5}. to must not be below from,
// or the size wraps.
std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> v(size_t(to - from));
    std::iota(v.begin(), v.end(), from);
    return v;
}

// In SetUp approachMode is set to 0 so arrows go to a cell's centre unless a test picks another
// mode.
class Controller : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        hud = CGUIActionManager::Instance();
        ASSERT_NE(hud, nullptr);
        CPlayerActionManager::Instance()->approachMode = 0;
    }
    CGUIActionManager* hud = nullptr;
};

// Three arrows take 0, 1, 2 from the front; removing marker 1 returns arrow 1 to the end, giving
// 3..39 then 1; the next arrow takes 3 from the front and becomes the last marker.
TEST_F(Controller, ArrowsComeFromTheFrontOfThePoolAndGoBackToItsEnd) {
    EXPECT_EQ(hud->mMarkers.m_freeArrows, Range(0, 40));
    for (int i = 0; i < 3; ++i) hud->mMarkers.CreateArrow(100, 100);
    // The argument is a marker index, here the marker holding arrow 1.
    hud->mMarkers.RemoveActionMarker(1);
    std::vector<int32_t> pool = Range(3, 40);
    pool.push_back(1);
    EXPECT_EQ(hud->mMarkers.m_freeArrows, pool);
    EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 2);
    hud->mMarkers.CreateArrow(100, 100);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers.back()->m_arrowIndex, 3);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[0]->m_arrowIndex, 0);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[1]->m_arrowIndex, 2);
}

// After marker 0 goes, arrow 0 sits at the end of the pool and markers hold arrows 1 to 5;
// clearing returns those in marker order, so the pool ends 0, 1, 2, 3, 4, 5.
TEST_F(Controller, ClearingGivesEveryArrowBackInMarkerOrder) {
    for (int i = 0; i < 5; ++i) hud->mMarkers.CreateArrow(100, 100);
    hud->mMarkers.RemoveActionMarker(0);
    hud->mMarkers.CreateArrow(100, 100);  // arrow 5
    hud->mMarkers.ClearActionMarkers();
    std::vector<int32_t> pool = Range(6, 40);
    for (int32_t i : {0, 1, 2, 3, 4, 5}) pool.push_back(i);
    EXPECT_EQ(hud->mMarkers.m_freeArrows, pool);
    EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 0);
    EXPECT_TRUE(hud->mMarkers.m_actionMarkers.empty());
}

// With one marker, indices -1, 1 and 7 are out of range: the count, the list and the 39 free
// arrows stay as they were.
TEST_F(Controller, RemovingOutOfRangeChangesNothing) {
    hud->mMarkers.RemoveActionMarker(0);  // empty: the count stays 0
    EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 0);
    hud->mMarkers.CreateArrow(100, 100);
    for (int32_t index : {-1, 1, 7}) {
        hud->mMarkers.RemoveActionMarker(index);
        EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 1) << index;
        EXPECT_EQ(hud->mMarkers.m_actionMarkers.size(), 1u) << index;
        EXPECT_EQ(hud->mMarkers.m_freeArrows.size(), 39u) << index;
    }
    EXPECT_TRUE(LogHas("no action marker at 7"));
}

// The first 40 markers take every arrow; markers 40 and 41 are still recorded with no arrow and
// index -1, so marker indices still match the queue.
TEST_F(Controller, AFullPoolRecordsMarkersWithoutArrowsInStepWithTheQueue) {
    for (int i = 0; i < 42; ++i) hud->mMarkers.CreateArrow(100, 100);
    EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 42);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers.size(), 42u);
    EXPECT_TRUE(hud->mMarkers.m_freeArrows.empty());
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[40]->m_arrow, nullptr);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[40]->m_arrowIndex, -1);
    EXPECT_TRUE(LogHas("all 40 arrows in use"));
    // Marker 41 has no arrow, so its removal frees none, while removing marker 0 returns arrow 0.
    hud->mMarkers.RemoveActionMarker(41);  // an arrowless marker gives nothing back
    EXPECT_TRUE(hud->mMarkers.m_freeArrows.empty());
    hud->mMarkers.RemoveActionMarker(0);
    EXPECT_EQ(hud->mMarkers.m_freeArrows, std::vector<int32_t>{0});
    EXPECT_EQ(hud->mMarkers.GetActionMarkerCount(), 40);
}

// The cases fit 20-pixel cells: (205, 119) lies in the cell starting at (200, 100), whose centre
// is (210, 110); the other modes offset from the selected cell's corner, e.g. mode 4 from (200,
// 100) to (240, 120).
TEST_F(Controller, ArrowPositionsByPlacementMode) {
    struct Case {
        int32_t mode;
        int32_t x, y;
        TVec2 expected;
    };
    const Case cases[] = {
        {0, 205, 119, TVec2(210, 110)},                                  // the cell's centre
        {0, 0, 0, TVec2(10, 10)},       {4, 205, 105, TVec2(240, 120)},  // four by two from the selected cell (10, 5)
        {1, 205, 105, TVec2(220, 100)},                                  // two by two: the tile's cell (10, 4)
        {5, 205, 105, TVec2(240, 140)}, {6, 205, 105, TVec2(280, 180)}, {9, 205, 105, TVec2(0, 0)},  // no such mode
    };
    for (const Case& c : cases) {
        CPlayerActionManager::Instance()->approachMode = c.mode;
        hud->mMarkers.CreateArrow(c.x, c.y);
        const CActionMarker& marker = *hud->mMarkers.m_actionMarkers.back();
        EXPECT_EQ(marker.m_arrowPosition.x, c.expected.x) << "mode " << c.mode;
        EXPECT_EQ(marker.m_arrowPosition.y, c.expected.y)
            << "mode " << c.mode << " cell " << garden->grid.selectedCell->column << ","
            << garden->grid.selectedCell->row;
        EXPECT_EQ(marker.m_placed, 1);
        // Guarded because a marker can lack an arrow when the pool is empty.
        if (marker.m_arrow) {
            EXPECT_EQ(marker.m_arrow->GetPosition().x, c.expected.x);
        }
    }
}

// With no markers PositionArrow does nothing; afterwards it moves only the last marker, and mode 2
// gives (220, 100), the two-by-two position seen for mode 1.
TEST_F(Controller, PositionArrowMovesTheNewestArrow) {
    hud->mMarkers.PositionArrow(50, 50);  // nothing to move
    hud->mMarkers.CreateArrow(10, 10);
    hud->mMarkers.CreateArrow(10, 10);
    hud->mMarkers.PositionArrow(205, 119);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[1]->m_arrowPosition.x, 210);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[1]->m_arrowPosition.y, 110);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[0]->m_arrowPosition.x, 10);
    CPlayerActionManager::Instance()->approachMode = 2;
    hud->mMarkers.PositionArrow(205, 119);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[1]->m_arrowPosition.x, 220);
    EXPECT_EQ(hud->mMarkers.m_actionMarkers[1]->m_arrowPosition.y, 100);
}

// AddItem keeps duplicates, removing an unknown item changes nothing, removing &a drops its first
// entry and leaves {&b, &a}, and neither removal nor clearing deletes any item.
TEST_F(Controller, OverlayItemsAreDroppedNotDeleted) {
    int deletions = 0;
    {
        worldtest::TestItem a(1, 1, 1, &deletions), b(1, 1, 2, &deletions);
        hud->mMarkers.AddItem(&a);
        hud->mMarkers.AddItem(&b);
        hud->mMarkers.AddItem(&a);
        worldtest::TestItem stranger(1, 1, 3, &deletions);
        hud->mMarkers.RemoveItem(&stranger);
        EXPECT_EQ(hud->mMarkers.m_items.size(), 3u);
        hud->mMarkers.RemoveItem(&a);
        EXPECT_EQ(hud->mMarkers.m_items, (std::vector<CItem*>{&b, &a}));
        hud->mMarkers.ClearItems();
        EXPECT_TRUE(hud->mMarkers.m_items.empty());
        EXPECT_EQ(deletions, 0);
    }
}

// Eight buttons at (5, 5) with no flags must, after an update and draw while placing a bench,
// still be at (5, 5) without flag 0x100.
TEST_F(Controller, PlacingABenchMovesAndShowsNoButton) {
    // The bench has one view: its placement has no buttons of its own, and
    // the HUD's buttons stay where and as they are.
    std::vector<TButton*> all;
    for (int32_t i = 0; i < 8; ++i) {
        all.push_back(new TButton);
        root->AddChild(all.back(), true);
        all.back()->MoveTo(5, 5);
        all.back()->SetFlags(0);
    }
    CHudButtons buttons;
    TButton** slots[] = {&buttons.drop,       &buttons.dig,         &buttons.destroy,        &buttons.cancel,
                         &buttons.scrollLeft, &buttons.scrollRight, &buttons.scrollFastLeft, &buttons.scrollFastRight};
    for (size_t i = 0; i < all.size(); ++i) *slots[i] = all[i];
    hud->SetButtons(buttons);
    hud->mHand.CPP_SetPlacingBench(true);
    hud->Update(false, TVec2(), nullptr);
    hud->Draw();
    for (TButton* b : all) {
        EXPECT_EQ(b->GetRect().left, 5);
        EXPECT_EQ(b->GetRect().top, 5);
        EXPECT_FALSE(b->HasFlag(0x100));
    }
}

// At 1000, equal to the close time, the message stays; the first update after it closes it, clears
// the close request and sets the next message for 1001 + InitMsgOpenTime.
TEST_F(Controller, AMessageClosesOnTheFirstUpdatePastItsTimeThenQuietFollows) {
    hud->mMessages.m_messageShowing = 1;
    hud->mMessages.m_messageCloseTime = 1000;
    time.clock = 1000;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 1);
    time.clock = 1001;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
    EXPECT_EQ(hud->mMessages.m_closeMessageRequest, 0);
    EXPECT_EQ(hud->mMessages.m_nextMessageTime, 1001 + hud->m_values.InitMsgOpenTime);
}

// The pointer at (10, 10) is inside the 50-by-50 anchor; while disabled nothing shows, and once
// enabled at 600 the frame shows at 1100 but not at 1099, so the time before enabling does not
// count.
TEST_F(Controller, TooltipsRunOnTheGardenClockAndPointerWhileEnabled) {
    TWindow* image = interfacetest::MakeWidget("Image", "anchor");
    root->AddChild(image, true);
    image->SetSize(50, 50);
    TWindow* frame = interfacetest::MakeWidget("Window", "frame");
    root->AddChild(frame, true);
    hud->mToolTips.m_toolTipManager.AddEntry({}, {}, {}, "", "", image, frame, 2, TVec2(), TVec2(), nullptr, nullptr);
    garden->pointer.event[0] = 10;
    garden->pointer.event[1] = 10;
    time.clock = 100;
    hud->Update(false, TVec2(), nullptr);
    time.clock = 600;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_FALSE(frame->HasFlag(kWindowShown));  // the tooltips are off
    hud->mToolTips.CPP_EnableToolTipManager(true);
    hud->Update(false, TVec2(), nullptr);
    time.clock = 1099;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_FALSE(frame->HasFlag(kWindowShown));
    time.clock = 1100;
    hud->Update(false, TVec2(), nullptr);
    EXPECT_TRUE(frame->HasFlag(kWindowShown));
}

// Set(-5) gives 0 and leaves counting off, while Set(250) turns it on; a price for "tshirt" is
// refused, reads back as -1 and is logged.
TEST_F(Controller, MoneyAndSalePrices) {
    CPurse::Get().SetCounting(false);
    CPurse::Get().Set(-5);
    EXPECT_EQ(CPurse::Get().Money(), 0);
    EXPECT_FALSE(CPurse::Get().IsCounting());
    CPurse::Get().Set(250);
    EXPECT_EQ(CPurse::Get().Money(), 250);
    EXPECT_TRUE(CPurse::Get().IsCounting());
    hud->SetSalePrice("shirt", 12);
    EXPECT_EQ(hud->GetSalePrice("shirt"), 12);
    hud->SetSalePrice("tshirt", 99);
    EXPECT_EQ(hud->GetSalePrice("tshirt"), -1);
    EXPECT_TRUE(LogHas("no good \"tshirt\""));
}

// Saved prices beyond what the panel and the values file give load in range,
// and a visitor's payment never wraps the money.
TEST_F(Controller, SavedPricesAndMoneyLoadSoThatAPaymentAddsUp) {
    struct Case {
        const char* what;
        int32_t startPrice;  // the values file's ticket price
        int32_t saved;
        int32_t money;
        int32_t loaded;
        int32_t afterPayment;
    } cases[] = {
        {"a ticket of 2^31-1", 5, INT32_MAX, 1000, 20, 1020},
        {"a ticket below 0", 5, -3, 1000, 0, 1000},
        {"the panel's highest", 5, 20, 1000, 20, 1020},
        {"a start price above the panel's", 30, 25, 1000, 25, 1025},
        {"above a start price above the panel's", 30, 31, 1000, 30, 1030},
        {"money of 2^31-1", 5, 5, INT32_MAX, 5, INT32_MAX},
    };
    // The loaded price lies between 0 and the higher of the panel's highest, 20, and the start
    // price, e.g. 31 with start 30 loads as 30; a payment at INT32_MAX leaves the money at
    // INT32_MAX.
    for (const Case& c : cases) {
        hud->m_values.initPriceTicket = c.startPrice;
        CHudSaveValues saved = hud->GetSaveValues();
        saved.salePrices[0] = c.saved;
        saved.money = c.money;
        hud->SetSaveValues(saved);
        EXPECT_EQ(hud->GetSalePrice("ticket"), c.loaded) << c.what;
        // A log line is expected exactly when the saved price had to be brought into range.
        EXPECT_EQ(LogHas(("saved price " + std::to_string(c.saved)).c_str()), c.saved != c.loaded) << c.what;
        hud->ShowSaleDollar("ticket");
        EXPECT_EQ(CPurse::Get().Money(), c.afterPayment) << c.what;
        EXPECT_EQ(hud->GetSaveValues().money, c.afterPayment) << c.what << ": saved as it is";
    }
}

// A second Shutdown is harmless, the carried item survives it, and a new controller starts with no
// markers and all 40 arrows free.
TEST_F(Controller, ShutdownTwiceAndAFreshControllerAfterwards) {
    hud->mMarkers.CreateArrow(100, 100);
    int deletions = 0;
    auto* carried = new worldtest::TestItem(1, 1, 1, &deletions);
    CHand::Get().item = carried;
    hud->mHand.m_hand.sprite = Quel::AnimatedSprite::Create("anim/well", 0);
    CGUIActionManager::Shutdown();
    EXPECT_EQ(CGUIActionManager::Current(), nullptr);
    EXPECT_EQ(deletions, 0);  // the carried item stays the garden's
    CGUIActionManager::Shutdown();
    // The test made the item, so the test deletes it.
    delete carried;
    CGUIActionManager* fresh = CGUIActionManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->mMarkers.GetActionMarkerCount(), 0);
    EXPECT_EQ(fresh->mMarkers.m_freeArrows.size(), 40u);
}

// With no controller, the link answers -1 and makes no arrow without building one; only LoadValues
// builds it and Reset removes it.
TEST_F(Controller, TheLinkBuildsOnSetUpAndAnswersWithoutAHudOtherwise) {
    CGUIActionManager::Shutdown();
    CGuiHudLink link;
    CGuiMarkerLink markers;
    EXPECT_EQ(link.GetSalePrice("ticket"), -1);
    markers.CreateArrow(TVec2(10, 10));
    EXPECT_EQ(markers.GetArrowCount(), 0);
    EXPECT_EQ(CGUIActionManager::Current(), nullptr);  // only the set-up calls build it
    link.LoadValues();
    ASSERT_NE(CGUIActionManager::Current(), nullptr);
    EXPECT_GT(link.GetSalePrice("ticket"), 0);
    link.Reset();
    EXPECT_EQ(CGUIActionManager::Current(), nullptr);
}

// Every saved field survives into a new controller: shop slots hold unlocked then seen, new-item
// slots come after the 36 catalogue slots, and a certificate holds its unlocked flag then bronze
// from index 1 and silver from index 4.
TEST_F(Controller, TheSavedValuesComeBackToTheNextGarden) {
    CPurse::Get().Start(777);
    hud->m_shownMoney = 700;
    hud->mCertificates.m_bronzeAwards = 3;
    hud->mCertificates.m_congratulationsShown = 1;
    hud->mMessages.m_suppressCertMessages = 1;
    hud->mShop.CatalogueSlot(22)->m_unlocked = 1;  // the bush seeds, unlocked but not seen
    hud->mShop.m_newItemSlots[6]->m_seen = 1;
    hud->m_kioskAvailable[1] = 1;
    hud->m_freeItems = {{5, 60}, {6, 70}};
    hud->m_freeVisitorItems = {{2, 3}};
    hud->mCertificates.SetMedalAwarded(4, "silver", true);
    hud->mCertificates.SetMedalDone(4, "silver", true);
    hud->mCertificates.SetMedalCriteriaReached(4, "silver", true);
    hud->mCertificates.m_certificateStatus[4].m_unlocked = 1;
    hud->SetSalePrice("toy", 11);
    const CHudSaveValues saved = hud->GetSaveValues();
    EXPECT_TRUE(saved.shopSlots[22][0]);
    EXPECT_FALSE(saved.shopSlots[22][1]);
    EXPECT_TRUE(saved.shopSlots[36 + 6][1]);
    EXPECT_EQ(saved.certificates[4][0], 1);
    EXPECT_EQ(saved.certificates[4][4], 1);  // silver: reached, done, awarded
    EXPECT_EQ(saved.certificates[4][6], 1);
    EXPECT_EQ(saved.certificates[4][1], 0);  // bronze not reached

    CGUIActionManager::Shutdown();
    // Set before the new controller is built, so it is built for a garden that has a save.
    garden->saveExists = true;
    CGUIActionManager* next = CGUIActionManager::Instance();
    next->SetSaveValues(saved);
    EXPECT_EQ(CPurse::Get().Money(), 777);
    EXPECT_EQ(next->m_shownMoney, 700);
    EXPECT_EQ(next->mCertificates.m_bronzeAwards, 3);
    EXPECT_EQ(next->mCertificates.m_congratulationsShown, 1);
    EXPECT_EQ(next->mMessages.m_suppressCertMessages, 1);
    EXPECT_EQ(next->mShop.CatalogueSlot(22)->m_unlocked, 1);
    EXPECT_EQ(next->mShop.m_newItemSlots[6]->m_seen, 1);
    EXPECT_EQ(next->m_kioskAvailable[1], 1);
    EXPECT_EQ(next->m_freeItems, (std::vector<CFreeItemRecord>{{5, 60}, {6, 70}}));
    EXPECT_EQ(next->m_freeVisitorItems, (std::vector<CFreeItemRecord>{{2, 3}}));
    EXPECT_TRUE(next->mCertificates.IsMedalAwarded(4, "silver"));
    EXPECT_TRUE(next->mCertificates.IsMedalDone(4, "silver"));
    EXPECT_TRUE(next->mCertificates.AreMedalCriteriaReached(4, "silver"));
    EXPECT_FALSE(next->mCertificates.IsMedalAwarded(4, "gold"));
    // An empty criterion stays reached though the file says the medal's are not.
    EXPECT_EQ(next->mCertificates.m_certificateRules[4].m_medals[0][2].m_reached, 1);
    EXPECT_EQ(next->GetSalePrice("toy"), 11);
    // The money is saved as loaded, with no change.
    EXPECT_EQ(next->GetSaveValues().money, 777);
}

// Lua functions work while the controller lives, a second registration replaces the first, and
// after Shutdown a kept reference fails and the global is nil.
TEST_F(Controller, LuaFunctionsDieWithTheController) {
    hud->RegisterLuaFunctions();
    Lua("CPP_EnableToolTipManager(true) CPP_SetBuyMode(true)");
    EXPECT_EQ(hud->mToolTips.m_toolTipsEnabled, 1);
    EXPECT_EQ(CHand::Get().buyMode, 1);
    hud->RegisterLuaFunctions();  // a second registration replaces the first
    Lua("kept = CPP_SetBuyMode kept(false)");
    EXPECT_EQ(CHand::Get().buyMode, 0);
    CGUIActionManager::Shutdown();
    lua_State* L = script->GetState();
    EXPECT_NE(lua_dostring(L, "kept(true)"), 0);
    // Clears the error message lua_dostring left on the stack before the next script runs.
    lua_settop(L, 0);
    Lua("assert(CPP_SetBuyMode == nil)");
}

}  // namespace
