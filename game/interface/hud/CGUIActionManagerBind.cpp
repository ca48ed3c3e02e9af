// Binding the HUD controller to the garden window's widgets: the shop's
// slots (its part binds them), the widgets hidden at the start; and the
// controller's Lua functions, bound to the part that owns each.
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"

namespace {

using hudwidgets::FindButton;
using hudwidgets::FindImage;
using hudwidgets::Hide;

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

    // 1-10. The shop's slots, then the kiosks unavailable.
    mShop.BindSlots();
    for (uint8_t& kiosk : m_kioskAvailable) kiosk = 0;
    // 11-14. Icons and medals.
    HideImages("ToolIconGroup", kHiddenIcons);
    HideImages("ToolIconMsgGroup", kHiddenMessageIcons);
    HideImages("CertIconMsgGroup", kHiddenCertificateIcons);
    HideImages("MedalGroup", kHiddenMedals);
}

void CGUIActionManager::RegisterLuaFunctions() {
    // A second registration replaces the first set.
    mGlobals = std::make_unique<TWindowGlobals>();
    // The parts' own functions first, then the controller's.
    mShop.BindLuaFunctions(*mGlobals);
    mHand.BindLuaFunctions(*mGlobals);
    mToolTips.BindLuaFunctions(*mGlobals);
    mOverview.BindLuaFunctions(*mGlobals);
    mGlobals->Bind("CPP_StateDelete", this, &CGUIActionManager::CPP_StateDelete);
    mGlobals->Bind("CPP_StateDrag", this, &CGUIActionManager::CPP_StateDrag);
    mGlobals->Bind("CPP_ShowOverviewMain", this, &CGUIActionManager::CPP_ShowOverviewMain);
    mGlobals->Bind("CPP_CloseDialogBox", this, &CGUIActionManager::CPP_CloseDialogBox);
    mGlobals->Bind("CPP_SetupSkipWindow", this, &CGUIActionManager::CPP_SetupSkipWindow);
    mGlobals->Bind("CPP_VerifyCongratulationsWindow", this, &CGUIActionManager::CPP_VerifyCongratulationsWindow);
    mGlobals->Bind("CPP_InitStatOverview", this, &CGUIActionManager::CPP_InitStatOverview);
    mGlobals->Bind("CPP_InitCertificate", this, &CGUIActionManager::CPP_InitCertificate);
}
