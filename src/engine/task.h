#pragma once
// An asynchronous result that may complete on any thread, as the SDKs' tasks do. Completion is
// success (with a value), fault (with an error text) or cancellation; all three count as completed.
// Continuations run on the thread that completes the task (or at once on the caller's thread when
// the task has already completed): system code that must touch the engine posts to the main-thread
// runner from there.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

// The value type of tasks that carry no result.
using Nothing = std::monostate;

namespace detail {
template <class T>
struct TaskState {
    mutable std::mutex mutex;
    TaskStatus status = TaskStatus::Running;
    std::optional<T> value;
    std::string error;
    std::vector<std::function<void()>> continuations;
};
}  // namespace detail

template <class T>
class Task {
  public:
    Task() = default;  // a task that never completes

    TaskStatus Status() const {
        if (!state_) return TaskStatus::Running;
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The value of a succeeded task; empty otherwise.
    std::optional<T> Result() const {
        if (!state_) return std::nullopt;
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }
    // The error text of a faulted task; empty otherwise.
    std::string Error() const {
        if (!state_) return {};
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // Calls `continuation` once with this task when it completes; see the note at the top of the
    // file for the thread it runs on.
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        if (!state_) return;
        // Kept weakly: a stored continuation that held its own task would keep the task's state
        // alive for ever when the task never completes (its source dropped), and with it all that
        // the continuation holds. Whoever completes the task holds the state while it runs them.
        auto run = [weak = std::weak_ptr(state_), continuation = std::move(continuation)] {
            if (auto state = weak.lock()) continuation(Task(std::move(state)));
        };
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Running) {
                state_->continuations.push_back(std::move(run));
                return;
            }
        }
        run();
    }

  private:
    template <class U>
    friend class TaskSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The completing side of a Task. The first completion wins; later ones are ignored and return
// false.
template <class T>
class TaskSource {
  public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    bool SetResult(T value) {
        return Complete(TaskStatus::Succeeded, [&] { state_->value = std::move(value); });
    }
    bool SetError(std::string error) {
        return Complete(TaskStatus::Faulted, [&] { state_->error = std::move(error); });
    }
    bool SetCanceled() {
        return Complete(TaskStatus::Canceled, [] {});
    }

  private:
    template <class Fill>
    bool Complete(TaskStatus status, Fill fill) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            fill();
            state_->status = status;
            continuations.swap(state_->continuations);
        }
        for (auto& continuation : continuations) continuation();
        return true;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
