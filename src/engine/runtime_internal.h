// Private to the engine: the system reaches the runtime through platform/engine.h, never this.
#pragma once
// What engine code reaches inside the runtime and the system must not: the scheduler behind
// Component's routines and delayed calls, and the physics world behind colliders and queries.
// The engine's own tests may include it to look at them.

#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/spatial/physics_world.h"

namespace engine {

struct RuntimeInternals {
    static Scheduler& scheduler(Runtime& runtime) { return runtime.scheduler_; }
    static PhysicsWorld& physicsWorld(Runtime& runtime) { return *runtime.physics_; }
    // The components the every-frame pass and the app-pause change call, as they stand.
    static const std::vector<Component*>& framePass(Runtime& runtime) { return runtime.framePass_; }
    static const std::vector<Component*>& appPauseListeners(Runtime& runtime) {
        return runtime.appPauseListeners_;
    }
};

}  // namespace engine
