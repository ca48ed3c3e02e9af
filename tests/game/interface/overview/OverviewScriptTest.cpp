// The shipped overview pages (assets/scripts/overview_main.lua and
// overview_stat.lua) over the real window types: every widget the windows
// and the controller look up is there with its kind, every label is in the
// string table, the cards and tooltips all have their widgets, and the
// controller binds the thumbnails and the price panel.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/overview/COverviewMainWindow.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;

class OverviewScript : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        UseShippedScripts(
            {"mainloop", "overview_page", "overview_main", "overview_stat", "certificate", "cert_gardening"});
        manager->AddWindowType("OverviewMain", &COverviewMainWindow::Create);
        manager->AddWindowType("OverviewStat", &COverviewStatWindow::Create);
        COverviewStatWindow::ResetLatches();
        hud = CGUIActionManager::Instance();
        hud->RegisterLuaFunctions();
        Lua("ReadFile('scripts/mainloop.lua')");
    }
    void TearDown() override {
        HudFixture::TearDown();
        ClearFileAliases();
    }
    // Every widget of the list is in the page with its kind; `anywhere`
    // names a group of the list whose widgets the page may hold anywhere
    // (the code finds them by name alone).
    static void ExpectWidgets(TWindow* page, const std::string& list, const std::set<std::string>& anywhere = {}) {
        std::ifstream in(testharness::DataDir() + "/interface/" + list);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream f(line);
            std::string group, kind, name;
            f >> group >> kind >> name;
            TWindow* g = group == "-" || anywhere.count(group) ? page : page->FindChild(group.c_str(), -1);
            ASSERT_NE(g, nullptr) << group;
            TWindow* widget = g->FindChild(name.c_str(), -1);
            ASSERT_NE(widget, nullptr) << group << " " << name;
            const TClassId id = kind == "Button"  ? TButton::ClassId()
                                : kind == "Image" ? TImage::ClassId()
                                : kind == "Text"  ? TText::ClassId()
                                                  : TWindow::ClassId();
            EXPECT_TRUE(widget->IsKindOf(id)) << name << " is no " << kind;
        }
    }
    static void ExpectEntriesWhole(const CToolTipManager& tips) {
        for (size_t i = 0; i < tips.GetEntryCount(); ++i) {
            const CToolTipEntry* entry = tips.GetEntry(i);
            EXPECT_TRUE(entry->m_usable) << i;
            for (const auto& line : entry->m_lines) EXPECT_NE(line->m_widget, nullptr) << i;
            for (const auto& picture : entry->m_pictures) EXPECT_NE(picture->m_widget, nullptr) << i;
        }
    }

    CGUIActionManager* hud = nullptr;
};

TEST_F(OverviewScript, TheCertificatesPageHoldsAllItsWidgetsAndIsFilled) {
    hud->m_kioskAvailable[0] = 1;
    hud->mCertificates.m_certificateStatus[0].m_unlocked = 1;
    TWindow* layer = OpenScript("scripts/overview_main.lua");
    ASSERT_NE(layer, nullptr);
    auto* page = static_cast<COverviewMainWindow*>(layer->FindChild("OverviewMain", -1));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsKindOf(COverviewMainWindow::ClassId()));
    for (const char* list : {"overview-cert-widgets.txt", "overview-price-widgets.txt", "overview-main-widgets.txt"})
        ExpectWidgets(page, list);
    std::vector<std::string> missing;
    MissingLabels(page, &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
    ASSERT_EQ(page->GetToolTips().GetEntryCount(), 12u);
    ExpectEntriesWhole(page->GetToolTips());
    // The script asked the controller to fill the page.
    EXPECT_EQ(hud->mOverview.m_overviewOpen, 1);
    for (const CCertificateStatus& status : hud->mCertificates.m_certificateStatus)
        EXPECT_NE(status.m_thumbButton, nullptr);
    for (TButton* button : hud->mOverview.m_priceButtons) EXPECT_NE(button, nullptr);
    EXPECT_TRUE(page->FindChild("CertificateGardening", -1)->HasFlag(kWindowShown));
    EXPECT_TRUE(page->FindChild("PriceLemonadeOnButton", -1)->HasFlag(kWindowShown));
    EXPECT_FALSE(page->FindChild("PriceToyOnButton", -1)->HasFlag(kWindowShown));
}

