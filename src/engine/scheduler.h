#pragma once
// Runs timed routines and delayed calls for the runtime. Private to the engine: components use
// Component::StartRoutine, CallAfterScaled and friends.

#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    const Time& time() const { return time_; }

    // Runs the routine at once up to its first wait. `owner` identifies what stops it;
    // `ownerAlive` tells whether the owner still exists.
    RoutineHandle Start(Routine routine, const void* owner,
                        std::shared_ptr<const Liveness> ownerAlive);
    // Starts a routine awaited by another; it shares the waiting routine's owner, and the waiting
    // routine resumes as soon as it ends, in the same poll.
    void StartChild(Routine::Handle child, Routine::Handle parent);

    // Stopped routines never resume; a routine is stopped with the routine it is awaiting.
    void StopOwnedBy(const void* owner);
    void Stop(const RoutineHandle& routine);

    // Calls `call` after `delay` seconds on the named clock, then every `repeatEvery` seconds of
    // it when that is positive. Scaled calls never come due while the time scale is 0; unscaled
    // ones do. Owned calls end with StopCallsOf(owner) or when the owner is gone.
    void CallAfterScaled(double delay, std::function<void()> call, const void* owner,
                         std::shared_ptr<const Liveness> ownerAlive, double repeatEvery = 0);
    void CallAfterUnscaled(double delay, std::function<void()> call, const void* owner,
                           std::shared_ptr<const Liveness> ownerAlive, double repeatEvery = 0);
    void StopCallsOf(const void* owner);

    // Once per frame, after the every-frame callbacks: resumes the routines whose wait is over
    // and makes the delayed calls that have come due.
    void Poll();

    std::size_t RoutineCount() const;

  private:
    struct Entry {
        Routine::Handle handle;
        const void* owner;
        std::shared_ptr<const Liveness> ownerAlive;
        // The routine awaiting this one, if any, known by its status: a handle's address may be
        // reused once its routine is gone, a status stays unique while it is held.
        std::shared_ptr<const RoutineStatus> parent;
        bool stopped = false;
        bool running = false;
    };
    enum class CallClock { Scaled, Unscaled };
    struct Call {
        CallClock clock;
        double due;  // on the call's clock
        double repeatEvery;
        std::function<void()> call;
        const void* owner;
        std::shared_ptr<const Liveness> ownerAlive;
        bool stopped = false;
    };

    bool IsReady(const WaitState& wait) const;
    double Now(CallClock clock) const;
    void Resume(std::size_t index);
    void MarkStopped(Entry& entry);
    void Prune();

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    int polling_ = 0;
};

}  // namespace engine
