#pragma once
// Placement of an object relative to its parent. The hierarchy itself (parent and children) lives
// on Object; this holds the local placement that the world and the renderer read.

#include "engine/math.h"

namespace engine {

struct Transform {
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
};

}  // namespace engine
