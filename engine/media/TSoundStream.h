#pragma once
// Playing sounds. Every play of a sound is one TSoundStream: a DirectSound
// secondary buffer of 2 seconds used as a double buffer. While one half
// plays, the sound thread refills the other from a TStreamSpooler, which
// reads PCM from the sound's data source. A TSoundInstance is the caller's
// handle to one play; its stream pointer becomes null when the play is over.
// Every operation here holds the sound manager's mutex (TSoundLock).
#include <cstdint>
#include <memory>

#include "engine/foundation/TClock.h"
#include "platform/dsound/DSound.h"

class TSound;
class TSoundDataSource;
class TSoundStream;

// Pulls sample bytes from a data source for one stream.
class TStreamSpooler {
public:
    explicit TStreamSpooler(std::shared_ptr<TSoundDataSource> source);
    virtual ~TStreamSpooler();
    TStreamSpooler(const TStreamSpooler&) = delete;
    TStreamSpooler& operator=(const TStreamSpooler&) = delete;

    // Fills count bytes (silence first): false when the data ended without
    // looping, the rest then staying silent; with loop it wraps to the start
    // within the same call.
    virtual bool Fill(uint32_t count, uint8_t* destination, uint32_t* written, bool loop);
    // Moves to a time: trunc(rate x channels x seconds) x 2 bytes.
    virtual void Seek(float seconds);
    virtual float GetDuration();
    virtual void Destroy();
    virtual void Rewind();

    uint32_t GetPosition() const { return mPosition; }

private:
    std::shared_ptr<TSoundDataSource> mSource;
    uint32_t mPosition = 0;
};

// Told on the main thread when a stream it owns has news (it finished or is
// being destroyed).
class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void OnStreamNotify(TSoundStream* stream) = 0;
};

// The caller's handle to one play.
class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
public:
    explicit TSoundInstance(TSoundStream* stream) : mStream(stream) {}
    virtual ~TSoundInstance() = default;
    TSoundInstance(const TSoundInstance&) = delete;
    TSoundInstance& operator=(const TSoundInstance&) = delete;

    // Null once the play is over.
    TSoundStream* GetStream() const { return mStream; }
    // Empty when the sound no longer exists.
    std::shared_ptr<TSound> GetSound() const { return mSound.lock(); }
    void SetSound(const std::shared_ptr<TSound>& sound) { mSound = sound; }

private:
    friend class TSoundStream;
    TSoundStream* mStream;
    std::weak_ptr<TSound> mSound;
};

struct TSoundStreamBuffer {
    dsound::IDirectSoundBuffer* buffer = nullptr;
    dsound::DSBPOSITIONNOTIFY positions[3] = {};
    dsound::HANDLE events[3] = {};
    dsound::IDirectSoundNotify* notify = nullptr;
};

class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
public:
    // Builds a stream over the spooler (which it owns) and registers it with
    // the sound manager, whose list then owns it. Without a sound manager
    // only the returned reference owns it. The manager is looked up anew on
    // every call, as a stream may outlive it.
    static std::shared_ptr<TSoundStream> Create(TStreamSpooler* spooler, bool loop, int group,
                                                const std::shared_ptr<TStreamNotify>& notify);
    // Destroys the spooler, tells the owner, clears the instance's stream
    // pointer and releases the buffer.
    virtual ~TSoundStream();
    TSoundStream(const TSoundStream&) = delete;
    TSoundStream& operator=(const TSoundStream&) = delete;

    void SetInstance(const std::shared_ptr<TSoundInstance>& instance);
    // Creates the buffer for the format and fills its first half; false on
    // any failure. Without a buffer the stream plays silently by its clock.
    bool CreateBuffer(uint32_t sampleRate, uint16_t channels, uint16_t bitsPerSample, float seconds);
    // Starts playing (once through the buffer when one-shot, else looping
    // the buffer while the thread refills it) at its group's volume. While
    // the application is inactive it waits, paused by deactivation.
    void Play(bool oneShot);
    // The user's pause; the buffer keeps its position.
    void Pause(bool pause);
    // Deactivation's pause; a user's pause survives it.
    void SetAppPaused(bool pause);
    // Only the first call acts: stops the buffer and hands the stream to the
    // manager (retired when from the sound thread, else removed at once).
    void Stop(bool finishedList);
    // 1.0 is full volume; 0 or less is silent.
    void SetVolume(float volume);
    // Refills the idle half; false once the stream has finished.
    bool Update(bool initial);
    void GetNotifyEvents(dsound::HANDLE* first, dsound::HANDLE* second);

    int GetGroup() const { return mGroup; }
    float GetBufferSeconds() const { return mBufferSeconds; }
    uint32_t GetBufferBytes() const { return mBufferBytes; }
    bool IsPaused() const { return mPaused; }
    bool IsAppPaused() const { return mAppPaused; }
    bool IsStopped() const { return mStopped; }
    bool IsOneShot() const { return mOneShot; }
    dsound::IDirectSoundBuffer* GetBuffer() const { return mBuffer.buffer; }
    std::shared_ptr<TStreamNotify> GetNotify() const { return mNotify.lock(); }
    // The owner while the stream has news for it, else empty.
    const std::weak_ptr<TStreamNotify>& GetPendingNotify() const { return mPendingNotify; }
    void ClearPendingNotify() { mPendingNotify.reset(); }
    std::shared_ptr<TSoundInstance> GetInstance() const { return mInstance.lock(); }

    // Buffer bytes for a byte rate and a length: rounded to a multiple of 8,
    // at least 4 and at most 0x0FFFFFF8.
    static uint32_t ComputeBufferBytes(uint32_t byteRate, float seconds);
    // Attenuation in hundredths of a decibel: -(1 - v) x 5000, and the
    // minimum (-10000) for 0 or less.
    static int32_t VolumeToAttenuation(float volume);

private:
    TSoundStream(TStreamSpooler* spooler, bool loop, int group, const std::shared_ptr<TStreamNotify>& notify);
    // Marks news for the owner; returns false (the stream has finished).
    bool Finished();
    bool Check(int32_t result, int line);

    TStreamSpooler* mSpooler;
    std::weak_ptr<TStreamNotify> mNotify;
    std::weak_ptr<TStreamNotify> mPendingNotify;
    std::weak_ptr<TSoundInstance> mInstance;
    TSoundStreamBuffer mBuffer;
    bool mEnded = true;
    bool mOneShot = false;
    uint32_t mBufferBytes = 0;
    float mBufferSeconds = 0.0f;
    int32_t mBytesLeft = 0;
    int mGroup;
    bool mLoop;
    bool mPaused = false;
    bool mAppPaused = false;
    bool mStopped = false;
    bool mCreated = false;
    TClock mClock;
    int mLastFilledHalf = 0;
};
