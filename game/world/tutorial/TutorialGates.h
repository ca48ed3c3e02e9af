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

// Whether a click at the world point falls on the tile of the seed the
// watering step waits to have ordered next (where its ring stands): the
// click waters that seed, whatever plant's head or balloon rises over the
// tile there.
bool OnNextWateringTile(CGameWindowState& garden, const TVec2& world);

// The garden click in the normal mode.
enum class ClickGate : int32_t {
    kOpen,     // no tutorial limit: the normal click path
    kDirect,   // accepted target: straight to the command entry, without the
               // carried-tool warnings
    kRefused,  // warned (when the gardener is idle)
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
// step's accepted order (fetching its tool, walking, working) is kept, and
// so is every later one, in order, up to 16 (a click on the tile of the
// click before it is a repeat and is not kept; one beyond the 16 is
// answered "Not yet!" at once): the step's next target is
// set only when that order is done; a click made while clicks are kept,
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
