// CGameWindow's click on the garden: a command for the gardener (the tool
// commands' click), serving a waiting visitor, the drag and delete tools,
// or a warning; the trash tool's removal with its refund; and the drag
// tool's clicks: putting the held item down (a purchase paid, or an item
// carried from the garden set down again) and picking an item of the
// garden up into the hand.
#include <algorithm>
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

bool IsRed(const CItem* item) { return CGameWindow::IsTintedRed(item); }

// The cell of the item under the pointer for the tutorial's drag and delete
// gates (null while nothing is dragged there).
CMapCell* DraggedCell(CGameWindow& screen) {
    if (!garden::IsInGrid(screen.grid.draggedCellX, screen.grid.draggedCellY)) return nullptr;
    return screen.grid.GetCell(screen.grid.draggedCellX, screen.grid.draggedCellY);
}

// Whether a shown widget among the window's children lies under the point
// (in the window's coordinates). Plain windows only group widgets (some are
// as large as the screen) and are looked through; any other kind (a
// picture, a button, a text) takes the pointer. The skipped windows take
// nothing.
bool WidgetAt(const TWindow& window, TPoint point, std::initializer_list<const TWindow*> skipped,
              const std::vector<const TWindow*>& passed) {
    for (const TWindow* child : window.GetChildren()) {
        if (!child->HasFlag(kWindowShown) || std::find(skipped.begin(), skipped.end(), child) != skipped.end() ||
            std::find(passed.begin(), passed.end(), child) != passed.end())
            continue;
        const TRect& r = child->GetRect();
        if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
        if (typeid(*child) != typeid(TWindow)) return true;
        if (WidgetAt(*child, child->ParentToWindow(point), skipped, passed)) return true;
    }
    return false;
}

// The first look an item shows again when it is lifted (null: its sprite is
// left as it is).
const char* LiftedAnimation(const CItem* item) {
    if (item->category == CItemBuild::kStores) return nullptr;  // the shop sprite, below
    if (item->classCode == CItem::kTool && item->category == CItemTool::kGarbageBag)
        return item->state == CItemTool::kFull ? "Full" : "Empty";
    switch (item->id) {
        case CItemBuild::kWell:
        case CItemBuild::kBench:
            return "DoAnim";
        case CItemBuild::kBearStatue:
            return "Statue_Bear_FirstStage";
        case CItemBuild::kLionStatue:
            return "Statue_Lion_FirstStage";
        case CItemBuild::kPeasantStatue:
            return "Statue_Peasant_FirstStage";
        case CItemBuild::kSmallFountain:
            return "Statue_Fountain_Small_FirstStage";
        case CItemBuild::kBigFountain:
            return "Statue_Fountain_Big_FirstStage";
        default:
            return nullptr;
    }
}

// The normal click's order at the selected cell, with the queue's warning
// of what it cannot do there.
void OrderAtSelected(CGameWindow& screen, int32_t wx, int32_t wy) {
    CPlayerActionManager::Instance()->CheckClickWarnings(screen.grid.selectedCell);
    commands::ToolClick(screen, screen.grid.selectedCell, screen.grid.cells, wx, wy);
}

// Whether the drag or trash command may go on; a refusal is answered with
// its reason.
bool Allowed(const CCommandCheck& check) {
    if (!check.ok && check.warn) CMessageLink::Warn(check.reason);
    return check.ok;
}

// The point a click works on: where the held tool aims (the plant the can
// is for, the picture's owner), or, in the tutorial, the point itself on the
// ring of the seed to water next.
TVec2 ClickAim(CGameWindow& screen, const PointerAim& aim) {
    return tutorial::OnNextWateringTile(screen, aim.world) ? aim.world : aim.point;
}

void DropHover(CGameWindow& screen) {
    if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(&screen);
}

}  // namespace

bool CGameWindow::IsHudWidgetAt(const TPoint& point) {
    // A tooltip is no target of its own: the item's follows the pointer, and
    // the shop's stays over the garden until the next update after the
    // pointer left its item (a quick hand clicks the lawn under it first).
    // Nor is the warning bubble: it floats beside the gardener over what he
    // tends, and a click on a plant under it is an order for that plant.
    // Nor a card that came up just before the pending press.
    return WidgetAt(*this, point, {Child("ToolTip"), Child("ToolTipShop"), Child("WarningMsg")},
                    pointer.pressedThrough);
}