// Each plate the price panel shows (the ticket's and the open stands') has
// a name in words on it beside its price; a stand not yet open shows no
// plate and no name.
TEST_F(OverviewScript, EveryPriceRowShownNamesItsGoods) {
    hud->m_kioskAvailable[0] = 1;  // lemonade
    hud->m_kioskAvailable[2] = 1;  // toys
    TWindow* layer = OpenScript("scripts/overview_main.lua");
    ASSERT_NE(layer, nullptr);
    TWindow* panel = layer->FindChild("PriceGroup", -1);
    ASSERT_NE(panel, nullptr);
    auto inside = [](const TRect& r, const TRect& plate) {
        return r.left >= plate.left && r.right <= plate.right + 40 && r.top >= plate.top &&
               r.bottom <= plate.bottom + 8;
    };
    // The shown texts with a letter in them that lie on the plate.
    auto names = [&](const TWindow* plate) {
        std::vector<std::string> found;
        for (const TWindow* w : panel->GetChildren()) {
            if (!w->IsKindOf(TText::ClassId()) || !w->HasFlag(kWindowShown)) continue;
            const std::string text = static_cast<const TText*>(w)->GetText().CStr();
            const bool words = std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(uint8_t(c)); });
            if (words && inside(w->GetRect(), plate->GetRect())) found.push_back(text);
        }
        return found;
    };
    const struct {
        const char* plate;
        bool open;
    } rows[] = {
        {"ticketplate", true},      {"PriceLemonadeOnButton", true}, {"PriceHotDogOnButton", false},
        {"PriceToyOnButton", true}, {"PriceShirtOnButton", false},
    };
    for (const auto& row : rows) {
        TWindow* plate = panel->FindChild(row.plate, -1);
        ASSERT_NE(plate, nullptr) << row.plate;
        EXPECT_EQ(plate->HasFlag(kWindowShown), row.open) << row.plate;
        EXPECT_EQ(names(plate).size(), row.open ? 1u : 0u) << row.plate;
    }
}

// A diploma opened from the Honours page leads back to that page and leaves
// the garden paused; one opened by its certificate's message leads back to
// the garden and lets it run again.
TEST_F(OverviewScript, TheDiplomaLeadsBackWhereItWasOpenedFrom) {
    Lua("GardCertificate = Window; gResumed = 0;"
        "CPP_SetPause = function(on) if not on then gResumed = gResumed + 1 end end");
    for (const bool fromHonours : {true, false}) {
        SCOPED_TRACE(fromHonours ? "from Honours" : "from the message");
        Lua("gResumed = 0; DiplomaFromHonours = " + std::string(fromHonours ? "true" : "nil"));
        TWindow* layer = OpenScript("scripts/cert_gardening.lua");
        ASSERT_NE(layer, nullptr);
        TWindow* back = layer->FindChild("back", -1);
        ASSERT_TRUE(back && back->IsKindOf(TButton::ClassId()));
        EXPECT_STREQ(static_cast<TButton*>(back)->GetLabel().CStr(),
                     fromHonours ? "DiplomaBackHonours" : "DiplomaClose");
        // Outside the main loop's wait the command waits in its queue.
        static_cast<TButton*>(back)->DoCommand();
        Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn(q) do q[i]() end");
        Lua(fromHonours ? "assert(gResumed == 0)" : "assert(gResumed == 1)");
    }
}

TEST_F(OverviewScript, TheStatisticsPageHoldsAllItsWidgetsAndTooltips) {
    TWindow* layer = OpenScript("scripts/overview_stat.lua");
    ASSERT_NE(layer, nullptr);
    auto* page = static_cast<COverviewStatWindow*>(layer->FindChild("OverviewStat", -1));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsKindOf(COverviewStatWindow::ClassId()));
    ExpectWidgets(page, "overview-stat-widgets.txt", {"TotalsGroup", "IconGroup"});
    std::vector<std::string> missing;
    MissingLabels(page, &missing);
    EXPECT_TRUE(missing.empty()) << missing.front();
    ASSERT_EQ(page->GetToolTips().GetEntryCount(), 45u);
    ExpectEntriesWhole(page->GetToolTips());
}

}  // namespace
