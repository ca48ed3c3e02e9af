/*
 * Implements the manager declared in TSoundManager.h around one heap state object, which is shared
 * with the sound thread and passed to it as its parameter. Start launches that thread before
 * opening DirectSound, so pruning runs whether or not the device opens. The thread repeats
 * RunThreadPass, which moves finished streams to the retired list under the mutex. The main
 * thread's Update drops that list and tells owners about news. The volume setters store a value
 * under the lock and then push master times group volume to every listed stream. The destructor
 * stops the thread first, then releases the streams, then the device.
 */
#include "engine/media/TSoundManager.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "engine/media/TDxError.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TSoundStream.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/Win32Handles.h"
#include "platform/win32/Win32Time.h"

// The destructor deletes this state and nulls mState, which is what HasState and
// CurrentSoundManager test.
struct TSoundManagerState {
    dsound::IDirectSound* directSound = nullptr;
    dsound::IDirectSoundBuffer* primaryBuffer = nullptr;
    std::vector<std::shared_ptr<TSoundStream>> streams;
    float masterVolume = 1.0f;
    // Keyed by group number; a group with no entry leaves the master volume unscaled.
    std::map<int, float> groupVolumes;
    win::DWORD threadId = 0;
    win::HANDLE thread = nullptr;
    // Read by the sound thread without the lock.
    std::atomic<bool> stop{false};
    // Streams the sound thread is done with. They wait here so that the main thread drops their
    // last reference, in Update, RemoveStream or the destructor.
    std::vector<std::shared_ptr<TSoundStream>> retired;
    // A Win32 mutex, which its owning thread can take again. ApplyVolumes inside SetActive, and
    // GetVolume inside ApplyVolumes, rely on this.
    win::HANDLE mutex = nullptr;
    TSoundManager* manager = nullptr;
};

namespace {

// Milliseconds on mClock between prune walks; with 50 ms sleeps, most passes do nothing.
constexpr uint32_t kPruneIntervalMs = 500;
constexpr uint32_t kThreadSleepMs = 50;
const char* const kSourceFile = ".\\soundmanager";

// Starts the interval again from zero.
void Restart(TClock& clock) {
    clock.Reset();
    clock.Start();
}

}  // namespace

namespace {
// The newest constructor sets this, and only the destructor of the manager it names clears it.
TSoundManager* gInstance = nullptr;
}  // namespace

TSoundManager* TSoundManager::Get() { return gInstance; }

TSoundManager* CurrentSoundManager() {
    TSoundManager* manager = gInstance;
    return manager && manager->HasState() ? manager : nullptr;
}

TSoundLock::TSoundLock() : mManager(CurrentSoundManager()) {
    if (mManager) mManager->Lock();
}

// The state may have been deleted while the lock was held; then there is no mutex left to release.
TSoundLock::~TSoundLock() {
    if (mManager && mManager->HasState()) mManager->Unlock();
}

TSoundManager::TSoundManager() : mState(new TSoundManagerState) {
    gInstance = this;
    mState->manager = this;
    mState->mutex = win::CreateMutexA(nullptr, win::FALSE, "TSoundManagerMutex");
}

TSoundManager::~TSoundManager() {
    // The stop flag is set under the lock, but the wait happens without it:
    // the thread needs the lock to finish its pass.
    Lock();
    mState->stop = true;
    Unlock();
    if (mState->thread) win::WaitForSingleObject(mState->thread, win::INFINITE);
    mShutDown = true;

    // Streams die here, on the main thread; their destructors take the lock
    // and tell their sounds, so the state stays in place until they are gone.
    std::vector<std::shared_ptr<TSoundStream>> dying;
    // The lists are swapped out under the lock, so a stream destructor that calls back into
    // RemoveStream finds empty lists to erase from.
    Lock();
    dying.swap(mState->retired);
    Unlock();
    dying.clear();
    Lock();
    dying.swap(mState->streams);
    Unlock();
    dying.clear();

    // Released only after every stream has released its secondary buffer.
    if (mState->primaryBuffer) mState->primaryBuffer->Release();
    if (mState->directSound) mState->directSound->Release();
    win::CloseHandle(mState->mutex);
    if (mState->thread) win::CloseHandle(mState->thread);
    delete mState;
    mState = nullptr;
    if (gInstance == this) gInstance = nullptr;
}

dsound::IDirectSound* TSoundManager::GetDirectSound() const { return mState ? mState->directSound : nullptr; }

