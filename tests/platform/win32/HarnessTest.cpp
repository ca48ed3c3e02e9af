#include "tests/harness/TestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The harness gives each test its own HOME and XDG folders.
TEST(Harness, FreshHomePerTest) {
    const char* home = getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::string(home).rfind(testharness::TestDir(), 0), 0u);
    EXPECT_STREQ(getenv("SDL_VIDEODRIVER"), "offscreen");
}
