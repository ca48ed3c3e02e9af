#pragma once
// What the gardener's states share: the queue and its current record, the
// garden's grid, the opening of a work tick and the common end of a task,
// sounds played once, the carried tool's use requests and putting a tool
// down in a cell. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/foundation/TString.h"

#include "game/world/grid/CPlayerActionManager.h"

class CGardenerBase;
class CItem;
class CItemTool;
class CMapCell;
class CPlayer;
class TSound;

namespace gardener {

// Item kinds the states name.
constexpr int32_t kShovel = 11;
constexpr int32_t kBrick = 14;
constexpr int32_t kSqueegee = 15;
constexpr int32_t kBag = 16;
constexpr int32_t kCan = 19;
constexpr int32_t kFlower = 20;
constexpr int32_t kTree = 21;
constexpr int32_t kBush = 22;
constexpr int32_t kGrass = 23;
constexpr int32_t kOrchid = 24;
constexpr int32_t kRoad = 51;
constexpr int32_t kHighGrass = 111;
constexpr int32_t kDugHole = 200;
constexpr int32_t kDugUpHole = 216;

inline bool IsGoods(int32_t category) { return category >= 21 && category <= 24; }

CPlayerActionManager* Queue();
// The record being carried out, null when none.
CActionRecord* Record();
// The current command has changed its cells for good (a tool put down or
// picked up): an undo or a cancel of it no longer writes back the cells as
// they were before it, which would hide what now lies there from clicks.
void SettleRecordCells();
// The garden's cells (null without a garden).
CMapCell* Grid();
CPlayer* AsPlayer(CGardenerBase* gardener);
// The game logic's path-failure flag (its request to cancel the running
// command too): a walk found no path or the choice was answered without
// digging; the dispatcher clears it instead of releasing the target.
bool& PathFailure();
// Calls off the whole queue, the running command with it, as a walk with
// no path does: the world controller undoes what the commands planned in
// the cells on its next tick, and the dispatcher then finds no record.
void AbandonQueue();

// Where a work state's tick stands. A task that acts once at its start
// marks itself started on its first tick and checks its target then, once.
enum class WorkTick {
    kStop,   // no gardener or record, or the target was invalid at the start: finish the task
    kFirst,  // the task's first tick: act now
    kLater,  // the work is under way
};
template <class TargetInvalid>
WorkTick BeginWorkTick(const CPlayer* player, bool& started, TargetInvalid&& targetInvalid) {
    if (!player || !Record()) return WorkTick::kStop;
    if (started) return WorkTick::kLater;
    started = true;
    return targetInvalid() ? WorkTick::kStop : WorkTick::kFirst;
}

// The common end of a task: the record stops running, the gardener waits
// and stands.
void FinishTask(CPlayer* player);
// Fetches the sound into its slot (name, memory 1, group 1000) and starts
// one instance of it.
void PlayOnce(std::shared_ptr<TSound>& slot, const char* name);
// The carried item, and as a tool (null when none or not a tool).
CItem* Carried(const CPlayer* player);
CItemTool* CarriedTool(const CPlayer* player);
// Asks the garden to apply one use request on the tool (state 3 uses one,
// 2 adds one).
void RequestUse(CItem* tool, int32_t request);
// Deletes the carried item and empties the hands (the HUD forgets it first).
void DiscardCarried(CPlayer* player);
// Goods in hand (a lemonade, a hot dog, a toy, a t-shirt) go back to the
// kiosk that sells them, whose goods never run out: the hands are emptied
// and the player is told which kiosk has them ("GoodsBack", naming it), so
// nothing he fetched vanishes without a word.
void ReturnGoods(CPlayer* player);
// The warning of an order needing seeds or bricks whose packet or pile ran
// out before its turn: the gardener holds none (it went with its last seed
// or brick), or holds the order's one with nothing left ("SeedsUsedUp",
// "BricksUsedUp"); null when it did not run out, or the order needs none.
const char* RanOutKey(const CPlayer* player, const CActionRecord& record);
// An item kind's name as its tooltip shows it, in the player's language
// ("Elm Sprout", "Lemonade Stand"); the text of `fallback` for a kind
// without one.
TString KindName(int32_t classCode, int32_t category, int32_t id, const char* fallback);
// The cell the gardener stands in (null without a garden or gardener).
CMapCell* GardenerCell(const CPlayer* player);
// The top item of the cell.
CItem* TopItem(const CMapCell* cell);
// The warnings of a put-down the cell refuses.
constexpr const char* kRefusedGround = "PlaceGround";
constexpr const char* kRefusedTaken = "PlaceTaken";
// Why the tool cannot be put down in the cell, null when it can: "PlaceTaken"
// when something already lies or is planned there (in its layers or in its
// occupant record, unless the record plans this tool), "PlaceGround" for no
// cell or a closing hole.
const char* ToolCellRefusal(const CMapCell* cell, const CItem* tool);
// Puts the tool into the cell as a tool lying on the ground: layer 2 when
// the cell's layer-1 item is a hole, a road or high grass, else layer 0;
// its sprites on the cell; listed with the ground tools. False, with
// nothing changed, when the cell refuses it (ToolCellRefusal).
bool PutToolInCell(CItem* tool, CMapCell* cell);
// The HUD and the garden forget an item that leaves the garden.
void ForgetEverywhere(CItem* item);
// An order reached that is not carried out: the log keeps which and why
// (under the kind of work, "Upkeep" or "Picking"), and the player is told,
// by the warning key (with the words that fill its "%1%").
void TellNotDone(const char* work, const CActionRecord& record, const CMapCell* cell, const char* key,
                 const TString& words = TString());

}  // namespace gardener
