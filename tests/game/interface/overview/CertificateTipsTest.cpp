// The certificate cards: what each builder stages by lock and medal state,
// the landscape certificate's card in its five states, and the twelve
// tooltip entries on the watermarks.
#include "game/interface/overview/COverviewCertificateTips.h"

#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

// The certificate index under which every landscape-card test stores rules, status and rewards,
// and for which it fills the panel, so the distinct values seeded in SetUp can be told apart in
// the staged texts.
constexpr int32_t kLandscape = 3;

// Each test starts from an overview window filled from the certificate widget list, with the HUD
// controller's landscape values seeded so that every number the card can print is unique.
class CertificateTips : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        overview = Open(new TWindow);
        Fill(overview, "overview-cert-widgets.txt");
        hud = CGUIActionManager::Instance();
        // Distinct numbers for every value the landscape card can show.
        CGuiActionValues& v = hud->m_values;
        // These four unlock values are the targets the locked card shows, in row order 1 to 4:
        // "11", "12", "13", "14".
        v.CertLand_MaxRoadBlocks_Unlock = 11;
        v.CertLand_MaxFlowers_Unlock = 12;
        v.CertLand_MaxTress_Unlock = 13;
        v.CertLand_MaxBushes_Unlock = 14;
        // Medal m, column c gets the threshold 100 * (m + 1) + c: bronze 100/101, silver 200/201,
        // gold 300/301. These are the two targets each unlocked state expects. The all-gold state
        // also expects 300/301.
        for (int32_t m = 0; m < 3; ++m)
            for (int32_t c = 0; c < 2; ++c)
                hud->mCertificates.m_certificateRules[kLandscape].m_medals[m][c].m_threshold = 100 * (m + 1) + c;
        const char* rewards[] = {"empty", "bronze", "silver", "gold"};
        // Rewards 50 to 53 go to "empty", "bronze", "silver" and "gold". The table below expects
        // 50 when locked, 51 with no medal won, 52 after bronze and 53 after silver.
        for (int32_t i = 0; i < 4; ++i) hud->mCertificates.SetReward(kLandscape, 50 + i, rewards[i]);
    }
    // The medals won: 0 none, 1 bronze, 2 silver too, 3 all three.
    void Win(int32_t index, int32_t won) {
        // Each of the three medals is set done exactly when its index is below `won`. Won = 2, for
        // example, marks bronze and silver done and leaves gold open.
        const char* medals[] = {"bronze", "silver", "gold"};
        for (int32_t m = 0; m < 3; ++m) hud->mCertificates.SetMedalDone(index, medals[m], m < won);
    }
    static std::string Label(const char* key) { return overviewwidgets::Label(key).CStr(); }
    // The staged texts as "widget=text" in order.
    std::vector<std::string> Staged(const COverviewCertificateTips& tips) {
        // A record staged without a widget prints its name as "-", which lets the rows-outside
        // test see records that found no widget.
        std::vector<std::string> out;
        for (const auto& line : tips.GetTexts())
            out.push_back(std::string(line->m_widget ? line->m_widget->GetName().CStr() : "-") + "=" +
                          line->m_text.CStr());
        return out;
    }

    TWindow* overview = nullptr;
    CGUIActionManager* hud = nullptr;
};

// Per state, the staged texts are title, description, four records per target row, and a reward
// line only while a medal is left to win.
TEST_F(CertificateTips, TheLandscapeCardInItsFiveStates) {
    const struct {
        bool unlocked;
        int32_t won;
        const char* description;
        std::vector<std::string> targets;
        // Null means no reward line. A null description is expected as an empty description text.
        const char* reward;  // null: no reward line
    } states[] = {
        {false, 0, "CertLandText1", {"11", "12", "13", "14"}, "50."},
        {true, 0, "CertLandText2", {"100", "101"}, "51."},
        {true, 1, "CertLandText3", {"200", "201"}, "52."},
        {true, 2, "CertLandText4", {"300", "301"}, "53."},
        {true, 3, nullptr, {"300", "301"}, nullptr},
    };
    // A negative statue count checks that the current value is printed with its sign.
    CStatistics::Instance().buildings.statues = -3;
    for (const auto& s : states) {
        hud->mCertificates.m_certificateStatus[kLandscape].m_unlocked = s.unlocked;
        Win(kLandscape, s.won);
        // Each state gets a new tips object and a new medal row, so nothing staged by an earlier
        // state is counted.
        COverviewCertificateTips tips(overview);
        CToolTipMedalRow medals;
        // The medal row's shown flags mirror the medals won in this state.
        for (int32_t m = 0; m < 3; ++m) medals.m_shown[m] = m < s.won;
        tips.FillPanel(kLandscape, &medals);
        const std::vector<std::string> staged = Staged(tips);
        SCOPED_TRACE(s.description ? s.description : "gold");
        // The count is 2 plus 4 per target row, plus 1 for a reward: 19 when locked, 10 with all
        // three medals.
        ASSERT_EQ(staged.size(), 2 + 4 * s.targets.size() + (s.reward ? 1 : 0));
        EXPECT_EQ(staged[0], "ToolTipTitleText=" + Label("Land_TooltipTitle"));
        EXPECT_EQ(staged[1], "ToolTipDescText=" + (s.description ? Label(s.description) : ""));
        for (size_t r = 0; r < s.targets.size(); ++r) {
            const std::string n = std::to_string(r + 1);
            // Inside each block of four, offset 3 holds the target total and offset 2 holds the
            // bar text "/". Offsets 0 and 1, the row title and current value, are checked after
            // the loop.
            EXPECT_EQ(staged[2 + 4 * r + 3], "ToolTipTotalStatText" + n + "=" + s.targets[r]);
            EXPECT_EQ(staged[2 + 4 * r + 2], "ToolTipBarText" + n + "=/");
        }
        if (s.reward) {
            EXPECT_EQ(staged.back(), "ToolTipRewardText=" + Label("RewardBeforeText1") + s.reward);
        }
        // Exactly one icon is staged per target row.
        EXPECT_EQ(tips.GetIcons().size(), s.targets.size());
    }
    // Unlocked: Statues then Fountains, the statue count printed with its sign.
    hud->mCertificates.m_certificateStatus[kLandscape].m_unlocked = 1;
    // Filled without a medal row; the unlocked card still lists Statues then Fountains.
    COverviewCertificateTips tips(overview);
    tips.FillPanel(kLandscape, nullptr);
    EXPECT_EQ(Staged(tips)[2], "ToolTipStaTitletext1=" + Label("Statues_TooltipTitle"));
    EXPECT_EQ(Staged(tips)[3], "ToolTipCurrStatext1=-3");
    EXPECT_EQ(tips.GetIcons()[1]->m_widget, overviewwidgets::FindIn(overview, "IconGroup", "IconFountain"));
    // The expected y of the second row's fountain icon is written as 169 + 35.
    EXPECT_EQ(tips.GetIcons()[1]->m_position.y, 169 + 35);
    EXPECT_EQ(tips.GetTexts()[2]->m_position.x, 24);
    EXPECT_EQ(tips.GetTexts()[2]->m_position.y, 176);
}

