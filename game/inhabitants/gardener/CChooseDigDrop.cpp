// CChooseDigDrop: the dig-or-drop question and its four script functions.
#include "engine/foundation/TLog.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/TutorialGates.h"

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
    CPointerLink* pointer = CPointerLink::Get();
    CPlayer* player = AsPlayer(gardener);
    queue->stopRequested = false;
    if (!open) {
        shown = pointer && pointer->ShowDigDropChoice(gardener);
    } else {
        // The buttons follow the gardener while the camera scrolls.
        CGameWindowState* garden = CGameWindowState::Instance();
        if (pointer && player && garden && garden->view.moving) {
            const TVec2 at = player->GetSpritePosition();
            pointer->MoveChoiceButtons(ScreenPoint(at.x - 57.7f, at.y - 40.2f),
                                       ScreenPoint(at.x + 15.2f, at.y - 40.2f));
        }
    }
    if (shown && !open) {
        open = true;
        const CMapCell* at = queue->currentRecord ? queue->currentRecord->cell : nullptr;
        Log("Gardener: asks to dig or drop at cell (%d, %d)", at ? at->column : -1, at ? at->row : -1);
        if (pointer) pointer->SetChoiceAnimating(false);
        queue->recordStarted = false;
        if (player) player->action = CPlayer::kStand;
    }
    return true;
}

void CChooseDigDrop::Close() {
    shown = false;
    open = false;
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->SetChoiceAnimating(false);
}

void CChooseDigDrop::LeaveToWait() {
    CPlayerActionManager* queue = Queue();
    PathFailure() = true;
    if (queue->records.empty() || queue->stopRequested) return;
    CGameLogic::Instance()->cancelQueueRequested = true;
    // Orders given while he walked here were planned on what he would do
    // here: they go with the answer, and the player hears so.
    if (queue->records.size() > 1) CMessageLink::Warn("OrdersCalledOff");
}

bool CChooseDigDrop::Dig() {
    if (!open) return false;
    Close();
    Queue()->ChangeState(CActionBuild::Instance());
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->CloseDigDropChoice();
    return true;
}

bool CChooseDigDrop::Cancel() {
    if (!open) return false;
    Close();
    Queue()->ChangeState(CActionWait::Instance());
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->CloseDigDropChoice();
    LeaveToWait();
    return true;
}

bool CChooseDigDrop::Drop() {
    if (!open) return false;
    CPlayerActionManager* queue = Queue();
    CGameWindowState* garden = CGameWindowState::Instance();
    bool allowed = false;
    if (garden && garden->tutorial.on) {
        // The tutorial's gate decides alone (open in its last step, warned
        // in the others).
        allowed = tutorial::GateDropChoice(*garden);
    } else {
        // The shovel goes into the cell the gardener stands in: that cell
        // must take it.
        const CMapCell* cell = GardenerCell(AsPlayer(queue->gardener));
        const CItem* top = cell ? cell->GetItem(0) : nullptr;
        const char* why = ToolCellRefusal(cell, Carried(AsPlayer(queue->gardener)));
        if (!why && top && top->classCode == CItem::kHole && top->category == kDugUpHole) why = kRefusedGround;
        allowed = why == nullptr;
        // Outside the tutorial the refusal names the cell, not the tutorial.
        if (!allowed) CMessageLink::Warn(why);
    }
    if (!allowed) return false;
    Close();
    queue->ChangeState(CActionDrop::Instance());
    if (CPointerLink* pointer = CPointerLink::Get()) pointer->CloseDigDropChoice();
    LeaveToWait();
    return true;
}
