// The overview window's life: set-up (remarks, hidden card pieces, twelve
// tooltip entries), "CPP_ScrapID" while it lives and after it closed, a
// second opening, and "CPP_InitMainOverview" with the thumbnails.
#include "game/interface/overview/COverviewMainWindow.h"

#include "engine/foundation/TEvent.h"
#include "engine/ui/TImage.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

// Each test works on a freshly created overview window pushed as the top modal, with the
// controller's Lua functions registered.
class MainWindow : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        // Latches are reset both here and in TearDown, so latched state from one test or an
        // earlier program test cannot leak into the next.
        COverviewStatWindow::ResetLatches();
        hud = CGUIActionManager::Instance();
        // Registration makes CPP_ScrapID and CPP_InitMainOverview callable from the Lua the tests
        // run.
        hud->RegisterLuaFunctions();
    }
    void TearDown() override {
        COverviewStatWindow::ResetLatches();
        OverviewFixture::TearDown();
    }
    // A window of the class with every widget of the overview, set up.
    COverviewMainWindow* OpenOverview() {
        auto* window = Open(static_cast<COverviewMainWindow*>(static_cast<TWindow*>(COverviewMainWindow::Create())));
        // All three widget lists are added before PostCreate, so the set-up it does (hiding card
        // pieces, laying out remarks, registering tooltip entries) finds the widgets it looks up.
        for (const char* list :
             {"overview-cert-widgets.txt", "overview-price-widgets.txt", "overview-main-widgets.txt"})
            Fill(window, list);
        window->PostCreate(nullptr);
        return window;
    }
    // The overview closes: its layer goes, and the window is deleted at
    // the next event.
    void Close(TWindow* window) {
        // Closing is only valid for the window on top. Popping any other window would leave the
        // modal stack inconsistent with mPushed.
        ASSERT_EQ(TWindowManager::Get()->GetTopModal(), window);
        TWindowManager::Get()->PopModal();
        // Clearing mPushed stops TearDown from popping a second time.
        mPushed = nullptr;
        const TEvent idle{kEventIdle, 0, 0, 0, 0};
        // The idle event is what lets the window manager delete the popped window, so later checks
        // run against a freed window.
        TWindowManager::Get()->HandleEvent(&idle);
    }
    TWindow* W(TWindow* window, const char* name) { return overviewwidgets::Find(window, name); }
    // Visitors left: half satisfied, and many plant complaints.
    void PlayedGarden() {
        // These numbers yield two remarks: Complement01, from 50% satisfaction
        // (SatisfactionScrap_Medium), and Complaint01, from the dead plants (DeadPlantScrap_Low).
        CStatistics& s = CStatistics::Instance();
        s.visitors.left = 10;
        s.visitors.satisfactionPercent = 50;
        s.plants.dead = 2;
        s.visitors.plantComplaints = 9;
    }

    CGUIActionManager* hud = nullptr;
};

TEST_F(MainWindow, SetUpHidesTheCardPiecesAndRegistersTwelveCards) {
    PlayedGarden();
    COverviewMainWindow* overview = OpenOverview();
    EXPECT_EQ(overview->GetToolTips().GetEntryCount(), 12u);
    EXPECT_TRUE(overview->GetTips().GetTexts().empty());
    EXPECT_TRUE(overview->GetTips().GetIcons().empty());
    EXPECT_TRUE(overview->GetTips().GetMedals().empty());
    TWindow* icons = W(overview, "IconGroup");
    // The icon group must hold exactly kRowIcons children, and set-up hides every one of them.
    ASSERT_EQ(icons->GetChildren().size(), size_t(COverviewMainWindow::kRowIcons));
    for (TWindow* icon : icons->GetChildren()) EXPECT_FALSE(Shown(icon)) << icon->GetName().CStr();
    for (TWindow* medal : W(overview, "MedalTooltip")->GetChildren()) EXPECT_FALSE(Shown(medal));
    // The remarks of the garden stand in a row.
    ASSERT_EQ(overview->GetScraps().GetCount(), 2);
    EXPECT_TRUE(Shown(W(overview, "Complement01")));
    EXPECT_TRUE(Shown(W(overview, "Complaint01")));
    EXPECT_EQ(W(overview, "Complaint01")->GetRect().left, 55);
    EXPECT_FALSE(Shown(W(overview, "Complaint02")));
    EXPECT_TRUE(overview->IsKindOf(COverviewMainWindow::ClassId()));
    EXPECT_TRUE(overview->IsKindOf(TWindow::ClassId()));
    EXPECT_FALSE(overview->IsKindOf(TImage::ClassId()));
    EXPECT_STREQ(overview->GetClassName(), "COverviewMainWindow");
}

