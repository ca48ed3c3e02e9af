// CGameWindow's drag clicks: putting the held item down (a purchase paid,
// or an item carried from the garden set down again) and picking an item of
// the garden up into the hand.

#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CGameWindow.h"

namespace {

bool IsRed(const CItem* item) { return CGameWindow::IsTintedRed(item); }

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

// Shows why the hand keeps its item, unless a warning is showing.
void Warn(const char* key) {
    CMessageLink* messages = CMessageLink::Get();
    if (!messages || messages->IsWarningShown()) return;
    messages->SetWarningShown(true);
    messages->SetWarningKey(key);
}

void DropHover(CGameWindow& screen) {
    if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(&screen);
}

}  // namespace

void CGameWindow::PutDownHeld(int32_t x, int32_t y) {
    const CHand& hand = CHand::Get();
    const catalogue::Item* kind = catalogue::Find(hand.kind.CStr());
    CKindCode code;
    if (kind) code = CKindCode{kind->classCode, kind->category, kind->id, kind->ForSale()};
    const CCommandCheck check = commands::CheckPutDown(*this, x, y, kind ? &code : nullptr);
    if (!check.ok) {
        // The item stays in the hand; the player is told why.
        if (check.warn) Warn(check.reason);
        return;
    }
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
    AnchorHeldCell(hand.footprint, !hand.IsEmpty(), &x, &y);

    if (!hand.IsEmpty()) {
        PutDownHeld(x, y);
        return;
    }

    // An empty hand picks up the item under the pointer.
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    const int32_t cx = grid.draggedCellX, cy = grid.draggedCellY;
    CItem* item = garden::IsInGrid(cx, cy) ? grid.GetCell(cx, cy)->GetItem(0) : nullptr;
    if (!commands::CheckMove(*this, cx, cy, item && IsRed(item)).ok) return;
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
