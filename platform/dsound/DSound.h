#pragma once
// DirectSound over SDL2 audio. One audio device plays at 44100 Hz, 16-bit
// stereo; every secondary buffer is mixed into it in SDL's audio callback,
// which advances the buffer's play cursor, applies its volume (hundredths of
// a decibel), wraps it when it loops, stops it at its end otherwise and
// signals its position notifications. The write cursor runs one device
// period ahead of the play cursor while a buffer plays.
#include <cstdint>

#include "platform/win32/Win32Types.h"

namespace win {
struct HWND__;
}

namespace dsound {

using win::BOOL;
using win::DWORD;
using win::HANDLE;
using win::LONG;
using win::WORD;
using HRESULT = int32_t;

inline bool Failed(HRESULT hr) { return hr < 0; }

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFF;

constexpr WORD WAVE_FORMAT_PCM = 1;

// The device's fixed output format.
constexpr DWORD kDeviceRate = 44100;
constexpr WORD kDeviceChannels = 2;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct GUID {
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

struct DSBUFFERDESC {
    DWORD dwSize;  // sizeof(DSBUFFERDESC)
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};

struct DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
};

// Interface identifiers that QueryInterface knows.
enum class IID { IDirectSoundNotify };

class IDirectSoundBuffer;

class IDirectSoundNotify {
public:
    // The offsets must lie inside the buffer (or be DSBPN_OFFSETSTOP) and
    // the handles must be events; replaces the earlier set.
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions);
    DWORD AddRef();
    DWORD Release();

private:
    friend class IDirectSoundBuffer;
    explicit IDirectSoundNotify(IDirectSoundBuffer* buffer);
    ~IDirectSoundNotify();
    IDirectSoundBuffer* mBuffer;
    DWORD mRefs = 1;
};

struct BufferState;

class IDirectSoundBuffer {
public:
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor);
    // Locks a region; the second part is the wrap-around to the buffer's
    // start (null and 0 when the region does not wrap).
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    // Stops at the current position; a later Play goes on from there.
    HRESULT Stop();
    HRESULT SetCurrentPosition(DWORD position);
    HRESULT SetVolume(LONG volume);
    HRESULT GetVolume(LONG* volume);
    HRESULT GetStatus(DWORD* status);
    HRESULT Restore();
    // The primary buffer's format (the device converts from any PCM format).
    HRESULT SetFormat(const WAVEFORMATEX* format);
    HRESULT QueryInterface(IID iid, void** object);
    DWORD AddRef();
    DWORD Release();

    BufferState* State() const { return mState; }

private:
    friend class IDirectSound;
    friend class IDirectSoundNotify;
    explicit IDirectSoundBuffer(BufferState* state) : mState(state) {}
    ~IDirectSoundBuffer();
    BufferState* mState;
    DWORD mRefs = 1;
};

struct DeviceState;

class IDirectSound {
public:
    HRESULT SetCooperativeLevel(win::HWND__* window, DWORD level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);
    DWORD AddRef();
    // The last release closes the audio device.
    DWORD Release();

private:
    friend HRESULT DirectSoundCreate(const GUID*, IDirectSound**, void*);
    IDirectSound() = default;
    ~IDirectSound();
    DeviceState* mDevice = nullptr;
    DWORD mRefs = 1;
};

// Opens the default audio device (SDL_AUDIODRIVER chooses the driver). Only
// one device object exists at a time: a second create gives DSERR_ALLOCATED.
// DSERR_NODRIVER when SDL has no audio device.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, void* outer);

}  // namespace dsound
