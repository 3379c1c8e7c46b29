#include "world/on0_time_scale_handler.h"

#include <exception>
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
    std::lock_guard lock(runnablesLock);
    runnables.push_back(std::move(_runnable));
}

void On0TimeScaleHandler::Deactivate() {}

void On0TimeScaleHandler::OnFrame() {
    {
        std::lock_guard lock(runnablesLock);
        runableSize = static_cast<int>(runnables.size());
    }
    if (runableSize == 0) return;

    // An action may destroy the handler; the weak handle tells, without touching this object.
    const engine::Ref<On0TimeScaleHandler> self = ref<On0TimeScaleHandler>();
    const engine::Time& time = runtime().time();
    for (updI = 0; updI < runableSize; ++updI) {
        {
            std::lock_guard lock(runnablesLock);
            if (updI >= static_cast<int>(runnables.size())) break;
            TimeScaleHandlerData& entry = runnables[static_cast<std::size_t>(updI)];
            const auto now = static_cast<float>(time.UnscaledTimeNow());
            if (entry.inisialTime == kUnseen) entry.inisialTime = now + entry.remainingTime;
            if (!(entry.inisialTime < now)) continue;
            // Taken out before it runs, so that the action runs outside the lock (it may queue
            // more work) and is never run twice.
            objUpd = std::move(entry);
            runnables.erase(runnables.begin() + updI);
        }
        // The action is moved off the handler first: it may outlive the handler's own storage.
        const std::function<void()> action = std::move(objUpd.action);
        objUpd = TimeScaleHandlerData();
        if (action && self) RunGuarded(action);
        if (!self) return;
        // Re-read after the action, so that entries it queued are examined in this step when the
        // loop has not yet passed their position. The entry that moved into the freed position is
        // skipped by the increment and waits for the next step.
        std::lock_guard lock(runnablesLock);
        runableSize = static_cast<int>(runnables.size());
    }
}

}  // namespace Halvane::Quality
