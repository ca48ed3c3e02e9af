#pragma once
// A platform and a sound manager whose device is mixed by hand, engine time
// driven by the test, Ogg files made on the spot as memory files, and a
// data source of known bytes that records where it was read.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/media/TSoundManager.h"
#include "engine/media/TSoundStream.h"
#include "platform/dsound/DSoundTest.h"
#include "tests/harness/OggFixture.h"
#include "tests/harness/TestHarness.h"

namespace soundtest {

inline std::atomic<uint32_t> gNow{0};
inline uint32_t FakeTime() { return gNow; }

// PCM whose byte at offset i is (i % 251) + 1: never silent, easy to check.
class PatternSource : public TSoundDataSource {
public:
    PatternSource(uint32_t bytes, uint32_t rate = 44100, int channels = 2)
        : mBytes(bytes), mRate(rate), mChannels(channels) {}
    static uint8_t At(uint32_t offset) { return uint8_t(offset % 251 + 1); }
    uint32_t Read(uint8_t* destination, uint32_t offset, uint32_t count) override {
        reads.push_back(offset);
        if (offset >= mBytes) return 0;
        uint32_t n = std::min(count, mBytes - offset);
        for (uint32_t i = 0; i < n; ++i) destination[i] = At(offset + i);
        return n;
    }
    uint64_t GetByteSize() override { return mBytes; }
    uint32_t GetSampleRate() override { return mRate; }
    int32_t GetChannels() override { return mChannels; }
    double GetDuration() override { return mRate ? double(mBytes) / (mRate * mChannels * 2.0) : 0.0; }

    std::vector<uint32_t> reads;

private:
    uint32_t mBytes;
    uint32_t mRate;
    int mChannels;
};

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitLog(testharness::TestDir().c_str());
        gNow = 0;
        SetEngineTimeSource(&FakeTime);
        dsound::test::SetManualMixing(true);
        platform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        manager = new TSoundManager;
        TOggDataSourceBuilder::Register();
    }
    void TearDown() override {
        delete manager;
        delete platform;
        SetEngineTimeSource(nullptr);
        dsound::test::Reset();
    }

    void Advance(uint32_t ms) { gNow += ms; }
    // Device output by hand.
    void Mix(double seconds) { dsound::test::Mix(int(seconds * 44100 + 0.5)); }
    // The sound thread's pruning pass, due once 500 ms have gone by.
    void PrunePass() {
        Advance(501);
        manager->RunThreadPass();
    }
    std::string LogText() { return testharness::ReadFile(GetLogPath().CStr()); }

    // An Ogg tone registered as an engine memory file under the name.
    void AddOgg(const char* name, double seconds, int rate = 44100, int channels = 2) {
        AddFile(name, testharness::EncodeOggTone(seconds, rate, channels));
    }
    void AddFile(const char* name, std::string bytes) {
        mFiles.push_back(std::make_unique<std::string>(std::move(bytes)));
        RegisterMemoryFile(name, mFiles.back()->data(), uint32_t(mFiles.back()->size()));
    }

    // A stream played as a sound plays it: 2-second buffer, one-shot when
    // it fits.
    std::shared_ptr<TSoundStream> PlayStream(std::shared_ptr<TSoundDataSource> source, bool loop = false,
                                             int group = 0) {
        auto stream = TSoundStream::Create(new TStreamSpooler(source), loop, group, nullptr);
        stream->CreateBuffer(source->GetSampleRate(), uint16_t(source->GetChannels()), 16, 2.0f);
        stream->Play(!loop && stream->GetBufferSeconds() > source->GetDuration());
        return stream;
    }
    static bool Playing(TSoundStream* stream) {
        dsound::DWORD status = 0;
        if (!stream->GetBuffer()) return false;
        stream->GetBuffer()->GetStatus(&status);
        return status & dsound::DSBSTATUS_PLAYING;
    }

    TPlatform* platform = nullptr;
    TSoundManager* manager = nullptr;
    std::vector<std::unique_ptr<std::string>> mFiles;
};

}  // namespace soundtest
