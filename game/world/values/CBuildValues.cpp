// Reads the buildings' section of the items' values file.
#include "game/world/values/CBuildValues.h"

#include <string>

namespace {

// Key words of the wear kinds, in WearKind order.
const char* const kWearNames[CBuildValues::kWearKinds] = {"Road",          "BearStatue",    "LionStatue",
                                                          "PeasantStatue", "SmallFountain", "BigFountain"};

}  // namespace

// Maps a building id to its index in the per-kind arrays, e.g. 48 gives kLionStatue, index 2; any
// other id gives -1, which must not be used as an index.
int32_t CBuildValues::WearKindOf(int32_t id) {
    switch (id) {
        case 51:
            return kRoad;
        case 47:
            return kBearStatue;
        case 48:
            return kLionStatue;
        case 49:
            return kPeasantStatue;
        case 40:
            return kSmallFountain;
        case 41:
            return kBigFountain;
        default:
            return -1;
    }
}

// Fills a default CBuildValues table by table; each per-kind array is walked in WearKind order, so
// index k matches kWearNames[k].
CBuildValues CBuildValues::Read(const CValuesFile& file) {
    CBuildValues v;
    const CValuesTable builds = file.Global("Items").Table("Builds");

    // These keys keep the file's own spellings, which differ from kWearNames (Fontain, no Road),
    // so they are listed apart; the index here is one below WearKind, bear at 0 against
    // kBearStatue at 1.
    const CValuesTable attractive = builds.Table("Atractive");
    const char* const attractiveKeys[5] = {"BearStatue_AtractiveWeight", "LionStatue_AtractiveWeight",
                                           "PeasantStatue_AtractiveWeight", "SmallFontain_AtractiveWeight",
                                           "BigFontain_AtractiveWeight"};
    for (int i = 0; i < 5; ++i) v.attractiveWeight[i] = attractive.Int(attractiveKeys[i]);

    const CValuesTable broke = builds.Table("Broke");
    for (int k = 0; k < kWearKinds; ++k)
        v.breakChance[k] = broke.Int(("choiceBroke_" + std::string(kWearNames[k])).c_str());
    for (int k = 0; k < kWearKinds; ++k) {
        for (int w = 0; w < kWeights; ++w) {
            // Weights are numbered from 1 in the keys: k = kRoad, w = 0 reads
            // weight1_MinTimeToBroke_Road and weight1_MaxTimeToBroke_Road into breakTime[0][0].
            const std::string weight = "weight" + std::to_string(w + 1);
            const std::string min = weight + "_MinTimeToBroke_" + kWearNames[k];
            const std::string max = weight + "_MaxTimeToBroke_" + kWearNames[k];
            v.breakTime[k][w] = broke.Range(min.c_str(), max.c_str());
        }
    }

    const CValuesTable quiet = builds.Table("WithoutVisitors");
    for (int k = 0; k < kWearKinds; ++k) {
        // For k = kBigFountain this reads minTimeWithoutVisitors_BigFountain and its max.
        const std::string min = std::string("minTimeWithoutVisitors_") + kWearNames[k];
        const std::string max = std::string("maxTimeWithoutVisitors_") + kWearNames[k];
        v.quietTime[k] = quiet.Range(min.c_str(), max.c_str());
    }

    // Each row names a min key, a max key and the range it fills.
    builds.Table("Irrigation")
        .Read({
            {"minTimeToIrrigation_Wait", "maxTimeToIrrigation_Wait", &v.irrigationWait},
            {"minTimeToIrrigation_Drop", "maxTimeToIrrigation_Drop", &v.irrigationDrop},
            {"minTimeToIrrigation_Play", "maxTimeToIrrigation_Play", &v.irrigationPlay},
        });

    const CValuesTable bands = builds.Table("WeightInteraction");
    for (int b = 0; b < kBands; ++b) {
        // Band b = 0 reads Interaction1_minVisitor, Interaction1_maxVisitor and
        // Interaction1_weight.
        const std::string band = "Interaction" + std::to_string(b + 1);
        v.bands[b].visitors = bands.Range((band + "_minVisitor").c_str(), (band + "_maxVisitor").c_str());
        v.bands[b].weight = bands.Int((band + "_weight").c_str());
    }
    return v;
}

const CBuildValues& CBuildValues::Get() { return SharedValues<CBuildValues>(kItemValuesFile); }
