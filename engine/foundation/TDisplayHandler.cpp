/*
 * Keeps the process-wide display handler. Get answers the one given to Set; otherwise it asks the
 * default provider on each call, so a handler that appears later is still found.
 */
#include "engine/foundation/TDisplayHandler.h"

namespace {
TDisplayHandler* gDisplayHandler = nullptr;
TDisplayHandler* (*gDefaultProvider)() = nullptr;
}  // namespace

TDisplayHandler* TDisplayHandler::Get() {
    if (gDisplayHandler) return gDisplayHandler;
    return gDefaultProvider ? gDefaultProvider() : nullptr;
}

void TDisplayHandler::Set(TDisplayHandler* handler) { gDisplayHandler = handler; }

void TDisplayHandler::SetDefault(TDisplayHandler* (*provider)()) { gDefaultProvider = provider; }