bool CGameWindow::HeldItemShown() {
    return pointer.dragMode && !IsHudWidgetAt(TPoint{pointer.event[0], pointer.event[1]});
}

bool CGameWindow::OnClick(const TPoint& point) {
    if (mCleared) return true;
    // The HUD's widgets are the screen's children: a click taken by one of
    // them (or falling on a HUD picture such as the shop's tray or a
    // message card) reaches the screen only because the toolkit passes
    // every pointer event on to the parent, or because the screen follows
    // the pointer while an item is held. It is not a click on the garden.
    // Nor is a click on a window that closed a moment before its press.
    const TPoint screen = WindowToScreen(point);
    const bool forClosedWindow = pointer.TakeClickForClosedWindow(screen.x, screen.y);
    // The button of a certificate's card that went as the player reached
    // for it still does what it says.
    if (forClosedWindow)
        if (CMessageLink* messages = CMessageLink::Get();
            messages && messages->TakeClickOnClosedCard(screen.x, screen.y))
            return true;
    if (pressOnWidget || IsHudWidgetAt(point) || forClosedWindow) return true;
    // What the click acts on is its press's aim, worked out at the press's
    // own point as the hover mark showed it (a quick hand presses before
    // any update or draw has followed the pointer there). A click ends the
    // press before it where the button went down: a move between them
    // makes a drag, no click. The point its release reports may still lie
    // a pixel or so off (the picture scaled to the screen), on the lawn
    // beside the flower the mark named; the press's point and aim are the
    // click's. A click without that press is aimed at its own point now.
    const bool pressed = aim.pressed.valid;
    const TPoint at = pressed ? aim.pressed.screen : point;
    if (pressed)
        aim.Show(aim.pressed, true);
    else
        aim.At(ScreenToWorld(TVec2(float(at.x), float(at.y))), at, true);
    aim.pressed = PointerAim();
    pointer.screen = TVec2(float(at.x), float(at.y));
    pointer.world = aim.current.world;
    pointer.worldRect =
        TRect(int32_t(pointer.world.x), int32_t(pointer.world.y), int32_t(pointer.world.x), int32_t(pointer.world.y));
    if (pointer.dragMode || pointer.deleteMode) PickItemUnderPointer();
    const TVec2 aimed = ClickAim(*this, aim.current);
    const int32_t wx = int32_t(aimed.x), wy = int32_t(aimed.y);
    grid.SelectCell(aimed, GardenGrid::kSelectWorld);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();

    const bool normal = !pointer.dragMode && !pointer.deleteMode && !queue->stopRequested &&
                        queue->GetActionCount() < kMaxQueuedActions;
    if (normal) {
        switch (tutorial::GateNormalClick(*this)) {
            case tutorial::ClickGate::kDirect:
                // The step counts the click only when it gave the order.
                tutorial::SettleDirectClick(*this, commands::ToolClick(*this, grid.selectedCell, grid.cells, wx, wy));
                return true;
            case tutorial::ClickGate::kRefused:
                return true;
            case tutorial::ClickGate::kOpen:
                break;
        }
        // The gardener waits for the answer to his dig-or-drop question,
        // perhaps out of view: an order given now could only wait behind
        // it, and the answers drop and cancel call off what waits there.
        // The player is told to answer first.
        if (queue->AwaitsAnswer()) {
            CMessageLink::Warn("AnswerFirst");
            return true;
        }
        // A visitor waiting for the goods the gardener brings takes the
        // click, unless the hover mark shows what the click does in the
        // garden behind him (a plant, a tool): the click goes there.
        // The visitor under the click's own point, as the hover mark at it
        // shows (the last update chose by the pointer it saw then: a quick
        // hand's click went to the visitor it had left, or passed over the
        // one it came to).
        if (CVisitorLink* people = CVisitorLink::Get()) people->ChooseServedVisitor();
        CVisitorRecordLink* visitors = CVisitorRecordLink::Get();
        CPointerLink* link = CPointerLink::Get();
        if (!grid.visitorTarget || !visitors || (link && link->IsHoverMarkerVisible())) {
            OrderAtSelected(*this, wx, wy);
            return true;
        }
        CVisitorBase* visitor = grid.visitorTarget;
        CVisitorRecord record = visitors->GetRecord(visitor);
        const CMapCell* standing = record.cell;
        const bool servable =
            standing && (standing->occClass == CMapCell::kEmpty || standing->occClass == CMapCell::kHole ||
                         standing->occClass == CMapCell::kLitter || standing->occCategory == 20 ||
                         standing->occCategory == 22 || standing->occId == CMapCell::kRoadId);
        const int32_t tx = int32_t(record.position.x / 20.0f), ty = int32_t(record.position.y / 20.0f);
        if (!servable || !garden::IsInGrid(tx, ty)) {
            // The gardener serves a visitor only where he can step up to
            // him: the player hears that the visitor stands out of reach.
            CMessageLink::Warn("ServeNotHere");
            return true;
        }
        CMapCell* target = grid.GetCell(tx, ty);
        target->visitor = visitor;
        record.cell = target;
        record.awaitingService = true;
        visitors->SetRecord(visitor, record);
        grid.selectedCell = target;
        commands::ToolClick(*this, target, grid.cells, int32_t(record.position.x), int32_t(record.position.y));
        return true;
    }

    if (!pointer.dragMode && !pointer.deleteMode) {
        // An order the gardener cannot take now: a stop the right button
        // asked for is still being carried out, or his queue is full.
        CMessageLink::Warn(queue->stopRequested ? "OrdersStopping" : "QueueFull");
        return true;
    }
    if (tutorial::GateDragClick(*this, DraggedCell(*this))) {
        if (pointer.dragMode) HandleDragClick(at);
    }
    if (tutorial::GateDeleteClick(*this, DraggedCell(*this))) {
        if (pointer.deleteMode) DeleteDraggedItem();
    }
    return true;
}

