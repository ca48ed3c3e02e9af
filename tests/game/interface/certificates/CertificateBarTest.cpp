// The certificate window's progress bars: which of the sixteen a row shows.
#include <gtest/gtest.h>

#include "game/interface/certificates/CCertificateWindow.h"

namespace {

struct Case {
    int32_t thresholds[3];
    bool reached[3];
    float value;
    int32_t bar;
};

TEST(CertificateBar, ChoosesTheStepTowardTheNextMedal) {
    const Case cases[] = {
        {{10, 30, 60}, {false, false, false}, 7, 3},   // 7 / 2
        {{10, 30, 60}, {true, false, false}, 18, 7},   // 8 / 4 past bronze
        {{10, 30, 60}, {true, false, false}, 6, 6},    // fell below bronze: 6 / 6
        {{10, 30, 60}, {false, false, false}, 50, 5},  // capped
        {{10, 30, 60}, {true, false, false}, 99, 10},  // capped
        {{10, 30, 60}, {true, true, true}, 0, 15},     // all won
        {{10, 30, 60}, {false, false, false}, -3, 0},  // below zero: the base bar
        {{0, 0, 0}, {false, false, false}, 3, 4},      // at most none: 80 of 100
        {{0, 0, 0}, {false, false, false}, 25, 0},     // far too many
        {{0, 0, 0}, {false, false, false}, 0, 5},      // none at all fills the row
        {{0, 0, 0}, {true, true, false}, 0, 15},       // silver won, gold open, none at all
        {{3, 7, 11}, {true, true, false}, 10, 13},     // (10 - 7) / 0.8 = 3.75
    };
    for (const Case& c : cases)
        EXPECT_EQ(CertificateBar(c.thresholds, c.reached, c.value), c.bar)
            << c.thresholds[0] << " " << c.reached[0] << c.reached[1] << c.reached[2] << " " << c.value;
}

}  // namespace
