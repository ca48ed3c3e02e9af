#pragma once
// GardenAccess: what the garden's lower classes (the path grid and its search,
// the items and their drawing, the zones, the garden state with its placement
// and tutorial gates, the garden's time source) ask of the garden state, the
// command queue and the world controller above them. Those classes' headers
// include theirs, so the lower ones reach them through these few functions
// instead; each is defined with the class that answers it (the state's in
// screen/CGameWindowStateAccess.cpp, the queue's in
// grid/CPlayerActionManagerAccess.cpp, the controller's in
// grid/CGameLogicAccess.cpp). While no garden state exists, the state's
// functions answer as if nothing were there. Main thread only.
#include <cstdint>

#include "engine/foundation/TSaturated.h"
#include "engine/foundation/TVec.h"

class CGardenerBase;
class CItem;
class CMapCell;

namespace gardenstate {

// Whether a garden state exists.
bool Exists();
// The game clock in ms and the length of the current frame (0 without a
// garden state).
int32_t Clock();
int32_t FrameTime();
// The game clock + ms, held at the ends of the 32-bit range (a deadline).
inline int32_t FromNow(int32_t ms) { return AddSaturated(Clock(), ms); }
// The garden's random integer from lo to hi, both included
// (CGameWindowState::RandomInt).
int32_t RandomInt(int32_t lo, int32_t hi);
// The cell (x, y) of the garden (null without a garden state); the caller
// keeps x and y inside the grid.
CMapCell* Cell(int32_t x, int32_t y);
// The gardener (null: none).
CGardenerBase* Gardener();
// The item the player drags over the garden (null: none).
const CItem* DraggedItem();
// The click position of the gardener's current command into *point, when
// there is one (*point unchanged otherwise).
void TakeCurrentClick(TVec2* point);
// The gardener's goal is blocked: the world controller undoes the current
// command and the queue learns why. False, and nothing done, when what
// blocks it is the command's own target.
bool ReportGoalBlocked();
// The world controller's item factory (CGameLogic::CreateItem): a new item of
// the kind in the cell, listed, or null.
CItem* CreateItem(int32_t classCode, int32_t category, CMapCell* cell, int32_t id);
// Whether the gardener stands in the cell the controller's pointer cell names
// (CGameLogic::IsGardenerOnPointerCell).
bool IsGardenerOnPointerCell();
// The command queue's tool table: the quantity and capacity of the tool at
// cell (x, y) (CPlayerActionManager::MarkCell).
void MarkToolCell(int32_t x, int32_t y, int32_t quantity, int32_t capacity);
// Whether the gardener carries out a command, other than choosing between
// digging and dropping.
bool IsGardenerAtWork();
// Whether the gardener waits for the player's answer to his dig-or-drop
// question.
bool IsGardenerAsking();
// Whether the gardener's running command picks up a tool.
bool IsGardenerFetchingTool();
// Whether the gardener has nothing to do: no command running or queued.
bool IsGardenerIdle();
// Whether the gardener deals with a tree sprout (picks one up, or carries one
// to anything but planting), with an empty queue: holds one. A building's
// area asks of the newest queued command and any carried count above zero; a
// tree's area and the lake's outline of the running command and any carried
// count but zero.
bool IsSproutInNewestCommand();
bool IsSproutInRunningCommand();

}  // namespace gardenstate
