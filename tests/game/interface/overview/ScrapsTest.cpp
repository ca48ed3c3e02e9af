// The visitor remarks: which are chosen from the statistics, where their
// bubbles stand, and which text a click shows.
#include "game/interface/overview/COverviewScraps.h"

#include "engine/ui/TButton.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

// Lists the chosen scraps as "id:topic:level" in choice order, separated by spaces. It gives ""
// when none is chosen.
std::string Describe(const COverviewScraps& scraps) {
    std::string out;
    for (int32_t i = 0; i < scraps.GetCount(); ++i) {
        const CScrapRecord& s = scraps.GetScrap(i);
        out += std::string(i ? " " : "") + s.scrapId.CStr() + ":" + s.topic.CStr() + ":" + s.level.CStr();
    }
    return out;
}

// Arguments: satisfaction, litter, roads, ornaments, plants, then plants lying dead.
TEST(Scraps, ChosenFromSatisfactionAndBarLevels) {
    const struct {
        double satisfaction;
        int32_t litter, roads, ornaments, plants;
        const char* expected;
        int32_t deadPlants = 0;  // lying in the garden now
    } cases[] = {
        {0, 18, 18, 18, 18, ""},
        {20, 18, 18, 18, 18, "Complaint01:satisfaction:critical"},
        {20.5, 20, 21, 18, 18, "Complaint01:satisfaction:low"},
        {60, 18, 18, 18, 18, "Complement01:satisfaction:medium"},
        {80, 18, 18, 18, 18, "Complement01:satisfaction:high"},
        {81, 18, 18, 18, 18, "Complement01:satisfaction:ideal"},
        {50, 19, 22, 23, 23,
         "Complement01:satisfaction:medium Complaint01:dead_plant:critical Complaint02:road:high "
         "Complement02:trash:ideal"},
        {90, 19, 19, 23, 18,
         "Complement01:satisfaction:ideal Complement02:road:ideal Complement03:trash:ideal "
         "Complaint01:dirty_orn:critical"},
        {0, 18, 18, 22, 18, "Complaint01:dirty_orn:high"},
        // Four flowers lie dead: no praise for fresh plants; complaints stay.
        {90, 18, 18, 18, 19, "Complement01:satisfaction:ideal", 4},
        {90, 18, 18, 18, 19, "Complement01:satisfaction:ideal Complement02:dead_plant:ideal", 0},
        {90, 18, 18, 18, 22, "Complement01:satisfaction:ideal Complaint01:dead_plant:high", 4},
    };
    // Each case gets a fresh chooser.
    for (const auto& c : cases) {
        COverviewScraps scraps;
        scraps.Choose(c.satisfaction, c.litter, c.roads, c.ornaments, c.plants, c.deadPlants);
        EXPECT_EQ(Describe(scraps), c.expected) << c.satisfaction;
    }
}

TEST(Scraps, TextKeys) {
    const char* const cases[][3] = {
        {"trash", "critical", "TrashScrap_Low"},
        {"trash", "ideal", "TrashScrap_Ideal"},
        {"dead_plant", "high", "DeadPlantScrap_High"},
        {"dead_plant", "critical", "DeadPlantScrap_Low"},
        {"road", "low", "RoadScrap_Low"},
        {"dirty_orn", "ideal", "DirtyOrnScrap_Ideal"},
        {"satisfaction", "critical", "SatisfactionScrap_Critical"},
        {"satisfaction", "medium", "SatisfactionScrap_Medium"},
        {"satisfaction", "bogus", ""},
        {"weather", "ideal", ""},
    };
    // Topic and level map to a label key. A critical trash or plant complaint uses the _Low text,
    // while satisfaction keeps _Critical. An unknown topic or level gives "".
    for (const auto& c : cases) EXPECT_STREQ(COverviewScraps::TextKey(c[0], c[1]).CStr(), c[2]) << c[0] << c[1];
}

