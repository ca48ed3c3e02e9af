// InstallWorld: what the garden world gives the shell.
#include "game/world/InstallWorld.h"

#include "game/world/items/CItemPlant.h"

void InstallWorld() {
    // The world has no window type of its own yet: the garden screen
    // ("GameWindow") registers here when it joins the world library. The
    // links the world declares (gardener, visitors, animals, HUD) are
    // installed by the libraries that implement them.
    // The plants answer what the factory, the irrigation, the holes and the
    // zones ask of them.
    CItemPlant::InstallHooks();
}
