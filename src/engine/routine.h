#pragma once
// Timed routines: C++20 coroutines started on a component, e.g.
//
//     engine::Routine Loading::Fill() {
//         co_await engine::WaitScaledSeconds(1.0);    // scaled game time; never ends at time scale
//         0 co_await engine::WaitUnscaledSeconds(2.0);  // unscaled time, passes while the game is
//         frozen co_await engine::NextFrame(); co_await engine::WaitUntil([this] { return ready;
//         }); co_await engine::WaitForTask(task); co_await Child();                       //
//         another routine, to its end
//     }
//     StartRoutine(Fill());
//
// A started routine runs at once up to its first wait. Waits are polled once per frame, after the
// every-frame callbacks. A routine stops when its component is destroyed or its object is
// deactivated (not when the component is merely disabled); a stopped routine never resumes, and
// one that stops itself that way runs on only to its next wait. A routine that awaits another
// goes on in the same poll in which the awaited one ends.

#include <coroutine>
#include <functional>
#include <memory>
#include <variant>

#include "engine/task.h"

namespace engine {

class Scheduler;

// Shared between a routine and those who wait for it.
struct RoutineStatus {
    bool done = false;
};

// What a suspended routine is waiting for.
namespace wait {
struct Frame {
    long long afterFrame;  // resumes in the first poll of a later frame
};
struct ScaledUntil {
    long long afterFrame;
    double time;  // game time to reach
};
struct UnscaledUntil {
    long long afterFrame;
    double unscaledTime;  // unscaled seconds since start to reach
};
struct Condition {
    std::function<bool()> ready;
};
struct Child {
    std::shared_ptr<const RoutineStatus> child;
};
}  // namespace wait
using WaitState = std::variant<std::monostate, wait::Frame, wait::ScaledUntil, wait::UnscaledUntil,
                               wait::Condition, wait::Child>;

class Routine {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;  // set when the routine is started
        WaitState waitingFor;
        std::shared_ptr<RoutineStatus> status = std::make_shared<RoutineStatus>();

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            status->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to whoever runs it.
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine runs it to its end as part of the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A started routine, as seen by its starter.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineStatus> status) : status_(std::move(status)) {}
    // True once the routine has run to its end or was never started; a stopped routine is done.
    bool IsDone() const { return !status_ || status_->done; }
    const std::shared_ptr<RoutineStatus>& status() const { return status_; }

  private:
    std::shared_ptr<RoutineStatus> status_;
};

// The awaitable waits. Each records itself on the routine's promise; the scheduler polls it.
struct WaitScaledSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitUnscaledSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Goes on without waiting a frame when the condition already holds; otherwise checks it at every
// poll.
struct WaitUntil {
    std::function<bool()> ready;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
};

// Waits until the task has completed in any way (success, fault or cancellation).
template <class T>
WaitUntil WaitForTask(Task<T> task) {
    return WaitUntil{[task = std::move(task)] { return task.IsCompleted(); }};
}

}  // namespace engine