TEST_F(MainWindow, ScrapIdShowsARemarkWhileOpenAndNothingAfterTheWindowClosed) {
    PlayedGarden();
    COverviewMainWindow* overview = OpenOverview();
    TWindow* text = W(overview, "ScrapText");
    // An ID that is not among the window's remarks leaves the text empty.
    Lua("CPP_ScrapID('Complaint04')");
    EXPECT_EQ(TextOf(text), "");
    // The function is stored in a Lua global before closing, to test a reference that outlives the
    // window.
    Lua("kept = CPP_ScrapID  CPP_ScrapID('Complaint01')");
    EXPECT_EQ(TextOf(text), overviewwidgets::Label("DeadPlantScrap_Low").CStr());
    // Init binds the price buttons, so the asserted non-null button shows that closing is what
    // clears them.
    hud->mOverview.CPP_InitMainOverview();
    ASSERT_NE(hud->mOverview.m_priceButtons[4], nullptr);
    Close(overview);
    // The global is gone and a kept function errs instead of reaching the
    // freed window; the controller keeps none of its widgets.
    Lua("assert(CPP_ScrapID == nil)");
    // The kept function must raise an error mentioning "no longer" rather than touch the deleted
    // window.
    Lua("local ok, problem = pcall(kept, 'Complaint01') assert(not ok) assert(string.find(problem, 'no longer'))");
    for (TButton* button : hud->mOverview.m_priceButtons) EXPECT_EQ(button, nullptr);
    for (const CCertificateStatus& status : hud->mCertificates.m_certificateStatus) {
        EXPECT_EQ(status.m_thumbButton, nullptr);
        EXPECT_EQ(status.m_medalThumb, nullptr);
    }
}

TEST_F(MainWindow, ASecondOpeningChoosesAndBuildsAfresh) {
    // The first window is opened and closed before any statistics or unlocks are set. The second
    // must reflect the new state and not anything the first built.
    Close(OpenOverview());
    PlayedGarden();
    hud->mCertificates.m_certificateStatus[0].m_unlocked = 1;
    COverviewMainWindow* again = OpenOverview();
    EXPECT_EQ(again->GetToolTips().GetEntryCount(), 12u);
    EXPECT_EQ(again->GetScraps().GetCount(), 2);
    // The complement comes first in the remark list.
    EXPECT_STREQ(again->GetScraps().GetScrap(0).scrapId.CStr(), "Complement01");
    Lua("CPP_ScrapID('Complement01')");
    EXPECT_EQ(TextOf(W(again, "ScrapText")), overviewwidgets::Label("SatisfactionScrap_Medium").CStr());
}

TEST_F(MainWindow, APageThatGoesLateLeavesTheOpenPagesWidgetsBound) {
    COverviewMainWindow* open = OpenOverview();
    hud->mCertificates.m_certificateStatus[2].m_unlocked = 1;
    hud->mOverview.CPP_InitMainOverview();
    // The page a swap replaced is deleted after the new one was filled.
    delete static_cast<TWindow*>(COverviewMainWindow::Create());
    EXPECT_EQ(hud->mOverview.m_priceButtons[0], W(open, "PriceLemonadeOnButton"));
    EXPECT_EQ(hud->mCertificates.m_certificateStatus[2].m_thumbButton, W(open, "AwardBotanic"));
    EXPECT_EQ(hud->mCertificates.m_certificateStatus[2].m_medalThumb, W(open, "BronzeMedalSmallAwardBot"));
    Lua("assert(CPP_ScrapID ~= nil)");
}

