#include "engine/foundation/TTask.h"

#include "engine/foundation/TClock.h"

#include <algorithm>
#include <vector>

namespace {

// Signed difference of two 32-bit times, correct across wrap-around.
int32_t Since(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then); }

}  // namespace

bool TTask::IsDue(int) { return true; }

TAnimTask::TAnimTask(TClock* clock) : mClock(clock) { mDueTime = GetTime(); }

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

void TAnimTask::SetClock(TClock* clock) {
    int since = GetTimeSinceDue();
    mClock = clock;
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

void TTaskList::Add(TTask* task) { mWhere.emplace(task, mList.insert(mList.end(), task)); }

bool TTaskList::Contains(const TTask* task) const { return mWhere.count(task) > 0; }

void TTaskList::Unlink(Entry entry) {
    auto [first, last] = mWhere.equal_range(*entry);
    for (auto it = first; it != last; ++it)
        if (it->second == entry) {
            mWhere.erase(it);
            break;
        }
    mList.erase(entry);
}

bool TTaskList::Remove(TTask* task) {
    auto where = mWhere.find(task);
    if (where == mWhere.end()) return false;
    if (mRunning) {
        mPendingRemove.insert(task);
        return true;
    }
    // A task added more than once loses its first entry, as a search from
    // the front finds it.
    Unlink(mWhere.count(task) > 1 ? std::find(mList.begin(), mList.end(), task) : where->second);
    return true;
}

void TTaskList::Run(int pass) {
    mRunning = true;
    for (auto it = mList.begin(); it != mList.end();) {
        auto next = std::next(it);
        TTask* task = *it;
        if ((!mPendingRemove.empty() && mPendingRemove.count(task) > 0) || !task->IsDue(pass)) {
            it = next;
            continue;
        }
        if (!task->Run()) {
            // The task may have asked for its own removal or deletion meanwhile:
            // it is deleted once, here, and forgotten by the pending lists.
            next = std::next(it);
            Unlink(it);
            mPendingDelete.remove(task);
            mPendingRemove.erase(task);
            delete task;
        } else {
            next = std::next(it);
        }
        it = next;
    }
    mRunning = false;
    std::vector<TTask*> removals;
    for (const TTask* task : mPendingRemove) removals.push_back(const_cast<TTask*>(task));
    mPendingRemove.clear();
    for (TTask* task : removals) Remove(task);
    std::list<TTask*> deletions;
    deletions.swap(mPendingDelete);
    for (TTask* task : deletions) delete task;
}

uint32_t TTaskList::TimeUntilDue(uint32_t limit) const {
    for (TTask* task : mList) {
        if (limit == 0) break;
        if (!mPendingRemove.empty() && mPendingRemove.count(task) > 0) continue;
        limit = std::min(limit, task->TimeUntilDue());
    }
    return limit;
}

void TTaskList::DeleteAll() {
    if (mRunning) {
        std::unordered_set<const TTask*> deleting(mPendingDelete.begin(), mPendingDelete.end());
        for (TTask* task : mList) {
            if (mPendingRemove.count(task) == 0) mPendingRemove.insert(task);
            if (deleting.insert(task).second) mPendingDelete.push_back(task);
        }
        return;
    }
    for (TTask* task : mList) {
        if (mPendingRemove.count(task) == 0) delete task;
    }
    for (TTask* task : mPendingDelete) delete task;
    mList.clear();
    mWhere.clear();
    mPendingRemove.clear();
    mPendingDelete.clear();
}
