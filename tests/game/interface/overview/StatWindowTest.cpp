// The statistics page: category levels and their latches, the sun clock's
// face, and the page set up from a window of its widgets.
#include "game/interface/overview/COverviewStatWindow.h"

#include "engine/ui/TImage.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

// Every test starts and ends with the category latches cleared, so a latch opened in one test
// cannot raise a level in the next.
class StatLevels : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        COverviewStatWindow::ResetLatches();
    }
    void TearDown() override {
        COverviewStatWindow::ResetLatches();
        OverviewFixture::TearDown();
    }
    // The shared statistics singleton. Each test writes its fields directly and then asks for a
    // level.
    CStatistics& stats = CStatistics::Instance();
};

// One row of ComplaintSharesByCategory. `base` is the field that a category's latch needs besides
// a leaver, and `level` is the expected result.
struct LevelCase {
    const char* what;
    int32_t category;
    int32_t left, count, base;  // visitors left, the complaint count, the latch's other condition
    double level;
};

TEST_F(StatLevels, ComplaintSharesByCategory) {
    const LevelCase cases[] = {
        {"7 litter complaints of 20", 1, 20, 7, 1, 20},
        {"1 road complaint of 200 truncates to 0", 2, 200, 1, 5, 18},
        {"no complaint", 3, 20, 0, 1, 18},
        {"1 of 50", 4, 50, 1, 1, 19},
        {"exactly 80 %", 1, 10, 8, 1, 23},
        {"79 % of 100", 2, 100, 79, 3, 22},
        {"no visitor left: latch closed", 1, 0, 7, 1, 18},
        {"the latch's object missing", 2, 20, 10, 0, 18},
    };
    // The rows fit a level taken from the count as a whole percent of the visitors left. 1 of 200
    // truncates to 0 % and gives 18, 1 of 50 is 2 % and gives 19, 7 of 20 is 35 % and gives 20, 79
    // of 100 gives 22, and 8 of 10 is 80 % and gives 23. With no leaver or a zero base the level
    // stays 18.
    for (const LevelCase& c : cases) {
        // Statistics and latches are both cleared for each row, so a latch opened by an earlier
        // row cannot carry into a later one.
        stats.Reset();
        COverviewStatWindow::ResetLatches();
        stats.visitors.left = c.left;
        // Each category has its own complaint counter and its own second condition: litter thrown,
        // road pieces, statues or dead plants.
        switch (c.category) {
            case 1:
                stats.visitors.litterComplaints = c.count, stats.visitors.garbageThrown = c.base;
                break;
            case 2:
                stats.visitors.roadComplaints = c.count, stats.buildings.roadPieces = c.base;
                break;
            case 3:
                stats.visitors.decorationComplaints = c.count, stats.buildings.statues = c.base;
                break;
            case 4:
                stats.visitors.plantComplaints = c.count, stats.plants.dead = c.base;
                break;
        }
        EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(c.category), c.level) << c.what;
    }
}

TEST_F(StatLevels, UnmetNeedsAreAShareOfTheNeedsThatAroseSatisfactionWaitsForALeaver) {
    stats.visitors.needsArisen = 20;
    stats.visitors.needsUnmet = 3;
    stats.visitors.satisfactionPercent = 57;
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(5), 18);
    // Category 6 reads 0 until a visitor has left, and then the stored percent as it stands. The
    // numbers outside the shown categories, 7 and -1, read 0.
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(6), 0);
    stats.visitors.left = 8;
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(6), 57);
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(7), 0);
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(-1), 0);
    // Visitors feel several needs a stay: the row tells how many of them
    // were met, not how many each leaver took home unmet.
    const struct {
        const char* what;
        int32_t left, arisen, unmet, unmetLoaded;
        double level;
    } cases[] = {
        {"3 of 20 needs unmet, 8 leavers", 8, 20, 3, 0, 19},
        {"a kiosk meets most: 15 of 100 unmet, 40 leavers", 40, 100, 15, 0, 19},
        {"three needs a stay, one unmet each", 30, 90, 30, 0, 20},
        {"four of five unmet", 30, 50, 40, 0, 23},
        {"loaded with 30 unmet, nothing since", 30, 0, 30, 30, 23},
        {"loaded with 30 unmet, 1 of 10 since: the 30 arose too", 30, 10, 31, 30, 22},
    };
    // The level follows unmet needs as a share of the needs that arose plus those loaded unmet. 3
    // of 20 is 15 % and gives 19, 30 of 90 is 33 % and gives 20, and 31 of 10 + 30 is 77 % and
    // gives 22. 30 of 0 + 30 is 100 % and gives 23, and 40 of 50 also gives 23.
    for (const auto& c : cases) {
        stats.visitors.left = c.left;
        stats.visitors.needsArisen = c.arisen;
        stats.visitors.needsUnmet = c.unmet;
        stats.visitors.needsUnmetLoaded = c.unmetLoaded;
        EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(5), c.level) << c.what;
    }
}

