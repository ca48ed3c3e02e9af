#pragma once
// CGuiCertificateLink: the certificate link of game/world, answered by the
// HUD controller's certificates while a controller lives; while none does,
// nothing is evaluated and every flag reads false. InstallInterface
// installs it for the whole program. Main thread only.
#include "game/world/links/CCertificateLink.h"

class CGuiCertificateLink final : public CCertificateLink {
public:
    void EvaluateCertificates() override;
    bool AreMedalCriteriaReached(int32_t certificate, TString medal) override;
    bool IsMedalDone(int32_t certificate, TString medal) override;
    bool IsMedalAwarded(int32_t certificate, TString medal) override;
    void SetMedalCriteriaReached(int32_t certificate, TString medal, bool on) override;
    void SetMedalDone(int32_t certificate, TString medal, bool on) override;
    void SetMedalAwarded(int32_t certificate, TString medal, bool on) override;
};
