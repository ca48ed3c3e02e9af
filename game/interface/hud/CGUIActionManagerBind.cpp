// Binding the HUD controller to the garden window's widgets: the shop
// slots, the widgets hidden at the start; and the controller's Lua
// functions, bound to the part that owns each.
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"

namespace {

using hudwidgets::FindButton;
using hudwidgets::FindImage;
using hudwidgets::Hide;

// The pictures hidden first, in "ToolImageGroup".
const char* const kHiddenPictures[] = {
    "ShovelImg",
    "WateringImg",
    "SqueegeImg",
    "GarbageImg",
    "BrickImg",
    "SeedGrassImg",
    "SeedAfricanlilyImg",
    "SeedDaisyImg",
    "SeedLupinImg",
    "SeedNarcissusImg",
    "SeedRoseImg",
    "SeedSunflowerImg",
    "SeedTulipImg",
    "SeedZantedeschiaImg",
    "SeedBushImg",
    "SeedBushFernImg",
    "SeedBushHostaImg",
    "SproutCedarImg",
    "SproutPalmImg",
    "SproutElmImg",
    "SproutJacarandaImg",
    "SproutMapleImg",
    "IrrigatiorImg",
    "WellImg",
    "TrashImg",
    "TrashRecycleImg",
    "BenchImg",
    "StatueBearImg",
    "StatueLionImg",
    "StatuePeasantImg",
    "FountainSmallImg",
    "FountainDolphinImg",
    "LemonadeImg",
    "HotDogImg",
    "ToyImg",
    "TshirtImg",
};
// The tooltip icons, in "ToolIconGroup".
const char* const kHiddenIcons[] = {
    "ShovelIcon",
    "BrickIcon",
    "SqueegeIcon",
    "GarbageIcon",
    "WateringIcon",
    "FlowerDaisyIcon",
    "FlowerLupinIcon",
    "FlowerAfricanlilyIcon",
    "FlowerNarcissusIcon",
    "FlowerRoseIcon",
    "FlowerSunflowerIcon",
    "FlowerTulipsIcon",
    "FlowerZantedeschiaIcon",
    "GrassIcon",
    "BushIcon",
    "BushFernIcon",
    "BushHostaIcon",
    "TreeFieldIcon",
    "TreePalmIcon",
    "TreeCedarIcon",
    "TreeSunsetIcon",
    "TreeJacarandaIcon",
    "TrashIcon",
    "RecycleTrashgIcon",
    "IrrigationIcon",
    "BenchIcon",
    "HotDogIcon",
    "LemonadeIcon",
    "TShirtIcon",
    "ToyIcon",
    "StatueLionIcon",
    "StatueBearIcon",
    "StatuePeasantIcon",
    "SmallFountainIcon",
    "DolphinFountainIcon",
};
// The new-item message icons, in "ToolIconMsgGroup".
const char* const kHiddenMessageIcons[] = {
    "ShovelIconMsg",           "SqueegeIconMsg",       "GarbageBagIconMsg",    "SeedBushIconMsg",
    "SeedBushFernIconMsg",     "SeedBushHostaIconMsg", "SeedLilyIconMsg",      "SeedNarcissusIconMsg",
    "SeedTulipIconMsg",        "SeedLupinIconMsg",     "SeedSunflowerIconMsg", "SeedRoseIconMsg",
    "SeedZantedeschiaIconMsg", "TreePalmIconMsg",      "TreeElmIconMsg",       "TreeCedarIconMsg",
    "TreeRedIconMsg",          "TreeJacarandaIconMsg", "StatueBearIconMsg",    "StatueLionIconMsg",
    "StatuePeasantIconMsg",    "SmallFountainIconMsg", "BigFountainIconMsg",   "LemonadeIconMsg",
    "HotDogIconMsg",           "ToyIconMsg",           "TShirtIconMsg",        "BenchIconMsg",
    "TrashCanIconMsg",         "IrrigatorIconMsg",     "RecycleCanIconMsg",
};
// The certificate and award message icons, in "CertIconMsgGroup".
const char* const kHiddenCertificateIcons[] = {
    "CertGardIconMsg", "AwardBotIconMsg", "AwardFlorIconMsg", "CertLandIconMsg", "AwardLandIconMsg", "AwardGardIconMsg",
    "CertTourIconMsg", "AwardPopIconMsg", "AwardQuaIconMsg",  "CertAmbIconMsg",  "AwardRecIconMsg",  "AwardAmbIconMsg",
};
const char* const kHiddenMedals[] = {"BronzeMedalSmall", "SilverMedalSmall", "GoldMedalSmall"};

TString NewItemButton(int32_t n) { return TString::Format("NewShopItemButton0%d", int(n)); }

TString NewItemButton2(int32_t n) { return TString::Format("NewShopItemButton0%d_2", int(n)); }

template <size_t N>
void HideImages(const char* group, const char* const (&names)[N]) {
    for (const char* name : names) Hide(FindImage(group, name));
}

}  // namespace

