/*
 * Emulates Win32 kernel objects inside the process. Each object derives from KernelObject, which
 * gives it a mutex and a condition variable and waits with a predicate, so spurious wake-ups are
 * absorbed. A HANDLE points to a heap HandleRecord holding a shared_ptr to the object; the
 * registry keeps the set of live records and a by-name map of weak references for named mutexes.
 * Each call first checks the handle against the live set under the registry lock, then works on
 * the object under the object's own lock.
 */
#include "platform/win32/Win32Handles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace win {
namespace {

using Clock = std::chrono::steady_clock;

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Waits until the object is signalled (taking it where that is what a
    // wait does); false on time-out.
    virtual bool Wait(DWORD milliseconds) = 0;

protected:
    // Waits on the object's condition until ready() holds or the time runs out.
    template <class Ready>
    bool WaitFor(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready) {
        // INFINITE waits with no deadline; otherwise wait_until returns the predicate's final
        // value, so false means the time ran out with ready() still false.
        if (milliseconds == INFINITE) {
            mChanged.wait(lock, ready);
            return true;
        }
        return mChanged.wait_until(lock, Clock::now() + std::chrono::milliseconds(milliseconds), ready);
    }
    std::mutex mLock;
    std::condition_variable mChanged;
};

class MutexObject : public KernelObject {
public:
    bool Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(mLock);
        std::thread::id self = std::this_thread::get_id();
        // A thread that already owns the mutex only deepens the count, so each Wait needs a
        // matching Release.
        if (mCount > 0 && mOwner == self) {
            ++mCount;
            return true;
        }
        if (!WaitFor(lock, milliseconds, [&] { return mCount == 0; })) return false;
        mOwner = self;
        mCount = 1;
        return true;
    }
    bool Release() {
        std::lock_guard<std::mutex> lock(mLock);
        if (mCount == 0 || mOwner != std::this_thread::get_id()) return false;
        // Only the release that brings the count to 0 frees the mutex, and one waiter is woken
        // since only one can take it.
        if (--mCount == 0) mChanged.notify_one();
        return true;
    }

private:
    std::thread::id mOwner;
    int mCount = 0;
};

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : mManualReset(manualReset), mSignalled(signalled) {}
    bool Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(mLock);
        if (!WaitFor(lock, milliseconds, [&] { return mSignalled; })) return false;
        if (!mManualReset) mSignalled = false;
        return true;
    }
    void Set(bool signalled) {
        std::lock_guard<std::mutex> lock(mLock);
        mSignalled = signalled;
        // notify_all wakes every waiter, but for an auto-reset event the first to retake the lock
        // clears mSignalled; the rest find the predicate false and wait again.
        if (signalled) mChanged.notify_all();
    }

private:
    bool mManualReset;
    bool mSignalled;
};

class ThreadObject : public KernelObject {
public:
    bool Wait(DWORD milliseconds) override {
        std::unique_lock<std::mutex> lock(mLock);
        return WaitFor(lock, milliseconds, [&] { return mExitCode != STILL_ACTIVE; });
    }
    void Finish(DWORD code) {
        std::lock_guard<std::mutex> lock(mLock);
        // A routine that returns the STILL_ACTIVE value is still seen as ended.
        mExitCode = code == STILL_ACTIVE ? 0 : code;
        mChanged.notify_all();
    }
    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(mLock);
        return mExitCode;
    }

private:
    // STILL_ACTIVE marks a running routine; Finish replacing it is what releases the waiters.
    DWORD mExitCode = STILL_ACTIVE;
};

// Handles are heap records that name a shared object; the live set lets a
// stale or foreign handle be refused instead of followed.
struct HandleRecord {
    std::shared_ptr<KernelObject> object;
};

struct Registry {
    std::mutex lock;
    std::set<HandleRecord*> live;
    // Weak references let a named mutex die with its last handle; a later CreateMutexA of that
    // name finds the slot expired and makes a new mutex.
    std::map<std::string, std::weak_ptr<MutexObject>> namedMutexes;
};

Registry& GetRegistry() {
    static Registry* registry = new Registry;  // outlives every static destructor
    return *registry;
}

HANDLE NewHandle(std::shared_ptr<KernelObject> object) {
    auto* record = new HandleRecord{std::move(object)};
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.live.insert(record);
    return record;
}

std::shared_ptr<KernelObject> Lookup(HANDLE handle) {
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto* record = static_cast<HandleRecord*>(handle);
    // The pointer is only compared against the set, never followed, until it is known live; the
    // returned shared_ptr keeps the object alive even if the handle is closed meanwhile.
    if (registry.live.count(record) == 0) return nullptr;
    return record->object;
}

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
    // A live handle of another kind casts to null, so e.g. SetEvent on a mutex handle fails with
    // ERROR_INVALID_HANDLE just like a stale handle.
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(Lookup(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace

HANDLE CreateMutexA(void*, BOOL initialOwner, const char* name) {
    std::shared_ptr<MutexObject> mutex;
    bool existed = false;
    // A null or empty name makes a private, unnamed mutex.
    if (name && *name) {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.lock);
        std::weak_ptr<MutexObject>& slot = registry.namedMutexes[name];
        mutex = slot.lock();
        existed = mutex != nullptr;
        if (!mutex) {
            mutex = std::make_shared<MutexObject>();
            slot = mutex;
        }
    } else {
        mutex = std::make_shared<MutexObject>();
    }
    // Ownership is taken only for a newly made mutex, whose count is 0, so this wait returns at
    // once; the registry lock is already released here.
    if (initialOwner && !existed) mutex->Wait(INFINITE);
    HANDLE handle = NewHandle(mutex);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = LookupAs<MutexObject>(handle);
    if (!mutex) return FALSE;
    if (!mutex->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name) {
    if (name && *name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle) {
    auto event = LookupAs<EventObject>(handle);
    if (!event) return FALSE;
    event->Set(true);
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = LookupAs<EventObject>(handle);
    if (!event) return FALSE;
    event->Set(false);
    return TRUE;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    static std::atomic<DWORD> nextId{1};
    // Ids come from a counter starting at 1 and are not system thread ids.
    DWORD id = nextId++;
    // The running routine keeps its object alive, so closing the handle early
    // is harmless; the thread itself is never joined.
    std::thread([thread, start, parameter] { thread->Finish(start(parameter)); }).detach();
    if (threadId) *threadId = id;
    return NewHandle(thread);
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    auto thread = LookupAs<ThreadObject>(handle);
    if (!thread || exitCode == nullptr) return FALSE;
    *exitCode = thread->ExitCode();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    std::shared_ptr<KernelObject> object = Lookup(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // Any object type is accepted; WAIT_ABANDONED is never returned.
    return object->Wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
    Registry& registry = GetRegistry();
    HandleRecord* record = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry.lock);
        auto it = registry.live.find(static_cast<HandleRecord*>(handle));
        if (it == registry.live.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        record = *it;
        // Erasing from the live set first means a second close of the same handle fails with
        // ERROR_INVALID_HANDLE.
        registry.live.erase(it);
    }
    delete record;  // outside the registry lock: a named mutex's slot is only a weak reference
    return TRUE;
}

}  // namespace win
