// The release timetable across a save: a garden screen with the real
// visitors is played, saved, torn down and loaded into a new screen, whose
// clock runs on from the saved time; the loaded garden replays its releases
// at one step per 5 s from the moment it was loaded, as the running garden
// would have gone on.
#include <gtest/gtest.h>

#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CVisitorsLink.h"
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
        CVisitorLink::Set(&link);
        Open(nullptr);
    }
    void TearDown() override {
        GameWindowFixture::TearDown();
        CVisitorLink::Set(nullptr);
    }
    void Open(const char* saveFile) {
        gardenerLink.player = new worldtest::ScreenGardener(&log);
        window = OpenScreen(saveFile);
        window->tutorialOn = false;
        // The test saves when it means to.
        window->timeToSave = 1 << 30;
        window->nextSaveTime = 1 << 30;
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

    CVisitorsLink link;
};

TEST_F(LoadedReleaseTest, ALoadedGardenReplaysItsReleasesFromTheMomentItIsLoaded) {
    // Half a minute of a new garden: the men's vector opened at 2 s and five
    // men let out at 7, 12, 17, 22 and 27 s.
    window->saveFileName = "user:release.sav";
    Play(30000);
    ASSERT_EQ(Manager()->groupCounter[0], 0);
    ASSERT_EQ(Manager()->releaseIndex, 5);
    const int32_t savedAt = window->GetGameClock();
    ASSERT_TRUE(window->SaveGame());
    window->ClearAll();
    CloseScreen(window);

    Open("user:release.sav");
    CNPCActionManager* m = Manager();
    EXPECT_EQ(m->savedReleaseIndex, 5);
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
        if (v->bodySprite) ++onStreets;
    EXPECT_EQ(onStreets, 5);
}

}  // namespace
