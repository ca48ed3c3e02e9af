#include "engine/foundation/TTask.h"

#include "engine/foundation/TClock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Signed difference of two 32-bit times, correct across wrap-around.
int32_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

// How far ahead of the walk a task is fetched from memory.
constexpr size_t kFetchAhead = 4;
// Gaps are closed once there are this many and they are half the list.
constexpr size_t kMinGapsToClose = 64;

}  // namespace

bool TTask::IsDue(int) { return true; }

TAnimTask::TAnimTask(std::shared_ptr<TClock> clock) : mClock(std::move(clock)) { mDueTime = GetTime(); }

uint32_t TAnimTask::GetTime() const { return mClock ? mClock->GetTime() : GetEngineTime(); }

void TAnimTask::Schedule(uint32_t delay, bool repeat, bool fromNow, bool catchUp) {
    mRanSinceScheduled = false;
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

void TAnimTask::SetClock(std::shared_ptr<TClock> clock) {
    int since = GetTimeSinceDue();
    mClock = std::move(clock);
    if (since != -1) mDueTime = GetTime() - static_cast<uint32_t>(since);
}

uint32_t TTask::TimeUntilDue() { return kNeverDue; }

uint32_t TAnimTask::TimeUntilDue() {
    if (!IsScheduled()) return kNeverDue;
    const int32_t since = Since(GetTime(), mDueTime);
    if (since < 0) return uint32_t(-since);
    // A wait that ends "at the next pass" (a window script waiting for a
    // message without a time-out, a one-shot task nobody re-armed) has had
    // its prompt run: it keeps running in every pass without waking the
    // poll each millisecond.
    return mPeriod == 0 && mRanSinceScheduled ? kNeverDue : 0;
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
    // After the steps: one that waits for the next pass re-arms itself
    // with no delay, and is in every pass from then on.
    mRanSinceScheduled = true;
    return keep;
}

TTaskList::~TTaskList() { DeleteAll(); }

void TTaskList::Add(TTask* task) {
    mWhere.emplace(task, mList.size());
    mList.push_back(task);
}

bool TTaskList::Contains(const TTask* task) const { return mWhere.count(task) > 0; }

void TTaskList::Unlink(size_t index) {
    auto [first, last] = mWhere.equal_range(mList[index]);
    for (auto it = first; it != last; ++it)
        if (it->second == index) {
            mWhere.erase(it);
            break;
        }
    mList[index] = nullptr;
    ++mGaps;
}

void TTaskList::Compact() {
    // Never under a walk, not even one that a task's run started inside
    // another: the walk goes by index.
    if (mRunning || mWalks > 0 || mGaps < kMinGapsToClose || mGaps * 2 < mList.size()) return;
    std::erase(mList, nullptr);
    mGaps = 0;
    mWhere.clear();
    for (size_t i = 0; i < mList.size(); ++i) mWhere.emplace(mList[i], i);
}

bool TTaskList::Remove(TTask* task) {
    auto [first, last] = mWhere.equal_range(task);
    if (first == last) return false;
    if (mRunning) {
        mPendingRemove.insert(task);
        return true;
    }
    // A task added more than once loses its first entry, as a search from
    // the front finds it.
    size_t index = first->second;
    for (auto it = first; it != last; ++it) index = std::min(index, it->second);
    Unlink(index);
    Compact();
    return true;
}

void TTaskList::Run(int pass) {
    mRunning = true;
    ++mWalks;
    // By index: a task may add tasks during its run, which this walk
    // reaches, and the entries may move as the list grows.
    for (size_t i = 0; i < mList.size(); ++i) {
        // Fetching the tasks is most of a walk's cost: the one a few places
        // on is asked for while this one is handled.
        if (i + kFetchAhead < mList.size()) __builtin_prefetch(mList[i + kFetchAhead]);
        TTask* task = mList[i];
        if (!task || (!mPendingRemove.empty() && mPendingRemove.count(task) > 0) || !task->IsDue(pass)) continue;
        if (!task->Run()) {
            // The task may have asked for its own removal or deletion meanwhile:
            // it is deleted once, here, and forgotten by the pending lists.
            Unlink(i);
            mPendingDelete.remove(task);
            mPendingRemove.erase(task);
            if (task->IsOwnedByList()) delete task;
        }
    }
    mRunning = false;
    --mWalks;
    std::vector<TTask*> removals;
    for (const TTask* task : mPendingRemove) removals.push_back(const_cast<TTask*>(task));
    mPendingRemove.clear();
    for (TTask* task : removals) Remove(task);
    std::list<TTask*> deletions;
    deletions.swap(mPendingDelete);
    for (TTask* task : deletions)
        if (task->IsOwnedByList()) delete task;
    Compact();
}

uint32_t TTaskList::TimeUntilDue(uint32_t limit) const {
    for (TTask* task : mList) {
        if (limit == 0) break;
        if (!task || (!mPendingRemove.empty() && mPendingRemove.count(task) > 0)) continue;
        limit = std::min(limit, task->TimeUntilDue());
    }
    return limit;
}

void TTaskList::DeleteAll() {
    if (mRunning) {
        std::unordered_set<const TTask*> deleting(mPendingDelete.begin(), mPendingDelete.end());
        for (TTask* task : mList) {
            if (!task) continue;
            if (mPendingRemove.count(task) == 0) mPendingRemove.insert(task);
            if (deleting.insert(task).second) mPendingDelete.push_back(task);
        }
        return;
    }
    for (TTask* task : mList) {
        if (task && task->IsOwnedByList() && mPendingRemove.count(task) == 0) delete task;
    }
    for (TTask* task : mPendingDelete)
        if (task->IsOwnedByList()) delete task;
    mList.clear();
    mGaps = 0;
    mWhere.clear();
    mPendingRemove.clear();
    mPendingDelete.clear();
}
