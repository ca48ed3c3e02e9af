// The installed links of the garden world (none until installed).
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CCertificateLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorLink.h"

namespace {
// Each pointer starts null, so every Get below answers null until Set installs a link; nothing
// here owns or deletes what it points to.
CGardenerLink* gGardenerLink = nullptr;
CVisitorLink* gVisitorLink = nullptr;
CAnimalLink* gAnimalLink = nullptr;
CHudLink* gHudLink = nullptr;
CMessageLink* gMessageLink = nullptr;
CCertificateLink* gCertificateLink = nullptr;
CMarkerLink* gMarkerLink = nullptr;
CPointerLink* gPointerLink = nullptr;
}  // namespace

// Set overwrites the installed link without deleting it, and passing null uninstalls it, so Get
// answers null again.
CGardenerLink* CGardenerLink::Get() { return gGardenerLink; }
void CGardenerLink::Set(CGardenerLink* link) { gGardenerLink = link; }

// Get and Set read and write only this file's pointer, with no lock, so both belong on the main
// thread.
CVisitorLink* CVisitorLink::Get() { return gVisitorLink; }
void CVisitorLink::Set(CVisitorLink* link) { gVisitorLink = link; }

CAnimalLink* CAnimalLink::Get() { return gAnimalLink; }
void CAnimalLink::Set(CAnimalLink* link) { gAnimalLink = link; }

CHudLink* CHudLink::Get() { return gHudLink; }
void CHudLink::Set(CHudLink* link) { gHudLink = link; }

CMessageLink* CMessageLink::Get() { return gMessageLink; }
void CMessageLink::Set(CMessageLink* link) { gMessageLink = link; }

CCertificateLink* CCertificateLink::Get() { return gCertificateLink; }
void CCertificateLink::Set(CCertificateLink* link) { gCertificateLink = link; }

CMarkerLink* CMarkerLink::Get() { return gMarkerLink; }
void CMarkerLink::Set(CMarkerLink* link) { gMarkerLink = link; }

CPointerLink* CPointerLink::Get() { return gPointerLink; }
void CPointerLink::Set(CPointerLink* link) { gPointerLink = link; }
