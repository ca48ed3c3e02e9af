// CGameWindow's drag clicks: putting the item in the HUD's hand down (a
// purchase paid, or an item carried from the garden set down again) and
// picking an item of the garden up into the hand.

#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/tutorial/TutorialGates.h"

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

void DropHover(CGameWindow& screen) {
    if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(&screen);
}

}  // namespace

void CGameWindow::HandleDragClick(const TPoint&) {
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    const int32_t px = int32_t(pointerWorld.x), py = int32_t(pointerWorld.y);
    pointerWorldRect = TRect(px, py, px, py);
    const CHandItem hand = hud->GetHandItem();
    int32_t x = int32_t(pointerWorld.x / 20.0f), y = int32_t(pointerWorld.y / 20.0f);
    AnchorHeldCell(hand.sizeValue, hand.sprite != nullptr, &x, &y);

    if (hand.sprite) {
        if (!CheckPlacement(x, y)) {
            // The item stays in the hand; the player is told why.
            if (placementRefusal && !hud->IsWarningShown()) {
                hud->SetWarningShown(true);
                hud->SetWarningKey(placementRefusal);
            }
            return;
        }
        if (hand.item && hand.item->classCode == CItem::kTool) AddGroundTool(hand.item);
        if (hud->IsBuyMode()) {
            if (tutorial::GatePlaceBoughtItem(*this)) {
                dragMode = false;
                hud->SetDragMode(false);
                if (TButton* button = dynamic_cast<TButton*>(Child("DragButton"))) {
                    button->Toggle();
                    button->SetToggleState(false);
                }
                CreateBoughtItem(x, y);
            }
        } else {
            CreateBoughtItem(x, y);
        }
        PlaySound(kDrop);
        if (CItem* top = selectedCell ? selectedCell->GetItem(0) : nullptr; top && top->classCode == CItem::kBuilding)
            if (CVisitorLink* visitors = CVisitorLink::Get()) {
                visitors->ClassifyCell(selectedCell);
                visitors->UpdatePlaces(selectedCell, false);
            }
        return;
    }

    // An empty hand picks up the item under the pointer.
    if (draggedCellX <= 0 || draggedCellY <= 0 || !dragMode || !garden::IsInGrid(draggedCellX, draggedCellY)) return;
    CMapCell* cell = GetCell(draggedCellX, draggedCellY);
    CItem* item = cell->GetItem(0);
    if (!item || IsRed(item) || item->id == CItemBuild::kRoad) return;
    // Only what the draw pass may pick: tools and the player's buildings.
    if (item->classCode != CItem::kTool &&
        !(item->classCode == CItem::kBuilding && item->category != CItemBuild::kFixed))
        return;
    hud->SetBuyMode(false);
    hud->SetHeldItemCell(TVec2(float(draggedCellX), float(draggedCellY)));
    hud->SetHeldItem(item);
    hud->SetHeldFromGarden(true);
    hud->BuyItem(item->sprite ? item->sprite->GetName() : item->name);
    if (item->classCode == CItem::kTool) RemoveGroundTool(item);
    if (cell->reserved) {
        item->reserved = false;
        if (IsRed(item) && item->sprite) item->sprite->SetColor(TVec4(1, 1, 1, 1));
    }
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
    item->updatePending = false;
    CPlayerActionManager::Instance()->ClearCell(draggedCellX, draggedCellY);
    CVisitorLink* visitors = CVisitorLink::Get();
    if (item->id == CItemBuild::kIrrigation && item->classCode == CItem::kBuilding) {
        auto* irrigation = static_cast<CItemBuild*>(item);
        if (item->sprite) item->sprite->SetAnimation("Irrigation_carry");
        irrigation->ClearIrrigationArea(cell, cells, true);
        irrigation->irrigationRunning = false;
        RemoveFromSpareList(item);
        hud->RemoveItem(item);
    }
    // What placing the item gave the visitors is withdrawn whether or not a
    // zone took it; putting it down gives it back.
    if (item->attractiveness > 0 && item->category != CItemBuild::kFixed && visitors) {
        visitors->UpdateTotalWish(item, false);
        visitors->UpdateAttractiveness(item, false);
        visitors->UpdateZoneAttractiveness(cell);
    }
    if (item->classCode == CItem::kBuilding && visitors) {
        visitors->ClassifyCell(cell);
        visitors->UpdatePlaces(cell, true);
    }
    const int32_t layer = cell->item1 && cell->item2 ? 2 : 1;
    if (item->classCode == CItem::kTool)
        CItemTool::RemoveFromCell(cell, layer, false);
    else
        static_cast<CItemBuild*>(item)->ClearFootprint(draggedCellY, draggedCellX, cells, layer, false);
    PlaySound(kGrab);
}

void CGameWindow::CreateBoughtItem(int32_t x, int32_t y) {
    CHudLink* hud = CHudLink::Get();
    if (!hud) return;
    const TString name = hud->GetHandItemName();
    const int32_t price = hud->GetItemPrice(name);
    if (const catalogue::Item* kind = catalogue::Find(name.CStr())) {
        if (hud->IsBuyMode()) {
            if (kind->ForSale()) {
                PlaceItem(y, x, kind->classCode, kind->category, kind->id, 0);
                // A kind without a price costs nothing.
                if (price > 0) hud->SetMoney(hud->GetMoney() - price);
                hud->SetBuyMode(false);
                hud->SetSlotBought(name, true);
                if (kind->category == CItemBuild::kStores && kind->classCode == CItem::kBuilding)
                    hud->SetKioskMessageFlag(true);
                if (name == "tree_elm" && tutorialOn && tutorialStep == "BuySprout" && tutorialCount == 3)
                    AdvanceTutorial();
            }
        } else {
            PlaceItem(y, x, kind->classCode, kind->category, kind->id, 2);
            if (kind->classCode == CItem::kTool) {
                if (const auto* tool = dynamic_cast<const CItemTool*>(GetCell(x, y)->GetItem(0)))
                    CPlayerActionManager::Instance()->MarkCell(x, y, tool->quantity, tool->capacity);
            }
        }
    }
    ReleaseDraggedItem();
    hud->ReleaseHeldItem();
    hud->SetHeldFromGarden(false);
    DropHover(*this);
}
