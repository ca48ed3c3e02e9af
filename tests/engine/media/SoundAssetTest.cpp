// Data sources (finding, the memory-or-stream rule, reading) and sound
// assets (keys, groups, playing, stopping and finishing).
#include <cstring>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TAssetMap.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TSound.h"
#include "engine/media/TTexture.h"
#include "tests/engine/media/SoundFixture.h"

namespace soundtest {
namespace {

class SoundSourceTest : public SoundFixture {};

// A source counts as decoded into memory only when its object is a TMemDataSource; any other
// source type gives false.
bool IsMemory(const std::shared_ptr<TSoundDataSource>& s) { return dynamic_cast<TMemDataSource*>(s.get()); }

TEST_F(SoundSourceTest, FindsFilesByExtension) {
    AddOgg("audio/music/eden.ogg", 0.3);
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"audio/music/eden", true},       // ".ogg" found by the registered extensions
        {"audio/music/eden.ogg", true},   // the extension's own builder
        {"audio/music/eden.wav", false},  // looked for as eden.wav.ogg
        {"audio/music/none", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CreateSoundDataSource(c.name, false) != nullptr, c.found) << c.name;
    // A name whose own extension has no builder is still found once a file with ".ogg" appended to
    // it exists.
    AddOgg("audio/sfx/beep.wav.ogg", 0.3);
    EXPECT_TRUE(CreateSoundDataSource("audio/sfx/beep.wav", false));
}

TEST_F(SoundSourceTest, ShortSoundsAreDecodedIntoMemory) {
    struct Case {
        double seconds;
        bool stream;
        bool keepUncompressed;
        bool memory;
    };
    // In these cases a source lands in memory only when it is not streamed and either runs under 2
    // s or keepogguncompressed is on. For example, 1.99 s goes to memory and 2.0 s does not, while
    // 3.0 s with the setting on goes to memory unless it is streamed.
    const Case cases[] = {
        {1.5, false, false, true}, {1.99, false, false, true}, {2.0, false, false, false}, {3.0, false, false, false},
        {1.5, true, false, false}, {2.0, false, true, true},   {3.0, false, true, true},   {3.0, true, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "s" + std::to_string(n++) + ".ogg";
        // At 22050 Hz mono, each second is 22050 frames of two bytes. So 1.5 s gives lround(33075)
        // * 2 = 66150 bytes, the size checked below.
        AddOgg(name.c_str(), c.seconds, 22050, 1);
        // The setting is written before each creation because the expected kind of source depends
        // on it.
        SetSetting(Setting("keepogguncompressed"), c.keepUncompressed ? "1" : "0");
        auto source = CreateSoundDataSource(name.c_str(), c.stream);
        ASSERT_TRUE(source) << c.seconds;
        EXPECT_EQ(IsMemory(source), c.memory) << c.seconds << " stream " << c.stream << " keep " << c.keepUncompressed;
        EXPECT_NEAR(source->GetDuration(), c.seconds, 1e-4);
        EXPECT_EQ(source->GetByteSize(), uint64_t(std::lround(c.seconds * 22050)) * 2);
    }
}

TEST_F(SoundSourceTest, StreamedAndMemoryDecodesAgreeAtAnyOffset) {
    AddOgg("long.ogg", 3.0);
    // With the setting on, even this 3 s file is decoded whole into memory, which gives the
    // reference bytes.
    SetSetting(Setting("keepogguncompressed"), "1");
    auto reference = CreateSoundDataSource("long.ogg", false);
    ASSERT_TRUE(IsMemory(reference));
    const uint32_t size = uint32_t(reference->GetByteSize());
    std::vector<uint8_t> all(size);
    ASSERT_EQ(reference->Read(all.data(), 0, size), size);

    auto streamed = CreateSoundDataSource("long.ogg", true);
    ASSERT_FALSE(IsMemory(streamed));
    // With the setting off, the same 3 s file opened without streaming becomes the second
    // non-memory reader under test.
    SetSetting(Setting("keepogguncompressed"), "0");
    auto compressed = CreateSoundDataSource("long.ogg", false);
    ASSERT_FALSE(IsMemory(compressed));
    // Two plays of one source alternate: each read must give its own offset.
    const uint32_t offsets[] = {0, 400000, 4096, 404096, size - 1000, 8192};
    for (auto& source : {streamed, compressed}) {
        for (uint32_t offset : offsets) {
            uint8_t chunk[4096];
            uint32_t got = source->Read(chunk, offset, sizeof chunk);
            // Near the end only the remaining bytes come back: at size - 1000, a 4096-byte read
            // returns 1000.
            ASSERT_EQ(got, std::min<uint32_t>(sizeof chunk, size - offset)) << offset;
            EXPECT_EQ(memcmp(chunk, all.data() + offset, got), 0) << offset;
        }
    }
    uint8_t tail[16];
    // A read that starts past the end returns nothing, and one that straddles the end returns only
    // the 6 bytes left.
    EXPECT_EQ(reference->Read(tail, size + 10, 16), 0u);
    EXPECT_EQ(reference->Read(tail, size - 6, 16), 6u);
}

TEST_F(SoundSourceTest, DamagedFilesAreRefusedWithALogLine) {
    std::string good = testharness::EncodeOggTone(0.5);
    AddFile("garbage.ogg", std::string(5000, 'x'));
    // A real Ogg stream cut to its first 300 bytes, so its header starts correctly but ends early.
    AddFile("cut.ogg", good.substr(0, 300));
    AddFile("empty.ogg", "");
    for (const char* name : {"garbage.ogg", "cut.ogg", "empty.ogg"})
        for (bool stream : {false, true}) EXPECT_FALSE(CreateSoundDataSource(name, stream)) << name;
    EXPECT_NE(LogText().find("OGG file could not be opened"), std::string::npos);
}

class SoundAssetTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Every test here needs a started manager, and a start-up failure aborts the test before
        // its body runs.
        ASSERT_TRUE(manager->Start());
    }
};

