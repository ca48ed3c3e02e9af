// The visitors' reads of the garden around them.
#include "game/inhabitants/visitors/VisitorWorld.h"

#include "game/world/links/CHudLink.h"
#include "game/world/screen/CGardenTime.h"

namespace visitors {

int32_t Now() { return CGardenTime::Clock(); }

CItem* TakenItem() {
    CHudLink* hud = CHudLink::Get();
    return hud ? hud->GetHandItem().item : nullptr;
}

}  // namespace visitors
