#include "engine/spatial/collider.h"

#include <algorithm>
#include <cmath>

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

bool Fill(RaycastHit& hit, const Collider& collider, Vector3 point, Vector3 normal,
          float distance) {
    hit.collider = const_cast<Collider*>(&collider);
    hit.point = point;
    hit.normal = normal.Normalized();
    hit.distance = distance;
    return true;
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

void Collider::OnEnabled() {
    RuntimeInternals::physicsWorld(runtime()).Add(*this);
}

void Collider::OnDisabled() {
    RuntimeInternals::physicsWorld(runtime()).Remove(*this);
}

// ---- Box

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3 direction = ray.direction.Normalized();
    const Matrix4x4 world = object().localToWorldMatrix();
    // A box flattened by a zero scale has no inside for a ray to enter.
    if (direction == Vector3{} || std::abs(world.LinearDeterminant()) < 1e-12f) return false;
    const Matrix4x4 toLocal = world.InverseAffine();
    // In the box's own space the box is square to the axes; the ray's parameter still counts
    // world distance, since its direction had unit length in the world.
    const Vector3 origin = toLocal.MultiplyPoint(ray.origin);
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
    return Fill(hit, *this, ray.origin + direction * enter, normal, enter);
}

Bounds BoxCollider::worldBounds() const {
    const Vector3 extent{std::abs(size.x), std::abs(size.y), std::abs(size.z)};
    return Bounds::FromCenterSize(center, extent).Transformed(object().localToWorldMatrix());
}

// ---- Sphere

Vector3 SphereCollider::worldCenter() const {
    return object().LocalToWorld(center);
}

float SphereCollider::worldRadius() const {
    const Matrix4x4 world = object().localToWorldMatrix();
    const float scale =
        std::max({WorldScaleOf(world, 0), WorldScaleOf(world, 1), WorldScaleOf(world, 2)});
    return std::abs(radius) * scale;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3 direction = ray.direction.Normalized();
    if (direction == Vector3{}) return false;
    const Vector3 middle = worldCenter();
    float distance = 0;
    if (!EnterBall(ray.origin, direction, middle, worldRadius(), distance)) return false;
    if (distance > maxDistance) return false;
    const Vector3 point = ray.origin + direction * distance;
    return Fill(hit, *this, point, point - middle, distance);
}

Bounds SphereCollider::worldBounds() const {
    const float r = worldRadius();
    return Bounds::FromCenterSize(worldCenter(), Vector3{r, r, r} * 2.0f);
}

// ---- Capsule

void CapsuleCollider::WorldSegment(Vector3& start, Vector3& end, float& worldRadius) const {
    const Matrix4x4 world = object().localToWorldMatrix();
    const int along = static_cast<int>(axis);
    const Vector3 spine = world.MultiplyVector(UnitAxis(along));
    const float lengthScale = spine.Length();
    const float acrossScale =
        std::max(WorldScaleOf(world, (along + 1) % 3), WorldScaleOf(world, (along + 2) % 3));
    worldRadius = std::abs(radius) * acrossScale;
    const float half = std::max(std::abs(height) * lengthScale * 0.5f - worldRadius, 0.0f);
    const Vector3 middle = world.MultiplyPoint(center);
    const Vector3 unit = spine.Normalized();
    start = middle - unit * half;
    end = middle + unit * half;
}

bool CapsuleCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Vector3 direction = ray.direction.Normalized();
    if (direction == Vector3{}) return false;
    Vector3 start, end;
    float r = 0;
    WorldSegment(start, end, r);
    if ((ray.origin - ClosestOnSegment(ray.origin, start, end)).Length() <= r) return false;
    // The capsule is the union of its two end balls and the cylinder between them; the ray
    // enters it where it first enters one of them.
    float best = Physics::kInfinity;
    Vector3 bestNormal;
    for (const Vector3 ball : {start, end}) {
        float distance = 0;
        if (EnterBall(ray.origin, direction, ball, r, distance) && distance < best) {
            best = distance;
            bestNormal = ray.origin + direction * distance - ball;
        }
    }
    const Vector3 span = end - start;
    const float length = span.Length();
    if (length > 0) {
        const Vector3 unit = span / length;
        const Vector3 offset = ray.origin - start;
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
    return Fill(hit, *this, ray.origin + direction * best, bestNormal, best);
}

Bounds CapsuleCollider::worldBounds() const {
    Vector3 start, end;
    float r = 0;
    WorldSegment(start, end, r);
    Bounds bounds{start, start};
    bounds.Encapsulate(end);
    return {bounds.min - Vector3{r, r, r}, bounds.max + Vector3{r, r, r}};
}

}  // namespace engine
