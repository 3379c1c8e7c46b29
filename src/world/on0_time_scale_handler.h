#pragma once
// The main-thread action runner. Work that must happen later, or that arrives on an SDK's worker
// thread, is queued here and run on the main thread by the frame step, timed in real time so that
// it still runs while the game's time scale is 0 (a paused game, a full-screen ad).

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine.h"

namespace Halvane::Quality {

// One queued action.
struct TimeScaleHandlerData {
    // -1 until the frame step first sees the entry; then the real time at which it is due.
    float inisialTime = -1;
    // Delay in seconds, or a negative marker meaning due at once.
    float remainingTime = 0;
    // Work to run once; cleared after it has run.
    std::function<void()> action;

    TimeScaleHandlerData() = default;
    // A delay of 0 becomes -1, so that the entry is already due when it is first seen.
    TimeScaleHandlerData(float _waitBeforeAction, std::function<void()> _action);
};

class On0TimeScaleHandler : public engine::Component {
  public:
    // The process's handler, found in the loaded scenes or made on an object of its own name. The
    // first call must come from the main thread, because finding and making use the engine; once
    // the handler exists, any thread may call it, as it then only reads the known handler.
    static On0TimeScaleHandler* Instance();

    // Runs `action` at the next frame step. Safe from any thread.
    void Run(std::function<void()> action);
    // Runs `action` once `delay` seconds of real time have passed. Safe from any thread. A delay
    // that is not a finite number is logged as an error and the action runs at the next frame
    // step, as if due at once.
    void Run(float delay, std::function<void()> action);
    // Queues the entry as it is, with the same check of its delay and of a due time set on it.
    // Safe from any thread.
    void Run(TimeScaleHandlerData _runnable);

    // Kept for callers that switch the runner off; the runner never stops.
    void Deactivate();

  protected:
    // The creation step.
    void OnCreated() override;
    // The frame step: runs whatever the time scale, since OnFrame is not scaled. It takes what
    // was queued out of the shared list, then examines the entries in queue order outside the
    // lock: an entry first seen gets its due time, a due one runs and leaves the queue, and the
    // entry that moves into the position it freed is examined at the next step (so of two
    // entries due together, the first runs now and the second at the next step). Entries queued
    // by its actions join the end and are examined in the same step if the walk reaches them.
    // Its cost is linear in the entries it examines.
    void OnFrame() override;

  private:
    void SetUp();

    static engine::Service<On0TimeScaleHandler> sInstance;
    // Once per run, not per handler: a handler made after the first one was destroyed is found
    // and used, but neither becomes the known handler nor is kept across loads.
    static engine::PerRun<bool> isSetUpDone;

    // Entries queued since the last frame step, shared between the threads that queue and the
    // main thread; every access holds the lock, and the frame step only swaps the list out, so
    // that a poster never waits for more than an append.
    std::mutex runnablesLock;
    std::vector<TimeScaleHandlerData> runnables;

    // Main thread only. The entries the frame step has taken from `runnables` and that have not
    // run yet, in queue order (the queue is these, then `runnables`), and the emptied list
    // swapped in for `runnables`, which keeps its capacity for the next swap.
    std::vector<TimeScaleHandlerData> taken;
    std::vector<TimeScaleHandlerData> posted;
    // The thread running the frame step while it runs, else none: an action queueing more work
    // adds it straight to `taken`, where the same step reaches it. Read by every poster.
    std::atomic<std::thread::id> steppingThread{};

    // Iteration state of the frame step.
    int updI = 0;         // the next entry of `taken` to examine
    int runableSize = 0;  // entries at the step's start, which bound the positions it examines
    TimeScaleHandlerData objUpd;  // the due entry, taken out of the list while its action runs
};

}  // namespace Halvane::Quality
