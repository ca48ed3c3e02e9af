// Reads the tools' section of the items' values file.
#include "game/world/values/CToolValues.h"

// Every capacity is a plain integer key of "Items"."Tools"; a missing key leaves its field 0. The
// eight flower seeds fill seedFlower 0 to 7, their keys spelled as the file spells them
// ("SunFlower").
CToolValues CToolValues::Read(const CValuesFile& file) {
    CToolValues v;
    const CValuesTable tools = file.Global("Items").Table("Tools");
    tools.Read({
        {"maxQtyUse_Watering", &v.watering},
        {"maxQtyUse_Brick", &v.brick},
        {"maxQtyUse_SeedGrass", &v.seedGrass},
        {"maxQtyUse_SeedBush", &v.seedBush},
        {"maxQtyUse_SeedBushFern", &v.seedBushFern},
        {"maxQtyUse_SeedBushHosta", &v.seedBushHosta},
        {"maxQtyUse_SeedFlowerDaisy", &v.seedFlower[0]},
        {"maxQtyUse_SeedFlowerLupin", &v.seedFlower[1]},
        {"maxQtyUse_SeedFlowerNarcissus", &v.seedFlower[2]},
        {"maxQtyUse_SeedFlowerRose", &v.seedFlower[3]},
        {"maxQtyUse_SeedFlowerSunFlower", &v.seedFlower[4]},
        {"maxQtyUse_SeedFlowerTulip", &v.seedFlower[5]},
        {"maxQtyUse_SeedFlowerZantedeschia", &v.seedFlower[6]},
        {"maxQtyUse_SeedFlowerLily", &v.seedFlower[7]},
        {"maxQtyUse_GarbageBag", &v.garbageBag},
    });
    return v;
}

// Uses the same cached snapshot of the items file that CPlantValues reads, so the script is not
// run twice.
const CToolValues& CToolValues::Get() { return SharedValues<CToolValues>(kItemValuesFile); }
