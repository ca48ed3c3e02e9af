#pragma once
// The game's play-metrics blocks.

// Declares the play-metrics blocks to the game-state store (its metrics
// handler reads them).
void DefineSessionMetrics();