void CGameWindow::GiveKeptTutorialClick() {
    // A kept click is an order of the normal mode: it waits, kept, while
    // the hand or the bin is on, a stop is carried out or the queue is
    // full, and is given once the normal mode would take it.
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (pointer.dragMode || pointer.deleteMode || queue->stopRequested || queue->GetActionCount() >= kMaxQueuedActions)
        return;
    TVec2 world;
    CMapCell* cell = nullptr;
    if (!tutorial::TakeKeptClick(*this, &world, &cell)) return;
    // The gate and the command see the click as it was made, with what the
    // pointer showed there (the hover mark: the well, a plant, litter take
    // an order only under it), not what it shows where it rests now; the
    // pointer's own point and its mark are back afterwards.
    const TVec2 pointerWorld = pointer.world;
    const TPoint pointerScreen = aim.current.screen;
    pointer.world = world;
    const PointerAim& kept = aim.At(world, pointerScreen, true);
    grid.selectedCell = cell;
    // A click on the ring of the seed to water next waters that seed.
    if (tutorial::OnNextWateringTile(*this, world)) grid.SelectCell(world, GardenGrid::kSelectWorld);
    // The order's point is where the click aims, as for a click given at
    // once: the gardener's work point is worked out from it (below the well
    // for a click between its posts, not on the well).
    const TVec2 aimed = ClickAim(*this, kept);
    const int32_t wx = int32_t(aimed.x), wy = int32_t(aimed.y);
    switch (tutorial::GateNormalClick(*this)) {
        case tutorial::ClickGate::kDirect:
            tutorial::SettleDirectClick(*this, commands::ToolClick(*this, grid.selectedCell, grid.cells, wx, wy));
            break;
        case tutorial::ClickGate::kOpen:
            // The tutorial's last step takes every click.
            OrderAtSelected(*this, wx, wy);
            break;
        case tutorial::ClickGate::kRefused:
            break;
    }
    pointer.world = pointerWorld;
    aim.At(pointerWorld, pointerScreen, true);
}

