/*
 * Emulates DirectSound over an SDL audio device: one device object, secondary buffers mixed with
 * rate conversion and volume into 16-bit output, notify objects for cursor events, and test hooks.
 * The single DeviceState, each BufferState and the forced failures are guarded by gLock, which the
 * interface methods, the SDL callback and the test controls take. Data is written through Lock,
 * which copies the range from data into staging, and Unlock, which copies it back into the data
 * the mixer reads. Mixing runs from the SDL callback or, in manual mode, only through test::Mix. A
 * cooperative level must be set before secondary buffers are created, and destroying the device
 * detaches the buffers that remain.
 */
#include "platform/dsound/DSound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/dsound/DSoundTest.h"
#include "platform/win32/Win32Handles.h"

namespace dsound {

struct DeviceState;

// Per-buffer state, owned and deleted by its IDirectSoundBuffer and listed by pointer in the
// device's mix list.
struct BufferState {
    DeviceState* device = nullptr;  // null once the device object was released
    bool primary = false;
    DWORD flags = 0;
    WAVEFORMATEX format{};
    std::vector<uint8_t> data;     // what the mixer plays
    std::vector<uint8_t> staging;  // what Lock hands out; Unlock copies it back
    DWORD play = 0;                // play cursor in bytes, block aligned
    double fraction = 0.0;         // part of a frame already played (rate conversion)
    bool playing = false;
    bool looping = false;
    // Set by test::LoseBuffers. Lock and Play then fail until Restore.
    bool lost = false;
    LONG volume = 0;
    // Stored as given by SetNotificationPositions. DSBPN_OFFSETSTOP entries fire on stop, and the
    // others fire when the play cursor passes their offset.
    std::vector<DSBPOSITIONNOTIFY> notifications;
};

// The SDL device id is 0 under manual mixing. The period sets the write lead.
struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int periodFrames = 1024;
    // Set by SetCooperativeLevel. CreateSoundBuffer refuses secondary buffers until then.
    bool cooperative = false;
    std::vector<BufferState*> buffers;  // secondary buffers
    std::vector<int32_t> accum;         // the mixer's sums, kept between periods
};

