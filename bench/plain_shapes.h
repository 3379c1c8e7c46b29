#pragma once
// Ray tests over shapes kept as plain structs in world space, as a game written without an
// engine would keep them: the yardstick that the engine's ray casts and the reference frame are
// held against. Nothing here touches the engine, so the cost is only the arithmetic.

#include <cmath>
#include <utility>
#include <vector>

namespace plain {

struct Vec {
    float x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec Unit(Vec v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0 ? v * (1 / length) : Vec{};
}

struct Sphere {
    Vec center;
    float radius = 0;
};
// The two end centres and the radius.
struct Capsule {
    Vec start, end;
    float radius = 0;
};
// A turned and scaled box: the rows of its world-to-local transform, and its extent in its own
// space.
struct Box {
    float toLocal[3][4] = {};
    Vec low, high;
};

// The shapes of one scene and the nearest hit of a ray among them.
struct Shapes {
    std::vector<Sphere> spheres;
    std::vector<Capsule> capsules;
    std::vector<Box> boxes;
};

// Where a ray (unit direction) from outside the ball enters it; false when it misses, points away
// or starts inside, as the engine's casts count it.
inline bool EnterSphere(Vec origin, Vec direction, Vec center, float radius, float& distance) {
    const Vec offset = origin - center;
    const float b = Dot(offset, direction);
    const float c = Dot(offset, offset) - radius * radius;
    if (c <= 0 || b > 0) return false;
    const float d = b * b - c;
    if (d < 0) return false;
    distance = -b - std::sqrt(d);
    return true;
}

inline bool EnterCapsule(Vec origin, Vec direction, const Capsule& capsule, float& distance) {
    const Vec axis = capsule.end - capsule.start;
    const float axisSquared = Dot(axis, axis);
    const Vec fromStart = origin - capsule.start;
    // Starting inside: the closest point of the spine is within the radius.
    const float along = axisSquared > 0
                            ? std::fmin(std::fmax(Dot(fromStart, axis) / axisSquared, 0.0f), 1.0f)
                            : 0.0f;
    const Vec nearest = fromStart - axis * along;
    if (Dot(nearest, nearest) <= capsule.radius * capsule.radius) return false;
    float best = INFINITY;
    float t = 0;
    if (EnterSphere(origin, direction, capsule.start, capsule.radius, t)) best = std::fmin(best, t);
    if (EnterSphere(origin, direction, capsule.end, capsule.radius, t)) best = std::fmin(best, t);
    if (axisSquared > 0) {
        const float length = std::sqrt(axisSquared);
        const Vec unit = axis * (1 / length);
        const Vec acrossOrigin = fromStart - unit * Dot(fromStart, unit);
        const Vec acrossStep = direction - unit * Dot(direction, unit);
        const float a = Dot(acrossStep, acrossStep);
        const float b = Dot(acrossOrigin, acrossStep);
        const float c = Dot(acrossOrigin, acrossOrigin) - capsule.radius * capsule.radius;
        const float d = b * b - a * c;
        if (a > 1e-12f && d >= 0) {
            const float side = (-b - std::sqrt(d)) / a;
            const float at = Dot(fromStart + direction * side, unit);
            if (side > 0 && at >= 0 && at <= length) best = std::fmin(best, side);
        }
    }
    if (!(best < INFINITY)) return false;
    distance = best;
    return true;
}

inline bool EnterBox(Vec origin, Vec direction, const Box& box, float& distance) {
    const auto& m = box.toLocal;
    const float o[3] = {m[0][0] * origin.x + m[0][1] * origin.y + m[0][2] * origin.z + m[0][3],
                        m[1][0] * origin.x + m[1][1] * origin.y + m[1][2] * origin.z + m[1][3],
                        m[2][0] * origin.x + m[2][1] * origin.y + m[2][2] * origin.z + m[2][3]};
    const float d[3] = {m[0][0] * direction.x + m[0][1] * direction.y + m[0][2] * direction.z,
                        m[1][0] * direction.x + m[1][1] * direction.y + m[1][2] * direction.z,
                        m[2][0] * direction.x + m[2][1] * direction.y + m[2][2] * direction.z};
    const float low[3] = {box.low.x, box.low.y, box.low.z};
    const float high[3] = {box.high.x, box.high.y, box.high.z};
    float enter = -INFINITY, leave = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < low[axis] || o[axis] > high[axis]) return false;
            continue;
        }
        const float inverse = 1 / d[axis];
        float first = (low[axis] - o[axis]) * inverse, last = (high[axis] - o[axis]) * inverse;
        if (first > last) std::swap(first, last);
        enter = std::fmax(enter, first);
        leave = std::fmin(leave, last);
    }
    if (enter > leave || enter <= 0) return false;
    distance = enter;
    return true;
}

struct Hit {
    float distance = INFINITY;
    int shape = -1;  // spheres first, then capsules, then boxes; -1 for none
};

// The nearest shape the ray enters within `maxDistance`; `direction` need not be of unit length.
inline Hit Nearest(const Shapes& shapes, Vec origin, Vec direction, float maxDistance) {
    const Vec unit = Unit(direction);
    Hit hit;
    hit.distance = maxDistance;
    int index = 0;
    float t = 0;
    for (const Sphere& sphere : shapes.spheres) {
        if (EnterSphere(origin, unit, sphere.center, sphere.radius, t) && t <= hit.distance) {
            hit = {t, index};
        }
        ++index;
    }
    for (const Capsule& capsule : shapes.capsules) {
        if (EnterCapsule(origin, unit, capsule, t) && t <= hit.distance) hit = {t, index};
        ++index;
    }
    for (const Box& box : shapes.boxes) {
        if (EnterBox(origin, unit, box, t) && t <= hit.distance) hit = {t, index};
        ++index;
    }
    return hit;
}

}  // namespace plain
