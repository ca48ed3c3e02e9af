// The twelve certificate cards in their five states (locked, unlocked, then
// bronze, silver and gold won) against the tables that define them
// (tests/data/interface/overview-panels.txt): every staged text with its
// widget, text and place, every icon with its place. Every statistic, value
// key and reward gets a number of its own, so a row that reads the wrong
// one shows.
#include <fstream>
#include <map>
#include <sstream>

#include "game/interface/overview/COverviewCertificateTips.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

// The statistics by the names the tables use (the record lives as long as
// the program).
const std::map<std::string, int32_t*> kStatistics = [] {
    // Runs once, at static initialisation. Each entry points into the one statistics record, so
    // SetUp writes the panel's inputs through this map, and the test reads back through the same
    // pointers what a row should show.
    CStatistics& s = CStatistics::Instance();
    return std::map<std::string, int32_t*>{
        {"flowers", &s.plants.flowers},
        {"trees", &s.plants.trees},
        {"bushes", &s.plants.bushes},
        {"flowerTypes", &s.plants.flowerKinds},
        {"treeTypes", &s.plants.treeKinds},
        {"bushTypes", &s.plants.bushKinds},
        {"plantTypes", &s.plants.kinds},
        {"shopFlowerSeeds", &s.shop.flowerSeeds},
        {"shopTreeSprouts", &s.shop.treeSprouts},
        {"shopBushSeeds", &s.shop.bushSeeds},
        {"shopPlantItems", &s.shop.plantGoods},
        {"statues", &s.buildings.statues},
        {"fountains", &s.buildings.fountains},
        {"statueTypes", &s.buildings.statueKinds},
        {"fountainTypes", &s.buildings.fountainKinds},
        {"shopStatues", &s.shop.statues},
        {"decoBuildingTypes", &s.buildings.decorationKinds},
        {"shopDecoBuildings", &s.shop.decorations},
        {"roads", &s.buildings.roadPieces},
        {"trashCans", &s.buildings.trashCans},
        {"recyclingCans", &s.buildings.recyclingCans},
        {"visitorsEntered", &s.visitors.entered},
        {"weekVisitors", &s.thisWeek.visitorsEntered},
        {"visitorsInGarden", &s.visitors.inPark},
        {"weekSatisfiedRate", &s.thisWeek.satisfactionPercent},
        {"weekRecyclingRate", &s.thisWeek.recyclingPercent},
        {"weekTrashComplaints", &s.thisWeek.litterComplaints},
        {"weekDeadPlantComplaints", &s.thisWeek.plantComplaints},
        {"weekDeadPlants", &s.thisWeek.deadPlants},
    };
}();

// One element's place. The text goes in `widget` at `x`, `y` for the first row. `step` is the
// vertical distance between rows; when it is positive, the row number is appended to the widget
// name.
struct Layout {
    std::string widget;
    float x, y, step;
};
// One row kind. `title` is a label key, `icon` names the icon widget, and `statistic` is a key of
// kStatistics.
struct Kind {
    std::string title, icon, statistic;
};
// `index` selects the certificate's status, rules and rewards. `descriptionStem` gets the state
// number appended. `rows[0]` is used while the card is unlocked and `rows[1]` while it is locked.
struct Panel {
    int32_t index;
    std::string title, descriptionStem;
    std::vector<std::string> rows[2];  // unlocked, locked
};
struct Tables {
    std::map<std::string, Layout> layout;
    std::vector<Panel> panels;
    std::map<std::string, Kind> kinds;
    // The two maps count rows differently: unlock rows are 1-based (looked up with r), rule
    // criteria are 0-based (looked up with r - 1).
    std::map<std::pair<int32_t, int32_t>, std::string> unlockKeys;  // (index, row)
    std::map<std::pair<int32_t, int32_t>, std::string> ruleStems;   // (index, criterion)
};

// "-" stands for a card with no rows. Otherwise the list is split at commas, so "a,b" gives {"a",
// "b"}.
std::vector<std::string> SplitRows(const std::string& list) {
    std::vector<std::string> rows;
    if (list == "-") return rows;
    std::istringstream in(list);
    for (std::string row; std::getline(in, row, ',');) rows.push_back(row);
    return rows;
}