namespace {

// One lock over the device and every buffer: the audio callback, the main
// thread and the sound thread all take it.
std::mutex gLock;
// The open device, if any. DirectSoundCreate refuses a second one with DSERR_ALLOCATED.
DeviceState* gDevice = nullptr;
// When set before DirectSoundCreate, no SDL device is opened and mixing happens only through
// test::Mix.
bool gManualMixing = false;
std::map<test::Call, std::pair<HRESULT, int>> gFailures;

// A forced failure for the call, consumed; DS_OK when none is pending.
HRESULT Forced(test::Call call) {
    auto it = gFailures.find(call);
    if (it == gFailures.end()) return DS_OK;
    HRESULT result = it->second.first;
    // Each use decrements the count. A count of 2 fails two calls, and a count of 0 or less still
    // fails one call before the entry is erased.
    if (--it->second.second <= 0) gFailures.erase(it);
    return result;
}

float Gain(LONG volume) {
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    // Volume is in hundredths of a decibel, turned into amplitude as 10^(v/2000): 0 gives 1.0 and
    // -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

DWORD FrameCount(const BufferState& b) { return static_cast<DWORD>(b.data.size() / b.format.nBlockAlign); }

// One channel's sample of a frame, as a 16-bit value.
int SampleAt(const BufferState& b, DWORD frame, int channel) {
    const uint8_t* p = b.data.data() + size_t(frame) * b.format.nBlockAlign;
    // 8-bit PCM is unsigned around 128, so 0x80 becomes 0 and 0xFF becomes 32512. 16-bit samples
    // are assembled little-endian byte by byte.
    if (b.format.wBitsPerSample == 8) return (int(p[channel]) - 128) << 8;
    return int16_t(uint16_t(p[channel * 2]) | uint16_t(p[channel * 2 + 1]) << 8);
}

void SignalStop(BufferState& b) {
    for (const DSBPOSITIONNOTIFY& n : b.notifications)
        if (n.dwOffset == DSBPN_OFFSETSTOP) win::SetEvent(n.hEventNotify);
}

// Signals the notifications whose offsets the play cursor reached while it
// moved `travelled` bytes forward from `from`.
void SignalPassed(BufferState& b, DWORD from, uint64_t travelled) {
    if (travelled == 0) return;
    DWORD size = static_cast<DWORD>(b.data.size());
    for (const DSBPOSITIONNOTIFY& n : b.notifications) {
        if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
        // Forward distance from the start to the offset, wrapping the buffer. With size 1000, from
        // 800 and offset 100 it is 300, so a move of 400 bytes fires it.
        uint64_t distance = (uint64_t(n.dwOffset) + size - from) % size;
        // An offset equal to the start fires only after a whole lap, not at zero distance.
        if (distance == 0) distance = size;
        if (distance <= travelled) win::SetEvent(n.hEventNotify);
    }
}

// Adds one buffer to `frames` stereo frames of accum, then advances its cursor and fires
// notifications. The source position moves by step per output frame, and adjacent source frames
// are linearly interpolated.
void MixBuffer(BufferState& b, int32_t* accum, int frames) {
    DWORD count = FrameCount(b);
    if (!b.playing || b.lost || count == 0) return;
    float gain = Gain(b.volume);
    // A source at half the device rate gives step 0.5, so each source frame spans two output
    // frames.
    double step = double(b.format.nSamplesPerSec) / kDeviceRate;
    int channels = b.format.nChannels;
    DWORD startByte = b.play;
    double position = double(b.play / b.format.nBlockAlign) + b.fraction;
    double start = position;
    uint64_t wraps = 0;
    for (int i = 0; i < frames; ++i) {
        DWORD frame = static_cast<DWORD>(position);
        double t = position - frame;
        DWORD next = frame + 1;
        // At the last frame, a looping buffer interpolates toward frame 0 and a one-shot buffer
        // holds its last sample.
        if (next >= count) next = b.looping ? 0 : frame;
        for (int c = 0; c < kDeviceChannels; ++c) {
            // Mono sources feed the same sample to both output channels.
            int source = channels == 1 ? 0 : c;
            double s0 = SampleAt(b, frame, source), s1 = SampleAt(b, next, source);
            accum[i * 2 + c] += static_cast<int32_t>(std::lround((s0 + (s1 - s0) * t) * gain));
        }
        position += step;
        if (position >= count) {
            if (!b.looping) {
                // A buffer played once stops at its end and rewinds.
                SignalPassed(b, startByte, uint64_t(count) * b.format.nBlockAlign - startByte);
                b.playing = false;
                b.play = 0;
                b.fraction = 0.0;
                SignalStop(b);
                return;
            }
            // A tiny buffer at a high rate can be passed more than once.
            double rounds = std::floor(position / count);
            position -= rounds * count;
            wraps += static_cast<uint64_t>(rounds);
        }
    }
    DWORD frame = static_cast<DWORD>(position);
    b.play = frame * b.format.nBlockAlign;
    b.fraction = position - frame;
    // Frames moved, laps included. A 100-frame buffer starting at frame 90 that wraps once to
    // frame 10 gives 1*100 + 10 - 90 = 20.
    double travelledFrames = double(wraps) * count + position - start;
    SignalPassed(b, startByte, uint64_t(std::max(0.0, travelledFrames)) * b.format.nBlockAlign);
}

// Mixes every playing buffer into `frames` frames of 16-bit stereo.
void MixLocked(DeviceState* device, int16_t* out, int frames) {
    std::vector<int32_t>& accum = device->accum;
    // accum is resized and zeroed each period. Only buffers in the device list are mixed, so
    // primary buffers never are.
    accum.assign(size_t(frames) * kDeviceChannels, 0);
    for (BufferState* b : device->buffers) MixBuffer(*b, accum.data(), frames);
    // With a null out, mixing only advances cursors and fires notifications. The 32-bit sums are
    // clamped to the int16 range so loud mixes saturate.
    if (out)
        for (size_t i = 0; i < accum.size(); ++i) out[i] = int16_t(std::clamp(accum[i], -32768, 32767));
}

void AudioCallback(void* user, Uint8* stream, int length) {
    std::lock_guard<std::mutex> lock(gLock);
    auto* device = static_cast<DeviceState*>(user);
    // SDL gives the length in bytes, so dividing by channels times two bytes yields frames.
    MixLocked(device, reinterpret_cast<int16_t*>(stream), length / int(kDeviceChannels * sizeof(int16_t)));
}

// How far the write cursor leads the play cursor of a playing buffer.
DWORD WriteLead(const BufferState& b) {
    // A buffer whose device is gone falls back to 1024 frames.
    int period = b.device ? b.device->periodFrames : 1024;
    // The device period is converted to the buffer's rate and rounded up, then turned into bytes.
    // The modulo keeps the lead inside the buffer.
    uint64_t frames = (uint64_t(period) * b.format.nSamplesPerSec + kDeviceRate - 1) / kDeviceRate;
    return static_cast<DWORD>((frames * b.format.nBlockAlign) % b.data.size());
}

bool ValidFormat(const WAVEFORMATEX* f) {
    // Only 8- or 16-bit PCM, mono or stereo, at 100 to 200000 Hz, with consistent derived fields.
    // 16-bit stereo needs nBlockAlign 4 and nAvgBytesPerSec of 4 times the rate.
    if (f == nullptr || f->wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f->nChannels < 1 || f->nChannels > 2) return false;
    if (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) return false;
    if (f->nSamplesPerSec < 100 || f->nSamplesPerSec > 200000) return false;
    if (f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) return false;
    return f->nAvgBytesPerSec == DWORD(f->nBlockAlign) * f->nSamplesPerSec;
}

// Whether a pointer range lies inside a vector's bytes.
bool Inside(const std::vector<uint8_t>& v, const void* p, DWORD n) {
    auto* bytes = static_cast<const uint8_t*>(p);
    // Lets Unlock accept only pointers that Lock handed out from staging.
    return bytes >= v.data() && bytes + n <= v.data() + v.size();
}

}  // namespace

// --- IDirectSoundNotify ---

IDirectSoundNotify::IDirectSoundNotify(IDirectSoundBuffer* buffer) : mBuffer(buffer) { mBuffer->AddRef(); }

// The notify object holds a reference on its buffer for its whole life, so the state it edits
// stays alive.
IDirectSoundNotify::~IDirectSoundNotify() { mBuffer->Release(); }

HRESULT IDirectSoundNotify::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
    std::lock_guard<std::mutex> lock(gLock);
    if (HRESULT hr = Forced(test::Call::SetNotificationPositions)) return hr;
    BufferState& b = *mBuffer->State();
    if (count > 0 && positions == nullptr) return DSERR_INVALIDPARAM;
    // Positions can change only while the buffer is stopped.
    if (b.playing) return DSERR_INVALIDCALL;
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].hEventNotify == nullptr) return DSERR_INVALIDPARAM;
        if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= b.data.size())
            return DSERR_INVALIDPARAM;
    }
    // Replaces the previous set; a count of 0 clears every notification.
    b.notifications.assign(positions, positions + count);
    return DS_OK;
}

