#include "engine/spatial/collider.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/object.h"
#include "engine/runtime_internal.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/physics_world.h"
#include "engine/spatial/rigid_body.h"

namespace engine {

namespace {

float Along(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
Vector3 UnitAxis(int axis) {
    return axis == 0 ? Vector3::Right() : axis == 1 ? Vector3::Up() : Vector3::Forward();
}
// How long the object's unit axis is in the world.
float WorldScaleOf(const Matrix4x4& world, int axis) {
    return world.MultiplyVector(UnitAxis(axis)).Length();
}

// Where a ray with a unit direction enters a ball; false when it misses it, leaves it behind or
// starts inside it.
bool EnterBall(Vector3 origin, Vector3 direction, Vector3 center, float radius, float& distance) {
    const Vector3 offset = origin - center;
    const float along = Dot(offset, direction);
    const float outside = Dot(offset, offset) - radius * radius;
    if (outside <= 0 || along > 0) return false;
    const float discriminant = along * along - outside;
    if (discriminant < 0) return false;
    distance = -along - std::sqrt(discriminant);
    return true;
}

Vector3 ClosestOnSegment(Vector3 point, Vector3 start, Vector3 end) {
    const Vector3 span = end - start;
    const float squared = span.SquaredLength();
    if (squared <= 0) return start;
    return start + span * std::clamp(Dot(point - start, span) / squared, 0.0f, 1.0f);
}

// Whether a ray with a unit direction can come within `reach` of `middle` no farther than
// `maxDistance` along it. The room to spare grows with the distances, far beyond what rounding
// in this test or in the exact ones can amount to, so a shape it rules out is surely missed.
[[gnu::always_inline]] inline bool MayReach(Vector3 origin, Vector3 direction, Vector3 middle,
                                            float reach, float maxDistance) {
    const Vector3 offset = middle - origin;
    const float along = Dot(offset, direction);
    const float room = reach + 1e-3f * (std::abs(along) + reach) + 1e-4f;
    if (along < -room || along - room > maxDistance) return false;
    const Vector3 across = offset - direction * along;
    return !(Dot(across, across) > room * room);
}

// Bit for bit, as bytes compare: -0 and 0 differ and a NaN equals itself.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Whether a shape's kept world data still belongs to its object's placement and to its fields,
// compared bit for bit, so a changed field is never missed; when not, takes the current ones
// for the data about to be worked out again.
template <class World, class Fields>
[[gnu::always_inline]] inline bool StillCurrent(World& kept, const Object& object,
                                                const Fields& fields) {
    const std::uint64_t stamp = object.placementStampReadOnce();
    if (kept.stamp == stamp && kept.fields.SameAs(fields)) return true;
    kept.stamp = stamp;
    kept.fields = fields;
    return false;
}

bool Fill(RaycastHit& hit, const Collider& collider, Vector3 point, Vector3 normal,
          float distance) {
    hit.collider = const_cast<Collider*>(&collider);
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    return true;
}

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

// ---- Collider

const std::string& Collider::tag() const {
    return object().tag();
}

RigidBody* Collider::attachedBody() const {
    for (const Object* holder = &object(); holder; holder = holder->parent()) {
        if (auto* body = holder->GetComponent<RigidBody>()) return body;
    }
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3 direction = ray.direction.Normalized();
    return direction != Vector3{} && Enter(ray.origin, direction, maxDistance, hit);
}

// Everything the shapes' tests call is built into this one function, but for the rare working
// out of a shape anew: it runs for each collider whose ball a ray cast comes near.
[[gnu::flatten, gnu::noinline]] bool Collider::EnterShape(const Collider& collider,
                                                          ColliderShape shape, const Object& object,
                                                          Vector3 origin, Vector3 direction,
                                                          float maxDistance, RaycastHit& hit) {
    switch (shape) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(collider).EnterOn(object, origin, direction,
                                                                     maxDistance, hit);
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(collider).EnterOn(object, origin, direction,
                                                                        maxDistance, hit);
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(collider).EnterOn(object, origin, direction,
                                                                         maxDistance, hit);
        case ColliderShape::Terrain:
            break;
    }
    return collider.Enter(origin, direction, maxDistance, hit);
}

[[gnu::always_inline]] inline bool Collider::MayEnterShape(const Collider& collider,
                                                           ColliderShape shape,
                                                           const Object& object, Vector3 origin,
                                                           Vector3 direction, float maxDistance) {
    switch (shape) {
        case ColliderShape::Box: {
            const auto& placed = static_cast<const BoxCollider&>(collider).world(object);
            return !placed.flat &&
                   MayReach(origin, direction, placed.ballMiddle, placed.ballReach, maxDistance);
        }
        case ColliderShape::Capsule: {
            const auto& placed = static_cast<const CapsuleCollider&>(collider).world(object);
            return MayReach(origin, direction, placed.ballMiddle, placed.ballReach, maxDistance);
        }
        case ColliderShape::Sphere:
        case ColliderShape::Terrain:
            break;
    }
    return true;
}

bool Collider::EnterNearest(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                            float maxDistance, bool skipTriggers, RaycastHit& out) {
    const std::vector<PhysicsWorld::Entry>& entries = world.entries();
    bool found = false;
    float nearest = maxDistance;
    RaycastHit candidate;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kReadAhead < count) ReadAhead(entries[i + kReadAhead]);
        const PhysicsWorld::Entry& entry = entries[i];
        const Collider& collider = *entry.collider;
        if (skipTriggers && collider.isTrigger) continue;
        if (!MayEnterShape(collider, entry.shape, *entry.object, origin, direction, nearest)) {
            continue;
        }
        // Each hit shortens the search, so later colliders only count when nearer.
        if (EnterShape(collider, entry.shape, *entry.object, origin, direction, nearest,
                       candidate)) {
            nearest = candidate.distance;
            out = candidate;
            found = true;
        }
    }
    return found;
}

