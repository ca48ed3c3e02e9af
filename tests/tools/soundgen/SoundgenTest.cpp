#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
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

// A pluck humanised to start a moment before the sound rings into it; its
// string's noise is seeded from its start, negative here, whose bits are the
// ones the shipped music was made with.
TEST(Soundgen, APluckStartingBeforeTheSoundRingsIntoIt) {
    const std::vector<float> s = Make(R"(sound{name = "t/s", seconds = 0.3, draw = function(s)
        s:pluck{t = -0.006, dur = 0.3, note = "A3", amp = 0.8, ring = 1} end})");
    ASSERT_FALSE(s.empty());
    EXPECT_GT(Peak(std::vector<float>(s.begin(), s.begin() + 2205)), 0.1);
    const std::pair<double, uint64_t> seeds[] = {
        {279.4, 279u}, {-279.4, ~uint64_t(278)}, {1e30, UINT64_MAX}, {-1e30, uint64_t(INT64_MIN)}, {std::nan(""), 0u}};
    for (const auto& [x, bits] : seeds) EXPECT_EQ(soundgen::SeedBits(x), bits) << x;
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

// The shipped effects and music, generated from their recipes and measured
// the way the game mixes them: music and effects go through the same volume
// curve at the same default level, so the files' levels compare directly.
struct Measured {
    double rms = 0;      // whole file, both channels, dBFS
    double loudest = 0;  // loudest 0.3 s window, dBFS
    double peak = 0;     // dBFS
    double seam = 0;     // jump from the last sample to the first
    double step = 0;     // largest jump between neighbouring samples
};

double Db(double v) { return 20 * std::log10(std::max(v, 1e-9)); }

Measured Measure(const std::vector<float>& s, long rate) {
    Measured m;
    const size_t frames = s.size() / 2, window = size_t(rate) * 3 / 10, hop = size_t(rate) / 100;
    std::vector<double> sums(frames + 1, 0);
    for (size_t i = 0; i < frames; ++i)
        sums[i + 1] = sums[i] + double(s[2 * i]) * s[2 * i] + double(s[2 * i + 1]) * s[2 * i + 1];
    m.rms = Db(std::sqrt(sums[frames] / double(2 * frames)));
    double loudest = 0;
    for (size_t i = 0; i + std::min(window, frames) <= frames; i += hop) {
        const size_t n = std::min(window, frames);
        loudest = std::max(loudest, (sums[i + n] - sums[i]) / double(2 * n));
    }
    m.loudest = Db(std::sqrt(loudest));
    m.peak = Db(Peak(s));
    for (size_t i = 2; i < s.size(); ++i) m.step = std::max(m.step, double(std::abs(s[i] - s[i - 2])));
    m.seam = std::max(std::abs(s[0] - s[s.size() - 2]), std::abs(s[1] - s[s.size() - 1]));
    return m;
}

// Runs recipe files from sound/ and measures everything they wrote, by asset
// name without directories ("coin_05"); each batch writes into a fresh
// directory of its own.
std::map<std::string, Measured> MeasureRecipes(const std::string& batch, const std::vector<std::string>& recipes) {
    namespace fs = std::filesystem;
    const std::string sound = testharness::DataDir() + "/../../sound";
    const std::string out = testharness::TestDir() + "/shipped/" + batch;
    std::error_code ec;
    fs::remove_all(out, ec);
    std::map<std::string, Measured> levels;
    soundgen::Soundgen gen(sound + "/lib", out);
    for (const std::string& recipe : recipes) EXPECT_TRUE(gen.RunRecipe(sound + "/" + recipe)) << recipe;
    for (const auto& entry : fs::recursive_directory_iterator(out, ec)) {
        if (entry.path().extension() != ".ogg") continue;
        std::vector<float> s;
        int ch = 0;
        long rate = 0;
        if (!soundgen::DecodeOgg(testharness::ReadFile(entry.path().string()), s, ch, rate) || ch != 2 || s.empty()) {
            ADD_FAILURE() << entry.path() << " does not decode";
            continue;
        }
        levels[entry.path().stem().string()] = Measure(s, rate);
    }
    return levels;
}

TEST(SoundgenLevels, EffectsSitInTheirBandsOverTheMusic) {
    // Every effect recipe, so a new one meets the same rules.
    std::vector<std::string> effects;
    for (const auto& entry : std::filesystem::directory_iterator(testharness::DataDir() + "/../../sound/sfx"))
        if (entry.path().extension() == ".lua") effects.push_back("sfx/" + entry.path().filename().string());
    const std::map<std::string, Measured> fx = MeasureRecipes("fx", effects);
    const std::map<std::string, Measured> music = MeasureRecipes("music", {"music/loving_zen.lua"});
    ASSERT_EQ(music.count("loving_zen"), 1u);
    const Measured& menu = music.at("loving_zen");

    // Nothing clips, even after lossy coding, and no effect is lost or blares.
    for (const auto& [name, m] : fx) {
        SCOPED_TRACE(name);
        EXPECT_LT(m.peak, -1.0);
        EXPECT_GE(m.rms, -24.0);
        EXPECT_LE(m.rms, -12.0);
    }
    EXPECT_LT(menu.peak, -1.0);
    EXPECT_NEAR(menu.rms, -21.5, 1.0);

    // Every effect is heard over the music: its loudest moment at least
    // 3 dB over the music's level (the pointer's hover stays soft).
    for (const auto& [name, m] : fx) {
        if (name == "button_rollover") continue;
        EXPECT_GE(m.loudest, menu.rms + 3) << name;
    }

    // The small rewarding sounds stand clear of the music: their loudest
    // moment at least this many dB over the music's level.
    const std::pair<const char*, double> rewarding[] = {
        {"coin_05", 8}, {"money", 10}, {"turnstile", 8}, {"growing_plant_02", 8}};
    for (const auto& [name, over] : rewarding) {
        SCOPED_TRACE(name);
        ASSERT_EQ(fx.count(name), 1u);
        EXPECT_GE(fx.at(name).loudest, menu.rms + over);
    }

    // Sounds heard often stay under the ones they go with.
    const std::tuple<const char*, const char*, double> softer[] = {{"button_rollover", "button_press", 3}};
    for (const auto& [quiet, loud, by] : softer) {
        SCOPED_TRACE(quiet);
        EXPECT_LE(fx.at(quiet).rms, fx.at(loud).rms - by);
    }

    // Loops come round without a jump.
    for (const Measured* loop : {&fx.at("coin_05"), &menu}) EXPECT_LE(loop->seam, loop->step * 1.1);
}

}  // namespace
