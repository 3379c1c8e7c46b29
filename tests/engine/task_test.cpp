#include "engine/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(TaskTest, ContinuationsRunOnceWithTheCompletedTaskWhetherAddedBeforeOrAfter) {
    engine::TaskSource<int> source;
    const engine::Task<int> task = source.GetTask();
    std::vector<std::string> calls;
    task.ContinueWith([&](const engine::Task<int>& done) {
        calls.push_back("before " + std::to_string(done.Result().value_or(-1)));
    });
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(source.SetResult(7));
    EXPECT_FALSE(source.SetError("late"));  // the first completion wins
    task.ContinueWith([&](const engine::Task<int>& done) {
        calls.push_back("after " + std::to_string(done.Result().value_or(-1)));
    });

    EXPECT_EQ(calls, (std::vector<std::string>{"before 7", "after 7"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Error(), "");
}

// A task whose source is dropped never completes; its waiting continuation, and what that holds,
// must then go with the last handle instead of keeping each other alive.
TEST(TaskTest, AContinuationOfATaskThatNeverCompletesIsReleasedWithTheTask) {
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = held;
    bool called = false;
    {
        engine::Task<int> task;
        {
            engine::TaskSource<int> source;
            task = source.GetTask();
        }
        task.ContinueWith(
            [held = std::move(held), &called](const engine::Task<int>&) { called = true; });
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(called);
}

}  // namespace
