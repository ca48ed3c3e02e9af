// The release timetable across a save: a garden screen with the real
// visitors is played, saved, torn down and loaded into a new screen, whose
// clock runs on from the saved time; the loaded garden replays its releases
// at one step per 5 s from the moment it was loaded, as the running garden
// would have gone on; a save made during that replay keeps the position
// the garden was loaded at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/screen/GameWindowFixture.h"

namespace {

class LoadedReleaseTest : public worldtest::GameWindowFixture {
protected:
    void SetUp() override {
        GameWindowFixture::SetUp();
        // The fixture's screen has the recording visitors; the garden played
        // here has the real ones, with the game's path script and values.
        window->ClearAll();
        CloseScreen(window);
        window = nullptr;
        const std::string assets = visitorstest::SourceAssets();
        GetFileAliasMap()["scripts/path.lua"] = (assets + "/scripts/path.lua").c_str();
        GetFileAliasMap()["scripts/values/npcvalues.lua"] = (assets + "/scripts/values/npcValues.lua").c_str();
        GetFileAliasMap()["scripts/values/npcactionvalues.lua"] =
            (assets + "/scripts/values/npcActionValues.lua").c_str();
        GetFileAliasMap()["scripts/values/itemvalues.lua"] = (assets + "/scripts/values/itemValues.lua").c_str();
        link.Install();
        Open(nullptr);
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        link.Remove();
    }
    void Open(const char* saveFile) {
        gardenerLink.player = new worldtest::ScreenGardener(&log);
        window = OpenScreen(saveFile);
        window->tutorial.on = false;
        // The test saves when it means to.
        window->clock.timeToSave = 1 << 30;
        window->clock.nextSaveTime = 1 << 30;
    }
    // Plays ms of garden time in 20 ms ticks: the frame timer runs on from
    // where it stands, as the modal window's clock would move it.
    void Play(int32_t ms) {
        for (int32_t t = 0; t < ms; t += 20) {
            window->GetFrameTimer().mTotal += 20;
            Tick();
        }
    }
    CNPCActionManager* Manager() { return CNPCActionManager::Instance(); }
    // Half a minute of a new garden (the men's vector opened at 2 s, five men
    // let out at 7, 12, 17, 22 and 27 s) saved, and loaded into a new screen;
    // answers the clock at the save.
    int32_t SaveAndLoad() {
        window->saveFileName = kFile;
        Play(30000);
        EXPECT_EQ(Manager()->groupCounter[0], 0);
        EXPECT_EQ(Manager()->releaseIndex, 5);
        const int32_t savedAt = window->GetGameClock();
        EXPECT_TRUE(save::SaveGame(*window));
        window->ClearAll();
        CloseScreen(window);
        Open(kFile);
        EXPECT_EQ(Manager()->savedReleaseIndex, 5);
        return savedAt;
    }
    // Saves the garden and answers the release position in the file: group,
    // its counter, the release index.
    std::vector<int32_t> SavedPosition() {
        EXPECT_TRUE(save::SaveGame(*window));
        const std::string bytes = testharness::ReadFile(mUser + "/release.sav");
        save::CSaveFile file;
        std::string error;
        EXPECT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &error))
            << error;
        return {file.visitors.spawnLevel, file.visitors.levelStep, file.visitors.spawnCount};
    }

    static constexpr const char* kFile = "user:release.sav";

    visitorstest::VisitorLinks link;
};

TEST_F(LoadedReleaseTest, ALoadedGardenReplaysItsReleasesFromTheMomentItIsLoaded) {
    const int32_t savedAt = SaveAndLoad();
    CNPCActionManager* m = Manager();
    EXPECT_EQ(m->visitors.size(), 48u) << "the one pool, built by the reader";
    // The release and group deadlines lie 5 s ahead of the clock, and the
    // clock runs on from the saved time.
    EXPECT_EQ(m->nextReleaseTime, savedAt + 5000);
    EXPECT_EQ(m->nextGroupTime, savedAt + 5000);
    Play(5020);
    EXPECT_GE(window->GetGameClock(), savedAt + 5000);
    EXPECT_EQ(m->groupCounter[0], 0) << "the men's vector opens again 5 s after loading";
    // Five 5 s steps bring the release position back to where it was saved;
    // from there the timetable's own pace holds.
    Play(25500);
    EXPECT_EQ(m->releaseIndex, 5);
    EXPECT_FALSE(m->IsCatchingUp());
    int32_t onStreets = 0;
    for (const CNpc* v : m->visitors)
        if (v->look.bodySprite) ++onStreets;
    EXPECT_EQ(onStreets, 5);
}

TEST_F(LoadedReleaseTest, ASaveDuringTheReplayKeepsThePositionLoaded) {
    SaveAndLoad();
    CNPCActionManager* m = Manager();
    Play(10020);  // the men's vector open again, one man let out
    ASSERT_TRUE(m->IsCatchingUp());
    ASSERT_EQ(m->releaseIndex, 1);
    EXPECT_EQ(SavedPosition(), (std::vector<int32_t>{0, 0, 5}));
    // Past the replay a save keeps the garden's own position.
    Play(25000);
    ASSERT_FALSE(m->IsCatchingUp());
    ASSERT_EQ(m->releaseIndex, 6);
    EXPECT_EQ(SavedPosition(), (std::vector<int32_t>{0, 0, 6}));
}

}  // namespace
