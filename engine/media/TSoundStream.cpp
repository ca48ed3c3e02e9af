/*
 * Implements the spooler that feeds a stream from its data source, and the stream's double-buffer
 * cycle. CreateBuffer makes a secondary buffer sized by ComputeBufferBytes, with events at its
 * start and midpoint, and fills the first half; Play then starts it. Each later Update reads the
 * play and write cursors, picks the half that no longer plays and refills it from the spooler.
 * Once the spooler reports the end, a byte countdown lets the buffered audio play out before the
 * buffer stops and Finished marks news for the owner. Without a buffer, the stream times itself
 * with its clock.
 */
#include "engine/media/TSoundStream.h"

#include <cmath>
#include <cstring>

#include "engine/media/TDxError.h"
#include "engine/media/TSoundDataSource.h"
#include "engine/media/TSoundManager.h"
#include "platform/win32/Win32Handles.h"

// --- TStreamSpooler ---

TStreamSpooler::TStreamSpooler(std::shared_ptr<TSoundDataSource> source) : mSource(std::move(source)) {}

TStreamSpooler::~TStreamSpooler() = default;

// Reads from mPosition, a byte offset into the source's PCM. For example, with size 1000, position
// 900, count 300 and loop, it reads 100, wraps to 0 and reads 200, returning true with written
// 300. Without loop it writes 100, leaves the rest silent and returns false.
bool TStreamSpooler::Fill(uint32_t count, uint8_t* destination, uint32_t* written, bool loop) {
    // Silence first, so bytes left unread after an end or a short read play as zero samples.
    std::memset(destination, 0, count);
    *written = 0;
    // Nothing is written, and true is returned so the stream does not end because of this.
    if (!mSource || count == 0) return true;
    uint64_t size = mSource->GetByteSize();
    uint32_t remaining = count;
    bool ended = false;
    // A looping source that delivers nothing from its start would wrap for
    // ever: it ends instead, and the rest of the fill stays silent.
    bool readSinceWrap = true;
    while (remaining > 0) {
        uint32_t n = remaining;
        if (mPosition + uint64_t(n) > size) {
            // A position at or past the end, as after a Seek beyond the length, gives n = 0 and
            // the end.
            n = size > mPosition ? static_cast<uint32_t>(size - mPosition) : 0;
            ended = true;
        }
        if (n > 0) {
            uint32_t got = mSource->Read(destination + *written, mPosition, n);
            // A short read counts as the end, even before the byte size is reached.
            if (got < n) {
                n = got;
                ended = true;
            }
        }
        mPosition += n;
        *written += n;
        remaining -= n;
        if (n > 0) readSinceWrap = true;
        if (!ended) continue;
        if (!loop) break;
        if (!readSinceWrap) break;
        ended = false;
        readSinceWrap = false;
        mPosition = 0;
    }
    // A wrap clears ended, so only a fill that stopped at an end returns false.
    return !ended;
}

void TStreamSpooler::Seek(float seconds) {
    if (!mSource) return;
    // For example, 44100 Hz stereo at 1.5 s gives 132300 samples, which is byte 264600 at 2 bytes
    // per 16-bit sample. A time of zero or less gives 0.
    double samples = double(mSource->GetSampleRate()) * mSource->GetChannels() * seconds;
    mPosition = samples > 0 ? static_cast<uint32_t>(std::trunc(samples)) * 2u : 0;
}

float TStreamSpooler::GetDuration() { return mSource ? static_cast<float>(mSource->GetDuration()) : 0.0f; }

// Deletes itself, so the spooler must have been made with new; the stream calls this instead of
// delete.
void TStreamSpooler::Destroy() { delete this; }

void TStreamSpooler::Rewind() { Seek(0.0f); }

// --- TSoundStream ---

namespace {

// A multiple of 8, so rounding up after the clamp cannot pass it.
constexpr uint32_t kMaxBufferBytes = 0x0FFFFFF8;

}  // namespace

