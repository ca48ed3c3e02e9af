#pragma once
// COverviewCertificateTips: the twelve certificate tooltips of the overview.
// For one certificate it stages the content of the shared card "ToolTipCert"
// (title, description, up to four criterion rows with their icon, current
// value, "/" and target, the reward line) and the medal record, then hands
// them to the tooltip manager as one entry whose hot area is the
// certificate's watermark. What a card shows is chosen by the certificate's
// lock state and the medals won, read through overviewcerts (below) when the
// card is built: the card is a snapshot of the overview's opening.
//
// Ownership: the staging lists hold records only while one card is built;
// the tooltip manager's entry owns them afterwards. The widgets are the
// overview's children; a missing one leaves its record without a widget
// (skipped when shown), a watermark that is not an image registers no
// entry. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/interface/tooltips/CToolTipManager.h"

class TWindow;

// The certificate records as the overview reads them (the HUD controller's;
// without a controller, every certificate is locked and every value 0).
namespace overviewcerts {
constexpr int32_t kCount = 12;
bool IsUnlocked(int32_t index);
bool IsMedalDone(int32_t index, const char* medal);
// The unlock requirement of criterion 0 to 3 (0 where the record has none).
int32_t GetUnlockRequirement(int32_t index, int32_t criterion);
// The threshold of a medal ("bronze", "silver", "gold") for criterion 0 to 3.
int32_t GetMedalThreshold(int32_t index, const char* medal, int32_t criterion);
int32_t GetReward(int32_t index, const char* name);
}  // namespace overviewcerts

class COverviewCertificateTips {
public:
    // Builds on the overview window's widgets.
    explicit COverviewCertificateTips(TWindow* overview) : mOverview(overview) {}

    // The builders: each appends one record to its staging list.
    void AddTooltipTitle(const TString& text, const TVec2& position);
    void AddTooltipDescription(int32_t index, const CToolTipMedalRow* medals, const TString& t1, const TString& t2,
                               const TString& t3, const TString& t4, const TString& t5, const TVec2& position);
    void AddTooltipRowTitle(const TString& text, int32_t row, const TVec2& position);
    void AddTooltipIcon(const TString& name, const TVec2& position);
    void AddTooltipCurrentValue(int32_t value, int32_t row, const TVec2& position);
    void AddTooltipSeparator(int32_t row, const TVec2& position);
    void AddTooltipTarget(int32_t index, const CToolTipMedalRow* medals, int32_t row, const TVec2& position);
    void AddTooltipReward(int32_t index, const CToolTipMedalRow* medals, const TVec2& position);

    // Stages the card of certificate 0 to 11 (title, description, rows,
    // reward); nothing for another index.
    void FillPanel(int32_t index, const CToolTipMedalRow* medals);
    // Builds and registers the tooltip of one certificate; the staging
    // lists are empty again afterwards.
    void AddCertificateTooltip(int32_t index, CToolTipManager* manager);

    const CToolTipLines& GetTexts() const { return mTexts; }
    const CToolTipPictures& GetIcons() const { return mIcons; }
    const CToolTipMedalRows& GetMedals() const { return mMedals; }
    // Drops whatever is staged.
    void ClearStaging();

private:
    TWindow* CardWidget(const char* name) const;
    void AddText(TWindow* widget, const TString& text, const TVec2& position);

    TWindow* mOverview;
    CToolTipLines mTexts;
    CToolTipPictures mIcons;
    CToolTipMedalRows mMedals;
};