void CGUIActionManager::BindWidgets() {
    // A second binding: the tooltip entries of the earlier garden window go
    // first, so that none points into it.
    mToolTips.m_toolTipManager.Clear();
    mToolTips.m_toolTipLines.clear();
    mToolTips.m_toolTipPictures.clear();
    mToolTips.m_toolTipExtras.clear();

    const auto rows = catalogue::ShopItems();
    // 1-2. Pictures.
    HideImages("ToolImageGroup", kHiddenPictures);
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        CatalogueSlot(i)->m_image = FindImage("ToolImageGroup", TString(rows[i].stem) + "Img");
    // 3-4. First buttons, stored then hidden by fresh look-ups.
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        CatalogueSlot(i)->m_button = FindButton("ToolGroup", TString(rows[i].stem) + "Button");
    for (int32_t n = 1; n <= kNewItemSlotCount; ++n)
        m_newItemSlots[n - 1]->m_button = FindButton("NewShop", NewItemButton(n));
    for (int32_t i = 0; i < kCatalogueSize; ++i) Hide(FindButton("ToolGroup", TString(rows[i].stem) + "Button"));
    for (int32_t n = 1; n <= kNewItemSlotCount; ++n) Hide(FindButton("NewShop", NewItemButton(n)));
    // 5-6. Second buttons.
    for (int32_t i = 0; i < kCatalogueSize; ++i)
        CatalogueSlot(i)->m_button2 = FindButton("ToolGroup2", TString(rows[i].stem) + "Button2");
    for (int32_t n = 1; n <= kNewItemSlotCount; ++n)
        m_newItemSlots[n - 1]->m_button2 = FindButton("NewShop", NewItemButton2(n));
    for (int32_t i = 0; i < kCatalogueSize; ++i) Hide(FindButton("ToolGroup2", TString(rows[i].stem) + "Button2"));
    for (int32_t n = 1; n <= kNewItemSlotCount; ++n) Hide(FindButton("NewShop", NewItemButton2(n)));
    // 7. Badges: not offered, their widgets hidden; m_seen stays.
    for (CShopSlot* slot : m_newItemSlots) {
        slot->m_unlocked = 0;
        Hide(slot->m_button);
        Hide(slot->m_image);
        Hide(slot->m_button2);
    }
    // 8-9. The catalogue closed, the kiosks unavailable.
    HideShopSlots(false);
    for (uint8_t& kiosk : m_kioskAvailable) kiosk = 0;
    // 10. Each item in the binding order: its start flags, name, own binding
    // and its two shop tooltips.
    for (int32_t order = 1; order <= kCatalogueSize; ++order) {
        for (int32_t i = 0; i < kCatalogueSize; ++i) {
            if (rows[i].order != order) continue;
            CShopSlot* slot = CatalogueSlot(i);
            slot->m_unlocked = slot->m_seen = rows[i].start ? 1 : 0;
            slot->SetName(rows[i].name);
            slot->Bind();
            mToolTips.AddShopTooltip(0, slot);
            mToolTips.AddShopTooltip(1, slot);
        }
    }
    // 11-14. Icons and medals.
    HideImages("ToolIconGroup", kHiddenIcons);
    HideImages("ToolIconMsgGroup", kHiddenMessageIcons);
    HideImages("CertIconMsgGroup", kHiddenCertificateIcons);
    HideImages("MedalGroup", kHiddenMedals);
}

