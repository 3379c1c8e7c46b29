#pragma once
// The one source of time for the engine and everything above it. Nothing reads the system clock
// directly: hosts hand the engine either the real monotonic clock or a virtual clock that tests and
// the simulator advance by hand, so that a whole session can play out faster than real time.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;

    // Seconds since the clock was made. Monotonic; safe to read from any thread.
    virtual double Now() const = 0;

    // Runs `work` on a worker thread (never the caller's) once Now() has reached `at` seconds.
    // Stand-ins use this for work that completes "later, elsewhere", such as an SDK's
    // asynchronous check, so that it also happens at a reproducible moment on a virtual clock.
    virtual void RunOnWorkerAt(double at, std::function<void()> work) = 0;
    // The same for a regular look that mostly finds nothing to do: once Now() has reached `at`,
    // `needed` is asked, and `work` runs on the worker only when it says yes. A virtual clock asks
    // on the thread that advances it, so that a look finding nothing costs no hand-over to its
    // worker (which costs more than most such looks); `needed` must be quick and safe on any
    // thread, and what it queues for a moment inside the advance runs in it too.
    virtual void RunOnWorkerAtIfNeeded(double at, std::function<bool()> needed,
                                       std::function<void()> work);

    // True for a clock that only moves when advanced by hand.
    virtual bool IsVirtual() const = 0;
};

namespace detail {
struct TimedWork {
    double at;
    unsigned long long order;  // keeps equal deadlines in the order they were queued
    std::function<void()> work;
    std::function<bool()> needed;  // asked before `work` is run; none: always run
    bool operator>(const TimedWork& other) const {
        return at != other.at ? at > other.at : order > other.order;
    }
};
using TimedWorkQueue =
    std::priority_queue<TimedWork, std::vector<TimedWork>, std::greater<TimedWork>>;
}  // namespace detail

// The process's monotonic clock. Work queued with RunOnWorkerAt runs on one worker thread of the
// clock's own; work still pending when the clock is destroyed is dropped.
class RealClock final : public Clock {
  public:
    RealClock();
    ~RealClock() override;
    RealClock(const RealClock&) = delete;
    RealClock& operator=(const RealClock&) = delete;

    double Now() const override;
    void RunOnWorkerAt(double at, std::function<void()> work) override;
    bool IsVirtual() const override { return false; }

  private:
    void WorkerLoop();

    long long startNanoseconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    detail::TimedWorkQueue pending_;
    unsigned long long nextOrder_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

// A clock that stands still until advanced. Advancing runs the work that has come due in the order
// of its moments, each on the clock's worker thread with the clock reading that moment, and waits
// for it (and for its captures to be released there), so a run on this clock is the same every
// time. Work queued with RunOnWorkerAtIfNeeded is first asked about on the advancing thread, and
// when not needed, released there. Advance from one thread only.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(double start = 0.0) : now_(start) {}
    ~VirtualClock() override;

    double Now() const override { return now_.load(); }
    void RunOnWorkerAt(double at, std::function<void()> work) override;
    void RunOnWorkerAtIfNeeded(double at, std::function<bool()> needed,
                               std::function<void()> work) override;
    bool IsVirtual() const override { return true; }

    // Moves the clock forward by `seconds` (negative values are ignored).
    void Advance(double seconds);
    void AdvanceTo(double time);

  private:
    // Runs `work` on the worker, started at the first work, and returns once it has ended: one
    // thread for the clock's life, as a thread per piece of work cost more than most work.
    void RunOnWorkerAndWait(std::function<void()> work);
    void WorkerLoop();

    std::atomic<double> now_;
    std::mutex mutex_;
    detail::TimedWorkQueue pending_;
    // The moment of the earliest work queued, set under the lock: an advance that comes short of
    // it, as most frames do, needs no lock.
    std::atomic<double> nextDue_{std::numeric_limits<double>::infinity()};
    unsigned long long nextOrder_ = 0;

    std::mutex handOverMutex_;
    std::condition_variable handOver_;
    std::function<void()> handed_;  // the work the worker is to run, while `busy_`
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
