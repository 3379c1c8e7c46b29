// Work that happens on other threads: the clocks' workers, and a routine waiting for a task that
// another thread completes. Run by the thread-sanitizer build.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;

// Longest wait before a test fails instead of hanging on work that never runs; a passing run goes
// on as soon as its future is ready.
constexpr auto kPatience = std::chrono::seconds(10);

TEST(RealClockThreadsTest, RunsWorkOnAnotherThreadNotBeforeItsMoment) {
    engine::RealClock clock;
    const double at = clock.Now() + 0.05;
    std::promise<std::pair<std::thread::id, double>> ran;
    auto result = ran.get_future();
    clock.RunOnWorkerAt(at, [&] { ran.set_value({std::this_thread::get_id(), clock.Now()}); });
    ASSERT_EQ(result.wait_for(kPatience), std::future_status::ready);
    const auto [thread, when] = result.get();
    EXPECT_NE(thread, std::this_thread::get_id());
    // Lateness is not checked, since a busy machine may run the work well after its moment.
    EXPECT_GE(when, at);
}

// Queued as 3, 1, 2 for 60, 20 and 40 ms ahead, so a clock that kept the order of queuing would
// fail.
TEST(RealClockThreadsTest, RunsWorkInTheOrderOfItsMoments) {
    engine::RealClock clock;
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> last;
    const double now = clock.Now();
    clock.RunOnWorkerAt(now + 0.06, [&] {
        {
            std::lock_guard lock(mutex);
            order.push_back(3);
        }
        last.set_value();
    });
    clock.RunOnWorkerAt(now + 0.02, [&] {
        std::lock_guard lock(mutex);
        order.push_back(1);
    });
    clock.RunOnWorkerAt(now + 0.04, [&] {
        std::lock_guard lock(mutex);
        order.push_back(2);
    });
    ASSERT_EQ(last.get_future().wait_for(kPatience), std::future_status::ready);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RealClockThreadsTest, DropsPendingWorkWhenDestroyed) {
    bool ran = false;
    {
        engine::RealClock clock;
        // An hour ahead, so it cannot come due here, and a destructor that waited for it would
        // stall the test.
        clock.RunOnWorkerAt(clock.Now() + 3600, [&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(VirtualClockThreadsTest, AdvancingRunsDueWorkOnAnotherThreadAtItsMoment) {
    engine::VirtualClock clock;
    // Written on the worker without a lock: the test reads it after AdvanceTo returns, which must
    // therefore have waited for the due work.
    std::vector<double> seen;
    std::thread::id worker;
    clock.RunOnWorkerAt(1.0, [&] {
        worker = std::this_thread::get_id();
        seen.push_back(clock.Now());
        // Queued by due work for a moment still inside the advance: it runs in it too.
        clock.RunOnWorkerAt(clock.Now() + 1.0, [&] { seen.push_back(clock.Now()); });
    });
    clock.RunOnWorkerAt(9.0, [&] { seen.push_back(clock.Now()); });
    // Work at 1.0 queues more for 2.0, which is within 5.0 and runs; the work at 9.0 is still
    // pending when the clock goes.
    clock.AdvanceTo(5.0);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(seen, (std::vector<double>{1.0, 2.0}));
    EXPECT_DOUBLE_EQ(clock.Now(), 5.0);
}

TEST(VirtualClockThreadsTest, ALookIsAskedAboutOnTheAdvancingThreadAndHandedOverOnlyWhenNeeded) {
    for (const bool needed : {true, false}) {
        SCOPED_TRACE(needed ? "needed" : "not needed");
        engine::VirtualClock clock;
        std::vector<double> seen;
        std::thread::id asker, worker;
        bool ran = false;
        // The first callable answers whether the second is needed. It queues its own work for 2.0
        // in either case, so the moments seen are 1.0 and 2.0 even when the second is left out.
        clock.RunOnWorkerAtIfNeeded(
            1.0,
            [&] {
                asker = std::this_thread::get_id();
                seen.push_back(clock.Now());
                // Queued by the question for a moment inside the advance: it runs in it too.
                clock.RunOnWorkerAt(clock.Now() + 1.0, [&] { seen.push_back(clock.Now()); });
                return needed;
            },
            [&] {
                worker = std::this_thread::get_id();
                ran = true;
            });
        clock.AdvanceTo(5.0);
        EXPECT_EQ(asker, std::this_thread::get_id());
        EXPECT_EQ(ran, needed);
        // With no hand-over the worker id keeps its default, which matches no running thread, so
        // comparing it would prove nothing.
        if (needed) {
            EXPECT_NE(worker, std::this_thread::get_id());
        }
        EXPECT_EQ(seen, (std::vector<double>{1.0, 2.0}));
    }
}

TEST(RealClockThreadsTest, RunsALookOnlyWhenNeeded) {
    engine::RealClock clock;
    std::mutex mutex;
    std::vector<int> ran;
    std::promise<void> last;
    const double now = clock.Now();
    // The declined look comes due first, so a wrong hand-over would show as a 1 before the 2 that
    // ends the wait.
    clock.RunOnWorkerAtIfNeeded(
        now + 0.01, [] { return false; },
        [&] {
            std::lock_guard lock(mutex);
            ran.push_back(1);
        });
    clock.RunOnWorkerAtIfNeeded(
        now + 0.02, [] { return true; },
        [&] {
            {
                std::lock_guard lock(mutex);
                ran.push_back(2);
            }
            last.set_value();
        });
    ASSERT_EQ(last.get_future().wait_for(kPatience), std::future_status::ready);
    std::lock_guard lock(mutex);
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

// The task is taken by value because the coroutine keeps its own copy while suspended; result and
// frame are pointers, so what they point at must outlive the routine. A task without a value
// writes -1.
engine::Routine AwaitTask(engine::Task<int> task, int* result, long long* frame,
                          const engine::Time* time) {
    co_await engine::WaitForTask(task);
    *result = task.Result().value_or(-1);
    *frame = time->frameCount();
}

using TaskRoutineThreadsTest = EngineTest;

TEST_F(TaskRoutineThreadsTest, ARoutineResumesAfterAnotherThreadCompletesItsTask) {
    engine::TaskSource<int> source;
    int result = 0;
    long long frame = 0;
    Record("a").StartRoutine(AwaitTask(source.GetTask(), &result, &frame, &runtime().time()));
    Step(2);
    EXPECT_EQ(frame, 0);
    // Joining puts the completion before the next frame for certain: frames 1 and 2 leave the
    // routine waiting, frame 3 resumes it.
    std::thread([&] { source.SetResult(42); }).join();
    Step();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(frame, 3);
}

TEST_F(TaskRoutineThreadsTest, WorkTimedOnTheVirtualClockCompletesATaskAtItsMoment) {
    engine::TaskSource<int> source;
    int result = 0;
    long long frame = 0;
    clock().RunOnWorkerAt(0.25, [&] { source.SetResult(7); });
    Record("a").StartRoutine(AwaitTask(source.GetTask(), &result, &frame, &runtime().time()));
    // At 1/32 s a frame, 0.25 s is reached by frame 8; the eight further steps would let a late
    // resumption show its own number.
    Step(16);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(frame, 8) << "the first frame that starts at or after 0.25 s";
}

}  // namespace
