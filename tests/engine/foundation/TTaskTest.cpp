#include "engine/foundation/TClock.h"
#include "engine/foundation/TTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

uint32_t gNow = 0;
uint32_t FakeNow() { return gNow; }

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = 5000;
        SetEngineTimeSource(&FakeNow);
    }
    void TearDown() override { SetEngineTimeSource(nullptr); }
};

// A task whose Step runs a callback and counts its runs.
class StepTask : public TAnimTask {
public:
    explicit StepTask(std::shared_ptr<TClock> clock = nullptr, std::function<bool(StepTask*)> body = {})
        : TAnimTask(std::move(clock)), mBody(std::move(body)) {}
    bool Step() override {
        ++mSteps;
        return mBody ? mBody(this) : true;
    }
    int mSteps = 0;
    std::function<bool(StepTask*)> mBody;
};

// A plain task that runs a callback and notes its destruction.
class PlainTask : public TTask {
public:
    PlainTask(std::vector<int>* log, int id, std::function<bool()> body = {})
        : mLog(log), mId(id), mBody(std::move(body)) {}
    ~PlainTask() override { mLog->push_back(-mId); }
    bool Run() override {
        mLog->push_back(mId);
        return mBody ? mBody() : true;
    }
    std::vector<int>* mLog;
    int mId;
    std::function<bool()> mBody;
};

TEST_F(TaskTest, NewAnimTaskIsDueAtOnceAndUnscheduledNever) {
    StepTask t;
    EXPECT_TRUE(t.IsDue(0));
    EXPECT_FALSE(t.IsDue(1));
    t.Unschedule();
    EXPECT_FALSE(t.IsDue(0));
    EXPECT_EQ(t.GetTimeSinceDue(), -1);
    std::vector<int> log;
    PlainTask plain(&log, 1);
    EXPECT_TRUE(plain.IsDue(0));
    EXPECT_TRUE(plain.IsDue(1));
}

TEST_F(TaskTest, LateRunsCatchUpOnlyBelowOneSecond) {
    struct Case {
        uint32_t late;
        bool catchUp;
        int steps;
        uint32_t nextDueAfterRun;  // relative to the run time
    };
    // Period 100: 450 ms late with catch-up runs the missed periods (due 5100..5500
    // passed -> five steps, next due 5600 = now+50); more than 1000 ms late runs once.
    const Case cases[] = {
        {450, true, 5, 50}, {450, false, 1, static_cast<uint32_t>(-350)}, {1500, true, 1, 100}, {1500, false, 1, 100},
        {0, true, 1, 100},
    };
    for (const Case& c : cases) {
        gNow = 5000;
        StepTask t;
        t.Schedule(100, true, false, c.catchUp);
        gNow = 5100 + c.late;
        ASSERT_TRUE(t.IsDue(0));
        EXPECT_TRUE(t.Run());
        EXPECT_EQ(t.mSteps, c.steps) << "late " << c.late << " catch-up " << c.catchUp;
        EXPECT_EQ(t.mDueTime - gNow, c.nextDueAfterRun) << "late " << c.late << " catch-up " << c.catchUp;
    }
}

TEST_F(TaskTest, FromNowDriftsWhileFixedKeepsPhase) {
    StepTask drift, fixed;
    drift.Schedule(100, true, true, false);
    fixed.Schedule(100, true, false, false);
    gNow = 5130;
    drift.Run();
    fixed.Run();
    EXPECT_EQ(drift.mDueTime, 5230u);
    EXPECT_EQ(fixed.mDueTime, 5200u);
}

TEST_F(TaskTest, DueComparisonSurvivesWrapAround) {
    gNow = 0xFFFFFFF0u;
    StepTask t;
    t.Schedule(0x20, false, true, false);
    EXPECT_FALSE(t.IsDue(0));
    gNow = 0x10;  // wrapped past the due time
    EXPECT_TRUE(t.IsDue(0));
}

TEST_F(TaskTest, SwitchingClocksKeepsTimeLeft) {
    auto other = std::make_shared<TClock>();
    other->Start();
    gNow = 9000;  // other clock now reads 4000
    StepTask t;
    t.Schedule(100, false, true, false);
    t.SetClock(other);
    EXPECT_EQ(t.GetTimeSinceDue(), -100);
    EXPECT_EQ(t.mDueTime, 4100u);
    t.Unschedule();
    t.SetClock(nullptr);
    EXPECT_FALSE(t.IsScheduled());
}

TEST_F(TaskTest, ClockPausesResumesAndResets) {
    TClock c;
    EXPECT_TRUE(c.IsPaused());
    EXPECT_EQ(c.GetTime(), 0u);
    gNow = 6000;
    EXPECT_EQ(c.GetTime(), 0u);  // never started
    c.Start();
    gNow = 6250;
    EXPECT_EQ(c.GetTime(), 250u);
    EXPECT_FALSE(c.Pause());
    EXPECT_TRUE(c.Pause());
    gNow = 99000;
    EXPECT_EQ(c.GetTime(), 250u);
    c.Start();
    gNow = 99010;
    EXPECT_EQ(c.GetTime(), 260u);
    c.SetTime(1000);
    gNow = 99015;
    EXPECT_EQ(c.GetTime(), 1005u);
    c.Reset();
    EXPECT_TRUE(c.IsPaused());
    gNow = 100000;
    EXPECT_EQ(c.GetTime(), 0u);
    c.Start();
    gNow = 100007;
    EXPECT_EQ(c.GetTime(), 7u);
}