bool TSoundManager::Start() {
    // A failed start leaves mStarted false, so Start can be called again; the thread test keeps it
    // from making a second thread.
    if (mStarted) return true;
    if (mState->thread == nullptr) {
        Lock();
        // Restarted before the thread exists, so the first prune waits a full interval.
        Restart(mClock);
        Unlock();
        mState->thread = win::CreateThread(nullptr, 0, &TSoundManager::ThreadMain, mState, 0, &mState->threadId);
    }

    // Logs the result with the source tag and the given number, and yields Start's false result.
    auto fail = [](int32_t result, int line) {
        LogDxErrorAt(result, kSourceFile, line);
        return false;
    };
    dsound::IDirectSound* device = nullptr;
    int32_t hr = dsound::DirectSoundCreate(nullptr, &device, nullptr);
    if (dsound::Failed(hr)) return fail(hr, 163);

    win::HWND window = media::GameWindow();
    // Priority cooperation is what lets the primary buffer's format be set below.
    hr = device->SetCooperativeLevel(window, dsound::DSSCL_PRIORITY);
    if (dsound::Failed(hr)) {
        device->Release();
        return fail(hr, 178);
    }

    dsound::DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = dsound::DSBCAPS_PRIMARYBUFFER;
    dsound::IDirectSoundBuffer* primary = nullptr;
    hr = device->CreateSoundBuffer(&desc, &primary, nullptr);
    if (dsound::Failed(hr)) {
        device->Release();
        return fail(hr, 183);
    }
    // In field order: PCM, 2 channels, 44100 Hz, 176400 bytes per second (44100 × 4), blocks of 4
    // bytes (2 channels × 2 bytes), 16 bits. The SetFormat result is not checked.
    dsound::WAVEFORMATEX format{dsound::WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    primary->SetFormat(&format);

    // Stored only after every step succeeded; on failure both stay null, and CreateBuffer then
    // builds no buffers.
    Lock();
    mState->directSound = device;
    mState->primaryBuffer = primary;
    Unlock();
    mStarted = true;
    return true;
}

// The loop tests the atomic stop flag without the lock and sleeps outside the lock, so the main
// thread can take the mutex between passes.
uint32_t TSoundManager::ThreadMain(void* parameter) {
    auto* state = static_cast<TSoundManagerState*>(parameter);
    while (!state->stop) {
        state->manager->RunThreadPass();
        win::Sleep(kThreadSleepMs);
    }
    return 0;
}

void TSoundManager::Lock() { win::WaitForSingleObject(mState->mutex, win::INFINITE); }

void TSoundManager::Unlock() { win::ReleaseMutex(mState->mutex); }

void TSoundManager::RunThreadPass() {
    Lock();
    // Stop is tested again under the lock, which the destructor sets it under; a pass that begins
    // after that does nothing.
    if (!mState->stop && mClock.GetTime() > kPruneIntervalMs) {
        Restart(mClock);
        // Each finished stream restarts the walk, as retiring changes the list.
        bool retired = true;
        while (retired) {
            retired = false;
            for (size_t i = 0; i < mState->streams.size(); ++i) {
                // A copy keeps the stream alive while RetireStream erases it from the list.
                std::shared_ptr<TSoundStream> stream = mState->streams[i];
                if (!stream->Update(false)) {
                    RetireStream(stream);
                    Restart(mClock);
                    retired = true;
                    break;
                }
            }
        }
    }
    Unlock();
}

void TSoundManager::Update() {
    Lock();
    std::vector<std::shared_ptr<TSoundStream>> released;
    released.swap(mState->retired);
    released.clear();
    // A copy: a notified owner may stop streams and so change the list.
    std::vector<std::shared_ptr<TSoundStream>> streams = mState->streams;
    for (const std::shared_ptr<TSoundStream>& stream : streams)
        if (std::shared_ptr<TStreamNotify> owner = stream->GetPendingNotify().lock())
            owner->OnStreamNotify(stream.get());
    Unlock();
}

std::shared_ptr<TSoundStream> TSoundManager::AddStream(TSoundStream* stream) {
    // This is the first shared_ptr over the stream, which is what lets weak_from_this work in
    // TSoundStream::Stop.
    std::shared_ptr<TSoundStream> owned(stream);
    Lock();
    mState->streams.push_back(owned);
    Unlock();
    return owned;
}

void TSoundManager::RemoveStream(const std::shared_ptr<TSoundStream>& stream) {
    // Held here until the lists let go, so the stream dies under the lock.
    std::shared_ptr<TSoundStream> keep = stream;
    Lock();
    auto drop = [&](std::vector<std::shared_ptr<TSoundStream>>& list) {
        // Removes every copy, so a duplicate entry goes too.
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    };
    drop(mState->streams);
    drop(mState->retired);
    keep.reset();
    Unlock();
}

// Takes no lock: callers hold it, either the thread pass or Stop under TSoundLock. A stream not in
// the list is ignored.
void TSoundManager::RetireStream(const std::shared_ptr<TSoundStream>& stream) {
    auto it = std::find(mState->streams.begin(), mState->streams.end(), stream);
    if (it == mState->streams.end()) return;
    mState->retired.push_back(*it);
    mState->streams.erase(it);
}

int TSoundManager::GetStreamCount() {
    Lock();
    int count = static_cast<int>(mState->streams.size());
    Unlock();
    return count;
}

int TSoundManager::GetRetiredCount() {
    Lock();
    int count = static_cast<int>(mState->retired.size());
    Unlock();
    return count;
}

// Computed in double and not clamped. For example, master 0.8 with group 1001 set to 0.5 gives
// 0.4; a group never set gives 0.8.
float TSoundManager::GetVolume(int group) {
    Lock();
    double volume = mState->masterVolume;
    auto it = mState->groupVolumes.find(group);
    if (it != mState->groupVolumes.end()) volume *= double(it->second);
    Unlock();
    return static_cast<float>(volume);
}

void TSoundManager::SetMasterVolume(float volume) {
    Lock();
    mState->masterVolume = volume;
    Unlock();
    ApplyVolumes();
}

void TSoundManager::SetGroupVolume(int group, float volume) {
    Lock();
    mState->groupVolumes[group] = volume;
    Unlock();
    ApplyVolumes();
}

void TSoundManager::ApplyVolumes() {
    Lock();
    for (const std::shared_ptr<TSoundStream>& stream : mState->streams) {
        float v = GetVolume(stream->GetGroup());
        // A different value first makes the device take the second one even
        // when it equals the stream's previous volume.
        stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
        stream->SetVolume(v);
    }
    Unlock();
}

void TSoundManager::SetActive(bool active) {
    Lock();
    mActive = active;
    // SetAppPaused leaves streams the user paused alone when deactivating, and resumes only the
    // ones deactivation paused.
    for (const std::shared_ptr<TSoundStream>& stream : mState->streams) stream->SetAppPaused(!active);
    if (active) ApplyVolumes();
    Unlock();
}
