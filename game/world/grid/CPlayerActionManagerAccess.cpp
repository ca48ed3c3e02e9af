// The command queue's answers to the garden's lower classes (GardenAccess.h):
// the current click, the tool table, whether the gardener is at work and
// whether he deals with a tree sprout.
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CGardenerLink.h"

namespace {

constexpr int32_t kSproutCategory = 13;

// A command deals with a tree sprout: it picks one up, or it carries one
// (the carried count passes the caller's test) to anything but planting.
template <typename CarriesCount>
bool CommandHandlesSprout(const CActionRecord& record, CarriesCount carries) {
    if (record.code == kActionPick) return record.targetDesc.category == kSproutCategory;
    return record.code != kActionPlant && record.carriedDesc.category == kSproutCategory &&
           carries(record.carriedDesc.value1);
}

// The gardener holds a tree sprout.
bool GardenerHoldsSprout() {
    CGardenerLink* link = CGardenerLink::Get();
    CGardenerBase* gardener = gardenstate::Gardener();
    const CItem* carried = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    return carried && carried->category == kSproutCategory;
}

}  // namespace

namespace gardenstate {

void TakeCurrentClick(TVec2* point) {
    if (CActionRecord* record = CPlayerActionManager::Instance()->currentRecord) *point = record->clickPos;
}

void MarkToolCell(int32_t x, int32_t y, int32_t quantity, int32_t capacity) {
    CPlayerActionManager::Instance()->MarkCell(x, y, quantity, capacity);
}

bool IsGardenerAtWork() {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    return queue->currentRecord && !queue->AwaitsAnswer();
}

bool IsGardenerAsking() { return CPlayerActionManager::Instance()->AwaitsAnswer(); }

bool IsGardenerFetchingTool() {
    const CActionRecord* record = CPlayerActionManager::Instance()->currentRecord;
    return record && record->code == kActionPick;
}

bool IsGardenerIdle() {
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    return !queue->currentRecord && queue->records.empty();
}

bool IsSproutInNewestCommand() {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (const CActionRecord* action = queue->GetActionCount() > 0 ? queue->GetCurrentAction() : nullptr)
        return CommandHandlesSprout(*action, [](int32_t count) { return count > 0; });
    return GardenerHoldsSprout();
}

bool IsSproutInRunningCommand() {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (!queue->records.empty()) {
        const int32_t current = queue->currentIndex;
        if (current < 0 || current >= int32_t(queue->records.size()) || !queue->records[current]) return false;
        return CommandHandlesSprout(*queue->records[current], [](int32_t count) { return count != 0; });
    }
    return GardenerHoldsSprout();
}

}  // namespace gardenstate
