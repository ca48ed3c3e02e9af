// Streams: buffer sizes, volume, the half-buffer refill, the ways a stream
// ends, pausing against deactivation, and the spooler's fill.
#include <cstring>

#include "tests/engine/media/SoundFixture.h"

namespace soundtest {
namespace {

TEST(SoundStreamMath, BufferBytes) {
    struct Case {
        uint32_t byteRate;
        float seconds;
        uint32_t expected;
    };
    const Case cases[] = {
        {176400, 2.0f, 352800},          // 44100 Hz stereo: exactly 2 seconds
        {88200, 2.0f, 176400},           // mono
        {0, 2.0f, 4},                    // no byte rate: the minimum
        {3, 1.0f, 8},                    // rounded up to a multiple of 8
        {11025, 0.001f, 16},             // 11.025 rounds to 11, then up to 16
        {0xFFFFFFFF, 2.0f, 0x0FFFFFF8},  // capped, still a multiple of 8
        {44100, -1.0f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSoundStream::ComputeBufferBytes(c.byteRate, c.seconds), c.expected)
            << c.byteRate << " x " << c.seconds;
}

TEST(SoundStreamMath, VolumeToAttenuation) {
    struct Case {
        float volume;
        int32_t expected;
    };
    const Case cases[] = {{0.0f, -10000}, {0.5f, -2500}, {1.0f, 0},
                          {0.45f, -2750}, {2.0f, 0},     {-1.0f, -10000} /* as silent as 0 */,
                          {1e-6f, -5000}};
    for (const Case& c : cases) EXPECT_EQ(TSoundStream::VolumeToAttenuation(c.volume), c.expected) << c.volume;
}

TEST(SoundSpooler, FillStopsOrWrapsAtTheEnd) {
    auto source = std::make_shared<PatternSource>(100);
    uint8_t out[150];
    uint32_t written = 0;
    TStreamSpooler once(source);
    EXPECT_FALSE(once.Fill(150, out, &written, false));
    EXPECT_EQ(written, 100u);
    EXPECT_EQ(out[99], PatternSource::At(99));
    EXPECT_EQ(out[100], 0);  // the rest stays silent
    EXPECT_EQ(out[149], 0);

    TStreamSpooler looping(source);
    EXPECT_TRUE(looping.Fill(150, out, &written, true));
    EXPECT_EQ(written, 150u);
    EXPECT_EQ(out[100], PatternSource::At(0));
    EXPECT_EQ(out[149], PatternSource::At(49));
    EXPECT_EQ(looping.GetPosition(), 50u);

    looping.Seek(0.5f);  // 44100 x 2 channels x 0.5 s x 2 bytes
    EXPECT_EQ(looping.GetPosition(), 88200u);
    looping.Rewind();
    EXPECT_EQ(looping.GetPosition(), 0u);

    // A looping source with nothing in it ends in silence instead of
    // wrapping for ever.
    TStreamSpooler empty(std::make_shared<PatternSource>(0));
    memset(out, 0xAA, sizeof out);
    EXPECT_FALSE(empty.Fill(150, out, &written, true));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(out[0], 0);
}

class SoundStreamTest : public SoundFixture {};

TEST_F(SoundStreamTest, RefillsTheHalfThatIsNotPlaying) {
    ASSERT_TRUE(manager->Start());
    auto source = std::make_shared<PatternSource>(176400 * 10);  // 10 seconds
    auto stream = PlayStream(source);
    const uint32_t half = 176400;
    ASSERT_EQ(stream->GetBufferBytes(), 2 * half);
    ASSERT_EQ(source->reads.size(), 1u);  // the first half, at creation
    EXPECT_EQ(source->reads.back(), 0u);
    EXPECT_TRUE(Playing(stream.get()));

    // The write cursor leads the play cursor by one device period (23 ms).
    struct Step {
        double playAt;      // seconds into the buffer's first round
        int fillsExpected;  // reads so far
        uint32_t lastRead;
    };
    const Step steps[] = {
        {0.3, 2, half},       // write cursor in the first half: fill the second
        {0.6, 2, half},       // same half again: nothing
        {1.2, 3, 2 * half},   // both cursors in the second half: fill the first
        {1.99, 3, 2 * half},  // write cursor wrapped, play cursor still late: nothing
        {2.3, 4, 3 * half},   // second round, first half playing: fill the second
    };
    double at = 0;
    for (const Step& s : steps) {
        Mix(s.playAt - at);
        at = s.playAt;
        EXPECT_TRUE(stream->Update(false)) << s.playAt;
        EXPECT_EQ(source->reads.size(), size_t(s.fillsExpected)) << s.playAt;
        EXPECT_EQ(source->reads.back(), s.lastRead) << s.playAt;
    }
    // The buffer holds what the source gave, where the cursor will play it.
    void *p1, *p2;
    dsound::DWORD n1, n2;
    ASSERT_EQ(stream->GetBuffer()->Lock(half, 4, &p1, &n1, &p2, &n2, 0), dsound::DS_OK);
    EXPECT_EQ(static_cast<uint8_t*>(p1)[0], PatternSource::At(3 * half));
    stream->GetBuffer()->Unlock(p1, n1, p2, n2);
}

TEST_F(SoundStreamTest, ShortSoundPlaysOnceAndFinishes) {
    ASSERT_TRUE(manager->Start());
    auto stream = PlayStream(std::make_shared<PatternSource>(88200));  // 0.5 s
    EXPECT_TRUE(stream->IsOneShot());
    dsound::DWORD status = 0;
    stream->GetBuffer()->GetStatus(&status);
    EXPECT_EQ(status & dsound::DSBSTATUS_LOOPING, 0u);
    Mix(0.3);
    EXPECT_TRUE(stream->Update(false));
    Mix(1.0);
    bool finished = !stream->Update(false);
    Mix(1.0);  // past the buffer's end: it stops by itself
    for (int i = 0; i < 2 && !finished; ++i) finished = !stream->Update(false);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Playing(stream.get()));
}

TEST_F(SoundStreamTest, SoundAsLongAsTheBufferEndsByTheCountdown) {
    ASSERT_TRUE(manager->Start());
    auto source = std::make_shared<PatternSource>(352800);  // exactly 2 s
    auto stream = PlayStream(source);
    EXPECT_FALSE(stream->IsOneShot());
    double played = 0;
    while (played < 10 && stream->Update(false)) {
        Mix(0.5);
        played += 0.5;
    }
    // All of the data plays, then the buffered silence, then it stops.
    EXPECT_GE(played, 2.5);
    EXPECT_LE(played, 4.0);
    EXPECT_FALSE(Playing(stream.get()));
}

TEST_F(SoundStreamTest, WithoutADeviceAStreamLastsItsDurationByTheClock) {
    // The manager was never started: no DirectSound device.
    for (bool loop : {false, true}) {
        auto stream = PlayStream(std::make_shared<PatternSource>(176400), loop);  // 1 s
        EXPECT_EQ(stream->GetBuffer(), nullptr);
        Advance(900);
        EXPECT_TRUE(stream->Update(false)) << loop;
        Advance(200);
        EXPECT_FALSE(stream->Update(false)) << loop;
        stream->Stop(false);
    }
}

TEST_F(SoundStreamTest, DeactivationPausesOnlyWhatTheUserDidNot) {
    ASSERT_TRUE(manager->Start());
    auto a = PlayStream(std::make_shared<PatternSource>(176400 * 5), true);
    auto b = PlayStream(std::make_shared<PatternSource>(176400 * 5), true);
    b->Pause(true);
    manager->SetActive(false);
    EXPECT_FALSE(Playing(a.get()));
    EXPECT_TRUE(a->IsAppPaused());
    EXPECT_FALSE(b->IsAppPaused());

    // Started while inactive: waits for activation.
    auto c = PlayStream(std::make_shared<PatternSource>(176400 * 5), true);
    EXPECT_FALSE(Playing(c.get()));
    EXPECT_TRUE(c->IsAppPaused());
    // The user resumes b while inactive: it waits too.
    b->Pause(false);
    EXPECT_FALSE(Playing(b.get()));

    manager->SetActive(true);
    EXPECT_TRUE(Playing(a.get()));
    EXPECT_TRUE(Playing(b.get()));
    EXPECT_TRUE(Playing(c.get()));

    a->Pause(true);
    manager->SetActive(false);
    manager->SetActive(true);
    EXPECT_FALSE(Playing(a.get()));  // the user's pause survives
    EXPECT_TRUE(a->IsPaused());
}

TEST_F(SoundStreamTest, StopPositionAndASecondStop) {
    ASSERT_TRUE(manager->Start());
    auto stream = PlayStream(std::make_shared<PatternSource>(176400 * 5), true);
    Mix(0.25);
    stream->Pause(true);
    dsound::DWORD paused = 0, now = 0;
    stream->GetBuffer()->GetCurrentPosition(&paused, nullptr);
    Mix(0.25);
    stream->GetBuffer()->GetCurrentPosition(&now, nullptr);
    EXPECT_EQ(now, paused);
    EXPECT_EQ(manager->GetStreamCount(), 1);
    stream->Stop(false);
    EXPECT_TRUE(stream->IsStopped());
    EXPECT_EQ(manager->GetStreamCount(), 0);
    stream->Stop(false);
    stream->Stop(true);
    EXPECT_EQ(manager->GetStreamCount(), 0);
    EXPECT_EQ(manager->GetRetiredCount(), 0);
}

TEST_F(SoundStreamTest, FailedBufferSetUpStopsAtTheFailedStep) {
    ASSERT_TRUE(manager->Start());
    struct Case {
        dsound::test::Call call;
        bool hasBuffer;
    };
    const Case cases[] = {
        {dsound::test::Call::CreateSoundBuffer, false},
        {dsound::test::Call::QueryNotify, true},
        {dsound::test::Call::SetNotificationPositions, true},
    };
    for (const Case& c : cases) {
        dsound::test::FailNext(c.call, dsound::DSERR_OUTOFMEMORY);
        auto source = std::make_shared<PatternSource>(176400 * 5);
        auto stream = TSoundStream::Create(new TStreamSpooler(source), false, 0, nullptr);
        EXPECT_FALSE(stream->CreateBuffer(44100, 2, 16, 2.0f)) << int(c.call);
        EXPECT_EQ(stream->GetBuffer() != nullptr, c.hasBuffer) << int(c.call);
        EXPECT_TRUE(source->reads.empty());
        stream->Play(false);
        // Without a buffer it plays by its clock; a buffer never filled ends
        // at the first pass.
        EXPECT_EQ(stream->Update(false), !c.hasBuffer) << int(c.call);
        stream->Stop(false);
    }
    EXPECT_NE(LogText().find("DX Error:  (0x8007000e), File .\\soundstream.cpp, Line 230"), std::string::npos);
    // A format without a byte rate gives no buffer and no length, not a
    // division by zero.
    auto zero = TSoundStream::Create(new TStreamSpooler(std::make_shared<PatternSource>(100, 0)), false, 0, nullptr);
    EXPECT_FALSE(zero->CreateBuffer(0, 2, 16, 2.0f));
    EXPECT_EQ(zero->GetBufferSeconds(), 0.0f);
    EXPECT_EQ(zero->GetBuffer(), nullptr);
    zero->Stop(false);
    // A failed lock ends a playing stream.
    auto stream = PlayStream(std::make_shared<PatternSource>(176400 * 5));
    Mix(0.3);
    dsound::test::FailNext(dsound::test::Call::Lock, dsound::DSERR_BUFFERLOST);
    EXPECT_FALSE(stream->Update(false));
}

TEST_F(SoundStreamTest, VolumesFollowMasterAndGroupAndRestoreLostBuffers) {
    ASSERT_TRUE(manager->Start());
    auto effect = PlayStream(std::make_shared<PatternSource>(176400 * 5), true, 1000);
    auto music = PlayStream(std::make_shared<PatternSource>(176400 * 5), true, 1001);
    auto volumeOf = [](TSoundStream* s) {
        dsound::LONG v = 1;
        s->GetBuffer()->GetVolume(&v);
        return v;
    };
    manager->SetGroupVolume(1000, 0.5f);
    EXPECT_FLOAT_EQ(manager->GetVolume(1000), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetVolume(1001), 1.0f);
    EXPECT_EQ(volumeOf(effect.get()), -2500);
    EXPECT_EQ(volumeOf(music.get()), 0);
    manager->SetMasterVolume(0.8f);
    EXPECT_FLOAT_EQ(manager->GetVolume(1000), 0.4f);
    EXPECT_FLOAT_EQ(manager->GetVolume(1001), 0.8f);
    EXPECT_EQ(volumeOf(effect.get()), -3000);
    manager->SetMasterVolume(0.0f);
    EXPECT_EQ(volumeOf(music.get()), -10000);

    dsound::test::LoseBuffers();
    music->SetVolume(1.0f);
    dsound::DWORD status = 0;
    music->GetBuffer()->GetStatus(&status);
    EXPECT_EQ(status & dsound::DSBSTATUS_BUFFERLOST, 0u);
    EXPECT_EQ(volumeOf(music.get()), 0);
}

}  // namespace
}  // namespace soundtest
