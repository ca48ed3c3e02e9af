#pragma once
// What the visitors' code reads of the garden around it: the game clock and
// the item the player has lifted to move it (a visitor treats a lifted item
// as gone). Main thread only.
#include <cstdint>

class CItem;

namespace visitors {

// The game clock (ms).
int32_t Now();
// The garden item the player holds lifted, null when none (or no HUD).
CItem* TakenItem();

}  // namespace visitors
