// Installs the garden interface.
#include "game/interface/InstallInterface.h"

#include "game/interface/hud/CGuiHudLink.h"

void InstallInterface() {
    static CGuiHudLink link;
    CHudLink::Set(&link);
}
