// The visitors' reads of the garden around them.
#include "game/inhabitants/visitors/VisitorWorld.h"

#include "game/world/commands/CHand.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace visitors {

int32_t Now() { return CGardenTime::Clock(); }

// The garden item the player has lifted to move it.
CItem* TakenItem() { return CHand::Get().item; }

bool TutorialRunning() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    return garden && garden->tutorial.on;
}

bool IsBrokenBuilding(const CItem* item) {
    const auto* building = dynamic_cast<const CItemBuild*>(item);
    return building && building->broken;
}

}  // namespace visitors
