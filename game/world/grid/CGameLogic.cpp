// CGameLogic: the controller's life.
#include "game/world/grid/CGameLogic.h"

namespace {
CGameLogic* gLogic = nullptr;
}

CGameLogic* CGameLogic::Instance() {
    if (!gLogic) gLogic = new CGameLogic();
    return gLogic;
}

void CGameLogic::Release() {
    delete gLogic;
    gLogic = nullptr;
}
