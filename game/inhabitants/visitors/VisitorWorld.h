#pragma once
// What the visitors' code reads of the garden around it: the game clock, the
// item the player has lifted to move it (a visitor treats a lifted item as
// gone), whether the tutorial runs and whether an item is a broken building.
// Main thread only.
#include <cstdint>

class CItem;

namespace visitors {

// The game clock (ms).
int32_t Now();
// The garden item the player holds lifted, null when none (or no HUD).
CItem* TakenItem();
// Whether the garden's tutorial runs (no visitor is let out or in then).
bool TutorialRunning();
// Whether the item is a broken building (a road, statue or fountain worn
// out); no for null.
bool IsBrokenBuilding(const CItem* item);

}  // namespace visitors
