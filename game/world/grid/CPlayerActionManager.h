#pragma once
// CPlayerActionManager: the gardener's command queue. Every accepted click
// with the gardener's tool becomes a command record (CActionRecord) that
// waits here; the gardener carries them out one after the other through his
// states (CState, implemented in game/inhabitants). The queue predicts the
// tool the gardener will hold when it is done, writes the planned result of
// each command into the cells at once, reserves the cells a command works
// on, and undoes both when commands are cancelled.
// Files: CPlayerActionManager.cpp the queue (records, update, state,
// pre-writing and restoring, reservations, cancel and undo);
// CPlayerActionManagerPredict.cpp the tool prediction, the approach mode,
// the tree tile and the click warnings; CPlayerActionManagerBuild.cpp the
// command builder's steps (a click's preparation, the queue's own records,
// its end) and FindWorkCells. Which command a click becomes, and the
// gardener's tool actions themselves, are game/world/commands/ToolCommands.
// Singleton created on first use; the queue owns its records. Main thread
// only.
#include <cstdint>
#include <functional>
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

// What a command's pre-writing changed in one cell, kept to put it back
// exactly when the command is cancelled or undone.
struct CCellSnapshot {
    CMapCell* cell = nullptr;
    int32_t occupant[4] = {0, 0, 0, 0};  // class, category, id, size
    int32_t under[4] = {0, 0, 0, 0};
    int32_t terrain = 0;
    bool digOrdered = false;
    int32_t tool[2] = {-1, -1};  // the tool-table entry
};

// The rectangle of cells a record reserved (none while count is 0).
struct CReservedArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t columns = 0;
    int32_t rows = 0;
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
    // The cells as they were before this command's pre-writing, and the
    // cells it reserves: what cancelling and undoing give back.
    std::vector<CCellSnapshot> saved;
    CReservedArea reservedArea;
};

