#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        LogError(std::string("A routine stopped on an error: ") + error.what());
    } catch (...) {
        LogError("A routine stopped on an unknown error");
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    if (!child) return false;
    parent.promise().scheduler->StartChild(child, parent);
    if (child.promise().status->done) return false;
    parent.promise().waitingFor = wait::Child{child.promise().status};
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->time();
    routine.promise().waitingFor = wait::ScaledUntil{time.frameCount(), time.time() + seconds};
}

void WaitRealSeconds::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->time();
    routine.promise().waitingFor =
        wait::RealUntil{time.frameCount(), time.RealTimeSinceStart() + seconds};
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().waitingFor = wait::Frame{routine.promise().scheduler->time().frameCount()};
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    routine.promise().waitingFor = wait::Condition{ready};
}

Scheduler::~Scheduler() {
    for (auto& entry : entries_) entry.handle.destroy();
}

RoutineHandle Scheduler::Start(Routine routine, const void* owner,
                               std::shared_ptr<const Liveness> ownerAlive) {
    auto handle = routine.Release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    auto status = handle.promise().status;
    entries_.push_back({handle, owner, std::move(ownerAlive)});
    Resume(entries_.size() - 1);
    return RoutineHandle(std::move(status));
}

void Scheduler::StartChild(Routine::Handle child, Routine::Handle parent) {
    child.promise().scheduler = this;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.handle == parent; });
    const void* owner = found != entries_.end() ? found->owner : nullptr;
    auto alive = found != entries_.end() ? found->ownerAlive : nullptr;
    entries_.push_back({child, owner, std::move(alive)});
    Resume(entries_.size() - 1);
}

void Scheduler::Resume(std::size_t index) {
    entries_[index].running = true;
    ++polling_;
    auto handle = entries_[index].handle;
    handle.promise().waitingFor = std::monostate{};
    handle.resume();
    --polling_;
    entries_[index].running = false;
}

void Scheduler::StopOwnedBy(const void* owner) {
    for (auto& entry : entries_) {
        if (entry.owner == owner) {
            entry.stopped = true;
            entry.handle.promise().status->done = true;
        }
    }
    Prune();
}

void Scheduler::Stop(const RoutineHandle& routine) {
    for (auto& entry : entries_) {
        if (entry.handle.promise().status == routine.status()) {
            entry.stopped = true;
            entry.handle.promise().status->done = true;
        }
    }
    Prune();
}

void Scheduler::CallAfter(double delay, std::function<void()> call, const void* owner,
                          std::shared_ptr<const Liveness> ownerAlive, double repeatEvery) {
    calls_.push_back({time_.time() + delay, repeatEvery, std::move(call), owner,
                      std::move(ownerAlive)});
}

void Scheduler::StopCallsOf(const void* owner) {
    for (auto& call : calls_) {
        if (call.owner == owner) call.stopped = true;
    }
}

bool Scheduler::IsReady(const WaitState& wait) const {
    struct Visitor {
        const Time& time;
        bool operator()(std::monostate) const { return false; }
        bool operator()(const wait::Frame& w) const { return time.frameCount() > w.afterFrame; }
        bool operator()(const wait::ScaledUntil& w) const {
            return time.frameCount() > w.afterFrame && time.time() >= w.time;
        }
        bool operator()(const wait::RealUntil& w) const {
            return time.frameCount() > w.afterFrame && time.RealTimeSinceStart() >= w.realTime;
        }
        bool operator()(const wait::Condition& w) const { return !w.ready || w.ready(); }
        bool operator()(const wait::Child& w) const { return w.child->done; }
    };
    return std::visit(Visitor{time_}, wait);
}

void Scheduler::Poll() {
    ++polling_;
    // Routines started while polling wait for the next frame's poll.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.stopped || entry.running || entry.handle.done()) continue;
        if (entry.ownerAlive && !entry.ownerAlive->alive) {
            entry.stopped = true;
            continue;
        }
        if (IsReady(entry.handle.promise().waitingFor)) Resume(i);
    }

    // Calls made while calling wait for the next frame too.
    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        if (calls_[i].stopped) continue;
        if (calls_[i].ownerAlive && !calls_[i].ownerAlive->alive) {
            calls_[i].stopped = true;
            continue;
        }
        if (time_.time() < calls_[i].due) continue;
        auto call = calls_[i].call;  // a copy: the call may queue more calls
        if (calls_[i].repeatEvery > 0) {
            calls_[i].due += calls_[i].repeatEvery;
        } else {
            calls_[i].stopped = true;
        }
        call();
    }
    --polling_;
    Prune();
}

void Scheduler::Prune() {
    if (polling_ > 0) return;
    std::erase_if(entries_, [](Entry& entry) {
        if (entry.running) return false;
        if (!entry.stopped && !entry.handle.done()) return false;
        entry.handle.destroy();
        return true;
    });
    std::erase_if(calls_, [](const Call& call) { return call.stopped; });
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.stopped && !e.handle.done();
    }));
}

}  // namespace engine
