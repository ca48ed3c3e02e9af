// CItemPlant: construction from the kind table, the values, the timers and
// the teardown.
#include "game/world/items/CItemPlant.h"
#include "game/world/grid/GardenAccess.h"

#include <algorithm>

#include "game/world/items/ItemKinds.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Now plus a random span between min and max.
int32_t Deadline(int32_t min, int32_t max) { return gardenstate::FromNow(gardenstate::RandomInt(min, max)); }

// Per-kind timers: every flower takes the daisy's, every tree the elm's,
// every bush the Bush's.
constexpr int32_t kFlowerTimers = CPlantValues::kFirstFlower;
constexpr int32_t kTreeTimers = CPlantValues::kFirstTree;
// These constants are the kind rows of the timer tables, so each group shares a single row.
constexpr int32_t kBushTimers = 0;

}  // namespace

CItemPlant::CItemPlant(int32_t category, int32_t id) {
    // Hooks and values are set up before the kind lookup. A kind with no entry falls back to the
    // category's name, and if that is also missing, name is left unchanged.
    InstallHooks();
    LoadValues();
    if (const kinds::PlantKind* kind = kinds::FindPlantKind(category, id)) {
        name = kind->name;
        animationName = kind->animation;
    } else if (const char* categoryName = kinds::PlantCategoryName(category)) {
        name = categoryName;
    }
    sizeValue = kinds::kPlantSize;
    state = kGrowing;
    attractiveness = 0;
    // Trees take no part in neighbour shapes, while other plants start with shape code 0.
    shapeCode = category == kTree ? kNoShape : 0;
    stage = 1;
    classCode = kPlant;
    this->category = category;
    this->id = id;
    refreshAllowed = true;
}

CItemPlant::~CItemPlant() {
    // Zones and watchers are only removed from their lists. Guests and orchids are deleted here.
    zones.clear();
    watchers.clear();
    DeleteGuests();
    for (CItemPlant* orchid : orchids) delete orchid;
    orchids.clear();
    ReleasePlantSprites();
}

void CItemPlant::LoadValues() { values = CPlantValues::Get(); }

// Removes the first match only. A zone that is not in the list changes nothing.
void CItemPlant::RemoveZone(CZone* zone) {
    auto it = std::find(zones.begin(), zones.end(), zone);
    if (it != zones.end()) zones.erase(it);
}

void CItemPlant::RemoveWatcher(void* watcher) {
    auto it = std::find(watchers.begin(), watchers.end(), watcher);
    if (it != watchers.end()) watchers.erase(it);
}

void CItemPlant::DeleteGuests() {
    for (CAnimalBase* guest : guests) delete guest;
    guests.clear();
}

void CItemPlant::SetGrowDeadline(int32_t min, int32_t max) { growDeadline = Deadline(min, max); }
void CItemPlant::SetWaterDeadline(int32_t min, int32_t max) { waterDeadline = Deadline(min, max); }
void CItemPlant::SetDieDeadline(int32_t min, int32_t max) { dieDeadline = Deadline(min, max); }

bool CItemPlant::ThirstGateOpen() {
    const CGameWindowState* state = CGameWindowState::Instance();
    // The gate is open with no window state, with the tutorial off, or at the "HowToPlay" tutorial
    // step.
    return !state || !state->tutorial.on || state->tutorial.step == "HowToPlay";
}

// False means no timer for this plant and kind of timer. For example, a stage 0 plant reads entry
// 0 and a stage 8 plant reads entry 5, but the grow timer still needs stage 1 up to the group's
// grow stages.
bool CItemPlant::TimerRange(int32_t which, CValuesRange* range) const {
    // Stage n uses entry n - 1; the extra stage has its own entry.
    const int32_t entry = std::clamp(stage, 1, 6) - 1;
    const bool gate = ThirstGateOpen();
    auto pick = [&](int32_t kind, int32_t growStages, CValuesRange closedGate, bool gated) {
        if (which == kGrowTimer) {
            if (stage < 1 || stage > growStages) return false;
            *range = values.grow[kind][entry];
        } else if (which == kThirstTimer) {
            // While the gate is closed, flowers and trees use a fixed thirst span (flowers 4000 to
            // 8000 ms, trees 2000 ms) instead of the table.
            if (gated && !gate) {
                *range = closedGate;
            } else {
                // Bushes have no thirst timer at the extra stage.
                if (kind == kBushTimers && entry == CPlantValues::kExtraStage) return false;
                *range = values.needWater[kind][entry];
            }
        } else {
            *range = values.die[kind][0];
        }
        return true;
    };
    switch (category) {
        case kFlower:
            return pick(kFlowerTimers, 5, CValuesRange{4000, 8000}, true);
        case kTree:
            return pick(kTreeTimers, 5, CValuesRange{2000, 2000}, true);
        case kBush:
            return pick(kBushTimers, 4, CValuesRange{}, false);
        case kGrass:
            // Lawn grows by grassGrow and uses 1000 to 2000 ms for its other timers. High grass
            // has only a grow timer, of 10000 to 30000 ms.
            if (id == kLawn) {
                *range = which == kGrowTimer ? values.grassGrow : CValuesRange{1000, 2000};
                return true;
            }
            if (id == kHighGrass && which == kGrowTimer) {
                *range = CValuesRange{10000, 30000};
                return true;
            }
            return false;
        case kOrchid:
            if (which != kGrowTimer) return false;
            *range = CValuesRange{5000, 10000};
            return true;
        default:
            return false;
    }
}

void CItemPlant::ArmTimer(int32_t which) {
    CValuesRange range;
    // With no range, any existing deadline is left as it was. Any timer other than grow or thirst
    // arms the die deadline.
    if (!TimerRange(which, &range)) return;
    if (which == kGrowTimer)
        SetGrowDeadline(range.min, range.max);
    else if (which == kThirstTimer)
        SetWaterDeadline(range.min, range.max);
    else
        SetDieDeadline(range.min, range.max);
}