TEST_F(TaskTest, PausedClockHoldsItsTasks) {
    auto c = std::make_shared<TClock>();
    c->Start();
    StepTask t(c);
    t.Schedule(50, false, true, false);
    c->Pause();
    gNow += 1000;
    EXPECT_FALSE(t.IsDue(0));
    c->Start();
    gNow += 50;
    EXPECT_TRUE(t.IsDue(0));
}

// How long the idle poll may sleep: until the first task of the list is due.
TEST_F(TaskTest, ListTellsTheTimeUntilItsFirstTaskIsDue) {
    auto paused = std::make_shared<TClock>();
    paused->Start();
    paused->Pause();
    TTaskList list;
    EXPECT_EQ(list.TimeUntilDue(10), 10u) << "empty";
    auto* idle = new StepTask;
    idle->Unschedule();
    list.Add(idle);
    auto* held = new StepTask(paused);
    held->Schedule(3, false, true, false);
    held->Unschedule();
    list.Add(held);
    EXPECT_EQ(list.TimeUntilDue(10), 10u) << "nothing scheduled";
    auto* later = new StepTask;
    later->Schedule(7, false, true, false);
    list.Add(later);
    EXPECT_EQ(list.TimeUntilDue(10), 7u);
    EXPECT_EQ(list.TimeUntilDue(5), 5u) << "at most the limit";
    gNow += 7;
    EXPECT_EQ(list.TimeUntilDue(10), 0u) << "due now";
    gNow += 500;
    EXPECT_EQ(list.TimeUntilDue(10), 0u) << "late";
    later->Schedule(4, false, true, false);
    list.Remove(later);
    delete later;
    std::vector<int> log;
    list.Add(new PlainTask(&log, 1));
    EXPECT_EQ(list.TimeUntilDue(10), 10u) << "a plain task runs in every pass and asks for no pass of its own";
}

// A task that waits for "the next pass" (no period) gets one prompt pass,
// then runs in the passes that come without asking for more: the idle poll
// must not wake every millisecond for it.
TEST_F(TaskTest, TaskDueInEveryPassAsksOnlyForItsFirstRun) {
    struct Case {
        const char* what;
        bool repeat;
        // What the step does: nothing, or re-arm itself with no delay, as a
        // window script waiting for a message without a time-out does.
        bool rearms;
    };
    for (const Case& c : {Case{"one-shot", false, false}, Case{"repeating with no period", true, false},
                          Case{"re-armed by its step", false, true}}) {
        SCOPED_TRACE(c.what);
        TTaskList list;
        auto* task = new StepTask(nullptr, [&](StepTask* self) {
            if (c.rearms) self->Schedule(0, true, true, false);
            return true;
        });
        task->Schedule(0, c.repeat, true, false);
        list.Add(task);
        EXPECT_EQ(list.TimeUntilDue(10), 0u) << "due at once: a prompt pass";
        list.Run(0);
        EXPECT_EQ(task->mSteps, 1);
        EXPECT_EQ(list.TimeUntilDue(10), 10u) << "in every pass now, none of its own";
        gNow += 3;
        list.Run(0);
        EXPECT_EQ(task->mSteps, 2) << "still runs in each pass";
        task->Schedule(5, false, true, false);
        EXPECT_EQ(list.TimeUntilDue(10), 5u);
        gNow += 5;
        EXPECT_EQ(list.TimeUntilDue(10), 0u) << "scheduled anew: due on time again";
    }
    // A repeating task with a period stays prompt however often it ran.
    TTaskList list;
    auto* ticking = new StepTask;
    ticking->Schedule(4, true, false, false);
    list.Add(ticking);
    gNow += 4;
    list.Run(0);
    EXPECT_EQ(list.TimeUntilDue(10), 4u);
    gNow += 4;
    EXPECT_EQ(list.TimeUntilDue(10), 0u);
}

TEST_F(TaskTest, ListDeletesTasksThatEnd) {
    std::vector<int> log;
    TTaskList list;
    list.Add(new PlainTask(&log, 1, [] { return false; }));
    list.Add(new PlainTask(&log, 2));
    list.Run(0);
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(list.Size(), 1u);
}

TEST_F(TaskTest, SelfRemovalDuringWalkUnlinksWithoutDeleting) {
    std::vector<int> log;
    TTaskList list;
    PlainTask* self = nullptr;
    self = new PlainTask(&log, 1, [&] {
        EXPECT_TRUE(list.Remove(self));
        EXPECT_TRUE(list.Contains(self));  // still linked during the walk
        return true;
    });
    list.Add(self);
    list.Add(new PlainTask(&log, 2));
    list.Run(0);
    EXPECT_FALSE(list.Contains(self));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    delete self;  // unlinked tasks belong to the caller again
    EXPECT_FALSE(list.Remove(self));
}

