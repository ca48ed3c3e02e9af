/*
 * Keeps the one installed garden link; it is null until Set installs one.
 */
#include "game/shell/TGardenLink.h"

namespace {
TGardenLink* gLink = nullptr;
}

TGardenLink* TGardenLink::Get() { return gLink; }

void TGardenLink::Set(TGardenLink* link) { gLink = link; }
