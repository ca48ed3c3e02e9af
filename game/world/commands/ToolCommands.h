#pragma once
// The gardener's tool actions: a click on the garden with the tool the
// gardener will hold once his queue has run (the predicted tool) becomes
// one command: dig, sow, plant, water, build or clean, or one of the
// queue's own records (drop, pick up, take goods, serve, walk). Each
// command has a check (can it be done on this cell with that tool, or why
// not; tool actions cost nothing) and a run that queues the gardener's
// record: the cells' planned result written at once, the predicted tool
// updated, the cells reserved and an idle queue started.
// The checks change nothing, not even the selected cell; the runs make the
// changes the queue's records need in the order the records expect them.
// Main thread only.
#include <cstdint>

#include "game/world/commands/CommandCheck.h"
#include "game/world/grid/CPlayerActionManager.h"

class CGameWindowState;
class CItem;

namespace commands {

// Why a click on the cell is refused before any command is chosen. The
// check itself shows none (the click warnings of the queue speak for some
// of them); the click answers each with the warning SpokenRefusal names.
inline constexpr char kBlocked[] = "Blocked";
inline constexpr char kInOpenPanel[] = "InOpenPanel";
inline constexpr char kLitterTaken[] = "LitterTaken";
inline constexpr char kHoleClosing[] = "HoleClosing";
inline constexpr char kStoreFull[] = "StoreFull";
inline constexpr char kGoodsOnTarget[] = "GoodsOnTarget";
inline constexpr char kBricksOnHole[] = "BricksOnHole";
inline constexpr char kBrokenRoad[] = "BrokenRoad";
inline constexpr char kSeedsOnPlant[] = "SeedsOnPlant";
inline constexpr char kNotForPlants[] = "NotForPlants";
inline constexpr char kGardenerThere[] = "GardenerThere";
inline constexpr char kNotWorkable[] = "NotWorkable";
inline constexpr char kNoHoverMarker[] = "NoHoverMarker";
// Seeds, a sprout or bricks on a hole without the room around it that what
// they make needs: shown (the warning key of a placement without room).
inline constexpr char kNoRoomAround[] = "PlaceNoRoom";
// Seeds, a sprout or bricks on a tool lying in a hole, or on the hole: shown
// (the player is told to put them down first). Picking that tool up would
// lay what the gardener carries into the hole in its stead, and the next
// click there would swap them back: the hole could never be filled. With
// his hands free he takes the tool away, and the hole is free again.
inline constexpr char kToolInHole[] = "PutDownFirst";
// The shovel on an open hole: shown (the ground is dug already; a hole
// whose dig is still queued is refused as an order waiting there).
inline constexpr char kDugAlready[] = "DugAlready";
// Litter clicked with another tool than the garbage bag (or with empty
// hands): shown, with where the bag is to be had (the warning keys).
inline constexpr char kLitterTakeBag[] = "LitterTakeBag";
inline constexpr char kLitterBuyBag[] = "LitterBuyBag";
inline constexpr char kLitterNoBagYet[] = "LitterNoBagYet";
// A plant clicked with the garbage bag: shown (the bag only takes litter;
// the can waters plants).
inline constexpr char kPlantTakeCan[] = "PlantTakeCan";
// The well clicked with another tool than the watering can, or with empty
// hands; with a can that will be full when he gets there: shown.
inline constexpr char kWellTakeCan[] = "WellTakeCan";
inline constexpr char kCanFull[] = "WateringCanFull";
// The warning keys of the refusals above that have no warning of their own.
inline constexpr char kUnreachable[] = "Unreachable";
inline constexpr char kLitterOrdered[] = "LitterTaken";
inline constexpr char kHoleFilling[] = "HoleClosing";
inline constexpr char kStoreNoRoom[] = "StoreNoRoom";
// Why one tool action does not fit the click (the click then becomes
// another command, at last a walk).
inline constexpr char kWrongTool[] = "WrongTool";
inline constexpr char kUsedUp[] = "UsedUp";
inline constexpr char kNoRoom[] = "NoRoom";
inline constexpr char kNotAHole[] = "NotAHole";
inline constexpr char kNothingToDo[] = "NothingToDo";

// What a click becomes.
enum class ToolCommand : int32_t {
    kNone,  // refused
    // The queue's own records.
    kDropHere,  // a carried tool put down where the gardener stands
    kPickUp,
    kTakeGoods,
    kDropOnLast,  // a carried tool put down where the last command goes
    // The tool actions.
    kDig,    // the shovel on free ground, a plant, high grass, a full road tile
    kSow,    // seeds into a hole
    kBuild,  // bricks into a hole (a road), or on a road awaiting repair
    kPlant,  // a tree sprout into a hole
    kWater,  // the can on a plant, or refilled at the well
    kClean,  // the squeegee on a statue or fountain, the bag on litter or at a bin
    // The queue's own records again.
    kServe,
    kWalk,
};

// What the click meets: the cell the command works on and its top item,
// the predicted tool and what stands on the cell (as the queue describes
// them), whether the cells the command needs are free, whether the gardener
// stands on the clicked cell, the newest queued record (null: none) and
// whether a visitor waits there to be served.
struct CToolClick {
    CMapCell* grid = nullptr;
    CMapCell* target = nullptr;
    CItem* top = nullptr;
    CItemDesc tool;
    CItemDesc what;
    bool workCellsFound = false;
    bool gardenerOnCell = false;
    const CActionRecord* last = nullptr;
    bool serving = false;
};

// A click's answer: the command (kNone when refused), its check and what
// the click met (empty when refused).
struct CToolChoice {
    ToolCommand command = ToolCommand::kNone;
    CCommandCheck check;
    CToolClick click;
};

// The tool actions, each a check and a run. A run expects its check to
// have passed and the queue's BeginCommand to have run for the click.
CCommandCheck CheckDig(CGameWindowState& garden, const CToolClick& click);
void RunDig(CGameWindowState& garden, const CToolClick& click);
CCommandCheck CheckSow(const CToolClick& click);
void RunSow(const CToolClick& click);
CCommandCheck CheckBuild(const CToolClick& click);
void RunBuild(const CToolClick& click);
CCommandCheck CheckPlant(const CToolClick& click);
void RunPlant(const CToolClick& click);
CCommandCheck CheckWater(const CToolClick& click);
void RunWater(const CToolClick& click);
CCommandCheck CheckClean(const CToolClick& click);
void RunClean(const CToolClick& click);

// Whether a click with the gardener's tool may act on the cell at all:
// the rules in their order (blocked ground, an open side panel, ... ,
// what needs the hover marker); gardenerOnCell: he stands on that cell.
CCommandCheck CheckToolCell(CGameWindowState& garden, CMapCell* cell, bool gardenerOnCell);
// The warning key a click refused for the reason is answered with: the
// reason itself when it is a warning, else the key that says the same to
// the player (ground he cannot get onto, litter already ordered, a hole
// being filled in, a stand with no free spot beside it, the spot he stands
// on, "nothing to do there"). Null for a click that is no click on the
// garden (inside an open side panel, on no cell).
const char* SpokenRefusal(const CCommandCheck& check);

// Where the garbage bag that takes litter is to be had (the warning key): a
// bag in the gardener's hands (held) or lying in the garden, else the shop
// once it sells bags.
const char* LitterBagRefusal(const CGameWindowState& garden, const CItem* held);

// What the click meets on the target cell with `last` as the newest record.
CToolClick ReadToolClick(CMapCell* grid, CMapCell* target, const CActionRecord* last, bool gardenerOnCell);
// The command the click becomes: the queue's records and the tool actions
// asked in their order, the first that fits wins; a walk when none does,
// except for seeds, a sprout or bricks on open lawn or on a bed their
// packet or pile has nothing left for: refused (kNone), with the warning
// that says why.
CToolChoice ChooseToolCommand(CGameWindowState& garden, const CToolClick& click);
// Queues the chosen command: the queue's BeginCommand, the command's run,
// FinishCommand. The queue's clickPos, targetCell and lastRecord are set;
// nothing happens for a refused choice.
void RunToolCommand(CGameWindowState& garden, const CToolChoice& choice);

// A left click with the gardener's tool: the garden's selected cell is the
// cell under the pointer, `clicked` the cell clicked (the same, but for a
// visitor to be served), (wx, wy) the world pixel. CheckToolClick answers
// the command or why the cell is refused; RunToolClick selects the target
// cell, queues the command and shows the click arrow (or moves it, for a
// walk moved). ToolClick does both, keeping the cell under the pointer as
// the controller's pointer cell first, and answers whether a command was
// queued; a refused click is answered with its warning (SpokenRefusal),
// whatever the bubble shows; seeds, a sprout or bricks that meet open lawn
// (only a walk) warn the player to dig first, in the words of what he
// carries, and on a path (only a walk too) that they do not go there, and on a hole without the room around it that
// what they make needs they are refused with that reason (kNoRoomAround), as they are on a hole with a tool lying in it
// (kToolInHole); the shovel on a hole is refused as dug already (kDugAlready), or, while the dig that makes it is
// queued, as an order waiting there.
CToolChoice CheckToolClick(CGameWindowState& garden, CMapCell* clicked, CMapCell* grid);
void RunToolClick(CGameWindowState& garden, int32_t wx, int32_t wy, const CToolChoice& choice);
bool ToolClick(CGameWindowState& garden, CMapCell* clicked, CMapCell* grid, int32_t wx, int32_t wy);

}  // namespace commands
