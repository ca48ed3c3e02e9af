// CActionSow and CActionRoad: the waits for the sowing and building clips
// that follow CActionBuild; a tool used up by the step goes with the clip.
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/items/CItemTool.h"

using namespace gardener;

namespace {

void WaitForClip(CGardenerBase* gardener) {
    CPlayer* player = AsPlayer(gardener);
    if (player && !player->IsAnimationFinished()) return;
    const CItem* tool = Carried(player);
    if (tool && tool->state == CItemTool::kEmpty) DiscardCarried(player);
    FinishTask(player);
}

}  // namespace

bool CActionSow::Execute(CGardenerBase* gardener, CMapCell*) {
    WaitForClip(gardener);
    return true;
}

bool CActionRoad::Execute(CGardenerBase* gardener, CMapCell*) {
    WaitForClip(gardener);
    return true;
}