void Collider::OnEnabled() {
    RuntimeInternals::physicsWorld(runtime()).Add(*this);
}

void Collider::OnDisabled() {
    RuntimeInternals::physicsWorld(runtime()).Remove(*this);
}

// ---- Box

bool BoxCollider::Fields::SameAs(const Fields& other) const {
    return SameBits(center, other.center) && SameBits(size, other.size);
}

const BoxCollider::World& BoxCollider::world() const {
    return world(object());
}

// Built into every cast's loop: it runs for each collider of every cast.
[[gnu::always_inline]] inline const BoxCollider::World& BoxCollider::world(
    const Object& object) const {
    static_assert(sizeof(Fields) == 6 * sizeof(float), "no padding between the fields");
    if (StillCurrent(world_, object, Fields{center, size})) return world_;
    return WorkOut(object);
}

// Out of line: the check before it is what every ray cast makes of every collider.
[[gnu::noinline]] const BoxCollider::World& BoxCollider::WorkOut(const Object& object) const {
    const Matrix4x4 placement = object.localToWorldMatrix();
    world_.flat = std::abs(placement.LinearDeterminant()) < 1e-12f;
    world_.toLocal = placement.InverseAffine();
    const Vector3 extent{std::abs(size.x), std::abs(size.y), std::abs(size.z)};
    world_.bounds = Bounds::FromCenterSize(center, extent).Transformed(placement);
    world_.ballMiddle = world_.bounds.center();
    world_.ballReach = world_.bounds.size().Length() * 0.5f;
    return world_;
}

bool BoxCollider::Enter(Vector3 origin, Vector3 direction, float maxDistance,
                        RaycastHit& hit) const {
    return EnterOn(object(), origin, direction, maxDistance, hit);
}

