#pragma once
// CPlantHooks: what the irrigation and the holes ask of a plant's own
// fields (its irrigation count and irrigated flag, its dead flag), which
// belong to the plant class (CItemPlant). The plants install the three
// functions when they join; until then a plant keeps no irrigation count
// and counts as alive. Main thread only.
class CItem;

struct CPlantHooks {
    // Hooks the plant to one more irrigation: irrigated flag set, count + 1.
    void (*attachIrrigation)(CItem* plant) = nullptr;
    // Unhooks it from one: count - 1, irrigated flag cleared at 0.
    void (*detachIrrigation)(CItem* plant) = nullptr;
    // Whether the plant is dead.
    bool (*isDead)(const CItem* plant) = nullptr;

    // The installed hooks (all null at start).
    static CPlantHooks& Get();
};
