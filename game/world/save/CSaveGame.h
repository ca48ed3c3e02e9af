#pragma once
// The garden's side of the save file: the passes that take the garden (the
// state, its items, the gardener, the visitors, the statistics and the
// HUD's values, through the links) into a CSaveFile, and the steps that put
// a checked CSaveFile back into a garden that holds only its fixed scenery,
// and the save and load built on them. Main thread.
#include "engine/foundation/TString.h"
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

// SaveGame writes the garden whole over the player's file (false, logged,
// the old file kept, when it cannot); LoadGame reads it (a regular file
// only, at most kMaxFileBytes), checked whole first, or lays out a new
// garden when there is none or it is damaged or no file (kept aside as
// ".bad"), and sets the garden's saveExists to whether the garden
// came from the file; GetSaveGame tells whether the file exists and stores
// the answer in saveExists; NewGarden lays out the six items of a new
// garden. The file is SaveFileName: the garden's saveFileName when set, else
// the current player's.
// A save that fails leaves in the garden's saveFailure what the player would
// be told (the reason of a write the system refused: a full disk, a limit,
// no permission). Autosave tells the first failure of a run of failing
// saves through the garden's notice; SaveBeforeLeaving tells every failure
// ("savefailedleaving", or "savefailedleavingunsaved" when the garden has
// no file yet, so nothing of it is kept). A refused file at loading leaves the notice
// "saverefused" with the path it was kept aside under, or
// "saverefusedkept" when it could not be moved.
bool SaveGame(CGameWindowState& garden);
void Autosave(CGameWindowState& garden);
bool SaveBeforeLeaving(CGameWindowState& garden);
void LoadGame(CGameWindowState& garden);
bool GetSaveGame(CGameWindowState& garden);
void NewGarden(CGameWindowState& garden);
TString SaveFileName(const CGameWindowState& garden);
// Moves a file that could not be loaded aside (".bad", ".bad1", ...); where
// it cannot be moved, the garden's saving is blocked.
void KeepAside(CGameWindowState& garden, const TString& name);
// A file the garden cannot load: kept aside, and a new garden laid out.
void RefuseSaveFile(CGameWindowState& garden, const TString& name);

}  // namespace save
