// The items' own saved fields, one pair of functions a kind. Where an item
// keeps its saved state as it is, the tail is that state: one assignment
// serves both directions.
#include "game/world/save/ItemTails.h"

#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CAnimalLink.h"

namespace save {

TString SavedAnimation(const CItem& item) { return item.SavedLook().animation; }

CHoleTail HoleTailOf(const CItemHole& hole) { return hole; }

void ApplyHoleTail(CItemHole& hole, const CHoleTail& tail) { static_cast<CHoleSavedState&>(hole) = tail; }

CPlantTail PlantTailOf(const CItemPlant& plant) {
    CPlantTail t;
    static_cast<CPlantSavedState&>(t) = plant;
    t.bonus = CItemPlant::Bonus();
    CAnimalLink* animals = CAnimalLink::Get();
    // A guest counts only when the plant has one, carries a flower or tree bonus and the animal
    // link exists; only the last guest's kind is kept, and 0 otherwise.
    t.guestPresent = !plant.guests.empty() && (plant.flowerBonus || plant.treeBonus) && animals;
    t.guestKind = t.guestPresent ? animals->GetKind(plant.guests.back()) : 0;
    // Only a tree-bonus plant records an orchid, and then only the id of its last one.
    t.orchidPresent = plant.treeBonus && !plant.orchids.empty();
    t.orchidId = t.orchidPresent ? plant.orchids.back()->id : 0;
    // Animation and frame are written only while the balloon shows; otherwise they keep the
    // record's defaults, and the flag below tells a load to skip them.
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
    static_cast<CPlantSavedState&>(plant) = tail;
    // A flower-bonus plant restores its guest from guestKind alone; a tree-bonus plant does so
    // only when the record says a guest was there.
    if (plant.flowerBonus) plant.RestoreGuest(tail.guestKind);
    if (plant.treeBonus) {
        if (tail.guestPresent) plant.RestoreGuest(tail.guestKind);
        if (tail.orchidPresent) plant.AddOrchid(tail.orchidId);
    }
    // The dead flag comes from the state just assigned, so the dead balloon is rebuilt rather than
    // read from the tail.
    if (plant.dead) plant.PlaceDeadBalloon();
    if (tail.waterBalloonVisible) plant.ShowLoadedWaterBalloon(tail.waterBalloonAnimation, tail.waterBalloonFrame);
}

CToolTail ToolTailOf(const CItemTool& tool) { return tool; }

void ApplyToolTail(CItemTool& tool, const CToolTail& tail, int32_t fillState) {
    static_cast<CToolSavedState&>(tool) = tail;
    // Only a garbage bag changes look: fill state 1 plays "Full", any other value "Empty".
    if (tool.category == CItemTool::kGarbageBag) tool.PlayLook(fillState == 1 ? "Full" : "Empty");
}

TString LitterTailOf(const CItemGarbage& litter) { return SavedAnimation(litter); }

void ApplyLitterTail(CItemGarbage& litter, const TString& animation) {
    CItem::ShowSprite(litter.balloon, true);
    litter.PlayLook(animation);
}

CBuildingTail BuildingTailOf(const CItemBuild& b) {
    CBuildingTail t;
    static_cast<CBuildingSavedState&>(t) = b;
    // Both slices are recorded, but ApplyBuildingTail writes back only the saved one.
    static_cast<CBuildingRecordedState&>(t) = b;
    if (b.id == CItemBuild::kIrrigation) t.irrigationAnimation = b.SavedSprayLook();
    if (b.category == CItemBuild::kStores) {
        t.vendorAnimation = b.VendorLook();
        t.smokeAnimation = b.SmokeLook();
    }
    return t;
}

void ApplyBuildingTail(CItemBuild& b, const CBuildingTail& tail) {
    static_cast<CBuildingSavedState&>(b) = tail;
    // Runs after the assignment because it reads the restored broken flag.
    if (b.broken) b.ShowBrokenLook();
}

}  // namespace save