TEST_F(SoundAssetTest, KeysCarryNameMemoryFlagAndGroup) {
    AddOgg("audio/sfx/sfx_typing_01.ogg", 0.2);
    auto sound = TSound::Get("audio/sfx/sfx_typing_01.ogg?group=1000", true, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetGroup(), 1000);
    EXPECT_EQ(std::string(sound->GetName().CStr()), "audio/sfx/sfx_typing_01.ogg");
    // The manager's key is the name without its query, a middle field of 1, and the group parsed
    // from "?group=1000".
    EXPECT_EQ(TAssetManager::Get()->Find("audio/sfx/sfx_typing_01.ogg;1;1000"), sound);
    // The group in the name wins over the argument, so asking with 5 still returns the sound of
    // group 1000.
    EXPECT_EQ(TSound::Get("audio/sfx/sfx_typing_01.ogg?group=1000", true, 5), sound);
    auto other = TSound::Get("audio/sfx/sfx_typing_01.ogg", true, 1001);
    EXPECT_NE(other, sound);
    EXPECT_NE(TSound::Get("audio/sfx/sfx_typing_01.ogg", false, 1001), other);  // streamed: another key
    EXPECT_NEAR(sound->GetLength(), 0.2f, 1e-5);

    // An empty name and a missing file both give no sound, and the miss is written to the log.
    EXPECT_FALSE(TSound::Get("", true, 0));
    EXPECT_FALSE(TSound::Get("audio/sfx/nothere", true, 0));
    EXPECT_NE(LogText().find("TSound::Get: No valid sound file found: audio/sfx/nothere"), std::string::npos);
}

TEST_F(SoundAssetTest, AssetMapsLoadOggNamesAsSoundsOfTheirGroup) {
    AddOgg("audio/sfx/sfx_typing_01.ogg", 0.2);
    AddOgg("audio/sfx/chime.ogg", 0.2);
    TAssetMap map;
    map.AddAsset("audio/sfx/sfx_typing_01.ogg?group=1000", nullptr, false);
    map.AddAsset("audio/sfx/chime", nullptr, false);  // found by its standard extension
    auto typing = map.GetSound<TSound>("audio/sfx/sfx_typing_01.ogg?group=1000");
    ASSERT_TRUE(typing);
    EXPECT_EQ(typing->GetGroup(), 1000);
    // A key made through the map keeps "?group=1000" in the name and has 0 in its middle field. It
    // is still the same object that the map returned.
    EXPECT_EQ(TAssetManager::Get()->Find("audio/sfx/sfx_typing_01.ogg?group=1000;0;1000"), typing);
    auto chime = map.GetSound<TSound>("audio/sfx/chime");
    ASSERT_TRUE(chime);
    // A name with no group query gives group -1, and the name the file was found under gains
    // ".ogg".
    EXPECT_EQ(chime->GetGroup(), -1);
    EXPECT_EQ(std::string(chime->GetName().CStr()), "audio/sfx/chime.ogg");
    EXPECT_FALSE(map.GetTexture<TTexture>("audio/sfx/chime"));  // a sound is not a texture

    // A second map finds the loaded sound through the asset manager.
    TAssetMap again;
    again.AddAsset("audio/sfx/sfx_typing_01.ogg?group=1000", nullptr, false);
    EXPECT_EQ(again.GetSound<TSound>("audio/sfx/sfx_typing_01.ogg?group=1000"), typing);

    // A file that fails to decode is left out of the map and logged, not kept as an empty entry.
    AddFile("audio/sfx/broken.ogg", "not an ogg file");
    map.AddAsset("audio/sfx/broken.ogg", nullptr, false);
    EXPECT_FALSE(map.HasAsset("audio/sfx/broken.ogg"));
    EXPECT_NE(LogText().find("TAssetMap::AddAsset: Error loading audio/sfx/broken.ogg"), std::string::npos);
}