// Reads one record per line, choosing the record type by the first word. Blank lines, '#' lines
// and unknown words are skipped, and a repeated layout or kind name overwrites the earlier one. An
// unreadable file yields empty tables, which the size assertions in the test then reject.
Tables ReadTables() {
    Tables t;
    std::ifstream in(testharness::DataDir() + "/interface/overview-panels.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string what;
        f >> what;
        if (what == "layout") {
            std::string name;
            Layout l;
            f >> name >> l.widget >> l.x >> l.y >> l.step;
            t.layout[name] = l;
        } else if (what == "panel") {
            Panel p;
            std::string record, unlocked, locked;
            // The second column is read into `record` and dropped.
            f >> p.index >> record >> p.title >> p.descriptionStem >> unlocked >> locked;
            p.rows[0] = SplitRows(unlocked);
            p.rows[1] = SplitRows(locked);
            t.panels.push_back(p);
        } else if (what == "kind") {
            std::string name;
            Kind k;
            f >> name >> k.title >> k.icon >> k.statistic;
            t.kinds[name] = k;
        } else if (what == "unlock" || what == "rule") {
            int32_t index = 0, n = 0;
            std::string key;
            f >> index >> n >> key;
            (what == "unlock" ? t.unlockKeys : t.ruleStems)[{index, n}] = key;
        }
    }
    return t;
}

class Panels : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        overview = Open(new TWindow);
        Fill(overview, "overview-cert-widgets.txt");
        hud = CGUIActionManager::Instance();
        // Every value key, statistic and reward a number of its own.
        int32_t n = 1000;
        // Value keys get 1001, 1002 and so on in Keys() order. keyValues remembers each name's
        // number so an expected target can be found by key name.
        for (const CGuiActionValues::Key& key : CGuiActionValues::Keys()) {
            hud->m_values.*key.field = ++n;
            keyValues[key.name] = n;
        }
        // Called after the numbering, so the rules are made from the numbered values.
        InitCertificateRules(hud->mCertificates.m_certificateRules, hud->m_values);
        // Statistics get 501 to 529 in the map's alphabetical order. This keeps them apart from
        // the value keys (from 1001) and the rewards (from 7000), so a row showing a value in a
        // target's place fails.
        int32_t s = 500;
        for (const auto& [name, field] : kStatistics) *field = ++s;
        const char* rewards[] = {"empty", "bronze", "silver", "gold"};
        // The reward for card i and tier r is 7000 + 10i + r, so card 3's tier 2 ("silver") is
        // 7032.
        for (int32_t i = 0; i < 12; ++i)
            for (int32_t r = 0; r < 4; ++r) hud->mCertificates.SetReward(i, 7000 + 10 * i + r, rewards[r]);
    }
    // "widget=text@x,y" of a staged text.
    static std::string Line(const std::string& widget, const std::string& text, float x, float y) {
        std::ostringstream out;
        out << widget << "=" << text << "@" << x << "," << y;
        return out.str();
    }
    // Row elements move down by `step` per row after the first and carry the row number. For
    // example, with y 40 and step 20, row 3 stages at y 80 in widget "value3". An element with
    // step 0 keeps its widget name and y.
    std::string At(const std::string& element, int32_t row, const std::string& text) const {
        const Layout& l = tables.layout.at(element);
        const std::string widget = l.step > 0 ? l.widget + std::to_string(row) : l.widget;
        return Line(widget, text, l.x, l.y + l.step * float(row - 1));
    }
    static std::string Label(const std::string& key) { return overviewwidgets::Label(key.c_str()).CStr(); }

    // Read afresh for each test fixture.
    Tables tables = ReadTables();
    std::map<std::string, int32_t> keyValues;
    TWindow* overview = nullptr;
    CGUIActionManager* hud = nullptr;
};

