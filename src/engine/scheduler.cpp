/*
 * Drives coroutines and delayed calls from Poll(). A routine runs inside Start() up to its first
 * wait; each awaiter leaves a wait state in the promise, and Poll() resumes the routines whose
 * state IsReady() accepts, then makes the calls that have come due. An awaited routine gets an
 * entry of its own, linked to the awaiting one by status. Since the code run here may start or
 * stop other work, stopping marks entries, and Prune() removes them once nothing is being polled
 * or resumed.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log.h"

namespace engine {

// Rethrows the exception in flight to learn its type. As nothing leaves this function, the error
// ends this routine alone, and a routine awaiting it goes on as after a normal end.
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
    // Stopped while the child ran (say, the child deactivated their object): never resume.
    if (parent.promise().status->done) return true;
    // The child ended inside StartChild(). Resume() could not wake the parent then, as the parent
    // was still marked running, so returning false lets it continue from here.
    if (child.promise().status->done) return false;
    parent.promise().waitingFor = wait::Child{child.promise().status};
    return true;
}

// The frame number is kept beside the due time so that even a wait of 0 seconds ends in a later
// frame: begun in frame 10 at time 2.0, a wait of 0.5 needs frame 11 or later and a time of at
// least 2.5.
void WaitScaledSeconds::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->time();
    routine.promise().waitingFor = wait::ScaledUntil{time.frameCount(), time.time() + seconds};
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle routine) const {
    const Time& time = routine.promise().scheduler->time();
    routine.promise().waitingFor =
        wait::UnscaledUntil{time.frameCount(), time.UnscaledTimeNow() + seconds};
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    routine.promise().waitingFor = wait::Frame{routine.promise().scheduler->time().frameCount()};
}

// An empty condition counts as holding. The test may itself stop the routine, which must then stay
// suspended even when the condition holds.
bool WaitUntil::await_suspend(Routine::Handle routine) {
    const bool holds = !ready || ready();
    // Recorded even when it holds, for awaitables that wrap this one and suspend regardless:
    // those then resume at the next poll.
    routine.promise().waitingFor = wait::Condition{std::move(ready)};
    const bool stopped = routine.promise().status->done;
    return stopped || !holds;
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
    entries_.push_back({handle, owner, std::move(ownerAlive), nullptr});
    Resume(entries_.size() - 1);
    return RoutineHandle(std::move(status));
}

void Scheduler::StartChild(Routine::Handle child, Routine::Handle parent) {
    child.promise().scheduler = this;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.handle == parent; });
    // The child takes over the parent's owner, so stopping by owner reaches it too. Both fields
    // are copied before push_back, which can invalidate `found`.
    Entry entry{child, nullptr, nullptr, parent.promise().status};
    if (found != entries_.end()) {
        entry.owner = found->owner;
        entry.ownerAlive = found->ownerAlive;
    }
    entries_.push_back(std::move(entry));
    Resume(entries_.size() - 1);
}

// Takes an index because the resumed routine may grow the list. Raising polling_ keeps Prune()
// from shifting entries or destroying the running coroutine meanwhile.
void Scheduler::Resume(std::size_t index) {
    const auto handle = entries_[index].handle;
    entries_[index].running = true;
    ++polling_;
    // With the old wait cleared, a routine that suspends without recording a new one is never
    // ready for Poll().
    handle.promise().waitingFor = std::monostate{};
    handle.resume();
    --polling_;
    // Read again: the routine may have started others and moved the list.
    Entry& entry = entries_[index];
    entry.running = false;
    // A stopped child does not wake its parent here; the parent finds the child's status done at a
    // later poll.
    if (!handle.done() || entry.stopped || !entry.parent) return;
    // The awaiting routine goes on at once, as if the awaited one's code were its own. It was
    // started earlier, so it sits earlier in the list.
    const auto parent = entry.parent;
    for (std::size_t i = index; i-- > 0;) {
        Entry& candidate = entries_[i];
        if (candidate.handle.promise().status != parent) continue;
        if (!candidate.stopped && !candidate.running &&
            std::holds_alternative<wait::Child>(candidate.handle.promise().waitingFor)) {
            Resume(i);
        }
        return;
    }
}

void Scheduler::MarkStopped(Entry& entry) {
    entry.stopped = true;
    entry.handle.promise().status->done = true;
}

void Scheduler::StopOwnedBy(const void* owner) {
    // A routine comes after the one awaiting it, so one pass also stops awaited routines.
    for (auto& entry : entries_) {
        // With A awaiting B and B awaiting C, stopping A sets its status done, which marks B,
        // whose status then marks C.
        if (entry.owner == owner || (entry.parent && entry.parent->done)) MarkStopped(entry);
    }
    Prune();
}

void Scheduler::Stop(const RoutineHandle& routine) {
    if (!routine.status()) return;
    for (auto& entry : entries_) {
        if (entry.handle.promise().status == routine.status() ||
            (entry.parent && entry.parent->done)) {
            MarkStopped(entry);
        }
    }
    Prune();
}

void Scheduler::CallAfterScaled(double delay, std::function<void()> call, const void* owner,
                                std::shared_ptr<const Liveness> ownerAlive, double repeatEvery) {
    calls_.push_back({CallClock::Scaled, time_.time() + delay, repeatEvery, std::move(call), owner,
                      std::move(ownerAlive)});
}

void Scheduler::CallAfterUnscaled(double delay, std::function<void()> call, const void* owner,
                                  std::shared_ptr<const Liveness> ownerAlive, double repeatEvery) {
    calls_.push_back({CallClock::Unscaled, time_.unscaledTime() + delay, repeatEvery,
                      std::move(call), owner, std::move(ownerAlive)});
}

double Scheduler::Now(CallClock clock) const {
    return clock == CallClock::Scaled ? time_.time() : time_.unscaledTime();
}

// Only marks, as this may run inside a call while Poll() is indexing the list; Poll() skips marked
// calls until Prune() erases them.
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
        bool operator()(const wait::UnscaledUntil& w) const {
            return time.frameCount() > w.afterFrame && time.UnscaledTimeNow() >= w.unscaledTime;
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
        if (Now(calls_[i].clock) < calls_[i].due) continue;
        const bool repeats = calls_[i].repeatEvery > 0;
        if (repeats) {
            // Counted from the due time, not from now, so lateness does not add up. Due at 1.0 and
            // repeating every 0.5, a call first polled at 2.2 is made once and becomes due at 1.5;
            // later polls catch up one call at a time.
            calls_[i].due += calls_[i].repeatEvery;
        } else {
            calls_[i].stopped = true;
        }
        // Moved out, not copied (a copy may allocate), and indexed afresh: the call may queue
        // more calls and move the list.
        auto call = std::move(calls_[i].call);
        call();
        if (repeats && !calls_[i].stopped) calls_[i].call = std::move(call);
    }
    --polling_;
    Prune();
}

void Scheduler::Prune() {
    // Erasing now would shift the indices that Poll() and Resume() are holding.
    if (polling_ > 0) return;
    std::erase_if(entries_, [](Entry& entry) {
        if (entry.running) return false;
        if (!entry.stopped && !entry.handle.done()) return false;
        entry.handle.destroy();
        return true;
    });
    std::erase_if(calls_, [](const Call& call) { return call.stopped; });
}

// Finished and stopped entries can stay listed until the next Prune(), so they are left out of the
// count.
std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return !e.stopped && !e.handle.done(); }));
}

}  // namespace engine