bool BoxCollider::EnterOn(const Object& object, Vector3 rayOrigin, Vector3 direction,
                          float maxDistance, RaycastHit& hit) const {
    const World& placed = world(object);
    // A box flattened by a zero scale has no inside for a ray to enter.
    if (placed.flat) return false;
    if (!MayReach(rayOrigin, direction, placed.ballMiddle, placed.ballReach, maxDistance)) {
        return false;
    }
    const Matrix4x4& toLocal = placed.toLocal;
    // In the box's own space the box is square to the axes; the ray's parameter still counts
    // world distance, since its direction had unit length in the world.
    const Vector3 origin = toLocal.MultiplyPoint(rayOrigin);
    const Vector3 step = toLocal.MultiplyVector(direction);
    float enter = -Physics::kInfinity, leave = Physics::kInfinity;
    int enterAxis = -1;
    float enterSide = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = std::abs(Along(size, axis)) * 0.5f;
        const float low = Along(center, axis) - half, high = Along(center, axis) + half;
        const float o = Along(origin, axis), d = Along(step, axis);
        if (std::abs(d) < 1e-12f) {
            if (o < low || o > high) return false;
            continue;
        }
        const float first = ((d > 0 ? low : high) - o) / d;
        const float last = ((d > 0 ? high : low) - o) / d;
        if (first > enter) {
            enter = first;
            enterAxis = axis;
            enterSide = d > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, last);
    }
    if (enterAxis < 0 || enter > leave || enter <= 0 || enter > maxDistance) return false;
    // Normals go through the inverse transpose, which keeps them square to scaled faces.
    const Vector3 normal = toLocal.Transposed().MultiplyVector(UnitAxis(enterAxis) * enterSide);
    return Fill(hit, *this, rayOrigin + direction * enter, normal, enter);
}

Bounds BoxCollider::worldBounds() const {
    return world().bounds;
}

// ---- Sphere

bool SphereCollider::Fields::SameAs(const Fields& other) const {
    return SameBits(center, other.center) && SameBits(radius, other.radius);
}

const SphereCollider::World& SphereCollider::world() const {
    return world(object());
}

// Built into every cast's loop: it runs for each collider of every cast.
[[gnu::always_inline]] inline const SphereCollider::World& SphereCollider::world(
    const Object& object) const {
    static_assert(sizeof(Fields) == 4 * sizeof(float), "no padding between the fields");
    if (StillCurrent(world_, object, Fields{center, radius})) return world_;
    return WorkOut(object);
}

[[gnu::noinline]] const SphereCollider::World& SphereCollider::WorkOut(const Object& object) const {
    world_.center = object.LocalToWorld(center);
    const Matrix4x4 placement = object.localToWorldMatrix();
    const float scale = std::max(
        {WorldScaleOf(placement, 0), WorldScaleOf(placement, 1), WorldScaleOf(placement, 2)});
    world_.radius = std::abs(radius) * scale;
    return world_;
}

bool SphereCollider::Enter(Vector3 origin, Vector3 direction, float maxDistance,
                           RaycastHit& hit) const {
    return EnterOn(object(), origin, direction, maxDistance, hit);
}

bool SphereCollider::EnterOn(const Object& object, Vector3 origin, Vector3 direction,
                             float maxDistance, RaycastHit& hit) const {
    const World& placed = world(object);
    float distance = 0;
    if (!EnterBall(origin, direction, placed.center, placed.radius, distance)) return false;
    if (distance > maxDistance) return false;
    const Vector3 point = origin + direction * distance;
    return Fill(hit, *this, point, point - placed.center, distance);
}

Bounds SphereCollider::worldBounds() const {
    const World& placed = world();
    const float r = placed.radius;
    return Bounds::FromCenterSize(placed.center, Vector3{r, r, r} * 2.0f);
}

// ---- Capsule

bool CapsuleCollider::Fields::SameAs(const Fields& other) const {
    return SameBits(center, other.center) && SameBits(radius, other.radius) &&
           SameBits(height, other.height) && axis == other.axis;
}

const CapsuleCollider::World& CapsuleCollider::world() const {
    return world(object());
}

