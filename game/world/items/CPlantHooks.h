#pragma once
// CPlantHooks: what the world's rules ask of a plant's own fields and
// operations, which belong to the plant class (CItemPlant): hooking it to
// and unhooking it from one irrigation, the dead flag, the construction of
// a plant for the item factory, and what the garden zones use of a tree (its
// list of zones, its count of watcher cells, the removal of a plant from its
// cells). CItemPlant::InstallHooks installs them (InstallWorld calls it);
// until then every hook-up counts, a plant counts as alive, the factory
// makes no plant, a tree belongs to no zone and has no watchers, and a
// removal does nothing. Main thread only.
#include <cstdint>
#include <vector>

class CItem;
class CItemBuild;
class CMapCell;
class CZone;

struct CPlantHooks {
    // Hooks the plant to the irrigation; false when it already was, so
    // that each irrigation counts each plant once.
    bool (*attachIrrigation)(CItem* plant, CItemBuild* irrigation) = nullptr;
    // Unhooks it; false when it was not hooked to that irrigation.
    bool (*detachIrrigation)(CItem* plant, CItemBuild* irrigation) = nullptr;
    // Whether the plant is dead.
    bool (*isDead)(const CItem* plant) = nullptr;
    // A new plant of the category and id (the plant constructor), owned by
    // the caller.
    CItem* (*create)(int32_t category, int32_t id) = nullptr;
    // The tree's list of the garden zones it belongs to.
    std::vector<CZone*>* (*zonesOf)(CItem* tree) = nullptr;
    // The number of cells in the tree's watcher list.
    int32_t (*watcherCount)(const CItem* tree) = nullptr;
    // Removes the plant from its cells (row, column, grid, layer).
    void (*removeFromCells)(CItem* plant, int32_t row, int32_t column, CMapCell* grid, int32_t layer) = nullptr;

    // The installed hooks (all null at start).
    static CPlantHooks& Get();

    // The calls with their fall-backs while nothing is installed.
    static bool IsDead(const CItem* plant) { return Get().isDead && plant && Get().isDead(plant); }
    static CItem* Create(int32_t category, int32_t id) { return Get().create ? Get().create(category, id) : nullptr; }
    static std::vector<CZone*>* ZonesOf(CItem* tree) { return Get().zonesOf && tree ? Get().zonesOf(tree) : nullptr; }
    static int32_t WatcherCount(const CItem* tree) { return Get().watcherCount && tree ? Get().watcherCount(tree) : 0; }
    static void RemoveFromCells(CItem* plant, int32_t row, int32_t column, CMapCell* grid, int32_t layer) {
        if (Get().removeFromCells && plant) Get().removeFromCells(plant, row, column, grid, layer);
    }
};
