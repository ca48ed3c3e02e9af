// Installs the garden interface.
#include "game/interface/InstallInterface.h"

#include "game/interface/certificates/CCertificateWindow.h"
#include "game/interface/certificates/CGuiCertificateLink.h"
#include "game/interface/certificates/CGuiMessageLink.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/hud/CGuiMarkerLink.h"
#include "game/interface/hud/CGuiPointerLink.h"
#include "game/interface/overview/COverviewMainWindow.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/shell/GameMain.h"

// Each certificate record's window type gets the same factory. For example, record 0 is registered
// under "GardCertificate" (from CertificateWindowType).
void InstallInterface() {
    for (int32_t k = 0; k < kCertificateCount; ++k)
        SetGameWindowFactory(CertificateWindowType(k), &CCertificateWindow::Create);
    // The links are function-local statics, so the pointers handed to each Set stay valid for the
    // rest of the program. A repeated call would hand over the same objects again.
    static CGuiHudLink hud;
    static CGuiMessageLink messages;
    static CGuiCertificateLink certificates;
    static CGuiMarkerLink markers;
    static CGuiPointerLink pointer;
    CHudLink::Set(&hud);
    CMessageLink::Set(&messages);
    CCertificateLink::Set(&certificates);
    CMarkerLink::Set(&markers);
    CPointerLink::Set(&pointer);
    // The overview windows are registered by literal name, after the links are set.
    SetGameWindowFactory("OverviewMain", &COverviewMainWindow::Create);
    SetGameWindowFactory("OverviewStat", &COverviewStatWindow::Create);
}