TEST_F(Panels, EveryCardInEveryStateAsItsTablesSay) {
    // There are as many kinds as there are named statistics (29).
    ASSERT_EQ(tables.panels.size(), 12u);
    ASSERT_EQ(tables.kinds.size(), 29u);
    // State 0 locked, 1 unlocked with no medal, 2 to 4 bronze, silver, gold won.
    for (const Panel& p : tables.panels) {
        for (int32_t state = 0; state < 5; ++state) {
            SCOPED_TRACE(p.title + " state " + std::to_string(state));
            const bool unlocked = state > 0;
            // Counts medals won: state 2 gives 1, state 3 gives 2, state 4 gives 3.
            const int32_t won = unlocked ? state - 1 : 0;
            hud->mCertificates.m_certificateStatus[p.index].m_unlocked = unlocked;
            CToolTipMedalRow record;
            // Only the first `won` medals of the row are marked shown.
            for (int32_t m = 0; m < 3; ++m) record.m_shown[m] = m < won;

            std::vector<std::string> expected{At("title", 0, Label(p.title))};
            expected.push_back(
                At("description", 0, won == 3 ? "" : Label(p.descriptionStem + std::to_string(state + 1))));
            std::vector<std::string> icons;
            const std::vector<std::string>& rows = p.rows[unlocked ? 0 : 1];
            for (int32_t r = 1; r <= int32_t(rows.size()); ++r) {
                const Kind& kind = tables.kinds.at(rows[r - 1]);
                const int32_t value = *kStatistics.at(kind.statistic);
                // An unlocked row's target is the rule for criterion r - 1 at the next medal. No
                // medal gives "_Bronze", one gives "_Silver", and two or three give "_Gold". A
                // locked row's target is the unlock key for row r. Either way the number is one of
                // the 1001-and-up values.
                const int32_t target = unlocked ? keyValues.at(tables.ruleStems.at({p.index, r - 1}) + "_" +
                                                               (won == 0   ? "Bronze"
                                                                : won == 1 ? "Silver"
                                                                           : "Gold"))
                                                : keyValues.at(tables.unlockKeys.at({p.index, r}));
                expected.push_back(At("rowtitle", r, Label(kind.title)));
                expected.push_back(At("value", r, std::to_string(value)));
                expected.push_back(At("separator", r, "/"));
                expected.push_back(At("target", r, std::to_string(target)));
                const Layout& l = tables.layout.at("rowicon");
                // Icons are staged in the kind's icon widget, which never carries a row number,
                // but they still step down per row.
                icons.push_back(Line(kind.icon, "", l.x, l.y + l.step * float(r - 1)));
            }
            if (won < 3)
                expected.push_back(
                    At("reward", 0, Label("RewardBeforeText1") + std::to_string(7000 + 10 * p.index + state) + "."));

            // A fresh tips object for each state keeps staged lines from piling up. A line without
            // a widget prints as "-", so it shows as a mismatch instead of a crash.
            COverviewCertificateTips tips(overview);
            tips.FillPanel(p.index, &record);
            std::vector<std::string> staged, stagedIcons;
            for (const auto& line : tips.GetTexts())
                staged.push_back(Line(line->m_widget ? line->m_widget->GetName().CStr() : "-", line->m_text.CStr(),
                                      line->m_position.x, line->m_position.y));
            for (const auto& icon : tips.GetIcons())
                stagedIcons.push_back(Line(icon->m_widget ? icon->m_widget->GetName().CStr() : "-", "",
                                           icon->m_position.x, icon->m_position.y));
            // Vector equality checks order too, so a line staged out of place fails.
            EXPECT_EQ(staged, expected);
            EXPECT_EQ(stagedIcons, icons);
            // An unlocked card's rows read what the certificate is judged on.
            if (unlocked) {
                // GetCriterionValue returns a float, so the statistic is compared as a float.
                for (int32_t r = 0; r < int32_t(rows.size()); ++r)
                    EXPECT_EQ(float(*kStatistics.at(tables.kinds.at(rows[r]).statistic)),
                              hud->mCertificates.GetCriterionValue(p.index, r))
                        << rows[r];
            }
        }
    }
}

}  // namespace
