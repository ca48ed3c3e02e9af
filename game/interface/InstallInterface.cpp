// Installs the garden interface.
#include "game/interface/InstallInterface.h"

#include "game/interface/hud/CGuiHudLink.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/shell/GameMain.h"

void InstallInterface() {
    static CGuiHudLink link;
    CHudLink::Set(&link);
    SetGameWindowFactory("OverviewStat", &COverviewStatWindow::Create);
}
