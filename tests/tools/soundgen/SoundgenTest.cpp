#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/harness/TestHarness.h"
#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/Soundgen.h"
#include "tools/soundgen/Synth.h"

namespace {

std::string OutDir() { return testharness::TestDir() + "/assets"; }

// Runs the recipe and decodes what it wrote to "t/s.ogg": the left channel.
std::vector<float> Make(const std::string& recipe, long* rate = nullptr) {
    soundgen::Soundgen gen(testharness::DataDir() + "/../../sound/lib", OutDir());
    if (!gen.RunRecipeText(recipe, "test.lua")) return {};
    std::vector<float> s;
    int ch = 0;
    long r = 0;
    if (!soundgen::DecodeOgg(testharness::ReadFile(OutDir() + "/t/s.ogg"), s, ch, r) || ch != 2) return {};
    if (rate) *rate = r;
    std::vector<float> left;
    for (size_t i = 0; i < s.size(); i += 2) left.push_back(s[i]);
    return left;
}

double Peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::abs(v)));
    return p;
}

TEST(Soundgen, SineComesBackAtItsFrequencyAndLevel) {
    long rate = 0;
    const std::vector<float> s = Make(R"(sound{name = "t/s", seconds = 1, draw = function(s)
        s:tone{t = 0, dur = 1, freq = 1000, amp = 0.5, attack = 0.01, release = 0} end})",
                                      &rate);
    ASSERT_EQ(rate, 44100);
    ASSERT_EQ(s.size(), 44100u);
    // Measured over the steady middle half second.
    int crossings = 0;
    double sq = 0;
    for (size_t i = 11025; i < 33075; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
        sq += double(s[i]) * s[i];
    }
    EXPECT_NEAR(crossings / 2.0 / 0.5, 1000, 4);
    EXPECT_NEAR(std::sqrt(sq / 22050), 0.5 / std::sqrt(2.0), 0.02);
}

TEST(Soundgen, LoopCarriesARingingNoteAcrossItsSeam) {
    // A note that starts near the end of a one-second loop rings on past it.
    const std::vector<float> s = Make(R"(sound{name = "t/s", seconds = 1, loop = true, draw = function(s)
        s:tone{t = 0.8, dur = 0.6, freq = 220, amp = 0.6, attack = 0.01, release = 0.1} end})");
    ASSERT_EQ(s.size(), 44100u);
    double step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, double(std::abs(s[i] - s[i - 1])));
    // The jump from the last sample to the first is no bigger than the
    // largest step inside the sound, and the note is really there at the start.
    EXPECT_LE(std::abs(s.back() - s.front()), step * 1.1);
    EXPECT_GT(Peak(std::vector<float>(s.begin(), s.begin() + 4410)), 0.2);
}

TEST(Soundgen, LoudMixIsBroughtUnderItsPeak) {
    const std::vector<float> s = Make(R"(sound{name = "t/s", seconds = 0.5, draw = function(s)
        for k = 1, 6 do s:tone{t = 0, dur = 0.5, freq = 110 * k, amp = 1} end end})");
    ASSERT_FALSE(s.empty());
    EXPECT_LT(Peak(s), std::pow(10.0, -1.0 / 20));
    EXPECT_GT(Peak(s), std::pow(10.0, -4.0 / 20));
}

TEST(Soundgen, OneShotHasNoOffsetAndEndsInSilence) {
    const std::vector<float> s = Make(R"(sound{name = "t/s", seconds = 0.3, draw = function(s)
        s:pluck{t = 0, dur = 1, note = "A3", amp = 0.8, ring = 2} s:noise{t = 0, dur = 0.3, amp = 0.2, pink = true} end})");
    ASSERT_EQ(s.size(), 13230u);
    double mean = 0;
    for (float v : s) mean += v;
    EXPECT_NEAR(mean / double(s.size()), 0, 0.002);
    EXPECT_LT(std::abs(s.back()), 0.01);
}

TEST(Soundgen, SameRecipeGivesSameBytes) {
    const char* recipe = R"(sound{name = "t/s", seconds = 0.4, draw = function(s)
        s:bell{t = 0, dur = 0.2, note = "D5"} s:noise{t = 0.1, dur = 0.1, amp = 0.1} s:reverb(0.5, 0.5, 1) end})";
    ASSERT_FALSE(Make(recipe).empty());
    const std::string first = testharness::ReadFile(OutDir() + "/t/s.ogg");
    ASSERT_FALSE(Make(recipe).empty());
    EXPECT_EQ(first, testharness::ReadFile(OutDir() + "/t/s.ogg"));
}

TEST(Soundgen, NoteNames) {
    const std::pair<const char*, int> cases[] = {{"A4", 69}, {"C4", 60}, {"F#3", 54}, {"Bb5", 82}, {"c-1", 0},
                                                 {"H2", -1}, {"C", -1},  {"A4x", -1}, {"", -1}};
    for (const auto& [name, midi] : cases) EXPECT_EQ(soundgen::NoteNumber(name), midi) << name;
    EXPECT_DOUBLE_EQ(soundgen::MidiToHz(69), 440.0);
}

TEST(Soundgen, FailingRecipesWriteNothing) {
    const char* cases[] = {
        R"(sound{name = "../s", seconds = 1, draw = function(s) end})",
        R"(sound{name = "t/s", seconds = 0, draw = function(s) end})",
        R"(sound{name = "t/s", seconds = 1})",
        R"(sound{name = "t/s", seconds = 1, draw = function(s) s:tone{note = "Q9"} end})",
        R"(sound{name = "t/s", seconds = 1, draw = function(s) s:tone{wave = "organ"} end})",
        R"(sound{name = "t/s", seconds = 1, draw = function(s) end}; error("late"))",
    };
    for (const char* recipe : cases) {
        SCOPED_TRACE(recipe);
        soundgen::Soundgen gen(testharness::DataDir() + "/../../sound/lib", OutDir());
        EXPECT_FALSE(gen.RunRecipeText(recipe, "bad.lua"));
        EXPECT_TRUE(gen.Written().empty());
    }
    EXPECT_TRUE(testharness::ReadFile(OutDir() + "/t/s.ogg").empty());
}

}  // namespace