DWORD IDirectSoundNotify::AddRef() { return ++mRefs; }

DWORD IDirectSoundNotify::Release() {
    DWORD left = --mRefs;
    if (left == 0) delete this;
    return left;
}

// --- IDirectSoundBuffer ---

IDirectSoundBuffer::~IDirectSoundBuffer() {
    std::lock_guard<std::mutex> lock(gLock);
    // A buffer whose device was destroyed is already off the list. Removal and delete both happen
    // under the lock, so a running mix never sees freed state.
    if (mState->device) {
        auto& list = mState->device->buffers;
        list.erase(std::remove(list.begin(), list.end(), mState), list.end());
    }
    delete mState;
}

DWORD IDirectSoundBuffer::AddRef() { return ++mRefs; }

DWORD IDirectSoundBuffer::Release() {
    DWORD left = --mRefs;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    std::lock_guard<std::mutex> lock(gLock);
    if (HRESULT hr = Forced(test::Call::GetCurrentPosition)) return hr;
    BufferState& b = *mState;
    if (b.primary) return DSERR_INVALIDCALL;
    if (playCursor) *playCursor = b.play;
    // While playing, the write cursor leads the play cursor by one device period in the buffer's
    // units. When stopped, it equals the play cursor.
    if (writeCursor) *writeCursor = b.playing ? static_cast<DWORD>((b.play + WriteLead(b)) % b.data.size()) : b.play;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                                 DWORD flags) {
    std::lock_guard<std::mutex> lock(gLock);
    if (HRESULT hr = Forced(test::Call::Lock)) return hr;
    BufferState& b = *mState;
    if (b.primary || part1 == nullptr || bytes1 == nullptr) return DSERR_INVALIDPARAM;
    if (b.lost) return DSERR_BUFFERLOST;
    DWORD size = static_cast<DWORD>(b.data.size());
    if (flags & DSBLOCK_FROMWRITECURSOR)
        offset = b.playing ? static_cast<DWORD>((b.play + WriteLead(b)) % size) : b.play;
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    // These checks run after the flags are applied, so DSBLOCK_ENTIREBUFFER passes with the full
    // size.
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // A range past the end wraps. With size 1000, offset 900 and 300 bytes, Lock hands out 100
    // bytes at 900 and 200 bytes at 0.
    DWORD first = std::min(bytes, size - offset);
    DWORD second = bytes - first;
    if (second > 0 && (part2 == nullptr || bytes2 == nullptr)) return DSERR_INVALIDPARAM;
    // Staging is refreshed from the current data, so locked bytes the caller leaves alone keep
    // what the mixer plays.
    std::memcpy(b.staging.data() + offset, b.data.data() + offset, first);
    std::memcpy(b.staging.data(), b.data.data(), second);
    *part1 = b.staging.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = second ? b.staging.data() : nullptr;
    if (bytes2) *bytes2 = second;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    if (b.primary) return DSERR_INVALIDCALL;
    // Both pieces must lie within staging, and their offsets in staging are reused as offsets into
    // data.
    if (!Inside(b.staging, part1, bytes1) || (part2 && !Inside(b.staging, part2, bytes2))) return DSERR_INVALIDPARAM;
    auto copyBack = [&](void* p, DWORD n) {
        size_t at = static_cast<uint8_t*>(p) - b.staging.data();
        std::memcpy(b.data.data() + at, p, n);
    };
    copyBack(part1, bytes1);
    if (part2) copyBack(part2, bytes2);
    return DS_OK;
}

