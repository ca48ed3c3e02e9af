#pragma once
// Controls that tests use to run the sound code's failure paths and to drive
// the mixer by hand (the game never calls dsound::test).
#include <cstdint>

#include "platform/dsound/DSound.h"

namespace dsound::test {

// Calls whose next results can be forced.
enum class Call {
    DirectSoundCreate,
    SetCooperativeLevel,
    CreateSoundBuffer,  // secondary buffers only
    QueryNotify,        // QueryInterface for IDirectSoundNotify
    SetNotificationPositions,
    GetCurrentPosition,
    Lock,
};

// The next `count` calls of a kind fail with the result (a failure code).
void FailNext(Call call, HRESULT result, int count = 1);
// Forgets every forced failure and leaves manual mixing.
void Reset();

// With manual mixing the device opens no SDL audio device; the mixer then
// runs only in Mix, so play cursors move exactly as a test says. Set it
// before DirectSoundCreate.
void SetManualMixing(bool manual);
// Mixes `frames` frames of device output (44100 Hz, 16-bit stereo) into out
// (2 x frames samples; may be null).
void Mix(int frames, int16_t* out = nullptr);
// The device period in frames: how far the write cursor leads while playing.
int PeriodFrames();

// Marks every secondary buffer lost, as when another program takes the
// device: GetStatus reports DSBSTATUS_BUFFERLOST and Lock and Play fail with
// DSERR_BUFFERLOST until Restore.
void LoseBuffers();

// Secondary buffers alive; whether a device object exists.
int LiveBufferCount();
bool DeviceOpen();

}  // namespace dsound::test