// Row numbers 0 and 5 find no "…1" to "…4" widget, so those records are staged with a "-" name.
// Row 4 finds ToolTipStaTitletext4. An icon whose name matches nothing is still staged, with a
// null widget.
TEST_F(CertificateTips, RowsOutsideOneToFourStageARecordWithoutAWidget) {
    COverviewCertificateTips tips(overview);
    tips.AddTooltipCurrentValue(-3, 0, TVec2());
    tips.AddTooltipSeparator(5, TVec2());
    tips.AddTooltipRowTitle("x", 4, TVec2());
    tips.AddTooltipIcon("IconNothing", TVec2());
    EXPECT_EQ(Staged(tips), (std::vector<std::string>{"-=-3", "-=/", "ToolTipStaTitletext4=x"}));
    EXPECT_EQ(tips.GetIcons().size(), 1u);
    EXPECT_EQ(tips.GetIcons()[0]->m_widget, nullptr);
}

TEST_F(CertificateTips, TwelveEntriesOnTheWatermarksWithTheMedalsWon) {
    hud->mCertificates.m_certificateStatus[6].m_unlocked = 1;
    Win(6, 2);
    TWindow* tourism = overviewwidgets::Find(overview, "tourism_certificate_watermark");
    tourism->MoveTo(400, 300);
    CToolTipManager manager;
    COverviewCertificateTips tips(overview);
    // The twelve valid indices each register one entry. Index 12 registers none, so the count
    // stays 12.
    for (int32_t i = 0; i < 12; ++i) tips.AddCertificateTooltip(i, &manager);
    tips.AddCertificateTooltip(12, &manager);
    // Registering tooltip entries stages nothing in the tips object's own text, icon or medal
    // lists.
    EXPECT_TRUE(tips.GetTexts().empty() && tips.GetIcons().empty() && tips.GetMedals().empty());
    ASSERT_EQ(manager.GetEntryCount(), 12u);
    const CToolTipEntry* entry = manager.GetEntry(6);
    EXPECT_EQ(entry->m_anchor, tourism);
    const TRect hot = tourism->GetScreenRect();
    // The entry and its side arrow are placed by fixed offsets from the watermark's screen
    // rectangle, not from its position in its parent.
    EXPECT_EQ(entry->m_position.x, hot.left - 294);
    EXPECT_EQ(entry->m_position.y, hot.top - 211);
    EXPECT_EQ(entry->m_sidePosition.x, hot.left - 20);
    EXPECT_EQ(entry->m_sidePosition.y, hot.top + 25);
    EXPECT_EQ(entry->m_sideWindow, overviewwidgets::Find(overview, "ToolTipArrow"));
    ASSERT_EQ(entry->m_medalRows.size(), 1u);
    const CToolTipMedalRow& medals = *entry->m_medalRows[0];
    // The three flags are summed as bits, bronze 1, silver 2 and gold 4. A total of 3 means bronze
    // and silver are shown, matching Win(6, 2).
    EXPECT_EQ(medals.m_shown[0] + medals.m_shown[1] * 2 + medals.m_shown[2] * 4, 3);
    EXPECT_EQ(medals.m_windows[2], overviewwidgets::FindIn(overview, "MedalTooltip", "GoldMedalSmallTooltip"));
    // A second call for one certificate registers a second entry on the same place.
    tips.AddCertificateTooltip(6, &manager);
    // The duplicate becomes entry 12 and takes the same hot rectangle as entry 6.
    EXPECT_EQ(manager.GetEntry(12)->m_hotRect.left, entry->m_hotRect.left);
}

TEST_F(CertificateTips, AWatermarkThatIsNoImageRegistersNothing) {
    TWindow* other = Open(new TWindow);
    // The filter keeps every widget and only turns the tourism/botanic watermark into a plain
    // window, which must register no entry.
    Fill(other, "overview-cert-widgets.txt", [](const std::string& name, std::string& kind) {
        if (name == "botanic_award_watermark") kind = "Window";
        return true;
    });
    CToolTipManager manager;
    COverviewCertificateTips tips(other);
    tips.AddCertificateTooltip(2, &manager);
    EXPECT_EQ(manager.GetEntryCount(), 0u);
    EXPECT_TRUE(tips.GetTexts().empty());
}

}  // namespace
