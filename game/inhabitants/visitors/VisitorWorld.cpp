// The visitors' reads of the garden around them.
#include "game/inhabitants/visitors/VisitorWorld.h"

#include "game/world/commands/CHand.h"
#include "game/world/screen/CGardenTime.h"

namespace visitors {

int32_t Now() { return CGardenTime::Clock(); }

// The garden item the player has lifted to move it.
CItem* TakenItem() { return CHand::Get().item; }

}  // namespace visitors
