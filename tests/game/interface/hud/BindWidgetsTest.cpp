// Binding the HUD to a garden window built from the list of its widgets:
// the start assortment, kinds, first matches, the picture swap, a missing
// medal group, the 72 shop tooltips and a second binding.
#include "tests/game/interface/HudFixture.h"

namespace {

using interfacetest::HudFixture;
using interfacetest::WidgetLine;

class BindWidgets : public HudFixture {
protected:
    CGUIActionManager* Bind() {
        CGUIActionManager* hud = CGUIActionManager::Instance();
        hud->BindWidgets();
        return hud;
    }
    bool Shown(const std::string& group, const std::string& name) {
        TWindow* w = Widget(group, name);
        return w && w->HasFlag(kWindowShown);
    }
};

TEST_F(BindWidgets, ANewGardenOffersTheSevenStartItemsAndHidesTheHud) {
    BuildHud();
    CGUIActionManager* hud = CGUIActionManager::Instance();
    hud->m_kioskAvailable[2] = 1;
    hud->mShop.CatalogueSlot(30)->m_unlocked = 1;  // unlocked earlier: closed again
    hud->mShop.m_newItemSlots[3]->m_seen = 1;
    hud->BindWidgets();
    const std::set<std::string> start = {"shovel",    "wateringcan", "brick", "seeddaisy",
                                         "seedgrass", "tree_elm",    "well"};
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        const CShopSlot* slot = hud->mShop.CatalogueSlot(i);
        const bool offered = start.count(slot->m_name.CStr()) > 0;
        EXPECT_EQ(slot->m_unlocked, offered) << slot->m_name.CStr();
        EXPECT_EQ(slot->m_seen, offered) << slot->m_name.CStr();
        EXPECT_NE(slot->m_button, nullptr) << i;
        EXPECT_NE(slot->m_button2, nullptr) << i;
        EXPECT_EQ(slot->m_tipPos.x, 160);
        EXPECT_EQ(slot->m_tipPos.y, 425);
    }
    for (const CShopSlot* slot : hud->mShop.m_newItemSlots) {
        EXPECT_EQ(slot->m_unlocked, 0);
        EXPECT_NE(slot->m_button, nullptr);
    }
    EXPECT_EQ(hud->mShop.m_newItemSlots[3]->m_seen, 1);
    EXPECT_EQ(hud->m_kioskAvailable[2], 0);
    // Every listed widget of the shop, icons and medals hidden.
    for (const WidgetLine& line : interfacetest::ReadWidgetList()) {
        // The tooltip, the money and the warning note are not the binding's.
        if (line.group == "ToolTipShop" || line.group == "MoneyPanel" || line.group == "WarningMsg") continue;
        EXPECT_NE(Widget(line.group, line.name), nullptr) << line.name;
        EXPECT_FALSE(Shown(line.group, line.name)) << line.group << " " << line.name;
    }
    // The shovel's texts and icon position.
    const CShopSlot* shovel = hud->mShop.CatalogueSlot(0);
    EXPECT_EQ(shovel->m_name, TString("shovel"));
    EXPECT_EQ(shovel->m_iconPos.x, 155);
    EXPECT_EQ(shovel->m_iconPos.y, 5);
    EXPECT_EQ(shovel->m_icon, Widget("ToolIconGroup", "ShovelIcon"));
    EXPECT_NE(shovel->m_title, TString(""));
}

TEST_F(BindWidgets, KindsFirstMatchesAndThePictureSwap) {
    // "ShovelButton" is a picture, not a button; the watering can has only
    // its stem's picture, the irrigator both.
    BuildHud([](const WidgetLine& l) {
        return l.name != "ShovelButton" && l.name != "WateringImg" && l.name != "BronzeMedalSmall";
    });
    Add("ToolGroup", "Image", "ShovelButton");
    CGUIActionManager* hud = Bind();
    EXPECT_EQ(hud->mShop.CatalogueSlot(0)->m_button, nullptr);
    EXPECT_EQ(hud->mShop.CatalogueSlot(0)->m_tipButton, Widget("ToolGroup", "ShovelButton"));  // any kind
    EXPECT_EQ(hud->mShop.CatalogueSlot(1)->m_image, nullptr);  // "WateringCanImg" replaced by the missing picture
    EXPECT_EQ(hud->mShop.CatalogueSlot(2)->m_image, Widget("ToolImageGroup", "IrrigatiorImg"));
    EXPECT_EQ(hud->mShop.CatalogueSlot(3)->m_image, Widget("ToolImageGroup", "SqueegeImg"));
}

