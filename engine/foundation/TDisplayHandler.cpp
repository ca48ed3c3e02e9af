#include "engine/foundation/TDisplayHandler.h"

// The display back end's handler once it exists (TDisplayLink.cpp).
TDisplayHandler* GetPlatformDataLink();

namespace {
TDisplayHandler* gDisplayHandler = nullptr;
}  // namespace

TDisplayHandler* TDisplayHandler::Get() { return gDisplayHandler ? gDisplayHandler : GetPlatformDataLink(); }

void TDisplayHandler::Set(TDisplayHandler* handler) { gDisplayHandler = handler; }