std::shared_ptr<TSoundStream> TSoundStream::Create(TStreamSpooler* spooler, bool loop, int group,
                                                   const std::shared_ptr<TStreamNotify>& notify) {
    auto* stream = new TSoundStream(spooler, loop, group, notify);
    if (TSoundManager* manager = CurrentSoundManager()) return manager->AddStream(stream);
    return std::shared_ptr<TSoundStream>(stream);
}

TSoundStream::TSoundStream(TStreamSpooler* spooler, bool loop, int group, const std::shared_ptr<TStreamNotify>& notify)
    : mSpooler(spooler), mNotify(notify), mGroup(group), mLoop(loop) {}

TSoundStream::~TSoundStream() {
    // Through TSoundLock, teardown still runs, unlocked, once the manager or its state is gone.
    TSoundLock lock;
    if (mSpooler) {
        mSpooler->Destroy();
        mSpooler = nullptr;
    }
    if (std::shared_ptr<TStreamNotify> owner = mNotify.lock()) owner->OnStreamNotify(this);
    // The instance holds only a raw pointer to this stream, so it is cleared here.
    if (std::shared_ptr<TSoundInstance> instance = mInstance.lock()) instance->mStream = nullptr;
    // The notify interface is released before the buffer it was queried from.
    if (mBuffer.notify) mBuffer.notify->Release();
    if (mBuffer.buffer) {
        mBuffer.buffer->Stop();
        mBuffer.buffer->Release();
    }
    // A failure partway through CreateBuffer leaves the later entries null, hence the test.
    for (dsound::HANDLE event : mBuffer.events)
        if (event) win::CloseHandle(event);
}

bool TSoundStream::Check(int32_t result, int line) {
    if (!dsound::Failed(result)) return true;
    LogDxError(result, "soundstream", line);
    return false;
}

// For example, 176400 bytes/s for 2 s gives 352800, already a multiple of 8. 11025 bytes/s for
// 0.001 s gives trunc(11.525) = 11, which rounds up to 16. A length of 0 gives DSBSIZE_MIN.
uint32_t TSoundStream::ComputeBufferBytes(uint32_t byteRate, float seconds) {
    double bytes = std::trunc(double(byteRate) * seconds + 0.5);
    if (!(bytes > 0)) bytes = 0;  // also a NaN length
    if (bytes > kMaxBufferBytes) bytes = kMaxBufferBytes;
    uint32_t rounded = (static_cast<uint32_t>(bytes) + 7u) & ~7u;
    if (rounded < dsound::DSBSIZE_MIN) rounded = dsound::DSBSIZE_MIN;
    return rounded;
}

int32_t TSoundStream::VolumeToAttenuation(float volume) {
    // Negative volumes are as silent as zero (and so is a NaN).
    if (!(volume > 0.0f)) return dsound::DSBVOLUME_MIN;
    if (volume > 1.0f) volume = 1.0f;
    // Linear in volume: 1.0 gives 0, 0.5 gives -2500, and 0.01 gives -4950.
    return static_cast<int32_t>(std::lround(-(1.0 - volume) * 5000.0));
}

void TSoundStream::SetInstance(const std::shared_ptr<TSoundInstance>& instance) {
    TSoundLock lock;
    mInstance = instance;
}