TEST_F(BindWidgets, AnEarlierNestedMatchWinsOverALaterDirectChild) {
    // A window's children are listed newest first: the nest, added last,
    // comes before the direct child in the search.
    Add("ToolGroup", "Button", "ShovelButton");
    TWindow* first = Add("ToolGroup", "Window", "Nest");
    TWindow* deep = interfacetest::MakeWidget("Button", "ShovelButton");
    first->AddChild(deep, true);
    ASSERT_EQ(Group("ToolGroup")->GetChildren().front(), first);
    CGUIActionManager* hud = Bind();
    EXPECT_EQ(hud->mShop.CatalogueSlot(0)->m_button, deep);
}

TEST_F(BindWidgets, AGardenWithoutMedalGroupIsBoundAllTheSame) {
    BuildHud([](const WidgetLine& l) { return l.group != "MedalGroup"; });
    CGUIActionManager* hud = Bind();
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 72u);
    EXPECT_EQ(hud->mShop.CatalogueSlot(0)->m_unlocked, 1);
}

TEST_F(BindWidgets, SeventyTwoTooltipsInBindingOrderAndASecondBindingKeepsSeventyTwo) {
    BuildHud();
    CGUIActionManager* hud = Bind();
    ASSERT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 72u);
    // Binding order: shovel, watering can, brick, irrigator...; mode 0 then 1.
    const char* const firstItems[] = {"ShovelButton", "WateringCanButton", "BrickButton", "IrrigatorButton"};
    for (size_t i = 0; i < 4; ++i) {
        const CToolTipEntry* first = hud->mToolTips.m_toolTipManager.GetEntry(2 * i);
        const CToolTipEntry* second = hud->mToolTips.m_toolTipManager.GetEntry(2 * i + 1);
        EXPECT_EQ(first->m_anchor, Widget("ToolGroup", firstItems[i]));
        EXPECT_EQ(first->m_mode, 0);
        EXPECT_EQ(second->m_mode, 1);
        EXPECT_EQ(second->m_anchor, Widget("ToolGroup2", std::string(firstItems[i]) + "2"));
        ASSERT_EQ(first->m_lines.size(), 3u);  // title, description, price
        EXPECT_EQ(first->m_lines[2]->m_widget, Widget("ToolTipShop", "ToolTipPriceText"));
        EXPECT_EQ(first->m_pictures.size(), 1u);
        EXPECT_TRUE(first->m_usable);
    }
    EXPECT_TRUE(hud->mToolTips.m_toolTipLines.empty());
    EXPECT_TRUE(hud->mToolTips.m_toolTipPictures.empty());

    // A second garden window: the first one's entries go before the new ones come.
    screen->RemoveChild(root);
    manager->DestroyWindow(root);
    root = new TWindow;
    root->SetName("GameWindow");
    screen->AddChild(root, true);
    link.window = root;
    BuildHud();
    hud->BindWidgets();
    ASSERT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 72u);
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntry(0)->m_anchor, Widget("ToolGroup", "ShovelButton"));
}

TEST_F(BindWidgets, ShopTooltipModes) {
    BuildHud();
    CGUIActionManager* hud = Bind();
    CShopSlot* shovel = hud->mShop.CatalogueSlot(0);
    hud->mToolTips.AddShopTooltip(2, shovel);
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 73u);
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntry(72)->m_anchor, shovel->m_tipButton2);
    // The card shows the item's price; an item without one shows none.
    CShopPrices::Get().Set("shovel", 15);
    hud->mToolTips.AddShopTooltip(0, shovel);
    ASSERT_EQ(hud->mToolTips.m_toolTipManager.GetEntry(73)->m_lines.size(), 3u);
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntry(73)->m_lines[2]->m_text, TString("15"));
    CShopPrices::Get().Set("shovel", -1);
    hud->mToolTips.AddShopTooltip(0, shovel);
    EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntry(74)->m_lines.size(), 2u);
    for (int32_t mode : {3, -1}) {
        hud->mToolTips.AddShopTooltip(mode, shovel);
        EXPECT_EQ(hud->mToolTips.m_toolTipManager.GetEntryCount(), 75u);
        EXPECT_TRUE(hud->mToolTips.m_toolTipLines.empty());
        EXPECT_TRUE(hud->mToolTips.m_toolTipPictures.empty());
    }
}

}  // namespace
