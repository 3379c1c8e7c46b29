#include "engine/component.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace engine {

Component::~Component() {
    liveness_->alive = false;
}

Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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
    return runtime().scheduler().Start(std::move(routine), this, liveness_);
}

void Component::StopRoutine(const RoutineHandle& routine) {
    runtime().scheduler().Stop(routine);
}

void Component::StopAllRoutines() {
    runtime().scheduler().StopOwnedBy(this);
}

void Component::CallAfterScaled(double delay, std::function<void()> call, double repeatEvery) {
    runtime().scheduler().CallAfterScaled(delay, std::move(call), this, liveness_, repeatEvery);
}

void Component::CallAfterUnscaled(double delay, std::function<void()> call, double repeatEvery) {
    runtime().scheduler().CallAfterUnscaled(delay, std::move(call), this, liveness_, repeatEvery);
}

void Component::CancelCalls() {
    runtime().scheduler().StopCallsOf(this);
}

}  // namespace engine
