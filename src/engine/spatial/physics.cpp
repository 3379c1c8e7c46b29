#include "engine/spatial/physics.h"

#include <cstddef>

#include "engine/object.h"
#include "engine/runtime_internal.h"
#include "engine/spatial/collider.h"
#include "engine/spatial/physics_world.h"

namespace engine {

namespace {

// The colliders and their objects lie apart in memory, and the cast reads little of each: asking
// for the memory of the ones a few places ahead lets the reads overlap instead of waiting in turn.
constexpr std::size_t kReadAhead = 16;

// Asks for every cache line of `size` bytes from `start`, wherever the allocator put them.
void ReadAhead(const void* start, std::size_t size) {
    const char* first = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(first + at);
    __builtin_prefetch(first + size - 1);
}

void ReadAhead(const PhysicsWorld::Entry& entry) {
    // A collider's flag, fields and the start of its kept shape follow its component part; an
    // object keeps what a check of its placement reads first (see Object).
    ReadAhead(reinterpret_cast<const char*>(entry.collider) + sizeof(Component), 96);
    ReadAhead(entry.object, 112);
}

}  // namespace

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
    const auto& entries = RuntimeInternals::physicsWorld(runtime).entries();
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kReadAhead < count) ReadAhead(entries[i + kReadAhead]);
        const PhysicsWorld::Entry& entry = entries[i];
        const Collider& collider = *entry.collider;
        if (collider.isTrigger && triggers == TriggerHits::Ignore) continue;
        // Each hit shortens the search, so later colliders only count when nearer.
        if (Collider::EnterShape(collider, entry.shape, *entry.object, ray.origin, direction,
                                 nearest, candidate)) {
            nearest = candidate.distance;
            out = candidate;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
