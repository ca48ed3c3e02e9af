// CChooseDigDrop: the dig-or-drop question and its four script functions.
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"

using namespace gardener;

namespace {

// Screen point of a world point, truncated.
TVec2 ScreenPoint(float x, float y) {
    const TVec2 screen = CCamera::WorldToScreen(TVec2(x, y));
    return TVec2(float(int32_t(screen.x)), float(int32_t(screen.y)));
}

}  // namespace

bool CChooseDigDrop::Execute(CGardenerBase* gardener, CMapCell*) {
    CPlayerActionManager* queue = Queue();
    CHudLink* hud = CHudLink::Get();
    CPlayer* player = AsPlayer(gardener);
    queue->stopRequested = false;
    if (!open) {
        shown = hud && hud->ShowDigDropChoice(gardener);
    } else {
        // The buttons follow the gardener while the camera scrolls.
        CGameWindowState* garden = CGameWindowState::Instance();
        if (hud && player && garden && garden->view.moving) {
            const TVec2 at = player->GetSpritePosition();
            hud->MoveChoiceButtons(ScreenPoint(at.x - 57.7f, at.y - 40.2f), ScreenPoint(at.x + 15.2f, at.y - 40.2f));
        }
    }
    if (shown && !open) {
        open = true;
        if (hud) hud->SetChoiceAnimating(false);
        queue->recordStarted = false;
        if (player) player->action = CPlayer::kStand;
    }
    return true;
}

void CChooseDigDrop::Close() {
    shown = false;
    open = false;
    if (CHudLink* hud = CHudLink::Get()) hud->SetChoiceAnimating(false);
}

void CChooseDigDrop::LeaveToWait() {
    CPlayerActionManager* queue = Queue();
    PathFailure() = true;
    if (!queue->records.empty() && !queue->stopRequested) CGameLogic::Instance()->cancelQueueRequested = true;
}

bool CChooseDigDrop::Dig() {
    if (!open) return false;
    Close();
    Queue()->ChangeState(CActionBuild::Instance());
    if (CHudLink* hud = CHudLink::Get()) hud->CloseDigDropChoice();
    return true;
}

bool CChooseDigDrop::Cancel() {
    if (!open) return false;
    Close();
    Queue()->ChangeState(CActionWait::Instance());
    if (CHudLink* hud = CHudLink::Get()) hud->CloseDigDropChoice();
    LeaveToWait();
    return true;
}

bool CChooseDigDrop::Drop() {
    if (!open) return false;
    CPlayerActionManager* queue = Queue();
    CGameWindowState* garden = CGameWindowState::Instance();
    // The shovel goes into the cell the gardener stands in: that cell must
    // take it.
    const CMapCell* cell = GardenerCell(AsPlayer(queue->gardener));
    bool allowed = false;
    if (cell && (!garden || !garden->tutorial.on || garden->GetTutorialStep() == "HowToPlay")) {
        const CItem* top = cell->GetItem(0);
        allowed = !cell->item2 && (!top || (top->classCode == CItem::kHole && top->category != kDugUpHole) ||
                                   top->id == kRoad || top->id == kHighGrass);
    }
    CHudLink* hud = CHudLink::Get();
    if (!allowed) {
        if (hud && !hud->IsWarningShown()) {
            hud->SetWarningShown(true);
            hud->SetWarningKey("NoActionYet");
        }
        return false;
    }
    Close();
    queue->ChangeState(CActionDrop::Instance());
    if (hud) hud->CloseDigDropChoice();
    LeaveToWait();
    return true;
}
