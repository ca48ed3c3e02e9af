// The certificate link's answers from the controller that lives.
#include "game/interface/certificates/CGuiCertificateLink.h"

#include "game/interface/hud/CGUIActionManager.h"

void CGuiCertificateLink::EvaluateCertificates() {
    // Each method finds the live controller through CGUIActionManager::Current and forwards the
    // call to it. With no controller, setters do nothing and queries read false.
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMessages.EvaluateCertificates();
}

bool CGuiCertificateLink::AreMedalCriteriaReached(int32_t certificate, TString medal) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    // Medal names arrive as TString and are passed on as their C string.
    return hud && hud->mCertificates.AreMedalCriteriaReached(certificate, medal.CStr());
}

bool CGuiCertificateLink::IsMedalDone(int32_t certificate, TString medal) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mCertificates.IsMedalDone(certificate, medal.CStr());
}

bool CGuiCertificateLink::IsMedalAwarded(int32_t certificate, TString medal) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mCertificates.IsMedalAwarded(certificate, medal.CStr());
}

// The setters write the controller's records directly; a call made while no controller lives is
// dropped, not kept.
void CGuiCertificateLink::SetMedalCriteriaReached(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mCertificates.SetMedalCriteriaReached(certificate, medal.CStr(), on);
}

void CGuiCertificateLink::SetMedalDone(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mCertificates.SetMedalDone(certificate, medal.CStr(), on);
}

void CGuiCertificateLink::SetMedalAwarded(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mCertificates.SetMedalAwarded(certificate, medal.CStr(), on);
}
