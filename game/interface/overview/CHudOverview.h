#pragma once
// CHudOverview: the HUD controller's share of the overview (the modal
// window the tool bar opens): the price panel of the entrance ticket and
// the four stands' goods, the certificate thumbnails with their best medal,
// and the Lua functions the overview's script calls.
//
// Owned by CGUIActionManager (one per garden), which gives it the sale
// prices, the stands on offer, the certificate records and the cursor's
// reset (CHudModes). It holds
// the overview's widgets only while the overview is open (forgotten when
// it closes). Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "game/interface/hud/CHudPart.h"
#include "game/world/CNamedValue.h"

class CHudCertificates;
class CHudModes;
class TButton;
class TWindow;
class TWindowGlobals;

class CHudOverview : private CHudPart {
public:
    CHudOverview(std::vector<CNamedValue>& salePrices, const uint8_t (&kioskAvailable)[4],
                 CHudCertificates& certificates, CHudModes& modes)
        : mSalePrices(salePrices), mKioskAvailable(kioskAvailable), mCertificates(certificates), mModes(modes) {}

    // Binds its "CPP_" functions into the controller's globals.
    void BindLuaFunctions(TWindowGlobals& globals);

    // "CPP_SetOverviewState": whether the overview is open.
    void CPP_SetOverviewState(bool on) { m_overviewOpen = on; }
    // The price panel: the prices into the overview's texts and the
    // visitors' ticket wish recomputed; the rows of the available stands
    // laid out; a price one step up (to 20 at most) or down (to 0 at least),
    // a name that is no good logged and nothing changed; the panel's buttons
    // forgotten when the overview closes (only those inside the closing
    // page, all without one).
    void ShowOverviewPrices();
    void LayoutPricePanel();
    void CPP_IncreaseOverviewPrice(TString name);
    void CPP_DecreaseOverviewPrice(TString name);
    void ClearPricePanel(const TWindow* page = nullptr);
    // The thumbnails: bound, placed and hidden with their bronze medal
    // placed; all 36 medal images hidden; the unlocked ones shown with their
    // best medal; forgotten when the overview closes (as the panel's
    // buttons). "CPP_InitMainOverview" runs them with the price panel once
    // the overview exists.
    void PlaceCertificateThumbnails();
    void HideMedalThumbnails();
    void ShowCertificateThumbnails();
    void ClearCertificateThumbnails(const TWindow* page = nullptr);
    void CPP_InitMainOverview();

    uint8_t m_overviewOpen = 0;
    // The price panel's label, increase and decrease buttons.
    TButton* m_priceButtons[12] = {};

private:
    std::vector<CNamedValue>& mSalePrices;
    const uint8_t (&mKioskAvailable)[4];
    CHudCertificates& mCertificates;
    CHudModes& mModes;
};
