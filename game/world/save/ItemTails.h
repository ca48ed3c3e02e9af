#pragma once
// Each item kind's own saved state: taken from the item into its record's
// tail, and put back into an item made afresh. The save reads and restores
// an item's own fields only through these, one pair a kind; the garden's
// side (the cell, placement, the path grid) stays with the passes in
// CSaveGame.cpp. Main thread.
#include "engine/foundation/TString.h"
#include "game/world/save/CSaveFile.h"

class CItem;
class CItemBuild;
class CItemGarbage;
class CItemHole;
class CItemPlant;
class CItemTool;

namespace save {

// The animation the item's main sprite plays, as the file keeps it.
TString SavedAnimation(const CItem& item);

CHoleTail HoleTailOf(const CItemHole& hole);
void ApplyHoleTail(CItemHole& hole, const CHoleTail& tail);

// The plant's own fields with the plants' class-wide bonus state, which
// every plant record carries.
CPlantTail PlantTailOf(const CItemPlant& plant);
// The plant's own fields, its guest and orchid, its balloons; the
// class-wide bonus state too (the last plant record's is the one kept).
void ApplyPlantTail(CItemPlant& plant, const CPlantTail& tail);
// The class-wide bonus state alone.
void ApplyBonusState(const CPlantTail& tail);

CToolTail ToolTailOf(const CItemTool& tool);
// The tool's fields, and the bag's look for its fill state.
void ApplyToolTail(CItemTool& tool, const CToolTail& tail, int32_t fillState);

TString LitterTailOf(const CItemGarbage& litter);
void ApplyLitterTail(CItemGarbage& litter, const TString& animation);

CBuildingTail BuildingTailOf(const CItemBuild& building);
// The fields a load gives back (the counters and deadlines of breaking and
// use, the irrigated plants) and the balloons of a broken one.
void ApplyBuildingTail(CItemBuild& building, const CBuildingTail& tail);

}  // namespace save
