#pragma once
// Rays and axis-aligned boxes in world space: what cameras hand to ray casts, and what meshes and
// colliders report for culling and overlap tests.

#include <algorithm>

#include "engine/math.h"

namespace engine {

// A half line. Made by cameras and by callers; ray casts normalize the direction themselves.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

// An axis-aligned box from `min` to `max`. Default: empty at the origin.
struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds FromCenterSize(Vector3 center, Vector3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }

    // Grows to take in `point`.
    void Encapsulate(Vector3 point) {
        min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
    }
    // Faces count as inside.
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    bool Intersects(const Bounds& other) const {
        return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y &&
               max.y >= other.min.y && min.z <= other.max.z && max.z >= other.min.z;
    }
    // The box around this one after `matrix` has moved, turned and scaled it.
    Bounds Transformed(const Matrix4x4& matrix) const;
};

}  // namespace engine
