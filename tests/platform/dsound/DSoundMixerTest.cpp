// The DirectSound stand-in: buffer creation, cursors, the mixer, volume,
// notifications, lost buffers, and a real SDL device on the disk driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/DSoundTest.h"
#include "platform/win32/Win32Handles.h"
#include "tests/harness/TestHarness.h"

using namespace dsound;

namespace {

// Block alignment is two bytes per channel and the byte rate is rate times that; 44100 Hz stereo
// gives 4 and 176400.
WAVEFORMATEX Pcm16(DWORD rate, WORD channels) {
    WORD align = WORD(channels * 2);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, 16, 0};
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Manual mixing is switched on before the device exists, so the tests advance playback
        // only through test::Mix and can expect exact cursor positions.
        test::SetManualMixing(true);
        ASSERT_EQ(DirectSoundCreate(nullptr, &mDevice, nullptr), DS_OK);
        ASSERT_EQ(mDevice->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        if (mDevice) mDevice->Release();
        test::Reset();
    }
    // A buffer whose every sample holds `value`.
    IDirectSoundBuffer* MakeBuffer(DWORD bytes, WAVEFORMATEX format, int16_t value = 1000) {
        // Both control flags are set so the volume and notification tests can call SetVolume and
        // reach IDirectSoundNotify; ForcedFailures builds its own description without them.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY, bytes, 0, &format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer) return nullptr;
        void *p1, *p2;
        DWORD n1, n2;
        // With DSBLOCK_ENTIREBUFFER the offset and size are ignored and the whole buffer comes
        // back in the first region, so only n1 bytes, n1 / 2 samples, are filled.
        EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (DWORD i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = value;
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
        return buffer;
    }
    DWORD Status(IDirectSoundBuffer* buffer) {
        DWORD status = 0;
        buffer->GetStatus(&status);
        return status;
    }
    IDirectSound* mDevice = nullptr;
};

TEST_F(MixerTest, RefusesBadDescriptions) {
    WAVEFORMATEX good = Pcm16(44100, 2);
    WAVEFORMATEX badAlign = good;
    // Two 16-bit channels need a block alignment of 4, so 3 contradicts the rest of the format.
    badAlign.nBlockAlign = 3;
    WAVEFORMATEX zeroRate = Pcm16(0, 2);
    WAVEFORMATEX sixChannels = Pcm16(44100, 6);
    struct Case {
        const char* what;
        DWORD size, flags, bytes;
        WAVEFORMATEX* format;
        HRESULT expected;
    };
    // Two bytes is less than one four-byte stereo frame, and a primary buffer must be described
    // with zero bytes and no format.
    const Case cases[] = {
        {"good", sizeof(DSBUFFERDESC), 0, 4096, &good, DS_OK},
        {"wrong record size", 36, 0, 4096, &good, DSERR_INVALIDPARAM},
        {"too small", sizeof(DSBUFFERDESC), 0, 2, &good, DSERR_INVALIDPARAM},
        {"too large", sizeof(DSBUFFERDESC), 0, DSBSIZE_MAX + 1, &good, DSERR_INVALIDPARAM},
        {"no format", sizeof(DSBUFFERDESC), 0, 4096, nullptr, DSERR_BADFORMAT},
        {"block alignment", sizeof(DSBUFFERDESC), 0, 4096, &badAlign, DSERR_BADFORMAT},
        {"zero rate", sizeof(DSBUFFERDESC), 0, 4096, &zeroRate, DSERR_BADFORMAT},
        {"six channels", sizeof(DSBUFFERDESC), 0, 4096, &sixChannels, DSERR_BADFORMAT},
        {"primary with a size", sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 4096, nullptr, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        DSBUFFERDESC desc{c.size, c.flags, c.bytes, 0, c.format, {}};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.what;
        // A failed creation must also leave the output pointer null.
        EXPECT_EQ(buffer != nullptr, c.expected == DS_OK) << c.what;
        if (buffer) buffer->Release();
    }
    // No live buffers means refused creations left nothing behind and the one good buffer was
    // released.
    EXPECT_EQ(test::LiveBufferCount(), 0);
    IDirectSound* second = nullptr;
    // While mDevice exists, a second DirectSoundCreate is refused with DSERR_ALLOCATED.
    EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_ALLOCATED);
}

TEST_F(MixerTest, CursorsLoopingAndStopKeepingThePosition) {
    // 4410 stereo 16-bit frames at 44100 Hz is a tenth of a second, 17640 bytes.
    const DWORD frames = 4410;
    IDirectSoundBuffer* buffer = MakeBuffer(frames * 4, Pcm16(44100, 2));
    DWORD play = 1, write = 1;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);  // a stopped buffer's cursors meet

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    test::Mix(1000);
    buffer->GetCurrentPosition(&play, &write);
    // 1000 mixed frames at 4 bytes per frame puts the play cursor at 4000 bytes.
    EXPECT_EQ(play, 4000u);
    // The write cursor leads by one mixing period of frames, wrapped at the buffer size.
    EXPECT_EQ(write, (4000u + DWORD(test::PeriodFrames()) * 4) % (frames * 4));
    test::Mix(4000);  // wraps around
    buffer->GetCurrentPosition(&play, nullptr);
    // 5000 frames in all against a 4410-frame loop leaves 590 frames, 2360 bytes.
    EXPECT_EQ(play, (5000u - frames) * 4);

