// The visitors' need chances by what the shop offers, which item meets a
// need, and the visitor under the mouse whom the gardener can serve.
#include "engine/foundation/TRect.h"
#include "game/inhabitants/KioskGoods.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// The goods that meet a need: their category in the gardener's hand and the
// building id of the kiosk that sells them.
struct NeedGoods {
    // Compared with the category of the gardener's carried item and with the queue's carried
    // description.
    int32_t category;
    // Compared with an item's id in ServesNeed and with the target of a take-goods action.
    int32_t kiosk;
};

// The goods of the need into *goods; false for a need no kiosk serves.
bool GoodsOfNeed(int32_t need, NeedGoods* goods) {
    // A negative good means no kiosk serves the need; *goods is then left untouched.
    const int32_t good = CNpc::NeedGood(need);
    if (good < 0) return false;
    *goods = NeedGoods{kioskgoods::CarriedCategory(good), kioskgoods::KioskId(good)};
    return true;
}

// The catalogue's item a put-down of which makes the building of that id.
const catalogue::Item* BuildingItem(int32_t buildingId) {
    // The first matching item wins; null when none matches, which the unlock test in
    // SelectNeedsRow treats as locked.
    for (const catalogue::Item& item : catalogue::Items())
        if (item.IsBuilding(buildingId)) return &item;
    return nullptr;
}

// The overlap of two rectangles (inclusive edges).
bool Overlaps(const TRect& a, const TRect& b) {
    // With inclusive edges, two rectangles that only share an edge or a corner count as
    // overlapping.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void CNPCActionManager::SelectNeedsRow() {
    CHudLink* hud = CHudLink::Get();
    // Whether the shop offers the item (its slot is unlocked).
    auto unlocked = [hud](const catalogue::Item* item) { return hud && item && hud->IsSlotUnlocked(item->name); };
    const bool lemonade = unlocked(catalogue::StoreOf(catalogue::kGoodLemonade));
    const bool hotdog = unlocked(catalogue::StoreOf(catalogue::kGoodHotdog));
    const bool shirt = unlocked(catalogue::StoreOf(catalogue::kGoodShirt));
    const bool toy = unlocked(catalogue::StoreOf(catalogue::kGoodToy));
    const bool bench = unlocked(BuildingItem(CItemBuild::kBench));
    // Rows 1 to 5 follow one unlock order: lemonade, bench, hotdog, shirt, toy. Any other
    // combination keeps row -1, which leaves needsTable and needsRow as they were while the sorted
    // order below is still rebuilt.
    int32_t row = -1;
    if (!lemonade && !hotdog && !shirt && !toy && !bench)
        row = 0;
    else if (lemonade && !hotdog && !shirt && !toy && !bench)
        row = 1;
    else if (lemonade && !hotdog && !shirt && !toy && bench)
        row = 2;
    else if (lemonade && hotdog && !shirt && !toy && bench)
        row = 3;
    else if (lemonade && hotdog && shirt && !toy && bench)
        row = 4;
    else if (lemonade && hotdog && shirt && toy && bench)
        row = 5;
    if (row == 0) {
        for (auto& type : needsTable)
            for (int32_t& chance : type) chance = 0;
        needsRow = 0;
    } else if (row > 0) {
        for (int32_t t = 0; t < 4; ++t)
            for (int32_t need = 0; need < 5; ++need) needsTable[t][need] = values.needsProb[row - 1][need][t];
        needsRow = row;
    }
    // Cleared to {-1, -1} first, so ranks that SortNeeds leaves unfilled read as empty.
    for (auto& type : sortedNeeds)
        for (NeedEntry& entry : type) entry = NeedEntry{};
    for (int32_t t = 0; t < 4; ++t) SortNeeds(t);
}

// A selection sort from high to low; the strict comparison keeps the lower need first on ties.
// Chances {20, 50, 50, 0, 10} rank needs 1, 2, 0, 4, 3.
void CNPCActionManager::SortNeeds(int32_t type) {
    if (type < 0 || type > 3) return;
    bool placed[5] = {};
    for (int32_t rank = 0; rank < 5; ++rank) {
        int32_t best = -1;
        for (int32_t need = 0; need < 5; ++need) {
            if (placed[need]) continue;
            if (needsTable[type][need] < 0) continue;  // below 0: not expected, never taken
            if (best < 0 || needsTable[type][need] > needsTable[type][best]) best = need;
        }
        if (best < 0) return;  // the rest keep {-1, -1}
        placed[best] = true;
        sortedNeeds[type][rank] = NeedEntry{needsTable[type][best], best};
    }
}

