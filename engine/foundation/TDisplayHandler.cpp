#include "engine/foundation/TDisplayHandler.h"

namespace {
TDisplayHandler* gDisplayHandler = nullptr;
}  // namespace

TDisplayHandler* TDisplayHandler::Get() { return gDisplayHandler; }

void TDisplayHandler::Set(TDisplayHandler* handler) { gDisplayHandler = handler; }
