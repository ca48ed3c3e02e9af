#pragma once
// GardenAccess: what the garden's lower classes (the path grid and its search,
// the holes, the items' drawing and the garden's time source) ask of the
// garden state, the command queue and the world controller above them. Those
// classes' headers include theirs, so the lower ones reach them through these
// few functions instead; they are defined with the garden state
// (CGameWindowStateAccess.cpp). Each answers as if nothing were there while no
// garden state exists. Main thread only.
#include <cstdint>

#include "engine/foundation/TVec.h"

class CGardenerBase;
class CItem;
class CMapCell;

namespace gardenstate {

// The game clock in ms and the length of the current frame (0 without a
// garden state).
int32_t Clock();
int32_t FrameTime();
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
// command and the queue learns why.
void ReportGoalBlocked();

}  // namespace gardenstate
