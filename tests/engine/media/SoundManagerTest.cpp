// The sound manager: start-up, the thread's pruning pass, the main-thread
// pass and shutdown while sounds play.
#include "engine/foundation/TSettings.h"
#include "engine/media/TSound.h"
#include "platform/win32/Win32Time.h"
#include "tests/engine/media/SoundFixture.h"

namespace soundtest {
namespace {

class SoundManagerTest : public SoundFixture {};

TEST_F(SoundManagerTest, StartsOnceAndSurvivesAMissingDevice) {
    dsound::test::FailNext(dsound::test::Call::DirectSoundCreate, dsound::DSERR_NODRIVER);
    EXPECT_FALSE(manager->Start());
    EXPECT_NE(LogText().find("DX Error:  (0x88780078), File .\\soundmanager, Line 163"), std::string::npos);
    EXPECT_EQ(manager->GetDirectSound(), nullptr);
    manager->Update();  // the main-thread pass works without a device

    // A sound played now plays silently by its clock, and still ends.
    AddOgg("tone.ogg", 0.5);
    auto sound = TSound::Get("tone.ogg", true, 0);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->Play(false));
    Advance(600);
    manager->RunThreadPass();
    manager->Update();
    EXPECT_EQ(sound->GetPlayingCount(), 0);

    EXPECT_TRUE(manager->Start());
    dsound::IDirectSound* device = manager->GetDirectSound();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(manager->Start());
    EXPECT_EQ(manager->GetDirectSound(), device);
}

TEST_F(SoundManagerTest, SetUpFailuresAreLoggedWithTheirLine) {
    struct Case {
        dsound::test::Call call;
        int line;
    };
    const Case cases[] = {{dsound::test::Call::DirectSoundCreate, 163}, {dsound::test::Call::SetCooperativeLevel, 178}};
    for (const Case& c : cases) {
        dsound::test::FailNext(c.call, dsound::DSERR_ALLOCATED);
        EXPECT_FALSE(manager->Start());
        EXPECT_NE(LogText().find("File .\\soundmanager, Line " + std::to_string(c.line)), std::string::npos);
        EXPECT_FALSE(dsound::test::DeviceOpen());
    }
}

TEST_F(SoundManagerTest, PruningWaitsHalfASecondAndReleasesOnTheMainThread) {
    ASSERT_TRUE(manager->Start());
    auto source = std::make_shared<PatternSource>(1000);
    std::weak_ptr<TSoundStream> stream = PlayStream(source);
    dsound::test::Mix(44100 * 3);  // played out and stopped
    Advance(400);
    manager->RunThreadPass();
    EXPECT_EQ(manager->GetStreamCount(), 1);  // not yet due
    // A one-shot stream that stopped by itself is found at most two passes
    // later (the sound thread may run a pass itself first).
    for (int pass = 0; pass < 3 && manager->GetStreamCount() > 0; ++pass) PrunePass();
    EXPECT_EQ(manager->GetStreamCount(), 0);
    EXPECT_EQ(manager->GetRetiredCount(), 1);
    EXPECT_FALSE(stream.expired());  // retired, not released
    manager->Update();
    EXPECT_EQ(manager->GetRetiredCount(), 0);
    EXPECT_TRUE(stream.expired());
}

TEST_F(SoundManagerTest, ShutdownWhilePlayingEndsTheThreadAndReleasesEverything) {
    ASSERT_TRUE(manager->Start());
    AddOgg("music.ogg", 3.0);
    auto sound = TSound::Get("music.ogg", false, 1001);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> held = sound->Play(true);
    sound->Play(false);
    ASSERT_EQ(manager->GetStreamCount(), 2);
    // Let the real sound thread run a few passes while the test holds the lock
    // now and then.
    for (int i = 0; i < 5; ++i) {
        Advance(600);
        win::Sleep(20);
        TSoundLock lock;
    }
    delete manager;  // must not wait for a thread that waits for the lock
    manager = nullptr;
    EXPECT_EQ(held->GetStream(), nullptr);
    EXPECT_EQ(sound->GetPlayingCount(), 0);
    EXPECT_EQ(dsound::test::LiveBufferCount(), 0);
    EXPECT_FALSE(dsound::test::DeviceOpen());
}

}  // namespace
}  // namespace soundtest