TEST_F(TaskTest, RemovedLaterTaskIsSkippedInSameWalk) {
    std::vector<int> log;
    TTaskList list;
    PlainTask* second = new PlainTask(&log, 2);
    list.Add(new PlainTask(&log, 1, [&] { return list.Remove(second); }));
    list.Add(second);
    list.Run(0);
    EXPECT_EQ(log, (std::vector<int>{1}));
    delete second;
}

TEST_F(TaskTest, TaskAddedDuringWalkRunsInThatWalk) {
    std::vector<int> log;
    TTaskList list;
    bool added = false;
    list.Add(new PlainTask(&log, 1, [&] {
        if (!added) list.Add(new PlainTask(&log, 3));
        added = true;
        return true;
    }));
    list.Run(0);
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
}

TEST_F(TaskTest, DeleteAllFromARunningTaskDeletesEverythingAfterTheWalk) {
    std::vector<int> log;
    {
        TTaskList list;
        list.Add(new PlainTask(&log, 1, [&] {
            list.DeleteAll();
            return true;
        }));
        list.Add(new PlainTask(&log, 2));
        list.Run(0);
        EXPECT_EQ(list.Size(), 0u);
    }
    EXPECT_EQ(log, (std::vector<int>{1, -1, -2}));
}

TEST_F(TaskTest, TaskEndingAfterDeleteAllIsDeletedOnce) {
    std::vector<int> log;
    TTaskList list;
    list.Add(new PlainTask(&log, 1, [&] {
        list.DeleteAll();
        return false;
    }));
    list.Run(0);
    EXPECT_EQ(log, (std::vector<int>{1, -1}));
}

// Many tasks leave the list, by removal and by ending, so that it closes
// its gaps: the rest keep their order, and a task added twice still loses
// its first entry to a removal.
TEST_F(TaskTest, ListKeepsItsOrderAfterManyTasksLeave) {
    std::vector<int> log;
    TTaskList list;
    std::vector<PlainTask*> tasks;
    for (int id = 1; id <= 300; ++id) {
        // Every third task ends in its first run; the rest stay.
        tasks.push_back(new PlainTask(&log, id, [id] { return id % 3 != 0; }));
        list.Add(tasks.back());
    }
    PlainTask* twice = tasks[10];  // id 11
    list.Add(twice);
    list.Run(0);
    for (int id = 1; id <= 300; ++id)
        if (id % 3 == 1) {
            ASSERT_TRUE(list.Remove(tasks[size_t(id - 1)]));
            delete tasks[size_t(id - 1)];
        }
    // Its first entry (before id 14) goes; its second, at the end, stays.
    ASSERT_TRUE(list.Remove(twice));
    EXPECT_TRUE(list.Contains(twice));
    EXPECT_EQ(list.Size(), 100u);
    log.clear();
    list.Run(0);
    std::vector<int> expected;
    for (int id = 1; id <= 300; ++id)
        if (id % 3 == 2 && id != 11) expected.push_back(id);
    expected.push_back(11);
    EXPECT_EQ(log, expected);
    ASSERT_TRUE(list.Remove(twice));
    EXPECT_FALSE(list.Contains(twice));
    EXPECT_FALSE(list.Remove(twice));
    delete twice;
}

// A walk started from a task's run, in which most tasks before that one
// end, leaves the outer walk to reach every task after it.
TEST_F(TaskTest, WalkInsideATaskLeavesTheOuterWalkWhole) {
    std::vector<int> log;
    TTaskList list;
    std::vector<int> runs(201, 0);
    // Tasks 1-150 end in their second run; 151 walks the list in its first.
    for (int id = 1; id <= 200; ++id)
        list.Add(new PlainTask(&log, id, [&, id] {
            ++runs[size_t(id)];
            if (id == 151 && runs[151] == 1) list.Run(0);
            return id > 150 || runs[size_t(id)] < 2;
        }));
    list.Run(0);
    std::vector<int> expected;
    for (int id = 1; id <= 151; ++id) expected.push_back(id);
    for (int id = 1; id <= 150; ++id) {
        expected.push_back(id);
        expected.push_back(-id);
    }
    for (int id = 151; id <= 200; ++id) expected.push_back(id);
    for (int id = 152; id <= 200; ++id) expected.push_back(id);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(list.Size(), 50u);
    list.DeleteAll();
}

TEST_F(TaskTest, DrawPassRunsOnlyMarkedAnimTasks) {
    TTaskList list;
    auto* marked = new StepTask;
    marked->SetRunInDrawPass(true);
    auto* unmarked = new StepTask;
    list.Add(marked);
    list.Add(unmarked);
    list.Run(1);
    EXPECT_EQ(marked->mSteps, 1);
    EXPECT_EQ(unmarked->mSteps, 0);
    marked->Unschedule();
    EXPECT_FALSE(marked->mRunInDrawPass);
}

}  // namespace