// Start and priority arguments are ignored. Playing resumes from the current cursor rather than
// from 0.
HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    if (b.lost) return DSERR_BUFFERLOST;
    if (b.primary) return DS_OK;  // the device plays all the time
    b.playing = true;
    b.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    if (b.primary) return DS_OK;
    // Stopping keeps the cursor where it is. Stop notifications fire only for a buffer that was
    // playing.
    if (b.playing) {
        b.playing = false;
        SignalStop(b);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    if (b.primary) return DSERR_INVALIDCALL;
    if (position >= b.data.size()) return DSERR_INVALIDPARAM;
    // Rounds down to a frame boundary: with nBlockAlign 4, position 10 becomes 8. The fractional
    // progress restarts at zero.
    b.play = position - position % b.format.nBlockAlign;
    b.fraction = 0.0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    // Needs DSBCAPS_CTRLVOLUME at creation. The new value takes effect through Gain at the next
    // mix.
    if (!(b.flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    b.volume = volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) {
    std::lock_guard<std::mutex> lock(gLock);
    if (volume == nullptr) return DSERR_INVALIDPARAM;
    if (!(mState->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = mState->volume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
    std::lock_guard<std::mutex> lock(gLock);
    if (status == nullptr) return DSERR_INVALIDPARAM;
    const BufferState& b = *mState;
    *status = (b.playing ? DSBSTATUS_PLAYING : 0) | (b.playing && b.looping ? DSBSTATUS_LOOPING : 0) |
              (b.lost ? DSBSTATUS_BUFFERLOST : 0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore() {
    std::lock_guard<std::mutex> lock(gLock);
    BufferState& b = *mState;
    if (!b.lost) return DS_OK;
    // A restored buffer's memory is cleared: the owner writes it anew.
    b.lost = false;
    // Silence is 0x80 for unsigned 8-bit PCM and 0 for 16-bit.
    std::fill(b.data.begin(), b.data.end(), uint8_t(b.format.wBitsPerSample == 8 ? 0x80 : 0));
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!mState->primary) return DSERR_INVALIDCALL;
    if (!ValidFormat(format)) return DSERR_BADFORMAT;
    std::lock_guard<std::mutex> lock(gLock);
    mState->format = *format;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::QueryInterface(IID iid, void** object) {
    if (object == nullptr) return DSERR_INVALIDPARAM;
    *object = nullptr;
    {
        std::lock_guard<std::mutex> lock(gLock);
        // The forced failure is consumed before the interface check, so it applies to any iid.
        if (HRESULT hr = Forced(test::Call::QueryNotify)) return hr;
    }
    // Notify objects exist only for buffers created with DSBCAPS_CTRLPOSITIONNOTIFY. Each call
    // returns a new object that holds a buffer reference.
    if (iid != IID::IDirectSoundNotify || !(mState->flags & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_NOINTERFACE;
    *object = new IDirectSoundNotify(this);
    return DS_OK;
}

// --- IDirectSound ---

HRESULT DirectSoundCreate(const GUID*, IDirectSound** directSound, void*) {
    if (directSound == nullptr) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    bool manual;
    {
        std::lock_guard<std::mutex> lock(gLock);
        if (HRESULT hr = Forced(test::Call::DirectSoundCreate)) return hr;
        if (gDevice) return DSERR_ALLOCATED;
        manual = gManualMixing;
    }
    auto* device = new DeviceState;
    if (!manual) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            delete device;
            return DSERR_NODRIVER;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = kDeviceRate;
        want.format = AUDIO_S16SYS;
        want.channels = kDeviceChannels;
        want.samples = 1024;
        want.callback = AudioCallback;
        want.userdata = device;
        device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device->id == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            delete device;
            return DSERR_NODRIVER;
        }
        // The obtained period may differ from the 1024 frames requested.
        device->periodFrames = have.samples ? have.samples : 1024;
    }
    {
        std::lock_guard<std::mutex> lock(gLock);
        gDevice = device;
    }
    // Unpausing starts the callbacks. Under manual mixing id is 0 and nothing starts.
    if (device->id) SDL_PauseAudioDevice(device->id, 0);
    auto* object = new IDirectSound;
    object->mDevice = device;
    *directSound = object;
    return DS_OK;
}

IDirectSound::~IDirectSound() {
    SDL_AudioDeviceID id;
    {
        std::lock_guard<std::mutex> lock(gLock);
        // Detaching and stopping the remaining buffers makes their destructors skip the list and
        // stops the mixer reading them.
        for (BufferState* b : mDevice->buffers) {
            b->device = nullptr;
            b->playing = false;
        }
        mDevice->buffers.clear();
        id = mDevice->id;
    }
    // Closing waits for a running callback, which takes the lock: not held here.
    if (id) {
        SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> lock(gLock);
    if (gDevice == mDevice) gDevice = nullptr;
    delete mDevice;
}

DWORD IDirectSound::AddRef() { return ++mRefs; }

DWORD IDirectSound::Release() {
    DWORD left = --mRefs;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectSound::SetCooperativeLevel(win::HWND__*, DWORD level) {
    std::lock_guard<std::mutex> lock(gLock);
    if (HRESULT hr = Forced(test::Call::SetCooperativeLevel)) return hr;
    // Any level from DSSCL_NORMAL up to 4 is accepted and only marks the device cooperative. The
    // window is ignored.
    if (level < DSSCL_NORMAL || level > 4) return DSERR_INVALIDPARAM;
    mDevice->cooperative = true;
    return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) {
    if (buffer == nullptr) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (desc == nullptr || desc->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr) return DSERR_INVALIDPARAM;
    auto state = std::make_unique<BufferState>();
    state->flags = desc->dwFlags;
    // A primary buffer takes no format or size and gets the fixed device format. It skips forced
    // failures and the cooperative check, and is never added to the mix list.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->lpwfxFormat != nullptr || desc->dwBufferBytes != 0) return DSERR_INVALIDPARAM;
        state->primary = true;
        state->format = {WAVE_FORMAT_PCM, kDeviceChannels, kDeviceRate, kDeviceRate * 4, 4, 16, 0};
        *buffer = new IDirectSoundBuffer(state.release());
        return DS_OK;
    }
    {
        std::lock_guard<std::mutex> lock(gLock);
        if (HRESULT hr = Forced(test::Call::CreateSoundBuffer)) return hr;
        if (!mDevice->cooperative) return DSERR_PRIOLEVELNEEDED;
    }
    if (!ValidFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
    DWORD bytes = desc->dwBufferBytes;
    // Limits are checked before rounding down to whole frames: 1001 bytes with nBlockAlign 4
    // become 1000.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    state->format = *desc->lpwfxFormat;
    bytes -= bytes % state->format.nBlockAlign;
    if (bytes == 0) return DSERR_INVALIDPARAM;
    // Failure to allocate either copy maps to DSERR_OUTOFMEMORY. The unique_ptr frees the state on
    // every early return.
    try {
        // New buffers hold silence.
        uint8_t silence = state->format.wBitsPerSample == 8 ? 0x80 : 0;
        state->data.assign(bytes, silence);
        state->staging.assign(bytes, silence);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    std::lock_guard<std::mutex> lock(gLock);
    state->device = mDevice;
    mDevice->buffers.push_back(state.get());
    *buffer = new IDirectSoundBuffer(state.release());
    return DS_OK;
}

// --- test controls ---

namespace test {

void FailNext(Call call, HRESULT result, int count) {
    std::lock_guard<std::mutex> lock(gLock);
    // Replaces any pending failure for the same call.
    gFailures[call] = {result, count};
}

void Reset() {
    std::lock_guard<std::mutex> lock(gLock);
    gFailures.clear();
    // Clearing manual mixing affects only devices created afterwards.
    gManualMixing = false;
}

void SetManualMixing(bool manual) {
    std::lock_guard<std::mutex> lock(gLock);
    gManualMixing = manual;
}

void Mix(int frames, int16_t* out) {
    std::lock_guard<std::mutex> lock(gLock);
    if (gDevice == nullptr || frames <= 0) return;
    // Mixes exactly as the callback would, and out may be null.
    MixLocked(gDevice, out, frames);
}

int PeriodFrames() {
    std::lock_guard<std::mutex> lock(gLock);
    return gDevice ? gDevice->periodFrames : 1024;
}

void LoseBuffers() {
    std::lock_guard<std::mutex> lock(gLock);
    if (gDevice == nullptr) return;
    for (BufferState* b : gDevice->buffers) {
        // Lost buffers stop and refuse Lock and Play until Restore, which refills them with
        // silence.
        b->lost = true;
        b->playing = false;
    }
}

int LiveBufferCount() {
    std::lock_guard<std::mutex> lock(gLock);
    return gDevice ? static_cast<int>(gDevice->buffers.size()) : 0;
}

bool DeviceOpen() {
    std::lock_guard<std::mutex> lock(gLock);
    return gDevice != nullptr;
}

}  // namespace test
}  // namespace dsound
