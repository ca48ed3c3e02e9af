// InstallWorld: what the garden world gives the shell.
#include "game/world/InstallWorld.h"

#include "game/shell/GameMain.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/CGameWindow.h"

void InstallWorld() {
    // The garden screen. The links the world declares (gardener, visitors,
    // animals, HUD) are installed by the libraries that implement them; the
    // screen installs the shell's garden link and garden view while it lives.
    SetGameWindowFactory("GameWindow", &CGameWindow::Create);
    // The plants answer what the factory, the irrigation, the holes and the
    // zones ask of them.
    CItemPlant::InstallHooks();
}
