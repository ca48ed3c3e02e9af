#pragma once
// Scheduled work. A TTask sits in a TTaskList, which runs it on idle (pass 0)
// or draw (pass 1) passes; TAnimTask adds a due time, a period and an
// optional clock, which it shares: a task may outlive whatever made the
// clock (a modal layer), so the clock lives as long as a task follows it.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TClock;

class TTask {
public:
    virtual ~TTask() = default;
    // Whether the task runs in this pass (0 idle, 1 draw); the base runs in every pass.
    virtual bool IsDue(int pass);
    // Milliseconds until the task needs an idle pass of its own, so that
    // the idle poll may sleep until then: 0 now; kNeverDue when it needs
    // none, because nothing will make it due but something else changing
    // it, or because it runs in every pass and the passes that come anyway
    // (draws, input, other tasks, the poll's longest sleep) are all it asks
    // for. The base runs in every pass.
    virtual uint32_t TimeUntilDue();
    static constexpr uint32_t kNeverDue = 0xFFFFFFFFu;
    // True keeps the task; false makes its list delete it (or only drop it,
    // when the list does not own it).
    virtual bool Run() = 0;

    // Whether a list the task is in deletes it (when its run ends it, and
    // in DeleteAll); a task that something else owns and deletes (a
    // sprite's scripts) is only dropped.
    void SetOwnedByList(bool owned) { mOwnedByList = owned; }
    bool IsOwnedByList() const { return mOwnedByList; }

private:
    bool mOwnedByList = true;
};

class TAnimTask : public TTask {
public:
    explicit TAnimTask(std::shared_ptr<TClock> clock = nullptr);

    bool IsDue(int pass) override;
    uint32_t TimeUntilDue() override;
    // Re-arms by the period (catching up when asked, never more than one
    // second's worth), then runs Step.
    bool Run() override;
    // The task's work; true keeps the task.
    virtual bool Step() = 0;

    // The clock's time, or engine time without a clock.
    uint32_t GetTime() const;
    // Due after delay: from the previous due time unless fromNow (or not
    // scheduled); repeating every delay when repeat.
    void Schedule(uint32_t delay, bool repeat, bool fromNow, bool catchUp);
    void SetRunInDrawPass(bool run) { mRunInDrawPass = run; }
    void Unschedule();
    bool IsScheduled() const { return mDueTime != kNotScheduled; }
    // -1 when not scheduled, else time since due (negative while pending).
    int GetTimeSinceDue() const;
    // Follows another clock, keeping the time left until due.
    void SetClock(std::shared_ptr<TClock> clock);
    TClock* GetClock() const { return mClock.get(); }

    static constexpr uint32_t kNotScheduled = 0xFFFFFFFFu;

    bool mRunInDrawPass = false;
    uint32_t mDueTime;
    uint32_t mPeriod = 0;
    bool mFromNow = false;
    bool mCatchUp = false;
    std::shared_ptr<TClock> mClock;

private:
    // Run since it was last scheduled: a task due again at once after its
    // run (no period) is due in every pass from then on, and asks for no
    // pass of its own.
    bool mRanSinceScheduled = false;
};

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    // Appends; a task added during a run is reached by that run.
    void Add(TTask* task);
    // Unlinks without deleting (after the run when running); false when absent.
    bool Remove(TTask* task);
    // Runs every due task of the pass; deletes those whose Run returns false.
    void Run(int pass);
    // Deletes every task it owns and drops the others (after the run when
    // running).
    void DeleteAll();
    // Milliseconds until the first task is due in the idle pass, at most limit.
    uint32_t TimeUntilDue(uint32_t limit) const;

    bool IsRunning() const { return mRunning; }
    bool Contains(const TTask* task) const;
    size_t Size() const { return mWhere.size(); }

private:
    // Takes the entry at `index` out of the list and the index.
    void Unlink(size_t index);
    // Closes the gaps left by unlinked entries, keeping the order.
    void Compact();

    bool mRunning = false;
    // The tasks in insertion order, side by side so that a walk over
    // thousands of them reads memory in order; an unlinked entry leaves a
    // null gap, closed when gaps are many and no walk is running.
    std::vector<TTask*> mList;
    size_t mGaps = 0;
    int mWalks = 0;  // walks in progress, one inside another's task
    // Where each task stands in the list, so that finding and removing one
    // costs the same however many tasks there are (thousands of sprites
    // each have their scripts in the platform's list).
    std::unordered_multimap<const TTask*, size_t> mWhere;
    std::unordered_multiset<const TTask*> mPendingRemove;
    std::list<TTask*> mPendingDelete;
};
