// COverviewMainWindow: construction, set-up (remarks, hidden tooltip
// widgets, the twelve certificate tooltips), update and teardown.
#include "game/interface/overview/COverviewMainWindow.h"

#include <new>

#include "engine/ui/TImage.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/overview/OverviewWidgets.h"

using namespace overviewwidgets;

namespace {

// Same names, in the same order, as the medal images the certificate tooltips show.
const char* const kTooltipMedals[] = {"BronzeMedalSmallTooltip", "SilverMedalSmallTooltip", "GoldMedalSmallTooltip"};

// The icon names used by the certificate rows. Hiding them at start leaves them visible only where
// a tooltip places them.
const char* const kRowIconNames[COverviewMainWindow::kRowIcons] = {"IconFlowerSeedShop",
                                                                   "IconBushSeedShop",
                                                                   "IconTreeSeedShop",
                                                                   "IconPlantShop",
                                                                   "IconStatueShop",
                                                                   "IconDecoBuildShop",
                                                                   "IconTrash",
                                                                   "IconRecycleTrash",
                                                                   "IconFlowers",
                                                                   "IconTree",
                                                                   "IconBush",
                                                                   "IconFlowersTypes",
                                                                   "IconTreeTypes",
                                                                   "IconBushTypes",
                                                                   "IconPlantTypes",
                                                                   "IconRoadBlock",
                                                                   "IconStatue",
                                                                   "IconFountain",
                                                                   "IconStatueTypes",
                                                                   "IconFountainTypes",
                                                                   "IconBuildingTypes",
                                                                   "IconTotalVisitors",
                                                                   "IconWeekVisitors",
                                                                   "IconCurrentVisitors",
                                                                   "IconSatisfaction",
                                                                   "IconRecycling",
                                                                   "IconNumberDeadPlants",
                                                                   "IconTrashComplaint",
                                                                   "IconDeadPlantComplaint"};

}  // namespace

// Casting through TWindow* means the void* holds the TWindow base address, so a caller must cast
// it back to TWindow*. The nothrow allocation yields null instead of throwing.
void* COverviewMainWindow::Create() {
    return static_cast<void*>(static_cast<TWindow*>(new (std::nothrow) COverviewMainWindow));
}

// The address of Create is unique to this class, so it serves as the id.
TClassId COverviewMainWindow::ClassId() { return reinterpret_cast<TClassId>(&COverviewMainWindow::Create); }

// mTips only stores the pointer here, so passing the window under construction is allowed.
COverviewMainWindow::COverviewMainWindow() : mTips(this) { mToolTipManager.Init(); }

// Unbinds the script global first, so no script call can reach a half-destroyed window. The HUD
// controller then drops its pointers into this window, and the staging and scrap buttons are
// cleared.
COverviewMainWindow::~COverviewMainWindow() {
    // No script reaches the window any more, nor the controller its widgets
    // (a page that replaced this one keeps its own).
    mGlobals.Clear();
    if (CGUIActionManager* hud = CGUIActionManager::Current()) {
        hud->mOverview.ClearPricePanel(this);
        hud->mOverview.ClearCertificateThumbnails(this);
    }
    mTips.ClearStaging();
    mScraps.Clear();
    // The entries and their records go before the windows they name.
    mToolTipManager.Clear();
}

const char* COverviewMainWindow::GetClassName() const { return "COverviewMainWindow"; }

bool COverviewMainWindow::IsKindOf(TClassId id) const { return id == ClassId() || id == TWindow::ClassId(); }

// The order matters. The global must be bound before a bubble can be clicked, scraps must be
// chosen before Show places them, and the medals and icons must be hidden before the twelve
// tooltips are registered.
void COverviewMainWindow::PostCreate(TWindowStyle* style) {
    if (style) Quel::Window::PostCreate(style);
    StartTimer(8, true, true, false);
    mFrameTimer.Reset();
    mGlobals.Bind("CPP_ScrapID", this, &COverviewMainWindow::OnScrapID);
    ChooseScraps();
    ShowScraps();
    HideTooltipWidgets();
    for (int32_t index = 0; index < overviewcerts::kCount; ++index) AddCertificateTooltip(index);
}

// Invalidates the whole window manager every frame, then advances the timer before the tooltip
// manager reads it, so hovers are timed with this frame's delta.
bool COverviewMainWindow::Update() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    mFrameTimer.Tick();
    mToolTipManager.Update(mFrameTimer);
    return true;
}

void COverviewMainWindow::ChooseScraps() { mScraps.ChooseFromStatistics(); }

void COverviewMainWindow::ShowScraps() { mScraps.Show(TopModal()); }

// `id` is the name of the clicked bubble button, which equals the scrapId of the scrap it shows.
void COverviewMainWindow::OnScrapID(TString id) { mScraps.ShowText(TopModal(), id); }

void COverviewMainWindow::AddCertificateTooltip(int32_t index) { mTips.AddCertificateTooltip(index, &mToolTipManager); }

void COverviewMainWindow::HideTooltipWidgets() {
    for (const char* name : kTooltipMedals) Hide(AsImage(FindIn(this, "MedalTooltip", name)));
    for (const char* name : kRowIconNames) Hide(AsImage(FindIn(this, "IconGroup", name)));
}
