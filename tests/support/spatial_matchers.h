#pragma once
// Matchers and printers for the world's value types, so that failures show the numbers.

#include <gmock/gmock.h>

#include <ostream>

#include "engine/math.h"

namespace engine {
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    const Vector3 euler = q.ToEuler();
    *os << "rotation";
    PrintTo(euler, os);
}
}  // namespace engine

namespace testing_support {

MATCHER_P2(NearVector, expected, tolerance, "") {
    return (arg - expected).Length() <= tolerance;
}
inline auto Near(engine::Vector3 expected, float tolerance = 1e-4f) {
    return NearVector(expected, tolerance);
}
// The same rotation within a hundredth of a degree (q and −q included).
MATCHER_P(SameRotation, expected, "") {
    return engine::Angle(arg, expected) < 0.01f;
}

}  // namespace testing_support
