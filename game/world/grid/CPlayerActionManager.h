#pragma once
// CPlayerActionManager: the gardener's command queue. Every accepted click
// with the gardener's tool becomes a command record (CActionRecord) that
// waits here; the gardener carries them out one after the other through his
// states (CState, implemented in game/inhabitants). This header lays the
// queue's records and fields and the operations that only read or write
// them; the queue's update, the command builder and the cancellations
// build on them. Singleton created on first use; the queue owns its
// records. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/world/grid/GardenGeometry.h"

class CItem;
class CMapCell;
class CGardenerBase;
class CState;

// An item descriptor: class code, category, id and two values (for a tool,
// its quantity and capacity; -1 means none). Empty: (0, 0, 0, -1, -1).
struct CItemDesc {
    int32_t classCode = 0;
    int32_t category = 0;
    int32_t id = 0;
    int32_t value1 = -1;
    int32_t value2 = -1;
    bool operator==(const CItemDesc&) const = default;
};

// Command codes of the records.
enum ActionCode : int32_t {
    kActionWalk = 2,
    kActionPick = 3,
    kActionDrop = 4,
    kActionDig = 5,
    kActionPlant = 7,
    kActionSow = 10,
    kActionWaterPlant = 11,
    kActionClean = 12,
    kActionTakeGoods = 13,
    kActionServe = 14,
    kActionPickLitter = 15,
    kActionRepairRoad = 16,
    kActionRefill = 17,
    kActionEmptyBag = 18,
};

// One queued command.
struct CActionRecord {
    int32_t code = 0;
    TVec2 clickPos;  // world pixels
    TVec2 workPos;   // used by the gardener's states
    CItemDesc targetDesc;
    CItemDesc carriedDesc;
    CMapCell* cell = nullptr;
    int32_t approachMode = 0;
    // The index when added; -1 once its tile correction was done.
    int32_t index = 0;
    int32_t digMode = 0;
};

class CPlayerActionManager {
public:
    // The queue, created on first use: both indices -1, descriptors empty,
    // dig mode 1, every tool-table entry (-1, -1), the gardener taken from
    // the garden state.
    static CPlayerActionManager* Instance();
    // Releases the twelve gardener states (through the gardener link), the
    // records and the queue; nothing when the queue does not exist.
    static void Release();
    // Garden reset: the queue goes away with all it held.
    static void Reset() { Release(); }

    CItemDesc GetCarriedItemDesc() const { return carriedDesc; }
    CItemDesc GetTargetItemDesc() const { return targetDesc; }
    TVec2 GetClickPos() const { return clickPos; }
    // The newest record (at lastIndex), null when there is none.
    CActionRecord* GetCurrentAction() const;
    int32_t GetActionCount() const { return int32_t(records.size()); }
    // Tool-table entry (x, y) := the tool's quantity and capacity; ClearCell
    // makes it (-1, -1). Cells outside the grid are ignored.
    void MarkCell(int32_t x, int32_t y, int32_t quantity, int32_t capacity);
    void ClearCell(int32_t x, int32_t y);

    std::vector<CActionRecord*> records;  // oldest first; owned
    CItem* carriedItem = nullptr;
    TVec2 clickPos;
    int32_t stateWords[2] = {1, 0};  // the gardener's states' own
    int32_t digMode = 1;
    int32_t approachMode = 0;
    CGardenerBase* gardener = nullptr;
    CState* state = nullptr;  // null while idle
    CMapCell* targetCell = nullptr;
    bool recordStarted = false;
    bool workCellsFound = false;
    bool walkMerged = false;
    bool walkMergedMarker = false;
    bool stopRequested = false;
    bool stateFlags[2] = {false, false};  // the gardener's states' own
    bool goalBlocked = false;
    bool inTreeTile = false;
    CItemDesc carriedDesc;
    CItemDesc targetDesc;
    CItemDesc stashDesc;
    int32_t lastIndex = -1;
    int32_t currentIndex = -1;
    int32_t clickCount = 0;
    CActionRecord* currentRecord = nullptr;
    CActionRecord* lastRecord = nullptr;
    // Quantity and capacity of the tool lying in cell (x, y), entry x * 80 + y.
    int32_t toolTable[garden::kCellCount][2];
    std::vector<CMapCell*> undoneCells;

private:
    CPlayerActionManager();
    ~CPlayerActionManager();
};