// Whether the cells the command needs around the cell are free, for the
// carried category; with the store mode on, a free cell beside a store (see
// the .cpp). Also asked by the HUD's hover feedback.
bool FindWorkCells(CMapCell* grid, int32_t carriedCategory, CMapCell* cell, bool storeMode);
// The same answer without changing anything: no selection, no store flag,
// no target for the store state.
bool PeekWorkCells(CMapCell* grid, int32_t carriedCategory, CMapCell* cell, bool storeMode);
// The search a command for the click asks for, by the predicted tool and
// what stands on the cell, with one of the two above (false when the
// command needs none).
bool WorkCellsFor(bool (*search)(CMapCell*, int32_t, CMapCell*, bool), CMapCell* grid, const CItemDesc& tool,
                  const CItemDesc& target, CMapCell* cell);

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

    // Every tick: the tree tile, the tile correction of a flower's or bush's
    // command, the running state's Execute; then the gardener's animation.
    void Update(CMapCell* grid);
    // Exit of the running state, Enter of the new one on the current
    // record's cell.
    void ChangeState(CState* next);
    // The next record to carry out (erasing the finished one), or null when
    // the queue is exhausted and reset.
    CActionRecord* NextAction();
    // Appends a record of the code built from the queue's fields; the caller
    // has raised lastIndex.
    void AddRecord(int32_t code);
    // Deletes the record at i; ClearRecords deletes them all.
    void EraseRecord(int32_t i);
    void ClearRecords();
    // The steps of every command's run (CPlayerActionManagerBuild.cpp).
    // BeginCommand: the new record's index, the target and predicted tool
    // descriptors, the work-cell search (with its store flag and store
    // target) and the approach. FinishCommand: the newest record's effect on
    // the predicted tool, its reservations, the tutorial's hint and the
    // start of an idle queue.
    void BeginCommand(CMapCell* grid);
    void FinishCommand();
    // The queue's own records: a carried tool put down in the target cell,
    // the tool lying there picked up (the carried one left in exchange when
    // it can be), goods taken at a store, a walk (or the walk before moved).
    void QueueDrop();
    void QueuePickUp();
    void QueueTakeGoods();
    void QueueWalk();
    // targetDesc from the target cell; the tool prediction; the approach.
    void UpdateTargetDesc();
    void UpdateCarriedItem(CItem* held);
    void UpdateApproachMode();
    // What UpdateTargetDesc and UpdateCarriedItem would make of the cell and
    // of the held item with `last` as the newest record, changing nothing.
    CItemDesc DescribeCell(const CMapCell* cell) const;
    CItemDesc PredictCarried(const CItem* held, const CActionRecord* last) const;
    // The tool a click now works with: the one the gardener holds once the
    // queue has run, with what it holds by then (the refills, sowings and
    // waterings queued ahead counted); the held item with nothing queued.
    CItemDesc PredictedTool(const CItem* held) const { return PredictCarried(held, GetCurrentAction()); }
    // The tool category a click is aimed with: the predicted tool's, or,
    // where the orders queued (or done since the last accepted click) use
    // a packet or pile up, that packet's or pile's (a click on a broken
    // path's balloon aims at the path, whose order is then refused as used
    // up, not given to the sound path under the balloon as a bare walk).
    int32_t AimingTool(const CItem* held) const;
    // Whether that tool still holds some (water, a seed, a brick): the held
    // item is not empty with nothing queued, else the prediction's quantity
    // is above 0.
    bool PredictedSupply(const CItem* held) const;
    // Why the watering can does not water the plant standing in the cell,
    // as the warning key the player is shown: "NoAction" when no plant to
    // water stands there (nothing, high grass), "PlantDead" for a dead
    // plant, "WateringCanEmpty" when the can holds no water by then; null
    // when it waters it.
    static const char* WaterRefusal(const CMapCell* cell, bool canHoldsWater);
    // Why a click with the can on the plant recorded in the cell (a flower,
    // bush or tree, or one still to come; not high grass) does not water
    // the plant it aims at, with the tool in hand given; null when it
    // waters it, or when the cell records no such plant.
    const char* WateringClickRefusal(CMapCell* cell, const CItem* held) const;
    // Writes the planned result of a command into the cells it changes.
    void PrewriteOccupants(int32_t classCode, int32_t category, int32_t id, CMapCell* grid);
    // Gives back what the record's command pre-wrote, with its side effects.
    void RestoreOccupants(CActionRecord* record, CMapCell* grid);
    // Reserves (or releases) the cells the record works on.
    void MarkReservation(CActionRecord* record, bool reserve);
    // Releases the current record's reservations, its cell's and its top
    // item's.
    void ReleaseTargetItem();
    // Undoes the current record (it stays queued).
    void UndoCurrentAction(CMapCell* grid);
    // Whether the gardener stands at the dig-or-drop question of the running
    // record, waiting for the player's answer.
    bool AwaitsAnswer() const;
    // Cancels the records not yet done. The running one goes too with
    // cancelAll (the world controller's request), and without it when it is
    // the only one, no stop is asked and the dig-or-drop choice shows.
    void CancelQueued(CMapCell* grid, bool cancelAll);
    // Opens a tree's tile to the gardener standing in it, and closes it
    // behind him.
    void UpdateTreeTile(CMapCell* grid);
    // The warnings of a click that does nothing ("GarbageBagFull",
    // "NoAction"); the can's refusal is the click's own answer.
    void CheckClickWarnings(CMapCell* cell);
    // Keeps what the cell holds before the build writes into it (once per
    // cell and build); AddRecord hands the kept cells to the new record.
    void SaveCell(CMapCell* cell);
    // Runs the write of the running command's result into the cells' records
    // (the item it has just made, the tool it puts down or picks up), keeping
    // the cells that commands queued after it have already planned their own
    // result in: during the write those cells read as the running command
    // planned them, what it wrote becomes what the later commands give back
    // when called off, and then their plans stand again (occupant and
    // under-layer records, tool-table entries). A hole dug now keeps the
    // tree, plant or road a later order put into it, which that order's
    // item, made over its planned record, does not write again; a tool put
    // down where a later order takes it up again keeps that order's plan.
    // The write changes no record's kept cells.
    void WriteKeepingLaterPlans(const std::function<void()>& write);
    // The warning key of a used-up seed packet or brick pile (null for the
    // other tools, which are not used up).
    static const char* UsedUpKey(int32_t category);
    // Why an order needing seeds or bricks cannot be given: the tool the
    // gardener will hold then (the queue's prediction, or what he holds
    // with nothing queued) is a packet or pile with nothing left, or the
    // orders queued since the last click with nothing queued use it up
    // (still queued, or already done). Null when it is not so.
    const char* UsedUpRefusal(const CItemDesc& tool) const;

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
    bool calledOff = false;  // the order just left was called off, not done
    bool inTreeTile = false;
    CItemDesc carriedDesc;
    CItemDesc targetDesc;
    CItemDesc stashDesc;
    // The tool the prediction last used up (carriedDesc then empty): a click
    // that needed it is told it ran out, not turned into a walk unexplained.
    CItemDesc usedUpDesc;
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

    // The queue back to idle with no record.
    void ResetQueue();
    // The record's effect on the predicted tool (what a watering, a sowing,
    // a refill... leaves in it; a drop or an emptying empties the hands).
    void PredictAfter(const CActionRecord& record);
    void PutBack(CActionRecord* record);
    // The cell's records, terrain, dig mark and tool-table entry as they are.
    CCellSnapshot SnapshotOf(CMapCell* cell) const;
    // The occupant record of the cell, and the tool-table entry, written
    // after saving the cell.
    void WriteOccupant(CMapCell* cell, int32_t classCode, int32_t category, int32_t id, int32_t size);
    void WriteTool(CMapCell* cell, int32_t quantity, int32_t capacity);
    // The carried tool put down in the cell (drop, store goods).
    void PutCarriedTool(CMapCell* cell);
    // The record's cell's top item: reservation released, or cleared.
    void ReleaseTopItem(CActionRecord* record, bool clearAll);
    // Whether the running state is the gardener's state.
    bool StateIs(int32_t which) const;

    std::vector<CCellSnapshot> mPending;  // cells kept during a build
    CMapCell* mTreeTile = nullptr;        // the tree tile opened for the gardener
};
