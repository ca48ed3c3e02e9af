// The overview's price panel: the texts, the rows of the available stands
// and the one-step price changes.
#include "engine/ui/TButton.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "tests/game/interface/overview/OverviewFixture.h"

namespace {

using overviewtest::OverviewFixture;

class PricePanel : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        top = Open(new TWindow);
        Fill(top, "overview-price-widgets.txt");
        hud = CGUIActionManager::Instance();
    }
    // `Text` reads a widget's shown text and `W` finds the widget, both by name under the panel's
    // top window.
    std::string Text(const char* name) { return TextOf(overviewwidgets::Find(top, name)); }
    TWindow* W(const char* name) { return overviewwidgets::Find(top, name); }

    TWindow* top = nullptr;
    CGUIActionManager* hud = nullptr;
};

TEST_F(PricePanel, OnlyAvailableStandsGetARowInItsOwnPlace) {
    hud->m_kioskAvailable[1] = 1;  // hot dog only
    // Lays out only the stands marked available. This test expects hot dog's buttons at fixed
    // places and other stands' buttons hidden.
    hud->mOverview.LayoutPricePanel();
    for (const char* name : {"PriceHotDogOnButton", "IncreaseHotDogPriceButton", "DecreaseHotDogPriceButton"})
        EXPECT_TRUE(Shown(W(name))) << name;
    EXPECT_EQ(W("PriceHotDogOnButton")->GetRect().top, 121);
    EXPECT_EQ(W("PriceHotDogOnButton")->GetRect().left, 23);
    EXPECT_EQ(W("IncreaseHotDogPriceButton")->GetRect().top, 120);
    EXPECT_EQ(W("DecreaseHotDogPriceButton")->GetRect().top, 136);
    EXPECT_EQ(W("DecreaseHotDogPriceButton")->GetRect().left, 158);
    for (const char* name : {"PriceLemonadeOnButton", "IncreaseToyPriceButton", "DecreaseShirtPriceButton"})
        EXPECT_FALSE(Shown(W(name))) << name;
    // The laid-out buttons are kept in m_priceButtons, and ClearPricePanel empties those slots
    // again.
    EXPECT_EQ(hud->mOverview.m_priceButtons[1], W("PriceHotDogOnButton"));
    EXPECT_EQ(hud->mOverview.m_priceButtons[7], W("DecreaseHotDogPriceButton"));
    hud->mOverview.ClearPricePanel();
    EXPECT_EQ(hud->mOverview.m_priceButtons[1], nullptr);
}

// Cases as start, direction and result. Ticket: 15 up gives 16, 20 up stays 20, 0 down stays 0.
// Lemonade: 3 down gives 2. A price already above 20 (25) is not raised but can still step down to
// 24. After each call the good's text must read the new price.
TEST_F(PricePanel, StepsStopAtZeroAndTwentyAndEveryCallRefreshesTheTexts) {
    hud->m_kioskAvailable[0] = 1;
    const struct {
        const char* good;
        int32_t start;
        bool up;
        int32_t end;
    } cases[] = {
        {"ticket", 15, true, 16},  {"ticket", 20, true, 20},   {"ticket", 0, false, 0},
        {"lemonade", 3, false, 2}, {"lemonade", 25, true, 25}, {"lemonade", 25, false, 24},
    };
    for (const auto& c : cases) {
        hud->SetSalePrice(c.good, c.start);
        if (c.up)
            hud->mOverview.CPP_IncreaseOverviewPrice(c.good);
        else
            hud->mOverview.CPP_DecreaseOverviewPrice(c.good);
        EXPECT_EQ(hud->GetSalePrice(c.good), c.end) << c.good << " " << c.start;
        EXPECT_EQ(Text(c.good == std::string("ticket") ? "TicketPrice" : "LemonadePrice"), std::to_string(c.end));
    }
}

TEST_F(PricePanel, AnUnknownGoodChangesNoPriceAndAnUnavailableStandsTextStays) {
    const int32_t before[] = {hud->GetSalePrice("ticket"), hud->GetSalePrice("lemonade"), hud->GetSalePrice("hotdog"),
                              hud->GetSalePrice("toy"), hud->GetSalePrice("shirt")};
    // A marker, so any rewrite of the toy text shows; toy's stand is not made available here.
    static_cast<TText*>(W("ToyPrice"))->SetText("-");
    // An unknown name and an empty name leave all five prices as they were.
    hud->mOverview.CPP_IncreaseOverviewPrice("caviar");
    hud->mOverview.CPP_DecreaseOverviewPrice("");
    const int32_t after[] = {hud->GetSalePrice("ticket"), hud->GetSalePrice("lemonade"), hud->GetSalePrice("hotdog"),
                             hud->GetSalePrice("toy"), hud->GetSalePrice("shirt")};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    EXPECT_EQ(Text("TicketPrice"), std::to_string(before[0]));
    EXPECT_EQ(Text("ToyPrice"), "-");
}

TEST_F(PricePanel, LuaCallsReachThePanel) {
    hud->RegisterLuaFunctions();
    hud->SetSalePrice("ticket", 7);
    // The registered function takes the good's name from the script. 'ticket' steps 7 to 8, and
    // the unknown good changes nothing further.
    Lua("CPP_IncreaseOverviewPrice('ticket') CPP_IncreaseOverviewPrice('nothing')");
    EXPECT_EQ(hud->GetSalePrice("ticket"), 8);
    EXPECT_EQ(Text("TicketPrice"), "8");
}

}  // namespace