TEST_F(MainWindow, InitLeavesDragAndDeleteModeAndSetsTheOverviewOpen) {
    COverviewMainWindow* overview = OpenOverview();
    garden->pointer.deleteMode = true;
    // Both assignments leave delete mode on before the call that should turn it off.
    garden->pointer.deleteMode = 1;
    // Starting from 0 shows that the Lua call itself sets the overview open.
    hud->mOverview.m_overviewOpen = 0;
    Lua("CPP_InitMainOverview()");
    EXPECT_FALSE(garden->pointer.deleteMode);
    EXPECT_EQ(hud->mOverview.m_overviewOpen, 1);
    // The ticket price text is the controller's sale price in decimal.
    EXPECT_EQ(TextOf(W(overview, "TicketPrice")), std::to_string(hud->GetSalePrice("ticket")));
}

// The thumbnail of one certificate by lock and medal state.
TEST_F(MainWindow, ThumbnailsShowTheUnlockedWithTheirBestMedal) {
    COverviewMainWindow* overview = OpenOverview();
    const struct {
        const char* what;
        bool unlocked;
        bool bronze, silver, gold;
        const char* medal;  // the medal image shown, or null
    } cases[] = {
        {"locked, medals or not", false, true, true, true, nullptr},
        {"unlocked without a medal", true, false, false, false, nullptr},
        {"bronze", true, true, false, false, "BronzeMedalSmallAwardLand"},
        {"silver over bronze", true, true, true, false, "SilverMedalSmallAwardLand"},
        {"gold and bronze, not silver", true, true, false, true, "GoldMedalSmallAwardLand"},
    };
    // Certificate 5's thumbnail is AwardLandscapeDesign and its medal images end in "AwardLand".
    constexpr int32_t kLandscapeAward = 5;
    for (const auto& c : cases) {
        hud->mCertificates.m_certificateStatus[kLandscapeAward].m_unlocked = c.unlocked;
        hud->mCertificates.SetMedalAwarded(kLandscapeAward, "bronze", c.bronze);
        hud->mCertificates.SetMedalAwarded(kLandscapeAward, "silver", c.silver);
        hud->mCertificates.SetMedalAwarded(kLandscapeAward, "gold", c.gold);
        // Init runs again for each case so the thumbnail and medals are rebuilt from the new lock
        // and medal flags.
        hud->mOverview.CPP_InitMainOverview();
        TWindow* thumb = W(overview, "AwardLandscapeDesign");
        EXPECT_EQ(Shown(thumb), c.unlocked) << c.what;
        // The thumbnail keeps its position whether it is shown or hidden.
        EXPECT_EQ(thumb->GetRect().left, 238);
        EXPECT_EQ(thumb->GetRect().top, 86);
        int32_t shownMedals = 0;
        // At most one medal image in the group is shown, the best one awarded. Gold wins even
        // without silver, and a locked certificate shows none.
        for (TWindow* medal : W(overview, "MedalThumbsGroup")->GetChildren()) shownMedals += Shown(medal);
        EXPECT_EQ(shownMedals, c.medal ? 1 : 0) << c.what;
        if (c.medal) {
            TWindow* medal = W(overview, c.medal);
            EXPECT_TRUE(Shown(medal)) << c.what;
            EXPECT_EQ(medal->GetRect().left, 473);
            EXPECT_EQ(medal->GetRect().top, 137);
            // The controller's medal thumbnail for the certificate is the very image shown.
            EXPECT_EQ(hud->mCertificates.m_certificateStatus[kLandscapeAward].m_medalThumb, medal);
        }
        // The other eleven stay locked and hidden.
        EXPECT_FALSE(Shown(W(overview, "CertificateGardening"))) << c.what;
    }
}

}  // namespace
