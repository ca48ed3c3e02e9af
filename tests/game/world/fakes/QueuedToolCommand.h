#pragma once
// Queues the command a click becomes, as the tool click does once the
// queue's click (clickPos, targetCell, lastRecord) is set: for fixtures
// that set that click themselves.
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"

namespace worldtest {

inline void QueueToolCommand(CGameWindowState& garden, CMapCell* grid) {
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const commands::CToolClick click = commands::ReadToolClick(grid, queue->targetCell, queue->lastRecord,
                                                               CGameLogic::Instance()->IsGardenerOnPointerCell());
    commands::RunToolCommand(garden, commands::ChooseToolCommand(garden, click));
}

}  // namespace worldtest
