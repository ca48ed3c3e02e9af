// "CPP_InitCertificate": the bars and medals of an open certificate window,
// and nothing for a top window that holds none.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/certificates/CCertificateWindow.h"
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

class CertificateWindow : public CertificatesFixture {
protected:
    // A modal layer holding a certificate window with its bars and medals:
    // every one a button, except those the window's script left out (none)
    // or made of another kind ("Text").
    void OpenDiploma(const std::map<std::string, std::string>& unlike = {}) {
        layer = new TModalWindow;
        manager->PushModal(layer);
        diploma = static_cast<TWindow*>(CCertificateWindow::Create());
        layer->AddChild(diploma, true);
        auto add = [&](TWindow* group, const std::string& name) {
            const auto it = unlike.find(name);
            if (it == unlike.end())
                group->AddChild(interfacetest::MakeWidget("Button", name), true);
            else if (it->second != "none")
                group->AddChild(interfacetest::MakeWidget(it->second, name), true);
        };
        TWindow* bars = new TWindow;
        bars->SetName("LevelBarGroup");
        diploma->AddChild(bars, true);
        for (int32_t row = 1; row <= 3; ++row)
            for (int32_t b = 0; b < 16; ++b) add(bars, TString::Format("CertLevelBarQ%d%02d", row, b).CStr());
        TWindow* medals = new TWindow;
        medals->SetName("MedalThumbsGroup");
        diploma->AddChild(medals, true);
        for (const char* m : {"BronzeMedalSmall", "SilverMedalSmall", "GoldMedalSmall", "BronzeMedalBig",
                              "SilverMedalBig", "GoldMedalBig"})
            add(medals, m);
    }
    TWindow* In(const char* group, const std::string& name) {
        TWindow* g = diploma->FindChild(group, -1);
        return g ? g->FindChild(name.c_str(), -1) : nullptr;
    }
    std::vector<std::string> ShownBars() {
        std::vector<std::string> shown;
        for (TWindow* bar : diploma->FindChild("LevelBarGroup", -1)->GetChildren())
            if (bar->GetFlags() & 0x100) shown.push_back(bar->GetName().CStr());
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    TModalWindow* layer = nullptr;
    TWindow* diploma = nullptr;
};

TEST_F(CertificateWindow, ShowsEachUsedRowsBarAndTheMedalsWon) {
    OpenDiploma();
    for (int32_t m = 0; m < 3; ++m) {
        hud->mCertificates.m_certificateRules[0].m_medals[m][0].m_threshold = 10 * (m + 1);
        hud->mCertificates.m_certificateRules[0].m_medals[m][1].m_threshold = 5 * (m + 1);
    }
    hud->mCertificates.SetMedalCriteriaReached(0, kMedalBronze, true);
    stats.plants.flowers = 18;  // bronze 10 won, silver 20: 8 / 2
    stats.plants.trees = 0;
    hud->CPP_InitCertificate(0);
    EXPECT_EQ(ShownBars(), (std::vector<std::string>{"CertLevelBarQ109", "CertLevelBarQ205"}));
    EXPECT_EQ(In("LevelBarGroup", "CertLevelBarQ109")->GetRect().top, 253);
    EXPECT_EQ(In("LevelBarGroup", "CertLevelBarQ205")->GetRect().top, 288);
    EXPECT_TRUE(In("MedalThumbsGroup", "BronzeMedalSmall")->GetFlags() & 0x100);
    EXPECT_FALSE(In("MedalThumbsGroup", "SilverMedalSmall")->GetFlags() & 0x100);
    EXPECT_FALSE(In("MedalThumbsGroup", "BronzeMedalBig")->GetFlags() & 0x100);
    EXPECT_EQ(In("MedalThumbsGroup", "GoldMedalSmall")->GetRect().left, 327);
}

// The environmental certificate's complaint rows ask for at most their
// target: a quiet week fills them, a noisy one empties them step by step.
TEST_F(CertificateWindow, AtMostRowsFillWhileTheCountsStayLow) {
    OpenDiploma();
    const int32_t targets[3][3] = {{40, 70, 100}, {8, 5, 2}, {8, 5, 2}};
    for (int32_t m = 0; m < 3; ++m)
        for (int32_t c = 0; c < 3; ++c)
            hud->mCertificates.m_certificateRules[9].m_medals[m][c].m_threshold = targets[c][m];
    stats.lastWeek.visitorsEntered = 20;  // 20 / 8: two steps toward 40
    stats.lastWeek.litterComplaints = 0;  // none: full
    stats.lastWeek.plantComplaints = 13;  // five over: one step off
    hud->CPP_InitCertificate(9);
    EXPECT_EQ(ShownBars(), (std::vector<std::string>{"CertLevelBarQ102", "CertLevelBarQ205", "CertLevelBarQ304"}));
}

// The week has just ended and its award come: the week under way starts
// from nothing. A weekly row's bar shows the week its medals are judged on
// (the one that ended), as the award's praise does; the preservation
// award's dead plants are judged on the week under way, and shown so.
TEST_F(CertificateWindow, AWeeklyRowShowsTheWeekItsMedalsAreJudgedOn) {
    struct Case {
        const char* what;
        int32_t record;
        int32_t* underWay;
        int32_t* ended;
        int32_t target;  // bronze; silver and gold above it
        const char* bar;
    } cases[] = {
        {"happy visitors", 8, &stats.thisWeek.satisfactionPercent, &stats.lastWeek.satisfactionPercent, 70,
         "CertLevelBarQ105"},
        {"recycling", 10, &stats.thisWeek.recyclingPercent, &stats.lastWeek.recyclingPercent, 70, "CertLevelBarQ105"},
        {"visitors", 6, &stats.thisWeek.visitorsEntered, &stats.lastWeek.visitorsEntered, 70, "CertLevelBarQ105"},
        // At most 3 dead plants: none under way fills the row, 85 would empty it.
        {"dead plants", 11, &stats.thisWeek.deadPlants, &stats.lastWeek.deadPlants, 3, "CertLevelBarQ105"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDiploma();
        for (int32_t m = 0; m < 3; ++m)
            hud->mCertificates.m_certificateRules[c.record].m_medals[m][0].m_threshold = c.target + 10 * m;
        *c.underWay = 0;
        *c.ended = 85;
        hud->CPP_InitCertificate(c.record);
        EXPECT_EQ(ShownBars(), (std::vector<std::string>{c.bar}));
        manager->PopModal();
    }
}

// A window script that leaves out a bar or a medal, or makes one of another
// kind, loses that one only: a widget of another kind is left as it was, and
// the rest are shown as ever.
TEST_F(CertificateWindow, AMissingOrStrangeBarOrMedalLosesOnlyItself) {
    struct Case {
        const char* kind;  // of the odd widgets: "none" leaves them out
    };
    for (const Case& c : {Case{"none"}, Case{"Text"}}) {
        SCOPED_TRACE(c.kind);
        // The row's chosen bar, a bar of the other row and a won medal are odd.
        OpenDiploma({{"CertLevelBarQ109", c.kind}, {"CertLevelBarQ200", c.kind}, {"BronzeMedalSmall", c.kind}});
        for (int32_t m = 0; m < 3; ++m) {
            hud->mCertificates.m_certificateRules[0].m_medals[m][0].m_threshold = 10 * (m + 1);
            hud->mCertificates.m_certificateRules[0].m_medals[m][1].m_threshold = 5 * (m + 1);
        }
        hud->mCertificates.SetMedalCriteriaReached(0, kMedalBronze, true);
        stats.plants.flowers = 18;  // row 1: bar 9
        stats.plants.trees = 0;     // row 2: bar 5
        hud->CPP_InitCertificate(0);
        std::vector<std::string> shown = ShownBars();
        std::vector<std::string> expected{"CertLevelBarQ205"};
        if (std::string(c.kind) != "none") expected = {"CertLevelBarQ109", "CertLevelBarQ200", "CertLevelBarQ205"};
        EXPECT_EQ(shown, expected) << "the other kind keeps its flags, the row's bar shows";
        EXPECT_EQ(In("LevelBarGroup", "CertLevelBarQ205")->GetRect().top, 288);
        EXPECT_FALSE(In("MedalThumbsGroup", "SilverMedalSmall")->GetFlags() & 0x100);
        EXPECT_EQ(In("MedalThumbsGroup", "SilverMedalSmall")->GetRect().left, 227);
        if (TWindow* odd = In("MedalThumbsGroup", "BronzeMedalSmall")) {
            EXPECT_EQ(odd->GetRect().left, 0) << "not moved";
            EXPECT_TRUE(odd->GetFlags() & 0x100) << "not hidden or shown";
        }
        manager->PopModal();
    }
}

TEST_F(CertificateWindow, ReachesNoWindowButAnOpenCertificateWindow) {
    hud->CPP_InitCertificate(0);  // no modal at all
    EXPECT_TRUE(LogHas("holds no certificate window"));
    OpenDiploma();
    hud->CPP_InitCertificate(12);
    EXPECT_TRUE(LogHas("no certificate record 12"));
    EXPECT_EQ(ShownBars().size(), 48u);  // untouched
}

}  // namespace
