// CGameWindow's button press and release (the cursor image), the right
// button (leaving the drag and delete modes, cancelling the gardener's
// queue) and CancelDragAndDelete for the HUD.
#include "engine/foundation/TPlatform.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TWindowManager.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

// The plain cursor's image while the HUD shows no tool cursor.
void SetPlainCursor(const char* image) {
    CPointerLink* pointer = CPointerLink::Get();
    if (pointer && pointer->GetCursorIndex() != 0) return;
    if (TPlatform* platform = TPlatform::Get()) platform->SetCursor(TTexture::Get(image), 22, 16, 0);
}

}  // namespace

bool CGameWindow::PassToHudWidget(int type, TPoint point) {
    TWindowManager* manager = TWindowManager::Get();
    if (mCleared || passingToHud || !manager || !manager->IsHoverWindow(this) || !IsHudWidgetAt(point)) return false;
    return HandToHudWidget(type, point);
}

bool CGameWindow::HandToHudWidget(int type, TPoint point) {
    TWindowManager* manager = TWindowManager::Get();
    if (mCleared || passingToHud || !manager) return false;
    TWindow* widget = HitTest(point, -1);
    if (!widget || widget == this || pointer.IsPressedThrough(widget)) return false;
    // A hover window there (the widget itself, or a shop entry under the
    // "new" badge on its corner) has the event from the window manager:
    // handing it to the widget on top as well would make one click press
    // two buttons.
    const TPoint screen = WindowToScreen(point);
    if (manager->IsHoverWindowAt(screen.x, screen.y, this)) return false;
    TEvent event{};
    event.type = type;
    const TPoint local = widget->ScreenToWindow(WindowToScreen(point));
    event.x = local.x;
    event.y = local.y;
    passingToHud = true;
    widget->HandleEvent(&event, false);
    passingToHud = false;
    return true;
}

bool CGameWindow::OnMouseDown(TPoint point) {
    if (passingToHud) return true;
    PassToHudWidget(kEventMouseDown, point);
    return Quel::Window::OnMouseDown(point);
}

bool CGameWindow::OnMouseUp(TPoint point) {
    if (passingToHud) return true;
    PassToHudWidget(kEventMouseUp, point);
    const bool handled = Quel::Window::OnMouseUp(point);
    pointer.pressedThrough.clear();  // the click through a fresh card is spent
    return handled;
}

bool CGameWindow::OnPress(const TPoint& point) {
    pointer.down = true;
    pointer.NotePress();
    pressOnWidget = !mCleared && IsHudWidgetAt(point);
    // The press is judged at its own point, as the hover mark shows it
    // there now: its click does what that mark says.
    aim.pressed = PointerAim();
    if (!mCleared && !pressOnWidget && view.camera && IsRegistered())
        aim.pressed = aim.At(ScreenToWorld(TVec2(float(point.x), float(point.y))), point, true);
    SetPlainCursor("cursor/cursor02.png");
    return true;
}

bool CGameWindow::OnRelease(const TPoint& point) {
    pointer.down = false;
    pointer.tooltipRestart = true;
    if (!mCleared) {
        // The item at the released cell starts its tooltip's wait again.
        const int32_t x = int32_t((view.camera->x + float(point.x) - 400.0f) / 20.0f);
        const int32_t y = int32_t((view.camera->y + float(point.y) - 300.0f) / 20.0f);
        if (garden::IsInGrid(x, y))
            if (CItem* item = grid.GetCell(x, y)->GetItem(0)) UpdateItemTooltip(item);
    }
    SetPlainCursor("cursor/cursor01.png");
    return true;
}

bool CGameWindow::OnRightUp(const TPoint&) {
    if (mCleared) return true;
    if (!tutorial::GateRightUp(*this)) return false;
    if (pointer.dragMode && !CHand::Get().fromGarden) {
        DropHeldPurchase();
        return true;
    }
    if (pointer.deleteMode) {
        CancelDragAndDelete();
        return true;
    }
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (queue->GetActionCount() >= 1 && !queue->stopRequested) {
        CGardenerStateLink* link = CGardenerStateLink::Get();
        const bool choosing = link && queue->state && queue->state == link->GetState(EGardenerState::kChooseDigDrop);
        const bool digging = queue->GetActionCount() == 1 && queue->records.front()->code == kActionDig && !choosing;
        if (!digging) {
            queue->stopRequested = true;
            CGameLogic::Instance()->cancelQueueRequested = true;
        }
    }
    return true;
}

void CGameWindow::DropHeldPurchase() {
    CHand::Get().placementOk = true;
    // A bench being placed leaves the hand like any purchase, so the right
    // click ends in the normal mode as it does everywhere else in drag mode.
    CHand::Get().placingBench = false;
    CancelDragAndDelete();
}

bool CGameWindow::OnChar(uint8_t character) {
    constexpr uint8_t kEscape = 27;
    CHand& hand = CHand::Get();
    if (character != kEscape || mCleared || !pointer.dragMode || hand.IsEmpty()) return false;
    // The tutorial's steps that refuse the right button refuse Escape too.
    if (!tutorial::GateRightUp(*this)) return true;
    if (!hand.fromGarden) {
        DropHeldPurchase();
        return true;
    }
    // The lifted item goes back to the cell it left, as a put-down there
    // would place it (or stays in hand, the player told why).
    PutDownHeld(int32_t(hand.cell.x), int32_t(hand.cell.y));
    return true;
}

void CGameWindow::CancelDragAndDelete() {
    if (mCleared) return;
    CHand& hand = CHand::Get();
    if (pointer.dragMode && !hand.fromGarden) {
        // A purchase not yet put down goes back to the shop.
        if (hand.buyMode) {
            hand.Release();
            hand.buyMode = false;
            if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
        }
        pointer.dragMode = false;
        ToggleButton("DragButton");
    } else if (pointer.deleteMode) {
        pointer.deleteMode = false;
        ToggleButton("TrashButton");
    }
}