void CGameWindow::DeleteDraggedItem() {
    const int32_t x = grid.draggedCellX, y = grid.draggedCellY;
    // No item picked (nothing the bin takes under the pointer): the check
    // says what lies there.
    CItem* item = x > 0 && y > 0 && garden::IsInGrid(x, y) ? grid.GetCell(x, y)->GetItem(0) : nullptr;
    const int32_t price =
        item ? CShopPrices::Get().Of((item->sprite ? item->sprite->GetName() : item->name).CStr()) : -1;
    if (!Allowed(commands::CheckRemove(*this, x, y, price, item && IsRed(item)))) return;
    // The HUD forgets the item before it is deleted: its irrigation list
    // and its hover mark.
    CMarkerLink* markers = CMarkerLink::Get();
    if (markers && item->id == CItemBuild::kIrrigation && grid.GetCell(x, y)->occClass == CMapCell::kBuilding)
        markers->RemoveItem(item);
    if (CPointerLink* link = CPointerLink::Get(); link && link->GetHoveredItem() == item) link->ForgetHoveredItem(item);
    if (pointer.tooltipItem == item) pointer.tooltipItem = nullptr;
    commands::RunRemove(*this, x, y, price);
    PlaySound(kDelete);
    // The item is gone: nothing may keep pointing at it.
    grid.draggedItem = nullptr;
    ReleaseDraggedItem();
    CHand::Get().placementOk = true;
}

void CGameWindow::PutDownHeld(int32_t x, int32_t y) {
    const CHand& hand = CHand::Get();
    const catalogue::Item* kind = catalogue::Find(hand.kind.CStr());
    CKindCode code;
    if (kind) code = CKindCode{kind->classCode, kind->category, kind->id, kind->ForSale()};
    // Refused, the item stays in the hand; the player is told why.
    if (!Allowed(commands::CheckPutDown(*this, x, y, kind ? &code : nullptr))) return;
    bool endedDrag = false;
    if (commands::RunPutDown(*this, x, y, kind ? &code : nullptr, &endedDrag)) DropHover(*this);
    if (endedDrag)
        if (TButton* button = dynamic_cast<TButton*>(Child("DragButton"))) {
            button->Toggle();
            button->SetToggleState(false);
        }
    PlaySound(kDrop);
    if (CItem* top = grid.selectedCell ? grid.selectedCell->GetItem(0) : nullptr;
        top && top->classCode == CItem::kBuilding)
        if (CAttractionLink* visitors = CAttractionLink::Get()) {
            visitors->ClassifyCell(grid.selectedCell);
            visitors->UpdatePlaces(grid.selectedCell, false);
        }
}

void CGameWindow::HandleDragClick(const TPoint&) {
    const int32_t px = int32_t(pointer.world.x), py = int32_t(pointer.world.y);
    pointer.worldRect = TRect(px, py, px, py);
    CHand& hand = CHand::Get();
    int32_t x = int32_t(pointer.world.x / 20.0f), y = int32_t(pointer.world.y / 20.0f);
    GardenGrid::AnchorHeldCell(hand.footprint, !hand.IsEmpty(), &x, &y);

    if (!hand.IsEmpty()) {
        PutDownHeld(x, y);
        return;
    }

    // An empty hand picks up the item under the pointer.
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    const int32_t cx = grid.draggedCellX, cy = grid.draggedCellY;
    CItem* item = garden::IsInGrid(cx, cy) ? grid.GetCell(cx, cy)->GetItem(0) : nullptr;
    if (!Allowed(commands::CheckMove(*this, cx, cy, item && IsRed(item)))) return;
    commands::RunMove(*this, cx, cy);
    // The hand shows the item's picture, and the item the look it had when
    // it was first put down.
    hud->BuyItem(item->sprite ? item->sprite->GetName() : item->name);
    if (item->sprite) {
        if (item->category == CItemBuild::kStores && item->classCode == CItem::kBuilding) {
            item->sprite->SetAnimation("DoAnim");
        } else if (const char* look = LiftedAnimation(item)) {
            item->sprite->SetAnimation(look);
            if (item->category == CItemTool::kGarbageBag && item->classCode == CItem::kTool) {
                const CHandItem held = hud->GetHandItem();
                if (held.sprite) held.sprite->SetAnimation(look);
            }
        }
    }
    if (item->id == CItemBuild::kIrrigation && item->classCode == CItem::kBuilding) {
        if (item->sprite) item->sprite->SetAnimation("Irrigation_carry");
        if (CMarkerLink* markers = CMarkerLink::Get()) markers->RemoveItem(item);
    }
    PlaySound(kGrab);
}

CMapCell* CGameWindow::WaterTargetAt(int32_t wx, int32_t wy) { return aim.WaterTargetAt(wx, wy); }
