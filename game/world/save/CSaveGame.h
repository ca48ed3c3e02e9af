#pragma once
// The garden's side of the save file: the passes that take the garden (the
// state, its items, the gardener, the visitors, the statistics and the
// HUD's values, through the links) into a CSaveFile, and the steps that put
// a checked CSaveFile back into a garden that holds only its fixed scenery.
// CGameWindowState::SaveGame and LoadGame are built on them. Main thread.
#include "game/world/save/CSaveFile.h"

class CGameWindowState;

namespace save {

// The garden as the file keeps it. Saving cancels the gardener's queued
// commands first when autosave is off (the save at quitting) and moves no
// live visitor.
void CollectSaveFile(CGameWindowState& garden, CSaveFile* file);
// Rebuilds the garden from a parsed file: the screen's values, every item
// through placement and its record, the gardener, the visitors, the
// statistics and the HUD.
void ApplySaveFile(CGameWindowState& garden, const CSaveFile& file);

}  // namespace save