TEST_F(StatLevels, RecyclingRatesOnlyOnceTheCanIsOfferedAndRisesWithTheShare) {
    CGUIActionManager* hud = CGUIActionManager::Instance();
    stats.visitors.recyclingPercent = 90;
    // Until shop tool 7 is unlocked, recycling reads 18 even at 90 %.
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(0), 18);
    hud->mShop.m_tools[7]->m_unlocked = 1;
    // Once the tool is unlocked, the level climbs with the percent and stops at 23: 0 gives 18, 10
    // gives 19, 45 gives 21, and 80 and 100 both give 23.
    const std::pair<int32_t, double> rates[] = {{0, 18}, {10, 19}, {45, 21}, {80, 23}, {100, 23}};
    for (const auto& [rate, level] : rates) {
        stats.visitors.recyclingPercent = rate;
        EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(0), level) << rate;
    }
}

TEST_F(StatLevels, TheLatchesBelongToTheGarden) {
    stats.visitors.left = 20;
    stats.visitors.garbageThrown = 3;
    stats.visitors.litterComplaints = 7;
    stats.visitors.satisfactionPercent = 40;
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(1), 20);
    // The garden ends; the next one has complaints counted but no visitor
    // has left it yet: no level it did not latch, no undivided "Critical".
    CGuiHudLink().Reset();
    stats.Reset();
    stats.visitors.litterComplaints = 2;
    stats.visitors.garbageThrown = 1;
    stats.visitors.satisfactionPercent = 40;
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(1), 18);
    EXPECT_EQ(COverviewStatWindow::GetCategoryLevel(6), 0);
}

TEST(SunClock, FaceOfTheWeekGone) {
    const struct {
        int32_t elapsed, week, face;
    } cases[] = {
        {0, 1500, 0},   {99, 1500, 0}, {100, 1500, 1}, {1499, 1500, 14}, {1500, 1500, 14}, {9000, 1500, 14},
        {-40, 1500, 0}, {7, 14, 0},    {5, 0, 0},      {5, -30, 0},      {1000, 1505, 10}, {1000, 1520, 9},
    };
    // The rows fit a face equal to elapsed divided by a step of week / 15 in whole units, clamped
    // to 0..14. A week of 1505 gives a step of 100, so 1000 gives face 10; a week of 1520 gives a
    // step of 101, so 1000 gives 9. A step of 0 (a week of 14, 0 or less) and a negative elapsed
    // both give face 0.
    for (const auto& c : cases)
        EXPECT_EQ(COverviewStatWindow::SunClockIndex(c.elapsed, c.week), c.face) << c.elapsed << "/" << c.week;
}

class StatWindow : public StatLevels {
protected:
    // Keeps every widget of the list under its own kind.
    COverviewStatWindow* OpenPage() {
        return OpenPage([](const std::string&, std::string&) { return true; });
    }
    template <class Keep>
    COverviewStatWindow* OpenPage(Keep keep) {
        auto* window = Open(new COverviewStatWindow);
        Fill(window, "overview-stat-widgets.txt", keep);
        // PostCreate comes after Fill, so the page sees every widget that the list made.
        window->PostCreate(nullptr);
        return window;
    }
    TWindow* W(COverviewStatWindow* window, const char* name) { return overviewwidgets::Find(window, name); }
};

TEST_F(StatWindow, ANewGardenShowsEveryNullIndicatorNoSegmentAndNobodyVisiting) {
    garden->clock.timeEndWeek = 1500;
    garden->clock.weekEndTime = 1500;
    COverviewStatWindow* page = OpenPage();
    const char* const prefixes[] = {"Recycling", "TrashComplaint",     "RoadComplaint",
                                    "DirtyOrn",  "DeadPlantComplaint", "VisitorsComplaint"};
    // With nothing counted, each of the six categories shows its Null widget and hides its Ideal
    // one.
    for (int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(page->GetShownIndicator(c), W(page, (std::string(prefixes[c]) + "Null").c_str()));
        EXPECT_TRUE(Shown(page->GetShownIndicator(c)));
        EXPECT_FALSE(Shown(W(page, (std::string(prefixes[c]) + "Ideal").c_str())));
    }
    for (int32_t j = 1; j <= 10; ++j) EXPECT_FALSE(Shown(W(page, TString::Format("SatisfactionLevel%02d", j).CStr())));
    EXPECT_EQ(TextOf(W(page, "VisitingNow")), "0");
    // Face 00 sits at (394, 2).
    EXPECT_TRUE(Shown(W(page, "SunClock00")));
    EXPECT_EQ(W(page, "SunClock00")->GetRect().left, 394);
    EXPECT_EQ(W(page, "SunClock00")->GetRect().top, 2);
}

