// The real and ranged draws of the engine's random generator, used by the
// scripted particle and animation code.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/foundation/TPlatformUtils.h"

namespace {

TEST(TRandomDraws, NextRealUsesTwoDrawsFor53Bits) {
    TRandom a, b;
    a.Seed(77);
    b.Seed(77);
    for (int i = 0; i < 100; ++i) {
        uint32_t high = b.Next() >> 5, low = b.Next() >> 6;
        double expected = (double(high) * 67108864.0 + double(low)) / 9007199254740992.0;
        double r = a.NextReal();
        EXPECT_EQ(r, expected);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

TEST(TRandomDraws, RangeCoversBothEnds) {
    TRandom r;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(r.Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    EXPECT_EQ(r.Range(5, 5), 5);
    // The widest range does not overflow.
    for (int i = 0; i < 100; ++i) {
        long long v = r.Range(INT_MIN, INT_MAX);
        EXPECT_GE(v, INT_MIN);
        EXPECT_LE(v, INT_MAX);
    }
}

}  // namespace
