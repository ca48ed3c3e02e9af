#pragma once
// The sound manager: the program's DirectSound device, the list of live sound
// streams, the master and play-group volumes (a stream plays at the master
// volume times its group's volume; the game uses 1000 for effects, 1001 for
// music and 0 for button sounds) and the sound thread that keeps the streams
// going. One named mutex, "TSoundManagerMutex", guards what the sound thread
// and the main thread share: the stream lists and the streams themselves.
//
// The sound thread never drops the last reference to a stream: a finished
// stream moves to the retired list, which the main thread's pass (Update, on
// every idle event) empties; stream notifications are delivered there too.
#include <cstdint>
#include <memory>

#include "engine/foundation/TClock.h"

class TSoundStream;
struct TSoundManagerState;
namespace dsound {
class IDirectSound;
}

class TSoundManager {
public:
    // The newest manager becomes the one Get returns.
    TSoundManager();
    // Stops the sound thread (waiting for it without holding the lock),
    // then releases the streams on this thread and closes the device.
    virtual ~TSoundManager();
    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // The sound manager, or null while there is none.
    static TSoundManager* Get();

    // Starts the sound thread and opens DirectSound on the platform's main
    // window; true at once when already started. False (logged) when the
    // device cannot be opened: the thread runs on and streams play silently.
    bool Start();
    bool IsStarted() const { return mStarted; }
    // Set while the destructor releases the streams.
    bool IsShutDown() const { return mShutDown; }
    bool IsActive() const { return mActive; }
    bool HasState() const { return mState != nullptr; }
    // The device; null before Start or when it failed to open.
    dsound::IDirectSound* GetDirectSound() const;

    // The mutex, recursive for the thread that holds it.
    void Lock();
    void Unlock();

    // The main-thread pass: releases retired streams and delivers pending
    // stream notifications.
    void Update();
    // One pass of the sound thread (it calls this every 50 ms): at most every
    // 500 ms it asks each stream whether it still plays and retires the ones
    // that finished.
    void RunThreadPass();

    // Registers a new stream: the list holds the first shared reference.
    std::shared_ptr<TSoundStream> AddStream(TSoundStream* stream);
    // Main thread: takes the stream off both lists.
    void RemoveStream(const std::shared_ptr<TSoundStream>& stream);
    // Sound thread, lock held: moves a listed stream to the retired list.
    void RetireStream(const std::shared_ptr<TSoundStream>& stream);
    int GetStreamCount();
    int GetRetiredCount();

    // The master volume times the group's (the master alone for a group
    // never set). 1.0 is full volume.
    float GetVolume(int group);
    void SetMasterVolume(float volume);
    void SetGroupVolume(int group, float volume);

    // Application activation: deactivation pauses every stream, activation
    // resumes what deactivation paused and applies the volumes again.
    void SetActive(bool active);

private:
    static uint32_t ThreadMain(void* parameter);
    void ApplyVolumes();

    TSoundManagerState* mState;
    TClock mClock;  // times the pruning of finished streams
    bool mStarted = false;
    bool mShutDown = false;
    bool mActive = true;
};

// Holds the sound manager's mutex for a scope; does nothing when there is no
// sound manager or it has no state any more.
class TSoundLock {
public:
    TSoundLock();
    ~TSoundLock();
    TSoundLock(const TSoundLock&) = delete;
    TSoundLock& operator=(const TSoundLock&) = delete;

private:
    TSoundManager* mManager = nullptr;
};

// The sound manager while it has its state; else null.
TSoundManager* CurrentSoundManager();
