// CItemPlant's names: the animation of each stage and the dead looks, the
// asset a flower or bush takes when it sprouts, the leaf scripts of trees,
// and where a plant and an orchid sit.
#include <string>

#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemPlant.h"

namespace {

// Kind words of the names, flowers 80 to 87 and trees 90 to 94.
const char* const kFlowerWords[] = {"Daisy",     "Lupin", "Narcissus",    "Rose",
                                    "Sunflower", "Tulip", "Zantedeschia", "AfricanLily"};
const char* const kTreeWords[] = {"Elm", "Palm", "Jacaranda", "Maple", "Cedar"};
const char* const kFlowerAssets[] = {"anim/Flower_Daisy",        "anim/flower_lupin",      "anim/flower_narcissus",
                                     "anim/flower_rose",         "anim/flower_sunflower",  "anim/flower_tulip",
                                     "anim/flower_zantedeschia", "anim/flower_africanlily"};
const char* const kBushAssets[] = {"anim/bush", "anim/bush_fern_sago_palm", "anim/bush_hosta_gold_standard"};
// The fern's and the hosta's name stems.
const char* const kBushStems[] = {nullptr, "Bush_Fern_Sago_Palm", "Bush_Hosta_Gold_Standard"};
// Stage suffixes, stages 2 to 5, of flowers, bushes and high grass ("Forth")
// and of trees ("Fourth"), stages 1 to 6.
const char* const kTreeStages[] = {"FirstStage",  "SecondStage", "ThirdStage",
                                   "FourthStage", "FifthStage",  "ExtraStage"};
const char* const kPlantStages[] = {"FirstStage", "SecondStage", "ThirdStage", "ForthStage"};

bool InRange(int32_t value, int32_t first, int32_t count) { return value >= first && value < first + count; }

}  // namespace

TString CItemPlant::StageAnimationName(int32_t s) const {
    std::string result;
    if (IsFlower() && InRange(id, 80, 8)) {
        const std::string stem = std::string("Flower_") + kFlowerWords[id - 80] + "_";
        if (s == 1)
            result = "holeSeed";
        else if (s >= 2 && s <= 4)
            result = stem + kPlantStages[s - 1];
        else if (s == 5)
            result = stem + "Open";
    } else if (IsTree() && InRange(id, 90, 5)) {
        if (s >= 1 && s <= 6) result = std::string("Tree_") + kTreeWords[id - 90] + "_" + kTreeStages[s - 1];
    } else if (IsBush() && InRange(id, 100, 3)) {
        if (s == 1) {
            result = "holeSeed";
        } else if (id == kHedgeBush) {
            // The Bush names its stages one lower and its grown look plainly.
            if (s >= 2 && s <= 4)
                result = std::string("Bush_") + kTreeStages[s - 2];
            else if (s == 5)
                result = "Bush";
        } else {
            const std::string stem = std::string(kBushStems[id - 100]) + "_";
            if (s >= 2 && s <= 4)
                result = stem + kPlantStages[s - 1];
            else if (s == 5)
                result = stem + "Open";
        }
    } else if (IsGrass() && id == kLawn) {
        if (s == 1) result = "holeSeed";
    } else if (IsGrass() && id == kHighGrass) {
        if (s >= 1 && s <= 4) result = std::string("Grass_") + kPlantStages[s - 1];
    } else if (IsOrchid()) {
        if (s == 1)
            result = "Orchid_Leaf";
        else if (s == 2)
            result = "Orchid_Flower";
    }
    return TString(result.c_str());
}

TString CItemPlant::DeadAnimationName() const {
    if (IsGrass() || IsOrchid()) return TString();
    // A flower or bush that dies as a seed keeps the seeded hole's look.
    if ((IsFlower() || IsBush()) && stage == 1) return TString();
    int32_t look = stage;
    if (IsFlower() && stage >= 5) look = 5;
    if (IsTree() && stage == 6) look = 5;
    if (id == kHedgeBush && stage == 5) return TString("Bush_Dead");
    const TString alive = StageAnimationName(look);
    if (alive.Length() == 0) return TString();
    return TString((std::string(alive.CStr()) + "_Dead").c_str());
}

TString CItemPlant::NameLabel() const {
    // The bushes' words: the hedge bush, the sago palm fern, the hosta.
    static const char* const kBushWords[] = {"Bush", "Fern", "Hosta"};
    const char* word = "Plant";
    if (IsFlower() && InRange(id, 80, 8))
        word = kFlowerWords[id - 80];
    else if (IsTree() && InRange(id, 90, 5))
        word = kTreeWords[id - 90];
    else if (IsBush() && InRange(id, 100, 3))
        word = kBushWords[id - 100];
    else if (IsGrass() && id == kLawn)
        word = "Lawn";
    else if (IsOrchid() || (IsGrass() && id == kHighGrass))
        return TString();
    return TString((std::string("PlantName_") + word).c_str());
}

TString CItemPlant::OwnAsset() const { return OwnAssetOf(category, id); }

TString CItemPlant::OwnAssetOf(int32_t category, int32_t id) {
    if (category == kFlower && InRange(id, 80, 8)) return TString(kFlowerAssets[id - 80]);
    if (category == kBush && InRange(id, 100, 3)) return TString(kBushAssets[id - 100]);
    return TString();
}

TString CItemPlant::LeafScript(int32_t s) const {
    switch (IsTree() ? id : 0) {
        case 90:
            return TString("fx/leafs.lua");
        case 92:
            return TString("fx/leafs_jacaranda.lua");
        case kMaple:
            if (s == 5) return TString("fx/leafs_sunset.lua");
            if (s == 6) return TString("fx/leafs_sunset_bonus.lua");
            return TString();
        case 94:
            return TString("fx/leafs_lebanon.lua");
        default:
            return TString();
    }
}

TVec2 CItemPlant::BlockCentre(int32_t column, int32_t row) {
    const int32_t s = garden::kSizeTile;
    return TVec2(float((column / 2) * s + s / 2), float((row / 2) * s + s / 2));
}

TVec2 CItemPlant::OrchidOffset(int32_t treeId) {
    switch (treeId) {
        case 90:
        case kMaple:
        case 94:
            return TVec2(7.0f, -30.0f);
        case kPalm:
            return TVec2(7.0f, -40.0f);
        case 92:
            return TVec2(7.0f, -20.0f);
        default:
            return TVec2();
    }
}

int32_t CItemPlant::TrunkHeight() const {
    if (!IsTree()) return 0;
    // The full-grown pictures' trunks, elm to cedar, and each stage's size
    // of the full picture (a sprout has none).
    constexpr int32_t kFullTrunks[] = {76, 90, 78, 72, 44};
    constexpr float kStageScale[] = {0.0f, 0.3f, 0.52f, 0.76f, 1.0f, 1.0f};
    if (id < 90 || id > 94 || stage < 1 || stage > 6) return 0;
    return int32_t(float(kFullTrunks[id - 90]) * kStageScale[stage - 1]);
}