TEST_F(StatWindow, LevelsMeterTotalsAndClockFromTheStatistics) {
    stats.visitors.left = 20;
    stats.visitors.garbageThrown = 4;
    stats.visitors.litterComplaints = 7;
    stats.visitors.satisfactionPercent = 57;
    stats.plants.flowers = 12;
    stats.visitors.inPark = 3;
    garden->clock.timeEndWeek = 1500;
    garden->clock.weekEndTime = 3000;  // this week began at 1500
    // The clock is 200 into the week; with the step of 100 from the sun clock rows, this gives
    // face 02.
    time.clock = 1500 + 200;
    COverviewStatWindow* page = OpenPage();
    // 7 litter complaints of 20 leavers is 35 %, or level 20, which is shown by the Low widget at
    // (295, 157).
    TWindow* low = W(page, "TrashComplaintLow");
    EXPECT_EQ(page->GetShownIndicator(1), low);
    EXPECT_TRUE(Shown(low));
    EXPECT_EQ(low->GetRect().left, 295);
    EXPECT_EQ(low->GetRect().top, 157);
    // 57 % lights the first five of the ten segments, which are laid out 18 pixels apart starting
    // at x = 23.
    for (int32_t j = 1; j <= 10; ++j) {
        TWindow* segment = W(page, TString::Format("SatisfactionLevel%02d", j).CStr());
        EXPECT_EQ(Shown(segment), j <= 5) << j;
        EXPECT_EQ(segment->GetRect().left, 23 + 18 * (j - 1));
    }
    EXPECT_EQ(TextOf(W(page, "FlowersTotal")), "12");
    EXPECT_EQ(TextOf(W(page, "VisitingNow")), "3");
    EXPECT_TRUE(Shown(W(page, "SunClock02")));
    EXPECT_FALSE(Shown(W(page, "SunClock00")));
}

TEST_F(StatWindow, MeterSegmentsByRate) {
    COverviewStatWindow* page = OpenPage();
    // The segments lit are the rate's whole tens: 57 lights 5, 9 lights 0, 10 lights 1 and 100
    // lights 10.
    for (const auto& [rate, shown] : {std::pair{57.0, 5}, {100.0, 10}, {9.0, 0}, {10.0, 1}}) {
        page->ShowSatisfactionMeter(rate);
        int32_t count = 0;
        for (int32_t j = 1; j <= 10; ++j) count += Shown(W(page, TString::Format("SatisfactionLevel%02d", j).CStr()));
        EXPECT_EQ(count, shown) << rate;
    }
}

TEST_F(StatWindow, FortyFiveTooltipsEachWithItsOwnText) {
    COverviewStatWindow* page = OpenPage();
    const CToolTipManager& tips = page->GetToolTips();
    // Every entry shares the one ToolTip window and its ToolTipText widget, in mode 2.
    ASSERT_EQ(tips.GetEntryCount(), 45u);
    TWindow* tipText = overviewwidgets::FindIn(page, "ToolTip", "ToolTipText");
    for (size_t i = 0; i < tips.GetEntryCount(); ++i) {
        const CToolTipEntry* entry = tips.GetEntry(i);
        ASSERT_EQ(entry->m_lines.size(), 1u) << i;
        EXPECT_EQ(entry->m_lines[0]->m_widget, tipText);
        EXPECT_EQ(entry->m_mode, 2);
        EXPECT_EQ(entry->m_tooltipWindow, W(page, "ToolTip"));
    }
    // The icon, then the six indicators of litter, in level order.
    EXPECT_EQ(tips.GetEntry(6)->m_anchor, W(page, "icon_trash"));
    // With the icon at entry 6, entry 11 is the fifth indicator after it.
    EXPECT_EQ(tips.GetEntry(11)->m_anchor, W(page, "TrashComplaintHigh"));
    EXPECT_EQ(tips.GetEntry(11)->m_lines[0]->m_text, overviewwidgets::Label("Trashes"));
    // The sun clock's entry comes last.
    EXPECT_EQ(tips.GetEntry(44)->m_anchor, W(page, "sun_clock"));
    EXPECT_EQ(tips.GetEntry(44)->m_lines[0]->m_text, overviewwidgets::Label("WeekCounter"));
}

TEST_F(StatWindow, MissingOrWrongKindWidgetsAreSkipped) {
    COverviewStatWindow* page = OpenPage([](const std::string& name, std::string& kind) {
        if (name == "icon_bush" || name == "TrashComplaintNull" || name == "FlowersTotal") kind = "Window";
        return name != "icon_tree" && name != "SunClock00" && name != "SatisfactionLevel03";
    });
    // The page has three entries fewer than the full page's 45.
    EXPECT_EQ(page->GetToolTips().GetEntryCount(), 42u);
    // TrashComplaintNull, made as a plain Window, is not taken as an indicator, so category 1
    // shows none and its level lookups return null.
    EXPECT_EQ(page->GetShownIndicator(1), nullptr);
    EXPECT_EQ(page->GetCategoryIndicator(1, 18), nullptr);
    EXPECT_EQ(page->GetCategoryIndicator(1, 24), nullptr);
    // A missing segment does not stop the others from being lit.
    page->ShowSatisfactionMeter(100);
    EXPECT_TRUE(Shown(W(page, "SatisfactionLevel10")));
}

TEST_F(StatWindow, IsKindOfItsOwnClassAndTheToolkitWindow) {
    COverviewStatWindow* page = OpenPage();
    EXPECT_TRUE(page->IsKindOf(COverviewStatWindow::ClassId()));
    EXPECT_TRUE(page->IsKindOf(TWindow::ClassId()));
    EXPECT_STREQ(page->GetClassName(), "COverviewStatWindow");
}

}  // namespace
