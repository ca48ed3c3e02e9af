#include "engine/foundation/TTask.h"

#include "engine/foundation/TClock.h"

#include <algorithm>

namespace {

bool Holds(const std::list<TTask*>& list, const TTask* task) {
    return std::find(list.begin(), list.end(), task) != list.end();
}

// Signed difference of two 32-bit times, correct across wrap-around.
int32_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

}  // namespace

bool TTask::IsDue(int) { return true; }

TAnimTask::TAnimTask(TClock* clock) : mClock(clock) { mDueTime = GetTime(); }

uint32_t TAnimTask::GetTime() const { return mClock ? mClock->GetTime() : GetEngineTime(); }

void TAnimTask::Schedule(uint32_t delay, bool repeat, bool fromNow, bool catchUp) {
    mFromNow = fromNow;
    mCatchUp = catchUp;
    if (!fromNow && IsScheduled()) {
        mDueTime += delay;
    } else {
        mDueTime = GetTime() + delay;
    }
    mPeriod = repeat ? delay : 0;
}

void TAnimTask::Unschedule() {
    mDueTime = kNotScheduled;
    SetRunInDrawPass(false);
}

int TAnimTask::GetTimeSinceDue() const {
    if (!IsScheduled()) return -1;
    return Since(GetTime(), mDueTime);
}

void TAnimTask::SetClock(TClock* clock) {
    int since = GetTimeSinceDue();
    mClock = clock;
    if (since != -1) mDueTime = GetTime() - static_cast<uint32_t>(since);
}

bool TAnimTask::IsDue(int pass) {
    if (pass == 1) return mRunInDrawPass;
    if (!IsScheduled()) return false;
    return Since(GetTime(), mDueTime) >= 0;
}

bool TAnimTask::Run() {
    uint32_t now = GetTime();
    // Never catch up more than a second: a long stall restarts the rhythm.
    if (Since(now, mDueTime) > 1000) mDueTime = GetTime();
    bool keep;
    do {
        mDueTime = mFromNow ? now + mPeriod : mDueTime + mPeriod;
        keep = Step();
    } while (keep && mCatchUp && mDueTime < now);
    return keep;
}

TTaskList::~TTaskList() { DeleteAll(); }

void TTaskList::Add(TTask* task) { mList.push_back(task); }

bool TTaskList::Contains(const TTask* task) const { return Holds(mList, task); }

bool TTaskList::Remove(TTask* task) {
    auto it = std::find(mList.begin(), mList.end(), task);
    if (it == mList.end()) return false;
    if (mRunning) {
        mPendingRemove.push_back(task);
    } else {
        mList.erase(it);
    }
    return true;
}

void TTaskList::Run(int pass) {
    mRunning = true;
    for (auto it = mList.begin(); it != mList.end();) {
        auto next = std::next(it);
        TTask* task = *it;
        if ((!mPendingRemove.empty() && Holds(mPendingRemove, task)) || !task->IsDue(pass)) {
            it = next;
            continue;
        }
        if (!task->Run()) {
            // The task may have asked for its own removal or deletion meanwhile:
            // it is deleted once, here, and forgotten by the pending lists.
            next = std::next(it);
            mList.erase(it);
            mPendingDelete.remove(task);
            mPendingRemove.remove(task);
            delete task;
        } else {
            next = std::next(it);
        }
        it = next;
    }
    mRunning = false;
    std::list<TTask*> removals;
    removals.swap(mPendingRemove);
    for (TTask* task : removals) Remove(task);
    std::list<TTask*> deletions;
    deletions.swap(mPendingDelete);
    for (TTask* task : deletions) delete task;
}

void TTaskList::DeleteAll() {
    if (mRunning) {
        for (TTask* task : mList) {
            if (!Holds(mPendingRemove, task)) mPendingRemove.push_back(task);
            if (!Holds(mPendingDelete, task)) mPendingDelete.push_back(task);
        }
        return;
    }
    for (TTask* task : mList) {
        if (!Holds(mPendingRemove, task)) delete task;
    }
    for (TTask* task : mPendingDelete) delete task;
    mList.clear();
    mPendingRemove.clear();
    mPendingDelete.clear();
}
