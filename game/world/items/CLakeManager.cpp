// CLakeManager: the singleton, the animals' update and the choice of the
// lake outline.
#include "game/world/items/CLakeManager.h"
#include "game/world/items/CItemBuild.h"

#include "game/world/commands/CHand.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CAnimalLink.h"

namespace {
CLakeManager* gLake = nullptr;
}

CLakeManager* CLakeManager::Instance() {
    // Built on the first call; after Release the next call builds a fresh manager.
    if (!gLake) gLake = new CLakeManager();
    return gLake;
}

void CLakeManager::Release() {
    delete gLake;
    gLake = nullptr;
}

void CLakeManager::Update() {
    CAnimalLink* link = CAnimalLink::Get();
    if (!link) return;
    // An animal whose creation failed stays in the list as a null pointer and is skipped here.
    for (Animal* record : animals)
        if (record->animal) link->Update(record->animal);
}

int32_t CLakeManager::ChooseOverlayFor(const CHand& hand) {
    // An empty hand shows outline 5 only while a sprout command runs.
    if (hand.IsEmpty()) return gardenstate::IsSproutInRunningCommand() ? 5 : kNoOverlay;
    if (!hand.item) return kNoOverlay;
    // A trash can and an irrigation show the outline's drag look.
    const catalogue::Item* held = catalogue::Find(hand.kind.CStr());
    // Footprint 20 matters only for the trash can; an irrigation counts at any footprint.
    const bool special = held && ((hand.footprint == 20 && held->IsBuilding(CItemBuild::kTrashCan)) ||
                                  held->IsBuilding(CItemBuild::kIrrigation));
    if (special) return hand.item->placementBlocked ? 3 : 1;
    return hand.item->placementBlocked ? 4 : 2;
}

int32_t CLakeManager::ChooseOverlay(bool heldItemShown) {
    const CHand& hand = CHand::Get();
    return hand.IsEmpty() || heldItemShown ? ChooseOverlayFor(hand) : kNoOverlay;
}

int32_t CLakeManager::SlotOfOverlay(int32_t number) {
    // The index is the outline number: 1 goes to slot 0, 2 to slot 2, 3 to slot 1, 4 to slot 3 and
    // 5 to slot 4, so number 3 lands on the slot holding area_lake_03; 0 and anything past 5 give
    // -1.
    static const int32_t kSlots[] = {-1, 0, 2, 1, 3, 4};
    return number >= 1 && number <= 5 ? kSlots[number] : -1;
}