    buffer->Stop();
    // Mixing after Stop must not move the cursor, and a stopped buffer's cursors meet.
    test::Mix(500);
    DWORD stoppedAt = 0;
    buffer->GetCurrentPosition(&stoppedAt, &write);
    EXPECT_EQ(stoppedAt, play);
    EXPECT_EQ(write, play);
    buffer->Play(0, 0, 0);
    test::Mix(100);
    buffer->GetCurrentPosition(&play, nullptr);
    // Play resumes from the stop position: 100 frames add 400 bytes.
    EXPECT_EQ(play, stoppedAt + 400);
    buffer->Release();
}

TEST_F(MixerTest, OnceThroughStopsAtTheEndAndRewinds) {
    // 22050 Hz mono: every source frame lasts two device frames.
    IDirectSoundBuffer* buffer = MakeBuffer(2000, Pcm16(22050, 1));
    buffer->Play(0, 0, 0);
    test::Mix(1999);
    EXPECT_EQ(Status(buffer), DSBSTATUS_PLAYING);
    test::Mix(2);
    EXPECT_EQ(Status(buffer), 0u);
    DWORD play = 1, write = 1;
    buffer->GetCurrentPosition(&play, &write);
    // After playing through, both cursors are back at zero.
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    buffer->Release();
}

TEST_F(MixerTest, TinyLoopingBufferAtAHighRateWrapsSeveralTimesPerFrame) {
    // One frame at 200 kHz: every device frame passes it four or five times.
    IDirectSoundBuffer* buffer = MakeBuffer(4, Pcm16(200000, 2), 1234);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    int16_t out[200];
    test::Mix(100, out);
    // out holds 100 device frames of two channels; however often the loop wraps inside a frame,
    // every sample must be 1234.
    for (int16_t sample : out) EXPECT_EQ(sample, 1234);
    DWORD play = 1;
    buffer->GetCurrentPosition(&play, nullptr);
    // A one-frame buffer has only offset 0 to report.
    EXPECT_EQ(play, 0u);
    buffer->Release();
}

