#include "engine/spatial/physics.h"

#include "engine/object.h"
#include "engine/runtime_internal.h"
#include "engine/spatial/collider.h"
#include "engine/spatial/physics_world.h"

namespace engine {

bool Physics::Raycast(Runtime& runtime, const Ray& ray, float maxDistance, RaycastHit& out,
                      TriggerHits triggers) {
    if (!(maxDistance >= 0)) return false;
    // Once for all colliders, as each of them would.
    const Vector3 direction = ray.direction.Normalized();
    if (direction == Vector3{}) return false;
    // The colliders' tests run no other code, so each placement needs checking only once.
    const PlacementReadScope scope;
    return Collider::EnterNearest(RuntimeInternals::physicsWorld(runtime), ray.origin, direction,
                                  maxDistance, triggers == TriggerHits::Ignore, out);
}

}  // namespace engine
