// The items' own saved fields, one pair of functions a kind. Where an item
// and its tail name a field alike, one copy list serves both directions.
#include "game/world/save/ItemTails.h"

#include <algorithm>
#include <iterator>

#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CAnimalLink.h"

namespace save {

namespace {

template <typename To, typename From>
void CopyHole(To& to, const From& from) {
    to.big = from.big;
    to.spare = from.spare;
    to.closeDeadline = from.closeDeadline;
    to.replacedClass = from.replacedClass;
    to.replacedCategory = from.replacedCategory;
    to.replacedId = from.replacedId;
    to.replacedStage = from.replacedStage;
}

// The plant's own fields that the record keeps as they are.
template <typename To, typename From>
void CopyPlant(To& to, const From& from) {
    to.bonusOffered = from.bonusOffered;
    to.flowerBonus = from.flowerBonus;
    to.treeBonus = from.treeBonus;
    to.extraStage = from.extraStage;
    to.previousStage = from.previousStage;
    std::copy(std::begin(from.savedCounters), std::end(from.savedCounters), std::begin(to.savedCounters));
    to.savedCounter = from.savedCounter;
    to.growDeadline = from.growDeadline;
    to.waterDeadline = from.waterDeadline;
    to.dieDeadline = from.dieDeadline;
    to.irrigationCount = from.irrigationCount;
    to.dead = from.dead;
    to.irrigated = from.irrigated;
    to.thirsty = from.thirsty;
    to.watered = from.watered;
    to.grown = from.grown;
    to.thirstHeld = from.thirstHeld;
}

template <typename To, typename From>
void CopyTool(To& to, const From& from) {
    to.kept = from.kept;
    to.quantity = from.quantity;
    to.capacity = from.capacity;
    to.initialCount = from.initialCount;
}

// The building's fields a load gives back.
template <typename To, typename From>
void CopyBuilding(To& to, const From& from) {
    to.broken = from.broken;
    to.awaitingRepair = from.awaitingRepair;
    to.reserved1 = from.reserved1;
    to.breakDeadline = from.breakDeadline;
    to.interactions = from.interactions;
    to.interactionsAtCheck = from.interactionsAtCheck;
    to.interactionClass = from.interactionClass;
    to.quietDeadline = from.quietDeadline;
    to.irrigatedPlants = from.irrigatedPlants;
}

}  // namespace

TString SavedAnimation(const CItem& item) { return item.SavedLook().animation; }

CHoleTail HoleTailOf(const CItemHole& hole) {
    CHoleTail t;
    CopyHole(t, hole);
    return t;
}

void ApplyHoleTail(CItemHole& hole, const CHoleTail& tail) { CopyHole(hole, tail); }

CPlantTail PlantTailOf(const CItemPlant& plant) {
    CPlantTail t;
    t.bonus = CItemPlant::Bonus();
    CopyPlant(t, plant);
    CAnimalLink* animals = CAnimalLink::Get();
    t.guestPresent = !plant.guests.empty() && (plant.flowerBonus || plant.treeBonus) && animals;
    t.guestKind = t.guestPresent ? animals->GetKind(plant.guests.back()) : 0;
    t.orchidPresent = plant.treeBonus && !plant.orchids.empty();
    t.orchidId = t.orchidPresent ? plant.orchids.back()->id : 0;
    if (plant.WaterBalloonShown()) {
        t.waterBalloonAnimation = plant.WaterBalloonAnimation();
        t.waterBalloonFrame = plant.WaterBalloonFrame();
    }
    if (plant.IsTree()) t.treeAreaAnimation = plant.TreeAreaLook();
    t.waterBalloonVisible = plant.WaterBalloonShown();
    return t;
}

void ApplyBonusState(const CPlantTail& tail) { CItemPlant::Bonus() = tail.bonus; }

void ApplyPlantTail(CItemPlant& plant, const CPlantTail& tail) {
    ApplyBonusState(tail);
    CopyPlant(plant, tail);
    if (plant.flowerBonus) plant.RestoreGuest(tail.guestKind);
    if (plant.treeBonus) {
        if (tail.guestPresent) plant.RestoreGuest(tail.guestKind);
        if (tail.orchidPresent) plant.AddOrchid(tail.orchidId);
    }
    if (plant.dead) plant.PlaceDeadBalloon();
    if (tail.waterBalloonVisible) plant.ShowLoadedWaterBalloon(tail.waterBalloonAnimation, tail.waterBalloonFrame);
}

CToolTail ToolTailOf(const CItemTool& tool) {
    CToolTail t;
    CopyTool(t, tool);
    return t;
}

void ApplyToolTail(CItemTool& tool, const CToolTail& tail, int32_t fillState) {
    CopyTool(tool, tail);
    if (tool.category == CItemTool::kGarbageBag) tool.PlayLook(fillState == 1 ? "Full" : "Empty");
}

TString LitterTailOf(const CItemGarbage& litter) { return SavedAnimation(litter); }

void ApplyLitterTail(CItemGarbage& litter, const TString& animation) {
    CItem::ShowSprite(litter.balloon, true);
    litter.PlayLook(animation);
}

CBuildingTail BuildingTailOf(const CItemBuild& b) {
    CBuildingTail t;
    CopyBuilding(t, b);
    if (b.id == CItemBuild::kIrrigation) t.irrigationAnimation = b.SavedSprayLook();
    if (b.category == CItemBuild::kStores) {
        t.vendorAnimation = b.VendorLook();
        t.smokeAnimation = b.SmokeLook();
    }
    t.reserved2 = b.reserved2;
    t.irrigationDeadline = b.irrigationDeadline;
    t.irrigationIdle = b.irrigationIdle;
    t.irrigationRunning = b.irrigationRunning;
    t.irrigationFirstArm = b.irrigationFirstArm;
    t.reserved4 = b.reserved4;
    t.occupied = b.occupied;
    t.reserved5 = b.reserved5;
    t.firstRefreshPending = b.firstRefreshPending;
    t.inUse = b.inUse;
    return t;
}

void ApplyBuildingTail(CItemBuild& b, const CBuildingTail& tail) {
    CopyBuilding(b, tail);
    if (b.broken) b.ShowBrokenLook();
}

}  // namespace save