TEST_F(MixerTest, VolumeScalesTheOutput) {
    IDirectSoundBuffer* buffer = MakeBuffer(44100 * 4, Pcm16(44100, 2), 10000);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    struct Case {
        LONG volume;
        int expected;
    };
    // Volume is in hundredths of a decibel: -600 scales by about 0.501 to 5012, -2000 by 0.1 to
    // 1000, and -5000 by about 0.00316 to 32.
    const Case cases[] = {{0, 10000}, {-600, 5012}, {-2000, 1000}, {-5000, 32}, {DSBVOLUME_MIN, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
        int16_t out[8];
        test::Mix(4, out);
        EXPECT_NEAR(out[0], c.expected, 2) << c.volume;
        // Both channels hold the same value, so left and right must match.
        EXPECT_EQ(out[0], out[1]);
    }
    // Volumes above 0 or below -10000 are refused.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    // Two buffers add up, clipped to 16 bits.
    IDirectSoundBuffer* other = MakeBuffer(44100 * 4, Pcm16(44100, 1), 30000);
    other->Play(0, 0, DSBPLAY_LOOPING);
    buffer->SetVolume(0);
    int16_t out[2];
    test::Mix(1, out);
    // 30000 from the mono buffer plus 10000 from the stereo one is 40000, clipped to 32767.
    EXPECT_EQ(out[0], 32767);
    other->Release();
    buffer->Release();
}

TEST_F(MixerTest, NotificationsFireWhereThePlayCursorPasses) {
    const DWORD bytes = 8000;  // 2000 frames
    IDirectSoundBuffer* buffer = MakeBuffer(bytes, Pcm16(44100, 2));
    void* object = nullptr;
    ASSERT_EQ(buffer->QueryInterface(IID::IDirectSoundNotify, &object), DS_OK);
    auto* notify = static_cast<IDirectSoundNotify*>(object);
    HANDLE events[3];
    for (HANDLE& e : events) e = win::CreateEventA(nullptr, win::FALSE, win::FALSE, nullptr);
    // bytes / 2 is byte 4000, frame 1000; DSBPN_OFFSETSTOP fires on Stop, not at a position.
    DSBPOSITIONNOTIFY positions[3] = {{0, events[0]}, {bytes / 2, events[1]}, {DSBPN_OFFSETSTOP, events[2]}};
    // An offset equal to the buffer size is one past the last valid byte.
    const DSBPOSITIONNOTIFY outside{bytes, events[0]};
    EXPECT_EQ(notify->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    auto signalled = [](HANDLE e) { return win::WaitForSingleObject(e, 0) == win::WAIT_OBJECT_0; };

    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(notify->SetNotificationPositions(3, positions), DSERR_INVALIDCALL);  // not while playing
    // 999 frames leave the cursor at byte 3996, just short of 4000; the next frame passes it.
    test::Mix(999);
    EXPECT_FALSE(signalled(events[1]));
    test::Mix(1);
    EXPECT_TRUE(signalled(events[1]));
    EXPECT_FALSE(signalled(events[0]));
    // 2000 frames in all reach the end and wrap to offset 0, firing the first event.
    test::Mix(1000);  // wraps to the start
    EXPECT_TRUE(signalled(events[0]));
    EXPECT_FALSE(signalled(events[2]));
    buffer->Stop();
    EXPECT_TRUE(signalled(events[2]));

    notify->Release();
    buffer->Release();
    for (HANDLE e : events) win::CloseHandle(e);
}

TEST_F(MixerTest, LostBuffersRefuseWorkUntilRestored) {
    IDirectSoundBuffer* buffer = MakeBuffer(4000, Pcm16(44100, 2));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // A lost buffer reports only DSBSTATUS_BUFFERLOST, with playing and looping cleared.
    test::LoseBuffers();
    EXPECT_EQ(Status(buffer), DSBSTATUS_BUFFERLOST);
    void *p1, *p2;
    DWORD n1, n2;
    EXPECT_EQ(buffer->Lock(0, 100, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DS_OK);
    EXPECT_EQ(Status(buffer), 0u);
    // 200 bytes from 3900 in a 4000-byte buffer split into 100 before the end and 100 from the
    // start.
    ASSERT_EQ(buffer->Lock(3900, 200, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 100u);  // the lock wraps around to the start
    EXPECT_EQ(n2, 100u);
    EXPECT_EQ(static_cast<int16_t*>(p1)[0], 0);  // restored memory is cleared
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    buffer->Release();
}

TEST_F(MixerTest, ForcedFailures) {
    // FailNext affects only the next CreateSoundBuffer, so the second identical call succeeds.
    test::FailNext(test::Call::CreateSoundBuffer, DSERR_OUTOFMEMORY);
    WAVEFORMATEX format = Pcm16(44100, 2);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, 4000, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_OUTOFMEMORY);
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void* notify = nullptr;
    EXPECT_EQ(buffer->QueryInterface(IID::IDirectSoundNotify, &notify), DSERR_NOINTERFACE);  // no notify flag
    buffer->Release();
}

TEST(DSoundDevice, NoDeviceWhenCreationFails) {
    test::FailNext(test::Call::DirectSoundCreate, DSERR_NODRIVER);
    IDirectSound* device = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(test::DeviceOpen());
    // Without a fixture, this test resets the forced failure itself.
    test::Reset();
}

// A real SDL device on the disk driver: a quarter second played once leaves
// exactly that many non-silent frames in the output file.
TEST(DSoundDevice, DiskDriverReceivesThePlayedSamples) {
    std::string out = testharness::TestDir() + "/audio.raw";
    // The driver and output file are set before DirectSoundCreate opens SDL audio; the driver is
    // put back to dummy right after, so later devices in the process do not use the disk driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    IDirectSound* device = nullptr;
    HRESULT created = DirectSoundCreate(nullptr, &device, nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(created, DS_OK) << SDL_GetError();
    device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);

    // 11025 frames at 44100 Hz is a quarter second.
    const DWORD frames = 11025;
    WAVEFORMATEX format = Pcm16(44100, 2);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_CTRLVOLUME, frames * 4, 0, &format, {}};
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void *p1, *p2;
    DWORD n1, n2;
    buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
    for (DWORD i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = 2000;
    buffer->Unlock(p1, n1, p2, n2);
    buffer->Play(0, 0, 0);
    DWORD status = DSBSTATUS_PLAYING;
    // Polls every 10 ms for at most 500 rounds, about five seconds, until the once-through buffer
    // stops.
    for (int i = 0; i < 500 && (status & DSBSTATUS_PLAYING); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetStatus(&status);
    }
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
    buffer->Release();
    device->Release();

    std::string raw = testharness::ReadFile(out);
    // The file must hold more than the played bytes, and the count below requires exactly 11025 of
    // its frames to be the 2000, 2000 pairs.
    ASSERT_GT(raw.size(), frames * 4);
    const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
    size_t loud = 0;
    // Steps one stereo frame at a time; i + 1 below the sample count keeps both samples of a frame
    // inside the file.
    for (size_t i = 0; i + 1 < raw.size() / 2; i += 2)
        if (samples[i] == 2000 && samples[i + 1] == 2000) ++loud;
    EXPECT_EQ(loud, frames);
}

}  // namespace
