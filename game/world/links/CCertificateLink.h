#pragma once
// CCertificateLink: what the garden world asks of the HUD's certificates
// (twelve records with bronze, silver and gold medals), which live in
// game/interface. The interface implements it and InstallInterface installs
// it; tests install recording fakes. While none is installed no certificate
// is evaluated, every flag reads false and every setter is skipped. The
// HUD link's Reset ends the controller behind it. Set does not take
// ownership. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "game/world/links/TLinkSlot.h"

// Certificate medal names.
constexpr const char* kMedalBronze = "bronze";
constexpr const char* kMedalSilver = "silver";
constexpr const char* kMedalGold = "gold";
constexpr int32_t kCertificateCount = 12;

class CCertificateLink : public TLinkSlot<CCertificateLink> {
public:
    // Certificates and awards, run by the tick while the tutorial is off.
    virtual void EvaluateCertificates() = 0;
    // Certificates (index 0 to 11) and their medals ("bronze", "silver", "gold").
    virtual bool AreMedalCriteriaReached(int32_t certificate, TString medal) = 0;
    virtual bool IsMedalDone(int32_t certificate, TString medal) = 0;
    virtual bool IsMedalAwarded(int32_t certificate, TString medal) = 0;
    virtual void SetMedalCriteriaReached(int32_t certificate, TString medal, bool on) = 0;
    virtual void SetMedalDone(int32_t certificate, TString medal, bool on) = 0;
    virtual void SetMedalAwarded(int32_t certificate, TString medal, bool on) = 0;
};
