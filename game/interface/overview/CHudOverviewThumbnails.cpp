// The overview's certificate thumbnails with their best medal, and
// "CPP_InitMainOverview", which fills the thumbnails and the price panel of
// the open overview (the top modal window).
#include "game/interface/overview/CHudOverview.h"

#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "game/interface/certificates/CHudCertificates.h"
#include "game/interface/hud/CHudModes.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "game/world/screen/CGameWindowState.h"

using namespace overviewwidgets;

namespace {

struct Thumbnail {
    const char* button;       // in "CertificateGroup"
    const char* medalSuffix;  // "<Metal>MedalSmall<suffix>" in "MedalThumbsGroup"
};

const Thumbnail kThumbnails[kCertificateCount] = {
    {"CertificateGardening", "CertGard"}, {"AwardFloriculture", "AwardFlo"},
    {"AwardBotanic", "AwardBot"},         {"CertificateLandscapeDesign", "CertLand"},
    {"AwardGardenArts", "AwardGard"},     {"AwardLandscapeDesign", "AwardLand"},
    {"CertificateTourism", "CertTour"},   {"AwardPopularity", "AwardPop"},
    {"AwardQualityServices", "AwardQua"}, {"CertificateAmbiental", "CertAmb"},
    {"AwardRecycling", "AwardRec"},       {"AwardAmbientalPreservation", "AwardPrv"},
};

const char* const kMetals[3] = {"Bronze", "Silver", "Gold"};

// Three thumbnails a row, 119 apart and 86 down; the medal at the card's
// lower right.
int32_t ThumbX(int32_t i) { return 119 * (i % 3); }
int32_t ThumbY(int32_t i) { return 86 * (i / 3); }
int32_t MedalX(int32_t i) { return 235 + 119 * (i % 3); }
int32_t MedalY(int32_t i) { return 51 + 86 * (i / 3); }

TImage* MedalImage(int32_t index, int32_t metal) {
    return AsImage(FindIn(TopModal(), "MedalThumbsGroup",
                          TString(kMetals[metal]) + "MedalSmall" + kThumbnails[index].medalSuffix));
}

}  // namespace

void CHudOverview::PlaceCertificateThumbnails() {
    TWindow* top = TopModal();
    for (int32_t i = 0; i < kCertificateCount; ++i) {
        CCertificateStatus& status = mCertificates.m_certificateStatus[i];
        status.m_thumbButton = AsButton(FindIn(top, "CertificateGroup", kThumbnails[i].button));
        MoveTo(status.m_thumbButton, ThumbX(i), ThumbY(i));
        status.m_medalThumb = MedalImage(i, 0);
        MoveTo(status.m_medalThumb, MedalX(i), MedalY(i));
        Hide(status.m_thumbButton);
    }
    HideMedalThumbnails();
}

void CHudOverview::HideMedalThumbnails() {
    for (int32_t i = 0; i < kCertificateCount; ++i)
        for (int32_t metal = 0; metal < 3; ++metal) Hide(MedalImage(i, metal));
}

void CHudOverview::ShowCertificateThumbnails() {
    for (int32_t i = 0; i < kCertificateCount; ++i) {
        CCertificateStatus& status = mCertificates.m_certificateStatus[i];
        if (!status.m_unlocked) continue;
        Show(status.m_thumbButton);
        const int32_t best = mCertificates.IsMedalAwarded(i, "gold")     ? 2
                             : mCertificates.IsMedalAwarded(i, "silver") ? 1
                                                                         : -1;
        if (best > 0) {
            status.m_medalThumb = MedalImage(i, best);
            MoveTo(status.m_medalThumb, MedalX(i), MedalY(i));
            Show(status.m_medalThumb);
        } else if (mCertificates.IsMedalAwarded(i, "bronze")) {
            Show(status.m_medalThumb);
        } else {
            Hide(status.m_medalThumb);
        }
    }
}

void CHudOverview::ClearCertificateThumbnails(const TWindow* page) {
    for (CCertificateStatus& status : mCertificates.m_certificateStatus) {
        if (IsInside(status.m_thumbButton, page)) status.m_thumbButton = nullptr;
        if (IsInside(status.m_medalThumb, page)) status.m_medalThumb = nullptr;
    }
}

void CHudOverview::CPP_InitMainOverview() {
    // The garden leaves drag and delete mode even when nothing is shown.
    if (CGameWindowState* garden = CGameWindowState::Instance()) garden->CancelDragAndDelete();
    // The plain pointer over the overview and the pages it opens; the
    // garden's tool cursor comes back with the garden's next update.
    mModes.ResetCursor();
    ShowOverviewPrices();
    m_overviewOpen = 1;
    LayoutPricePanel();
    PlaceCertificateThumbnails();
    ShowCertificateThumbnails();
}