bool CNPCActionManager::ServesNeed(const CItem* item, int32_t need) const {
    if (!item) return false;
    // Only a bench whose useStateA is nonzero serves tiredness; no goods are looked up.
    if (need == CNpc::kTired) return item->id == CItemBuild::kBench && item->useStateA != 0;
    NeedGoods goods{};
    return GoodsOfNeed(need, &goods) && item->id == goods.kiosk;
}

// Keeps or drops the current target visitor, or else picks a new one under the mouse; true only
// when a new target was chosen.
bool CNPCActionManager::UpdateServedVisitor() {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CGardenerLink* gardenerLink = CGardenerLink::Get();
    const CItem* carried = gardenerLink && garden->gardener ? gardenerLink->GetCarriedItem(garden->gardener) : nullptr;
    const CActionRecord* current = queue->GetCurrentAction();
    const bool empty = queue->records.empty();
    const CItemDesc goods = queue->carriedDesc;
    // The gardener can offer the goods in three cases: with an idle queue and the goods in hand,
    // while taking them from the matching kiosk, or when another action, not a pick, has at least
    // one unit of them in hand.
    auto offers = [&](const NeedGoods& g) {
        if (empty && carried && carried->category == g.category) return true;
        if (current && current->code == kActionTakeGoods && current->targetDesc.id == g.kiosk) return true;
        return current && current->code != kActionTakeGoods && current->code != kActionPick &&
               goods.category == g.category && goods.value1 >= 1;
    };
    // Looser than offers, so a chosen target survives empty hands, a pick, or queued actions with
    // none current.
    auto stillServes = [&](const NeedGoods& g) {
        if (empty && (!carried || carried->category == g.category)) return true;
        if (current && current->code == kActionTakeGoods && current->targetDesc.id == g.kiosk) return true;
        if (current && current->code != kActionTakeGoods && goods.category == g.category && goods.value1 > 0)
            return true;
        return !empty && !current;
    };
    auto underMouse = [&](const CNpc* v) {
        // A visitor without a body counts as under the mouse.
        if (!v->look.bodySprite) return true;
        TRect bounds;
        v->look.bodySprite->GetBounds(&bounds);
        return Overlaps(bounds, garden->pointer.worldRect);
    };
    // A target that no longer qualifies is dropped and unhovered; a target not found among the
    // visitors stays set. Both paths answer false.
    if (garden->grid.visitorTarget) {
        for (CNpc* v : visitors) {
            if (v != garden->grid.visitorTarget) continue;
            NeedGoods wanted{};
            const bool keeps =
                v->wishes.need != CNpc::kNoNeed && underMouse(v) &&
                (v->wishes.wishMode == CNpc::kSearchingNeed || v->wishes.wishMode == CNpc::kCalledForService) &&
                GoodsOfNeed(v->wishes.need, &wanted) && stillServes(wanted);
            if (keeps) return false;
            garden->grid.visitorTarget = nullptr;
            v->SetHovered(false);
            return false;
        }
        return false;
    }
    // While dragging or deleting, or while the hover marker shows, no new target is chosen.
    if (garden->pointer.dragMode || garden->pointer.deleteMode) return false;
    CPointerLink* pointer = CPointerLink::Get();
    if (pointer && pointer->IsHoverMarkerVisible()) return false;
    // Visitors are checked in list order, and the first one that qualifies becomes the target.
    for (CNpc* v : visitors) {
        if (!v->look.bodySprite || v->wishes.wishMode != CNpc::kSearchingNeed || v->service.calledForService ||
            !underMouse(v))
            continue;
        NeedGoods wanted{};
        if (!GoodsOfNeed(v->wishes.need, &wanted) || !offers(wanted)) continue;
        garden->grid.visitorTarget = v;
        v->SetHovered(true);
        return true;
    }
    return false;
}
