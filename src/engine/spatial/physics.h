#pragma once
// Physics queries over the colliders of the loaded scenes: a ray cast that returns the nearest
// hit. Trigger volumes report overlaps through Component::OnTriggerEnter and OnTriggerExit during
// the physics steps (see collider.h for the shapes and the overlap rule).

#include <limits>

#include "engine/math.h"
#include "engine/spatial/geometry.h"

namespace engine {

class Collider;
class Runtime;

struct RaycastHit {
    // Valid for the current frame only: keep collider->ref() to hold on to it longer.
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;      // unit length, facing the ray
    float distance = 0;  // from the ray's origin to `point`
};

enum class TriggerHits { Hit, Ignore };

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider that `ray` enters within `maxDistance` (kInfinity for no limit),
    // among the enabled colliders of active objects; trigger volumes count unless `triggers`
    // says otherwise. A ray that starts inside a collider passes through that one. Writes `out`
    // and returns true on a hit; leaves `out` alone otherwise. A zero direction hits nothing.
    static bool Raycast(Runtime& runtime, const Ray& ray, float maxDistance, RaycastHit& out,
                        TriggerHits triggers = TriggerHits::Hit);
    static bool Raycast(Runtime& runtime, const Ray& ray, RaycastHit& out) {
        return Raycast(runtime, ray, kInfinity, out);
    }
};

}  // namespace engine
