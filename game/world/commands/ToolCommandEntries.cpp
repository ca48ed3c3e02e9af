// The controller's and the queue's entries into the gardener's tool
// commands: CGameLogic::CanActOnCell and HandleToolClick, and
// CPlayerActionManager::BuildCommand, under the names the rest of the world
// and the tests know. They live here, with the commands they hand the click
// to, so that the controller and the queue include nothing of the commands.
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/screen/CGameWindowState.h"

bool CGameLogic::CanActOnCell(CMapCell* grid, CMapCell* cell) {
    (void)grid;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !cell) return false;
    return commands::CheckToolCell(*garden, cell, IsGardenerOnPointerCell()).ok;
}

bool CGameLogic::HandleToolClick(CMapCell* clicked, CMapCell* grid, int32_t wx, int32_t wy) {
    CGameWindowState* garden = CGameWindowState::Instance();
    return garden && commands::ToolClick(*garden, clicked, grid, wx, wy);
}

bool CPlayerActionManager::BuildCommand(CMapCell* grid) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !grid || !targetCell) return false;
    const commands::CToolClick click =
        commands::ReadToolClick(grid, targetCell, lastRecord, CGameLogic::Instance()->IsGardenerOnPointerCell());
    commands::RunToolCommand(*garden, commands::ChooseToolCommand(*garden, click));
    return true;
}
