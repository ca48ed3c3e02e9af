#pragma once
// The tutorial's input gates: while the tutorial runs, each player input
// asks its gate here whether the current step allows it. A gate answers
// open outside the tutorial; in "HowToPlay" every gate but the overview
// shortcut is open. An allowed input's tutorial effect (the pointer removed,
// the tutorial advanced) is applied by the gate; a refused input gets its
// HUD warning here and must otherwise have no effect. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class CGameWindowState;
class CMapCell;

namespace tutorial {

// Whether two cells lie on the same tile (the selection of footprint mode
// 1, as the target check compares them); the garden's selected cell stays.
bool SameTile(CGameWindowState& garden, CMapCell* a, CMapCell* b);

// The target of the current step's action `count` as the advance table
// sets it (from the step's second action on; null where the table sets
// none), and the ring and the arrow moved onto it ahead of the step's count
// (the advance that reaches that action then leaves them there).
CMapCell* ActionTarget(CGameWindowState& garden, int32_t count);
void MarkAction(CGameWindowState& garden, int32_t count);

// Whether the tutorial refuses a garden click on the cell (the cell a click
// at the hover mark selects), now and once the orders given are done: the
// hover mark there shows the refusal. Not in a step that may take the click
// later (the next step's first target is set only when the step changes).
bool RefusesClickOn(CGameWindowState& garden, CMapCell* cell);

// The garden click in the normal mode.
enum class ClickGate : int32_t {
    kOpen,     // no tutorial limit: the normal click path
    kDirect,   // accepted target: straight to the command entry, without the
               // carried-tool warnings
    kRefused,  // answered (a kept click when it is given again)
};
ClickGate GateNormalClick(CGameWindowState& garden);
// While the gardener carries out an order the step's next action is of the
// same kind on its own marked tile (the holes of a bed dug, sown or
// watered, a road's holes dug or laid), a click on that action's target is
// a kDirect answer at once, judged by the click's own cell, and so on to
// the step's last action: a quick hand queues the whole run, each order
// with its arrow. A click on a tile of the run already ordered is no new
// order.
// After a kDirect answer: whether the command entry took the click. A click
// it refused counts for nothing: the target stays open to the next click and
// the refusal is warned as the gate warns its own. A click it took moves the
// ring and the arrow on to the run's next target.
void SettleDirectClick(CGameWindowState& garden, bool ordered);
// A garden click the gate refused while the gardener carried out the
// step's accepted order (fetching its tool, walking, working) is kept when
// the step may take it once that order is done (the next target is set
// only then), and so is every later one, in order, up to 16 (one beyond
// the 16 is answered "Not yet!" at once); a click the step will not take
// then either is answered at once; a second click on the tile of the click
// just before it, within half a second, is the other half of a double
// click and no order of its own; a click made while clicks are kept,
// whatever the gardener does, is kept behind them: clicks are judged in
// the order they were made. Not while he waits for the answer to his
// dig-or-drop question: a click made then is judged at once, carried out
// or answered (the kept ones wait for the answer). Once the tutorial has
// moved on (or the gardener is idle without it having moved: the click
// then waits for nothing) and shows its step, TakeKeptClick answers the oldest kept
// click's world point and the cell it selected, once, for the click to be
// given again; a click it accepts makes the rest wait for its own order
// (unless the run's next target may be ordered at once), a kept click
// refused then is warned whatever the gardener does, also in a step that
// takes no garden clicks.
// The tutorial's end drops them.
bool TakeKeptClick(CGameWindowState& garden, TVec2* world, CMapCell** cell);

// A click in drag mode; hoveredItemCell is the cell of the item under the
// pointer (or null). In "UseDrag" an accepted click removes the pointer and
// advances before the drag goes on.
bool GateDragClick(CGameWindowState& garden, CMapCell* hoveredItemCell);
// A click in delete mode, likewise for "UseDelete".
bool GateDeleteClick(CGameWindowState& garden, CMapCell* hoveredItemCell);
// Putting down the item held from the shop at the selected cell.
bool GatePlaceBoughtItem(CGameWindowState& garden);
// The right button release.
bool GateRightUp(CGameWindowState& garden);
// The drag button; switchingOn: drag mode goes on, heldFromShop: an item
// bought from the shop is in hand.
bool GateDragButton(CGameWindowState& garden, bool switchingOn, bool heldFromShop);
// The trash button; switchingOn: delete mode goes on.
bool GateTrashButton(CGameWindowState& garden, bool switchingOn);
// The shop button; opening: the shop is about to open.
bool GateShopButton(CGameWindowState& garden, bool opening);
// Buying the named kind into the hand (no warning when refused): BuyAllowed
// only asks, GateBuy also advances the step that waited for it.
bool BuyAllowed(const CGameWindowState& garden, TString name);
bool GateBuy(CGameWindowState& garden, TString name);
// A purchase of the named kind was put down: advances the step that waited
// for it.
void SettlePlacedPurchase(CGameWindowState& garden, TString name);
// The shop finished sliding open: advances the step that waited for it.
void SettleShopOpened(CGameWindowState& garden);
// Whether every input is open: outside the tutorial, or at its last step.
bool InputsOpen(const CGameWindowState& garden);
// The overview button.
bool GateOverviewButton(CGameWindowState& garden);
// The overview shortcut.
bool GateOverviewShortcut(CGameWindowState& garden);
// The dig-or-drop choice's "drop".
bool GateDropChoice(CGameWindowState& garden);

}  // namespace tutorial
