// The certificate window's progress bars: which of the sixteen a row shows.
#include <gtest/gtest.h>

#include "game/interface/certificates/CCertificateWindow.h"

namespace {

struct Case {
    int32_t thresholds[3];
    bool reached[3];
    float value;
    bool atMost;
    int32_t bar;
};

TEST(CertificateBar, ChoosesTheStepTowardTheNextMedal) {
    const Case cases[] = {
        {{10, 30, 60}, {false, false, false}, 7, false, 3},   // 7 / 2
        {{10, 30, 60}, {true, false, false}, 18, false, 7},   // 8 / 4 past bronze
        {{10, 30, 60}, {true, false, false}, 6, false, 6},    // fell below bronze: 6 / 6
        {{10, 30, 60}, {false, false, false}, 50, false, 5},  // capped
        {{10, 30, 60}, {true, false, false}, 99, false, 10},  // capped
        {{10, 30, 60}, {true, true, true}, 0, false, 15},     // all won
        {{10, 30, 60}, {false, false, false}, -3, false, 0},  // below zero: the base bar
        {{3, 7, 11}, {true, true, false}, 10, false, 13},     // (10 - 7) / 0.8 = 3.75
        {{0, 0, 0}, {false, false, false}, 7, false, 5},      // at least nothing: met
        // At most the target: complaints and dead plants.
        {{0, 0, 0}, {false, false, false}, 3, true, 4},   // none allowed, 3: one step off
        {{0, 0, 0}, {false, false, false}, 25, true, 0},  // far too many
        {{0, 0, 0}, {false, false, false}, 0, true, 5},   // none at all fills the row
        {{0, 0, 0}, {true, true, false}, 0, true, 15},    // silver won, gold open, none at all
        {{8, 5, 2}, {false, false, false}, 3, true, 5},   // under the bronze target
        {{8, 5, 2}, {false, false, false}, 8, true, 5},   // at it
        {{8, 5, 2}, {false, false, false}, 9, true, 4},   // one over
        {{8, 5, 2}, {false, false, false}, 20, true, 2},  // twelve over
        {{8, 5, 2}, {false, false, false}, 40, true, 0},  // thirty-two over
        {{8, 5, 2}, {true, false, false}, 6, true, 9},    // one over silver's 5
        {{5, 3, 1}, {false, false, false}, -2, true, 5},  // fewer than none this week
    };
    for (const Case& c : cases)
        EXPECT_EQ(CertificateBar(c.thresholds, c.reached, c.value, c.atMost), c.bar)
            << c.thresholds[0] << " " << c.reached[0] << c.reached[1] << c.reached[2] << " " << c.value << " "
            << c.atMost;
}

}  // namespace