bool TSoundStream::CreateBuffer(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample, float seconds) {
    TSoundManager* manager = CurrentSoundManager();
    // With no device no buffer is made, and the stream stays bufferless, playing silently by its
    // clock.
    if (!manager || !manager->GetDirectSound()) return false;
    TSoundLock lock;
    dsound::WAVEFORMATEX format{};
    format.wFormatTag = dsound::WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = sampleRate;
    // For example, 16 bits stereo gives a block of 4 and a byte rate of 4 × 44100 = 176400.
    format.nBlockAlign = static_cast<uint16_t>(bitsPerSample / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * sampleRate;
    format.wBitsPerSample = bitsPerSample;
    format.cbSize = 0;

    mBufferBytes = ComputeBufferBytes(format.nAvgBytesPerSec, seconds);
    // No byte rate (a damaged format): no length rather than a division by 0.
    mBufferSeconds = format.nAvgBytesPerSec ? float(double(mBufferBytes) / format.nAvgBytesPerSec) : 0.0f;

    dsound::DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = dsound::DSBCAPS_CTRLVOLUME | dsound::DSBCAPS_CTRLPOSITIONNOTIFY | dsound::DSBCAPS_GLOBALFOCUS |
                   dsound::DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = mBufferBytes;
    desc.lpwfxFormat = &format;
    // Each step needs what the one before made: stop at the first failure.
    if (!Check(manager->GetDirectSound()->CreateSoundBuffer(&desc, &mBuffer.buffer, nullptr), 230)) {
        mBuffer.buffer = nullptr;
        return false;
    }
    for (dsound::HANDLE& event : mBuffer.events) {
        event = win::CreateEventA(nullptr, win::FALSE, win::FALSE, nullptr);
        // An early return leaves what was made in mBuffer for the destructor to release, and
        // mCreated stays false.
        if (event == nullptr) return false;
    }
    mBuffer.positions[0] = {0, mBuffer.events[0]};
    mBuffer.positions[1] = {mBufferBytes / 2, mBuffer.events[1]};
    mBuffer.positions[2] = {dsound::DSBPN_OFFSETSTOP, mBuffer.events[2]};
    void* notify = nullptr;
    if (!Check(mBuffer.buffer->QueryInterface(dsound::IID::IDirectSoundNotify, &notify), 252)) return false;
    mBuffer.notify = static_cast<dsound::IDirectSoundNotify*>(notify);
    if (!Check(mBuffer.notify->SetNotificationPositions(2, mBuffer.positions), 256)) return false;

    // The end countdown starts at one full buffer. After the spooler ends, the first half refill
    // leaves half the bytes and still fills; the second reaches 0 and stops the buffer. The audio
    // already queued plays out.
    mBytesLeft = static_cast<int32_t>(mBufferBytes);
    mEnded = false;
    mCreated = true;
    // Fills the first half at offset 0 and records it, so the next refill is the second half.
    Update(true);
    return true;
}

// Sets the owner that the main thread's Update delivers to; the false result is what makes
// RunThreadPass retire the stream.
bool TSoundStream::Finished() {
    mPendingNotify = mNotify;
    return false;
}

bool TSoundStream::Update(bool initial) {
    TSoundLock lock;
    uint32_t half = mBufferBytes / 2;
    if (mBuffer.buffer == nullptr) {
        // Silent play by the clock, looping or not.
        if (mSpooler && mSpooler->GetDuration() < mClock.GetTime() / 1000.0f) return Finished();
        return true;
    }

    dsound::DWORD play = 0, write = 0;
    // A failed cursor read is logged and counts as still playing, so the next pass tries again.
    if (!initial && !Check(mBuffer.buffer->GetCurrentPosition(&play, &write), 318)) return true;

    int chosen;
    uint32_t offset;
    // For example, with half = 176400: play 10000 and write 20000 refill the second half. Play
    // 200000 and write 210000 refill the first. Play 170000 and write 180000 wait, as the first
    // half still plays.
    if (initial) {
        chosen = 1;
        offset = 0;
    } else if (write < half) {
        // A write cursor that wrapped ahead of a play cursor still in the
        // second half: the first half was refilled already, and the second
        // still plays.
        if (play > half) return true;
        chosen = 2;
        offset = half;
    } else if (play <= half) {
        return true;
    } else {
        chosen = 1;
        offset = 0;
    }

    if (chosen == mLastFilledHalf) {
        // A one-shot stream finishes once the play cursor reaches or passes the write cursor.
        if (mOneShot && play >= write) return Finished();
        return true;
    }
    mLastFilledHalf = chosen;
    if (mEnded) {
        mBytesLeft -= static_cast<int32_t>(half);
        if (mBytesLeft <= 0) {
            Check(mBuffer.buffer->Stop(), 346);
            if (mSpooler) mSpooler->Destroy();
            mSpooler = nullptr;
            return Finished();
        }
    }

    void* part1 = nullptr;
    void* part2 = nullptr;
    dsound::DWORD bytes1 = 0, bytes2 = 0;
    // Offset plus half never passes the buffer's end (both halves are equal), so only part1 is
    // filled. A failed Lock finishes the stream.
    if (!Check(mBuffer.buffer->Lock(offset, half, &part1, &bytes1, &part2, &bytes2, 0), 356)) return Finished();
    uint32_t written = 0;
    if (mSpooler) {
        mEnded = !mSpooler->Fill(bytes1, static_cast<uint8_t*>(part1), &written, mLoop);
    } else {
        std::memset(part1, 0, bytes1);
        mEnded = true;
    }
    Check(mBuffer.buffer->Unlock(part1, bytes1, part2, bytes2), 362);
    return true;
}

void TSoundStream::Play(bool oneShot) {
    TSoundLock lock;
    // Play only ever sets this flag, so Pause(false) calling Play(mOneShot) keeps a one-shot
    // stream one-shot.
    if (oneShot) mOneShot = true;
    if (mBuffer.buffer) {
        TSoundManager* manager = CurrentSoundManager();
        // Set on every Play, so a resume picks up volume changes made while paused.
        SetVolume(manager ? manager->GetVolume(mGroup) : 1.0f);
        if (!manager || manager->IsActive()) {
            Check(mBuffer.buffer->Play(0, 0, mOneShot ? 0 : dsound::DSBPLAY_LOOPING), 390);
        } else {
            // Flagged as app-paused, so SetActive(true) starts it through SetAppPaused(false).
            mPaused = true;
            mAppPaused = true;
        }
    }
    // Pause(false) calls Play only when there is a buffer, so a bufferless stream's clock resumes
    // without this reset.
    mClock.Reset();
    mClock.Start();
}

void TSoundStream::Pause(bool pause) {
    TSoundLock lock;
    if (pause) {
        if (mBuffer.buffer) {
            mPaused = true;
            Check(mBuffer.buffer->Stop(), 410);
            // A user's pause clears the app flag, so reactivation leaves the stream paused;
            // SetAppPaused sets the flag again afterwards.
            mAppPaused = false;
        }
        mClock.Pause();
    } else {
        if (mBuffer.buffer) {
            mPaused = false;
            Play(mOneShot);
        }
        mClock.Start();
    }
}

void TSoundStream::SetAppPaused(bool pause) {
    TSoundLock lock;
    if (pause) {
        // An already paused stream keeps its flags, so a user's pause is not turned into an app
        // pause.
        if (mPaused) return;
        Pause(true);
        mAppPaused = true;
    } else {
        if (!mAppPaused) return;
        mAppPaused = false;
        Pause(false);
    }
}

void TSoundStream::Stop(bool finishedList) {
    TSoundLock lock;
    if (mStopped) return;
    mStopped = true;
    if (mBuffer.buffer) Check(mBuffer.buffer->Stop(), 450);
    std::shared_ptr<TSoundStream> self = weak_from_this().lock();
    TSoundManager* manager = CurrentSoundManager();
    // With no shared owner or no manager, only the buffer stops.
    if (!self || !manager) return;
    if (finishedList)
        manager->RetireStream(self);
    else
        manager->RemoveStream(self);
}

void TSoundStream::SetVolume(float volume) {
    TSoundLock lock;
    if (mBuffer.buffer == nullptr) return;
    int32_t attenuation = VolumeToAttenuation(volume);
    dsound::DWORD status = 0;
    // A buffer reported lost is restored before its volume is set; a failed status read skips the
    // restore.
    if (Check(mBuffer.buffer->GetStatus(&status), 476) && (status & dsound::DSBSTATUS_BUFFERLOST))
        Check(mBuffer.buffer->Restore(), 478);
    Check(mBuffer.buffer->SetVolume(attenuation), 480);
}

void TSoundStream::GetNotifyEvents(dsound::HANDLE* first, dsound::HANDLE* second) {
    TSoundLock lock;
    // The events at the buffer's start and midpoint; both are null until CreateBuffer makes them.
    if (first) *first = mBuffer.positions[0].hEventNotify;
    if (second) *second = mBuffer.positions[1].hEventNotify;
}
