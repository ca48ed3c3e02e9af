#pragma once
// COverviewMainWindow: the certificates-and-awards overview ("OverviewMain"),
// a modal window made by "scripts/overview_main.lua". PostCreate takes one
// snapshot of the garden: the visitor remarks (up to four bubbles, whose
// text "CPP_ScrapID" shows), the 29 row icons and three tooltip medals
// hidden, and one tooltip entry per certificate on its watermark. The
// thumbnails and the price panel are the HUD controller's, filled when the
// script calls "CPP_InitMainOverview".
//
// Life: the window tree owns the window and deletes it when the overview
// closes (or its page is swapped for the statistics). The destructor takes
// "CPP_ScrapID" away (the global becomes nil; a function a script kept
// raises a Lua error instead of reaching the freed window) and makes the
// controller forget the overview's price buttons, thumbnails and medals.
// The tooltip manager owns the entries and their records. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowGlobals.h"
#include "game/interface/overview/COverviewCertificateTips.h"
#include "game/interface/overview/COverviewScraps.h"
#include "game/interface/tooltips/CToolTipManager.h"
#include "game/shell/QuelWindow.h"

class COverviewMainWindow : public Quel::Window {
public:
    static constexpr int32_t kRowIcons = 29;

    // The factory of "OverviewMain"; also the class id. Null when the
    // window cannot be allocated.
    static void* Create();
    static TClassId ClassId();

    COverviewMainWindow();
    ~COverviewMainWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void PostCreate(TWindowStyle* style) override;
    // Draws nothing of its own: the widgets draw themselves.
    void Draw() override {}
    bool Update() override;

    // The remarks: chosen from the statistics page's levels, shown on the
    // bubbles of the top modal window's "ScrapGroup"; a click shows the
    // text of the scrap on that button ("CPP_ScrapID").
    void ChooseScraps();
    void ShowScraps();
    void OnScrapID(TString id);
    // Builds and registers the tooltip of certificate 0 to 11 (another
    // index registers nothing).
    void AddCertificateTooltip(int32_t index);

    const CToolTipManager& GetToolTips() const { return mToolTipManager; }
    const COverviewScraps& GetScraps() const { return mScraps; }
    const COverviewCertificateTips& GetTips() const { return mTips; }

private:
    // The three tooltip medals and the 29 row icons start hidden.
    void HideTooltipWidgets();

    TFrameTimer mFrameTimer;
    CToolTipManager mToolTipManager;
    COverviewCertificateTips mTips;
    COverviewScraps mScraps;
    TWindowGlobals mGlobals;
};