// Built into every cast's loop: it runs for each collider of every cast.
[[gnu::always_inline]] inline const CapsuleCollider::World& CapsuleCollider::world(
    const Object& object) const {
    static_assert(sizeof(Fields) == 6 * sizeof(float), "no padding between the fields");
    if (StillCurrent(world_, object, Fields{center, radius, height, axis})) return world_;
    return WorkOut(object);
}

[[gnu::noinline]] const CapsuleCollider::World& CapsuleCollider::WorkOut(
    const Object& object) const {
    const Matrix4x4 placement = object.localToWorldMatrix();
    const int along = static_cast<int>(axis);
    const Vector3 spine = placement.MultiplyVector(UnitAxis(along));
    const float lengthScale = spine.Length();
    const float acrossScale = std::max(WorldScaleOf(placement, (along + 1) % 3),
                                       WorldScaleOf(placement, (along + 2) % 3));
    world_.radius = std::abs(radius) * acrossScale;
    const float half = std::max(std::abs(height) * lengthScale * 0.5f - world_.radius, 0.0f);
    const Vector3 middle = placement.MultiplyPoint(center);
    const Vector3 unit = spine.Normalized();
    world_.start = middle - unit * half;
    world_.end = middle + unit * half;
    world_.ballMiddle = (world_.start + world_.end) * 0.5f;
    world_.ballReach = (world_.end - world_.start).Length() * 0.5f + world_.radius;
    return world_;
}

void CapsuleCollider::WorldSegment(Vector3& start, Vector3& end, float& worldRadius) const {
    const World& placed = world();
    start = placed.start;
    end = placed.end;
    worldRadius = placed.radius;
}

bool CapsuleCollider::Enter(Vector3 origin, Vector3 direction, float maxDistance,
                            RaycastHit& hit) const {
    return EnterOn(object(), origin, direction, maxDistance, hit);
}

bool CapsuleCollider::EnterOn(const Object& object, Vector3 origin, Vector3 direction,
                              float maxDistance, RaycastHit& hit) const {
    const World& placed = world(object);
    if (!MayReach(origin, direction, placed.ballMiddle, placed.ballReach, maxDistance)) {
        return false;
    }
    const Vector3 start = placed.start, end = placed.end;
    const float r = placed.radius;
    if ((origin - ClosestOnSegment(origin, start, end)).Length() <= r) return false;
    // The capsule is the union of its two end balls and the cylinder between them; the ray
    // enters it where it first enters one of them.
    float best = Physics::kInfinity;
    Vector3 bestNormal;
    for (const Vector3 ball : {start, end}) {
        float distance = 0;
        if (EnterBall(origin, direction, ball, r, distance) && distance < best) {
            best = distance;
            bestNormal = origin + direction * distance - ball;
        }
    }
    const Vector3 span = end - start;
    const float length = span.Length();
    if (length > 0) {
        const Vector3 unit = span / length;
        const Vector3 offset = origin - start;
        const Vector3 offsetAcross = offset - unit * Dot(offset, unit);
        const Vector3 stepAcross = direction - unit * Dot(direction, unit);
        const float a = Dot(stepAcross, stepAcross);
        const float b = Dot(offsetAcross, stepAcross);
        const float c = Dot(offsetAcross, offsetAcross) - r * r;
        const float discriminant = b * b - a * c;
        if (a > 1e-12f && discriminant >= 0) {
            const float distance = (-b - std::sqrt(discriminant)) / a;
            const float at = Dot(offset + direction * distance, unit);
            if (distance > 0 && at >= 0 && at <= length && distance < best) {
                best = distance;
                bestNormal = offsetAcross + stepAcross * distance;
            }
        }
    }
    if (!std::isfinite(best) || best > maxDistance) return false;
    return Fill(hit, *this, origin + direction * best, bestNormal, best);
}

Bounds CapsuleCollider::worldBounds() const {
    const World& placed = world();
    const float r = placed.radius;
    Bounds bounds{placed.start, placed.start};
    bounds.Encapsulate(placed.end);
    return {bounds.min - Vector3{r, r, r}, bounds.max + Vector3{r, r, r}};
}

}  // namespace engine
