// The sound manager hooked into the platform: started on demand, given the
// idle pass, told about activation, registered Ogg sounds, torn down.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/TEngineAssembly.h"
#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TSound.h"
#include "engine/media/TSoundManager.h"
#include "platform/dsound/DSoundTest.h"
#include "tests/harness/OggFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

uint32_t gNow = 0;
uint32_t FakeTime() { return gNow; }

TEST(SoundLink, StartedIdledActivatedAndTornDown) {
    InstallEngineLinks();
    InitLog(testharness::TestDir().c_str());
    dsound::test::SetManualMixing(true);
    auto* platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
    EXPECT_EQ(TSoundManager::Get(), nullptr);
    ASSERT_TRUE(platform->StartSoundManager());
    TSoundManager* manager = TSoundManager::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(platform->StartSoundManager());
    EXPECT_EQ(TSoundManager::Get(), manager);

    // The engine initialisation registered the Ogg builder.
    std::string ogg = testharness::EncodeOggTone(0.3);
    RegisterMemoryFile("audio/blip.ogg", ogg.data(), uint32_t(ogg.size()));
    auto sound = TSound::Get("audio/blip", true, 1000);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> instance = sound->Play(true);
    ASSERT_TRUE(instance && instance->GetStream());

    // Deactivation pauses, activation resumes.
    TPlatformImpl* impl = platform->GetImpl();
    impl->OnAppActivate(nullptr, false);
    EXPECT_TRUE(instance->GetStream()->IsAppPaused());
    impl->OnAppActivate(nullptr, true);
    EXPECT_FALSE(instance->GetStream()->IsAppPaused());

    // A finished stream, retired by the sound thread's pass, is released by
    // the idle pass of the event pump.
    SetEngineTimeSource(&FakeTime);
    instance->GetStream()->Stop(true);
    EXPECT_EQ(manager->GetRetiredCount(), 1);
    TEvent event;
    for (int i = 0; i < 3 && manager->GetRetiredCount() > 0; ++i) platform->GetEvent(&event);
    EXPECT_EQ(manager->GetRetiredCount(), 0);
    EXPECT_EQ(instance->GetStream(), nullptr);
    SetEngineTimeSource(nullptr);

    delete platform;
    EXPECT_EQ(TSoundManager::Get(), nullptr);
    dsound::test::Reset();
    InitLog(nullptr);  // later tests in this process start without a log
}

}  // namespace