TEST_F(SoundAssetTest, StopEndsEveryCopyOnce) {
    AddOgg("loop.ogg", 1.0);
    auto sound = TSound::Get("loop.ogg", true, 1000);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> first = sound->Play(true);
    sound->Play(true);
    sound->Play(false);
    // Each Play makes its own copy with its own stream, whether or not the caller keeps the
    // returned handle.
    EXPECT_EQ(sound->GetPlayingCount(), 3);
    EXPECT_EQ(manager->GetStreamCount(), 3);
    // Pausing the sound pauses every copy, as the first one shows.
    EXPECT_TRUE(sound->Pause(true));
    EXPECT_TRUE(first->GetStream()->IsPaused());
    EXPECT_TRUE(sound->Stop());
    EXPECT_EQ(sound->GetPlayingCount(), 0);
    EXPECT_EQ(manager->GetStreamCount(), 0);
    EXPECT_EQ(first->GetStream(), nullptr);  // the caller's handle outlives its play
    EXPECT_EQ(first->GetSound(), sound);
    // With nothing left playing, a second Stop and a resume both report false.
    EXPECT_FALSE(sound->Stop());
    EXPECT_FALSE(sound->Pause(false));
}

TEST_F(SoundAssetTest, ADroppedPlayRunsToItsEnd) {
    AddOgg("blip.ogg", 0.4);
    auto sound = TSound::Get("blip.ogg", true, 1000);
    ASSERT_TRUE(sound);
    sound->Play(false);  // the result is dropped
    EXPECT_EQ(sound->GetPlayingCount(), 1);
    // Each pass mixes half a second of device output, then runs the thread's pruning pass and the
    // main-thread Update. A 0.4 s play is gone within eight passes, and the loop ends as soon as
    // the count reaches zero.
    for (int pass = 0; pass < 8 && sound->GetPlayingCount() > 0; ++pass) {
        Mix(0.5);
        PrunePass();
        manager->Update();
    }
    EXPECT_EQ(sound->GetPlayingCount(), 0);
    EXPECT_EQ(manager->GetStreamCount(), 0);
}

TEST_F(SoundAssetTest, DestroyingASoundStopsItsCopies) {
    AddOgg("gone.ogg", 1.0);
    auto sound = TSound::Get("gone.ogg", true, 1000);
    ASSERT_TRUE(sound);
    std::shared_ptr<TSoundInstance> held = sound->Play(true);
    // Dropping the test's pointer destroys the sound here, so the held copy loses both its stream
    // and its link back to the sound.
    sound.reset();
    EXPECT_EQ(held->GetStream(), nullptr);
    EXPECT_FALSE(held->GetSound());
    EXPECT_EQ(manager->GetStreamCount(), 0);
}

TEST_F(SoundAssetTest, PlayNeedsASoundManager) {
    AddOgg("x.ogg", 0.2);
    auto sound = TSound::Get("x.ogg", true, 0);
    ASSERT_TRUE(sound);
    delete manager;
    // Setting the pointer to null makes the fixture's delete in TearDown do nothing.
    manager = nullptr;
    EXPECT_FALSE(sound->Play(false));
    EXPECT_NE(LogText().find("No Sound Manager"), std::string::npos);
}

}  // namespace
}  // namespace soundtest