void CGUIActionManager::HideShopSlots(bool flag) {
    for (int32_t i = 0; i < kCatalogueSize; ++i) {
        CShopSlot* slot = CatalogueSlot(i);
        if (!slot) continue;
        slot->m_unlocked = slot->m_seen = flag ? 1 : 0;
        Hide(slot->m_button);
        Hide(slot->m_button2);
        Hide(slot->m_image);
    }
}

void CGUIActionManager::RegisterLuaFunctions() {
    // A second registration replaces the first set.
    mGlobals = std::make_unique<TWindowGlobals>();
    mGlobals->Bind("CPP_SetBuyMode", this, &CGUIActionManager::CPP_SetBuyMode);
    mGlobals->Bind("CPP_SetPlacingBench", this, &CGUIActionManager::CPP_SetPlacingBench);
    mGlobals->Bind("CPP_EnableToolTipManager", &mToolTips, &CHudToolTips::CPP_EnableToolTipManager);
    mGlobals->Bind("CPP_SetStatisticsOn", this, &CGUIActionManager::CPP_SetStatisticsOn);
    mGlobals->Bind("CPP_SetOverviewState", &mOverview, &CHudOverview::CPP_SetOverviewState);
    mGlobals->Bind("CPP_BuyItem", this, &CGUIActionManager::CPP_BuyItem);
    mGlobals->Bind("CPP_StateDelete", this, &CGUIActionManager::CPP_StateDelete);
    mGlobals->Bind("CPP_StateDrag", this, &CGUIActionManager::CPP_StateDrag);
    mGlobals->Bind("CPP_ShowShop", this, &CGUIActionManager::CPP_ShowShop);
    mGlobals->Bind("CPP_ShowOverviewMain", this, &CGUIActionManager::CPP_ShowOverviewMain);
    mGlobals->Bind("CPP_HideBenchOrientation", this, &CGUIActionManager::CPP_HideBenchOrientation);
    mGlobals->Bind("CPP_CloseDialogBox", this, &CGUIActionManager::CPP_CloseDialogBox);
    mGlobals->Bind("CPP_SetupSkipWindow", this, &CGUIActionManager::CPP_SetupSkipWindow);
    mGlobals->Bind("CPP_VerifyCongratulationsWindow", this, &CGUIActionManager::CPP_VerifyCongratulationsWindow);
    mGlobals->Bind("CPP_IncreaseShopIndex", this, &CGUIActionManager::CPP_IncreaseShopIndex);
    mGlobals->Bind("CPP_DecreaseShopIndex", this, &CGUIActionManager::CPP_DecreaseShopIndex);
    mGlobals->Bind("CPP_IncreaseShopIndexFF", this, &CGUIActionManager::CPP_IncreaseShopIndexFF);
    mGlobals->Bind("CPP_DecreaseShopIndexFF", this, &CGUIActionManager::CPP_DecreaseShopIndexFF);
    mGlobals->Bind("CPP_ToolTipManager", &mToolTips, &CHudToolTips::CPP_ToolTipManager);
    mGlobals->Bind("CPP_InitStatOverview", this, &CGUIActionManager::CPP_InitStatOverview);
    mGlobals->Bind("CPP_IncreaseOverviewPrice", &mOverview, &CHudOverview::CPP_IncreaseOverviewPrice);
    mGlobals->Bind("CPP_DecreaseOverviewPrice", &mOverview, &CHudOverview::CPP_DecreaseOverviewPrice);
    mGlobals->Bind("CPP_InitMainOverview", &mOverview, &CHudOverview::CPP_InitMainOverview);
    mGlobals->Bind("CPP_InitCertificate", this, &CGUIActionManager::CPP_InitCertificate);
}
