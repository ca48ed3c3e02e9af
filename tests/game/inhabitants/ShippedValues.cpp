// The garden's values (the items' capacities, growth and thirst timers and
// wear, the garden screen's, the shop's prices) are snapshots a process
// reads once, from wherever the first reader finds the files: a screen test
// with the shipped files in reach reads them, a gardener test in its bare
// folder reads none, and every later test of the process keeps what that
// first one read. The garden screen's tests play the garden with its own
// values (a sown daisy that is not watered at once lives, a seed packet
// holds seeds), so this program reads them from the shipped files before
// any test runs, whatever order the tests run in.
#include <gtest/gtest.h>

#include "engine/foundation/TFile.h"
#include "game/world/items/ItemCataloguePrices.h"
#include "game/world/values/CBuildValues.h"
#include "game/world/values/CGameWindowValues.h"
#include "game/world/values/CPlantValues.h"
#include "game/world/values/CToolValues.h"
#include "tests/harness/TestHarness.h"

namespace {

class ValuesReadFirstFromTheShippedFiles : public testing::Environment {
public:
    void SetUp() override {
        const std::string assets = testharness::DataDir() + "/../../assets/";
        const char* files[] = {kItemValuesFile, kGameWindowValuesFile, kPriceValuesFile};
        for (const char* file : files) GetFileAliasMap()[TString(file).ToLower()] = (assets + file).c_str();
        CBuildValues::Get();
        CPlantValues::Get();
        CToolValues::Get();
        CGameWindowValues::Get();
        CShopPrices::Get();
        for (const char* file : files) GetFileAliasMap().erase(TString(file).ToLower());
        EXPECT_GT(CToolValues::Get().watering, 0) << "the shipped values were read from " << assets;
    }
};
testing::Environment* const kValuesReadFirst =
    testing::AddGlobalTestEnvironment(new ValuesReadFirstFromTheShippedFiles);

}  // namespace
