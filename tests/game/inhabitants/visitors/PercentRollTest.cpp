// The percentage tests of the visitors draw RandomInt(0, 100): 101 equally
// likely values, so "below p" holds with chance p/101 and "at most p" with
// (p + 1)/101. A million draws of the garden's own draw from a fixed seed
// sequence stay within five standard deviations of both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "game/world/screen/CGameWindowState.h"

namespace {

TEST(PercentRollTest, AMillionDrawsMatchTheirChances) {
    constexpr int32_t kDraws = 1000000;
    std::mt19937 seeds(424242);
    int64_t counts[101] = {};
    for (int32_t i = 0; i < kDraws; ++i) {
        const int32_t r = CGameWindowState::RandomIntFromSeed(uint32_t(seeds()), 0, 100);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 100);
        ++counts[r];
    }
    for (int32_t p : {0, 1, 10, 25, 50, 75, 99, 100}) {
        int64_t below = 0;
        for (int32_t v = 0; v < p; ++v) below += counts[v];
        const int64_t atMost = below + counts[p];
        for (const auto& [hits, chance] :
             {std::pair<int64_t, double>{below, p / 101.0}, std::pair<int64_t, double>{atMost, (p + 1) / 101.0}}) {
            const double expected = kDraws * chance;
            const double sigma = std::sqrt(kDraws * chance * (1 - chance));
            EXPECT_LE(std::fabs(double(hits) - expected), 5 * sigma + 1e-9) << "p " << p;
        }
    }
}

}  // namespace
