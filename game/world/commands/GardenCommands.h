#pragma once
// The player's actions on the garden, one command each. A check answers
// whether the action can be done here, at what cost, or why not (the reason
// the HUD shows); a run changes the world and expects its check to have
// passed. Money is the purse's, the held kind the hand's; the tutorial is
// asked through its gates. Rules only: nothing here draws, plays or shows.
// Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "game/world/commands/CommandCheck.h"

class CGameWindowState;
class CItem;
class CMapCell;

// What a held kind becomes when it is put down: class code, category, id,
// and whether the shop sells it.
struct CKindCode {
    int32_t classCode = 0, category = 0, id = 0;
    bool sold = false;
};

namespace commands {

// Refusals that the HUD does not show (compared by address, as all
// reasons: see CommandCheck.h).
inline constexpr char kNotForSale[] = "NotForSale";
inline constexpr char kTooLittleMoney[] = "TooLittleMoney";
inline constexpr char kNotNow[] = "NotNow";
inline constexpr char kEmptyHand[] = "EmptyHand";
inline constexpr char kNoSalePrice[] = "NoSalePrice";
// Why the hand (drag mode) or the bin (delete mode) leaves what the click is
// on: warning keys the HUD shows. Nothing either may take there (open
// lawn, a hole); a plant; a laid path; the park's own structures (its walls,
// entry and entrance path). Litter is answered with where the garbage bag
// is to be had (the tool click's litter keys).
inline constexpr char kMoveNothing[] = "MoveNothing";
inline constexpr char kRemoveNothing[] = "RemoveNothing";
inline constexpr char kMovePlant[] = "MovePlant";
inline constexpr char kRemovePlant[] = "RemovePlant";
inline constexpr char kMovePath[] = "MovePath";
inline constexpr char kRemovePath[] = "RemovePath";
inline constexpr char kParkFixed[] = "ParkFixed";
// An item in use (the tools may not act on it, and the screen tints it
// red): the gardener has an order on its cell (kOrderWaits); a visitor sits
// on the bench; the stand serves a visitor; in use for no reason still there
// (the tint is a moment behind).
inline constexpr char kBenchInUse[] = "BenchInUse";
inline constexpr char kStandInUse[] = "StandInUse";
inline constexpr char kInUse[] = "InUse";
// The warning of a purchase while an item lifted from the garden is held:
// that item has left its cells and goes back only by being put down.
inline constexpr char kPutDownFirst[] = "PutDownFirst";

// Buy: takes `kind` into the hand, from the open shop (shopOpen: open and
// not opening, in buy mode) at its shop price (-1: none), or, in drag mode
// outside buy mode, as the picture of an item lifted from the garden (no
// cost). The price is paid when the purchase is put down.
CCommandCheck CheckBuy(const CGameWindowState& garden, const TString& kind, int32_t price, bool shopOpen);
// Advances the tutorial where the step waited for this purchase.
void RunBuy(CGameWindowState& garden, const TString& kind, int32_t footprint, int32_t price);

// Put down: the held kind (code: what it becomes, null when nothing) at the
// cell (x, y), the anchor the pointer chose. Refused where the item does not
// fit (the warning says why) or with an empty hand; a purchase costs its
// price, one the shop does not sell is dropped unplaced and unpaid.
CCommandCheck CheckPutDown(CGameWindowState& garden, int32_t x, int32_t y, const CKindCode* code);
// A purchase asks the tutorial first: refused there, nothing changes and
// RunPutDown answers false. Otherwise it ends drag mode, places the kind
// (code: null when the kind places nothing), pays, leaves buy mode and
// empties the hand; true then. endedDrag: drag mode ended for a purchase.
bool RunPutDown(CGameWindowState& garden, int32_t x, int32_t y, const CKindCode* code, bool* endedDrag);

// Move: lifts the item on the cell (x, y) into the hand, in drag mode: a
// tool or one of the player's buildings, not a road, nor an item the tools
// may not act on (tintedRed, as the screen shows it). Costs nothing; putting
// it down again is the put-down command. Every refusal in drag mode is a
// warning: with no item on (x, y) (the pointer picked none) it names what
// lies under the pointer (garden.pointer.world).
CCommandCheck CheckMove(CGameWindowState& garden, int32_t x, int32_t y, bool tintedRed);
// The hand takes the item; the item leaves its cells, the queue's tool
// table, its irrigation and the visitors' view (the item itself stays).
void RunMove(CGameWindowState& garden, int32_t x, int32_t y);

// Remove: the trash tool on the item of the cell (x, y): a tool or a
// building, not a road, nor a reserved cell or an item the tools may not act
// on (tintedRed, as the screen shows it); gives back 60 % of its shop price
// (price: -1 when it has none). Every refusal is a warning, as the move's.
CCommandCheck CheckRemove(CGameWindowState& garden, int32_t x, int32_t y, int32_t price, bool tintedRed);
// Takes the item out of the garden and refunds; the item is deleted.
void RunRemove(CGameWindowState& garden, int32_t x, int32_t y, int32_t price);

// Sell: a visitor pays for a good at its sale price (-1: the good has
// none, and nothing is paid). The check's cost is negative: the money the
// sale brings.
CCommandCheck CheckSell(int32_t salePrice);
// Adds the sale price to the money; the HUD's counter runs whether or not
// anything was paid (the sale's sound played).
void RunSell(int32_t salePrice);

// Why the tools may not act on the item now (null: nothing keeps it): the
// busy rule of the screen's red tint, read on the item's own cell.
const char* InUseRefusal(const CItem* item, const CMapCell* cell);

// The trash tool's refund of a kind of that shop price: 60 %, truncated;
// nothing for a kind without a price.
int32_t Refund(int32_t price);

}  // namespace commands
