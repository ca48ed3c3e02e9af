// Reads the tools' section of the items' values file.
#include "game/world/values/CToolValues.h"

CToolValues CToolValues::Read(const CValuesFile& file) {
    CToolValues v;
    const CValuesTable tools = file.Global("Items").Table("Tools");
    v.watering = tools.Int("maxQtyUse_Watering");
    v.brick = tools.Int("maxQtyUse_Brick");
    v.seedGrass = tools.Int("maxQtyUse_SeedGrass");
    v.seedBush = tools.Int("maxQtyUse_SeedBush");
    v.seedBushFern = tools.Int("maxQtyUse_SeedBushFern");
    v.seedBushHosta = tools.Int("maxQtyUse_SeedBushHosta");
    const char* const flowers[8] = {"maxQtyUse_SeedFlowerDaisy",        "maxQtyUse_SeedFlowerLupin",
                                    "maxQtyUse_SeedFlowerNarcissus",    "maxQtyUse_SeedFlowerRose",
                                    "maxQtyUse_SeedFlowerSunFlower",    "maxQtyUse_SeedFlowerTulip",
                                    "maxQtyUse_SeedFlowerZantedeschia", "maxQtyUse_SeedFlowerLily"};
    for (int i = 0; i < 8; ++i) v.seedFlower[i] = tools.Int(flowers[i]);
    v.garbageBag = tools.Int("maxQtyUse_GarbageBag");
    return v;
}

const CToolValues& CToolValues::Get() {
    static const CToolValues values = Read(CValuesFile::Get(kItemValuesFile));
    return values;
}
