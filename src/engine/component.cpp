/*
 * Links a component to the runtime that drives it: changes of the enabled flag go to the runtime,
 * routines and delayed calls to its scheduler. Work is handed over with the component as owner and
 * its shared liveness, and the stop methods name the same owner. Starting a routine needs an
 * active object, while asking for a delayed call does not.
 */
#include "engine/component.h"

#include <atomic>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime_internal.h"

namespace engine {

std::size_t detail::NewLookupSlot() {
    static std::atomic<std::size_t> slots{0};
    // Relaxed order is enough, as callers need only distinct numbers and the add is atomic.
    return slots.fetch_add(1, std::memory_order_relaxed);
}

Component::~Component() {
    MarkDead();
}

Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::NotUsedIn(Pass pass) {
    passesNotUsed_ |= pass;
    // Taken off with the others like it once the pass is over: one by one they would each move
    // the rest of the list, and the first frame of a scene meets thousands.
    runtime().passesToPrune_ |= pass;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation, or on an inactive object, just the flag changes and the runtime is not
    // told.
    if (!created_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        runtime().EnableComponent(*this);
    } else {
        runtime().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->activeInHierarchy()) {
        LogError("Routine couldn't be started because the object '" + object_->name() +
                 "' is inactive");
        return {};
    }
    // Set before Start, because the routine runs at once up to its first wait: the flag must
    // already be up if that stretch disables or destroys the component.
    mayHaveScheduled_ = true;
    return RuntimeInternals::scheduler(runtime()).Start(std::move(routine), this,
                                                        liveness_.Shared());
}

void Component::StopRoutine(const RoutineHandle& routine) {
    RuntimeInternals::scheduler(runtime()).Stop(routine);
}

void Component::StopAllRoutines() {
    RuntimeInternals::scheduler(runtime()).StopOwnedBy(this);
}

void Component::CallAfterScaled(double delay, std::function<void()> call, double repeatEvery) {
    mayHaveScheduled_ = true;
    RuntimeInternals::scheduler(runtime()).CallAfterScaled(delay, std::move(call), this,
                                                           liveness_.Shared(), repeatEvery);
}

void Component::CallAfterUnscaled(double delay, std::function<void()> call, double repeatEvery) {
    mayHaveScheduled_ = true;
    RuntimeInternals::scheduler(runtime()).CallAfterUnscaled(delay, std::move(call), this,
                                                             liveness_.Shared(), repeatEvery);
}

void Component::CancelCalls() {
    RuntimeInternals::scheduler(runtime()).StopCallsOf(this);
}

}  // namespace engine
