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
    bool found = false;
    float nearest = maxDistance;
    RaycastHit candidate;
    // The colliders' tests run no other code, so each placement needs checking only once.
    const PlacementReadScope scope;
    for (const Collider* collider : RuntimeInternals::physicsWorld(runtime).colliders()) {
        if (collider->isTrigger && triggers == TriggerHits::Ignore) continue;
        // Each hit shortens the search, so later colliders only count when nearer.
        if (collider->Enter(ray.origin, direction, nearest, candidate)) {
            nearest = candidate.distance;
            out = candidate;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
