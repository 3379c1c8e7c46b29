#include "engine/clock.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace engine {

namespace {
long long MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void Clock::RunOnWorkerAtIfNeeded(double at, std::function<bool()> needed,
                                  std::function<void()> work) {
    RunOnWorkerAt(at, [needed = std::move(needed), work = std::move(work)] {
        if (needed()) work();
    });
}

RealClock::RealClock() : startNanoseconds_(MonotonicNanoseconds()) {
    worker_ = std::thread([this] { WorkerLoop(); });
}

RealClock::~RealClock() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

double RealClock::Now() const {
    return static_cast<double>(MonotonicNanoseconds() - startNanoseconds_) * 1e-9;
}

void RealClock::RunOnWorkerAt(double at, std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        pending_.push({at, nextOrder_++, std::move(work), {}});
    }
    wake_.notify_all();
}

void RealClock::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double wait = pending_.top().at - Now();
        if (wait > 0) {
            // Capped, since a far deadline would overflow the wait's own clock; waking early only
            // loops round.
            wake_.wait_for(lock, std::chrono::duration<double>(std::min(wait, 60.0)));
            continue;
        }
        auto work = std::move(const_cast<detail::TimedWork&>(pending_.top()).work);
        pending_.pop();
        lock.unlock();
        work();
        lock.lock();
    }
}

void VirtualClock::RunOnWorkerAt(double at, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push({at, nextOrder_++, std::move(work), {}});
    nextDue_.store(pending_.top().at);
}

void VirtualClock::RunOnWorkerAtIfNeeded(double at, std::function<bool()> needed,
                                         std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push({at, nextOrder_++, std::move(work), std::move(needed)});
    nextDue_.store(pending_.top().at);
}

void VirtualClock::Advance(double seconds) {
    if (seconds > 0) AdvanceTo(now_.load() + seconds);
}

void VirtualClock::AdvanceTo(double time) {
    if (time < now_.load()) return;
    for (;;) {
        // Work queued from the worker is in the queue, and its moment here, before the worker
        // hands back; work queued meanwhile from elsewhere is as late as it would be with the lock.
        if (nextDue_.load() > time) break;
        std::function<void()> work;
        std::function<bool()> needed;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty() || pending_.top().at > time) break;
            // The clock stops at each piece of work's moment, so that the work reads the time it
            // was due at, and work it queues for a moment before `time` runs in this call too.
            if (pending_.top().at > now_.load()) now_.store(pending_.top().at);
            auto& due = const_cast<detail::TimedWork&>(pending_.top());
            work = std::move(due.work);
            needed = std::move(due.needed);
            pending_.pop();
            nextDue_.store(pending_.empty() ? std::numeric_limits<double>::infinity()
                                            : pending_.top().at);
        }
        // Asked here, outside the lock, so that it may queue work of its own.
        if (needed && !needed()) continue;
        RunOnWorkerAndWait(std::move(work));
    }
    now_.store(time);
}

VirtualClock::~VirtualClock() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(handOverMutex_);
        stopping_ = true;
    }
    handOver_.notify_all();
    worker_.join();
}

void VirtualClock::RunOnWorkerAndWait(std::function<void()> work) {
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    std::unique_lock lock(handOverMutex_);
    handed_ = std::move(work);
    busy_ = true;
    handOver_.notify_all();
    handOver_.wait(lock, [this] { return !busy_; });
}

void VirtualClock::WorkerLoop() {
    std::unique_lock lock(handOverMutex_);
    for (;;) {
        handOver_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) return;
        std::function<void()> work = std::move(handed_);
        handed_ = nullptr;
        lock.unlock();
        work();
        work = nullptr;  // what the work holds is released here, before the advance goes on
        lock.lock();
        busy_ = false;
        handOver_.notify_all();
    }
}

}  // namespace engine
