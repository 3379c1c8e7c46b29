#pragma once
// A wait instruction for timed routines: keeps the routine waiting while its task has not
// completed. Success, fault and cancellation all count as completed, because the backend's clients
// only rely on the task having ended, not on how.
//
//     co_await YieldTask(sdk.CheckAndFixDependenciesAsync());

#include <utility>

#include "platform/engine.h"

namespace Halvane::Firebase {

template <class T>
struct YieldTask {
    engine::Task<T> Task;

    explicit YieldTask(engine::Task<T> task) : Task(std::move(task)) {}

    bool keepWaiting() const { return !Task.IsCompleted(); }

    bool await_ready() const { return !keepWaiting(); }
    // Polled once per frame by the engine's scheduler, like every other wait.
    void await_suspend(engine::Routine::Handle routine) const {
        engine::WaitUntil{[task = Task] { return task.IsCompleted(); }}.await_suspend(routine);
    }
    void await_resume() const noexcept {}
};

}  // namespace Halvane::Firebase