class ScrapButtons : public OverviewFixture {
protected:
    // The eight bubbles; `image` is made a picture instead of a button.
    TWindow* OpenBubbles(const std::string& image = "") {
        // All eight bubbles go in ScrapGroup. The one named by `image` becomes an Image widget.
        // ScrapText starts as "before", so a click that sets nothing can be told apart.
        TWindow* top = Open(new TWindow);
        for (const char* name : {"Complement01", "Complement02", "Complement03", "Complement04", "Complaint01",
                                 "Complaint02", "Complaint03", "Complaint04"})
            GroupIn(top, "ScrapGroup")
                ->AddChild(interfacetest::MakeWidget(name == image ? "Image" : "Button", name), true);
        TWindow* text = interfacetest::MakeWidget("Text", "ScrapText");
        GroupIn(top, "TextGroup")->AddChild(text, true);
        Place(text, "ScrapText");
        static_cast<TText*>(text)->SetText("before");
        return top;
    }
};

TEST_F(ScrapButtons, TheChosenStandInARowTheOthersHide) {
    TWindow* top = OpenBubbles();
    COverviewScraps scraps;
    // The same choice as the seventh case above.
    scraps.Choose(50, 19, 22, 18, 23, 0);
    scraps.Show(top);
    const char* const row[] = {"Complement01", "Complaint01", "Complaint02", "Complement02"};
    for (int32_t i = 0; i < 4; ++i) {
        TWindow* button = overviewwidgets::Find(top, row[i]);
        EXPECT_TRUE(Shown(button)) << row[i];
        // Shown bubbles stand in choice order, 45 apart from x 10. Complement01 is at 10,
        // Complaint01 at 55, Complaint02 at 100 and Complement02 at 145.
        EXPECT_EQ(button->GetRect().left, 10 + 45 * i);
        EXPECT_EQ(button->GetRect().top, 10);
    }
    for (const char* hidden : {"Complement03", "Complement04", "Complaint03", "Complaint04"})
        EXPECT_FALSE(Shown(overviewwidgets::Find(top, hidden))) << hidden;
    // A click on the critical plant complaint shows its _Low text; an id no
    // scrap carries changes nothing.
    TWindow* text = overviewwidgets::Find(top, "ScrapText");
    // Complaint03 belongs to no chosen scrap, so the text keeps "before".
    scraps.ShowText(top, "Complaint03");
    EXPECT_EQ(TextOf(text), "before");
    scraps.ShowText(top, "Complaint01");
    EXPECT_EQ(TextOf(text), std::string(overviewwidgets::Label("DeadPlantScrap_Low").CStr()));
}

TEST_F(ScrapButtons, NoLeaverNoScrapAndAWrongKindButtonIsSkipped) {
    TWindow* top = OpenBubbles("Complement01");
    COverviewScraps scraps;
    // The fixture's statistics lead to no scrap at all.
    scraps.ChooseFromStatistics();
    EXPECT_EQ(scraps.GetCount(), 0);
    // Only the ideal satisfaction praise is chosen, and it would go in Complement01.
    scraps.Choose(90, 18, 18, 18, 18, 0);
    scraps.Show(top);
    // Complement01 is an image, so no button is kept for slot 0 and the image is not hidden.
    EXPECT_EQ(scraps.GetButton(0), nullptr);
    EXPECT_TRUE(Shown(overviewwidgets::Find(top, "Complement01")));  // not a button: left alone
    for (int32_t i = 1; i < COverviewScraps::kButtons; ++i) EXPECT_FALSE(Shown(scraps.GetButton(i)));
    scraps.Clear();
    // Clear drops the kept buttons.
    EXPECT_EQ(scraps.GetButton(4), nullptr);
}

TEST_F(ScrapButtons, ChosenFromTheStatisticsPageLevels) {
    // Latches are reset before and after, so levels latched in other tests neither reach this one
    // nor outlast it.
    COverviewStatWindow::ResetLatches();
    CStatistics& s = CStatistics::Instance();
    s.visitors.left = 100;
    s.visitors.satisfactionPercent = 50;
    s.plants.dead = 1;
    s.visitors.plantComplaints = 85;
    s.buildings.roadPieces = 4;
    s.visitors.roadComplaints = 70;
    s.visitors.garbageThrown = 2;
    s.visitors.litterComplaints = 5;
    COverviewScraps scraps;
    scraps.ChooseFromStatistics();
    // These figures give the same scraps as Choose(50, 19, 22, 18, 23, 0) in the bubble test.
    EXPECT_EQ(Describe(scraps),
              "Complement01:satisfaction:medium Complaint01:dead_plant:critical Complaint02:road:high "
              "Complement02:trash:ideal");
    COverviewStatWindow::ResetLatches();
}

}  // namespace
