// CGameWindow's drag clicks: putting the item in the HUD's hand down (a
// purchase paid, or an item carried from the garden set down again) and
// picking an item of the garden up into the hand.
#include <cstring>

#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindow.h"
#include "game/world/tutorial/TutorialGates.h"

namespace {

// A kind the hand can put down: its name (the hand sprite's), class code,
// category and id, and whether the shop sells it.
struct HandKind {
    const char* name;
    int32_t classCode, category, id;
    bool sold;
};
constexpr HandKind kHandKinds[] = {
    {"shovel", 1, 11, 0, true},
    {"seedgrass", 1, 12, 21, true},
    {"seedbush", 1, 12, 22, true},
    {"seed_bush_fern_sago_palm", 1, 12, 23, true},
    {"seed_bush_hosta_gold", 1, 12, 24, true},
    {"seeddaisy", 1, 12, 25, true},
    {"seedlupin", 1, 12, 26, true},
    {"seednarcissus", 1, 12, 27, true},
    {"seedrose", 1, 12, 28, true},
    {"seedsunflower", 1, 12, 29, true},
    {"seedtulip", 1, 12, 30, true},
    {"seedzantedeschia", 1, 12, 31, true},
    {"seedlily", 1, 12, 32, true},
    {"tree_elm", 1, 13, 33, true},
    {"tree_palm", 1, 13, 34, true},
    {"tree_jacaranda", 1, 13, 35, true},
    {"tree_maple", 1, 13, 36, true},
    {"tree_cedar", 1, 13, 37, true},
    {"wateringcan", 1, 19, 0, true},
    {"wateringcanbig", 1, 20, 0, false},
    {"brick", 1, 14, 0, true},
    {"squeege", 1, 15, 0, true},
    {"garbagebag", 1, 16, 0, true},
    {"garbagebagbig", 1, 17, 0, false},
    {"bench", 3, 31, 52, true},
    {"bearstatue", 3, 30, 47, true},
    {"lionstatue", 3, 30, 48, true},
    {"peasantstatue", 3, 30, 49, true},
    {"smallfountain", 3, 30, 40, true},
    {"bigfountain", 3, 30, 41, true},
    {"irrigation", 3, 31, 55, true},
    {"well", 3, 31, 56, true},
    {"lemonade", 3, 33, 61, true},
    {"hotdog", 3, 33, 60, true},
    {"tshirt", 3, 33, 62, true},
    {"toy", 3, 33, 63, true},
    {"trashcan", 3, 31, 53, true},
    {"recyclingcan", 3, 31, 54, true},
};

const HandKind* FindKind(const TString& name) {
    for (const HandKind& kind : kHandKinds)
        if (std::strcmp(kind.name, name.CStr()) == 0) return &kind;
    return nullptr;
}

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
            CMessageLink* messages = CMessageLink::Get();
            if (placementRefusal && messages && !messages->IsWarningShown()) {
                messages->SetWarningShown(true);
                messages->SetWarningKey(placementRefusal);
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
        if (CMarkerLink* markers = CMarkerLink::Get()) markers->RemoveItem(item);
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
    if (const HandKind* kind = FindKind(name)) {
        if (hud->IsBuyMode()) {
            if (kind->sold) {
                PlaceItem(y, x, kind->classCode, kind->category, kind->id, 0);
                // A kind without a price costs nothing.
                if (price > 0) hud->SetMoney(hud->GetMoney() - price);
                hud->SetBuyMode(false);
                hud->SetSlotBought(name, true);
                if (kind->category == CItemBuild::kStores && kind->classCode == CItem::kBuilding)
                    if (CMessageLink* messages = CMessageLink::Get()) messages->SetKioskMessageFlag(true);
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
