// Every particle effect the game ships (assets/fx) compiles and runs: its
// script loads without an error, its Update makes particles over a few
// seconds of effect time, and they expire again instead of piling up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "tests/harness/TestHarness.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

TEST(ShippedEffects, EveryEffectRunsAndItsParticlesExpire) {
    InitLog(testharness::TestDir().c_str());
    const std::filesystem::path folder = std::filesystem::path(testharness::DataDir()) / "../../assets/fx";
    int effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".lua") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++effects;
        const std::string text = testharness::ReadFile(entry.path().string());
        TLuaParticleSystem s;
        ASSERT_TRUE(s.Load(text.c_str()));
        int most = 0;
        for (int step = 0; step < 600; ++step) {
            s.Update(16);
            most = std::max(most, s.GetParticleCount());
        }
        EXPECT_GT(most, 0) << "no particle in ten seconds of effect time";
        // Animating alone makes no new particles: the old ones all go.
        for (int step = 0; step < 600; ++step) s.Animate(16);
        EXPECT_EQ(s.GetParticleCount(), 0);
        const std::string log = Lower(testharness::ReadFile(GetLogPath().CStr()));
        EXPECT_EQ(log.find("error"), std::string::npos) << log;
    }
    EXPECT_GT(effects, 0);
}

}  // namespace
