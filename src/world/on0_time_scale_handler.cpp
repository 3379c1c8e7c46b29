#include "world/on0_time_scale_handler.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <iterator>
#include <string>
#include <utility>

namespace Halvane::Quality {

namespace {
// Marks an entry of Run(action) as due long ago, so that it runs at the first frame step that
// sees it, ahead of any delay.
constexpr float kDueAtOnce = -10;
// A zero delay becomes this, which is likewise already past when the entry is first seen.
constexpr float kNoDelay = -1;
constexpr float kUnseen = -1;
// Positions a frame step may examine beyond twice those it started with: room for actions that
// queue an action or two of their own, which the step still reaches.
constexpr std::size_t kSparePositions = 64;

// A time that is not a number is never earlier than now, and an infinite one is never reached, so
// an entry with either would never run nor leave the queue. Its action may carry a reward, so it
// is not dropped: it runs at the next frame step, as if due at once. A finite delay is kept,
// however long: added to the clock's reading it stays finite, at worst a time never reached.
void AcceptTimes(TimeScaleHandlerData& entry) {
    const bool delayFinite = std::isfinite(entry.remainingTime);
    const bool dueFinite = entry.inisialTime == kUnseen || std::isfinite(entry.inisialTime);
    if (delayFinite && dueFinite) return;
    const float bad = delayFinite ? entry.inisialTime : entry.remainingTime;
    engine::LogError(std::string("On0TimeScaleHandler: a queued action's ") +
                     (delayFinite ? "due time" : "delay") + " is not a finite number (" +
                     std::to_string(bad) + "); it runs at the next frame step");
    entry.inisialTime = kUnseen;
    entry.remainingTime = kDueAtOnce;
}

void RunGuarded(const std::function<void()>& action) {
    // A failing action has already left the queue, so it is not tried again, and catching here
    // lets the rest of the queue run in this same frame step.
    try {
        action();
    } catch (const std::exception& error) {
        engine::LogError(std::string("On0TimeScaleHandler: a queued action failed: ") +
                         error.what());
    } catch (...) {
        engine::LogError("On0TimeScaleHandler: a queued action failed");
    }
}
}  // namespace

engine::Service<On0TimeScaleHandler> On0TimeScaleHandler::sInstance{"On0TimeScaleHandler",
                                                                    &On0TimeScaleHandler::SetUp};
engine::PerRun<bool> On0TimeScaleHandler::isSetUpDone{false};

TimeScaleHandlerData::TimeScaleHandlerData(float _waitBeforeAction, std::function<void()> _action)
    : remainingTime(_waitBeforeAction == 0 ? kNoDelay : _waitBeforeAction),
      action(std::move(_action)) {}

On0TimeScaleHandler* On0TimeScaleHandler::Instance() {
    return sInstance.GetOrCreate();
}

void On0TimeScaleHandler::OnCreated() {
    SetUp();
}

void On0TimeScaleHandler::SetUp() {
    sInstance.SetUp(*this, isSetUpDone.get());
}

void On0TimeScaleHandler::Run(std::function<void()> action) {
    TimeScaleHandlerData entry;
    entry.remainingTime = kDueAtOnce;
    entry.action = std::move(action);
    Run(std::move(entry));
}

void On0TimeScaleHandler::Run(float delay, std::function<void()> action) {
    Run(TimeScaleHandlerData(delay, std::move(action)));
}

void On0TimeScaleHandler::Run(TimeScaleHandlerData _runnable) {
    AcceptTimes(_runnable);
    // Only the thread running the frame step can see its own id here, and on it nothing else
    // touches `taken` while an action runs.
    if (steppingThread.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
        taken.push_back(std::move(_runnable));
        return;
    }
    std::lock_guard lock(runnablesLock);
    runnables.push_back(std::move(_runnable));
}

void On0TimeScaleHandler::Deactivate() {}

void On0TimeScaleHandler::OnFrame() {
    {
        std::lock_guard lock(runnablesLock);
        posted.swap(runnables);
    }
    if (taken.empty()) {
        taken.swap(posted);
    } else {
        taken.insert(taken.end(), std::make_move_iterator(posted.begin()),
                     std::make_move_iterator(posted.end()));
        posted.clear();
    }
    runableSize = static_cast<int>(taken.size());
    if (runableSize == 0) return;

    // An action may destroy the handler; the weak handle tells, without touching this object.
    const engine::Ref<On0TimeScaleHandler> self = ref<On0TimeScaleHandler>();
    const engine::Time& time = runtime().time();
    auto now = static_cast<float>(time.UnscaledTimeNow());
    steppingThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // The walk over the queue, in linear time: an entry that stays is moved down over those that
    // ran, and the gap is closed once at the end. When an entry has run, the one behind it has
    // moved into the freed position and is examined at the next step, as the runner has always
    // done. Entries queued by this step's actions join the end and are reached if the walk gets
    // there. An action that queues more than one action each time it runs would keep the walk
    // going for ever, so a step examines at most a bounded number of positions.
    const std::size_t lastPosition = 2 * static_cast<std::size_t>(runableSize) + kSparePositions;
    std::size_t kept = 0;
    bool movedIntoFreedPosition = false;
    for (updI = 0;
         updI < static_cast<int>(taken.size()) && static_cast<std::size_t>(updI) < lastPosition;
         ++updI) {
        TimeScaleHandlerData& entry = taken[static_cast<std::size_t>(updI)];
        const bool examined = !std::exchange(movedIntoFreedPosition, false);
        if (examined && entry.inisialTime == kUnseen) entry.inisialTime = now + entry.remainingTime;
        if (!examined || !(entry.inisialTime < now)) {
            if (&taken[kept] != &entry) taken[kept] = std::move(entry);
            ++kept;
            continue;
        }
        // Taken out before it runs, so that it is never run twice. The action is moved off the
        // handler too: it may outlive the handler's own storage.
        objUpd = std::move(entry);
        const std::function<void()> action = std::move(objUpd.action);
        objUpd = TimeScaleHandlerData();
        if (action && self) RunGuarded(action);
        if (!self) return;
        now = static_cast<float>(time.UnscaledTimeNow());
        movedIntoFreedPosition = true;
    }
    steppingThread.store(std::thread::id(), std::memory_order_relaxed);
    taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(kept),
                taken.begin() + static_cast<std::ptrdiff_t>(updI));
}

}  // namespace Halvane::Quality
