#pragma once
// The ground that the kits' walkers and animals stand on.

#include "platform/engine.h"

namespace kits {

// The world height of the ground under world (x, z): the surface of the scene's terrain, or 0
// when the loaded scenes have none.
float GroundHeight(engine::Runtime& runtime, float x, float z);

// The horizontal part of `v`, scaled to unit length (zero stays zero).
inline engine::Vector3 Flat(engine::Vector3 v) {
    return engine::Vector3{v.x, 0, v.z}.Normalized();
}

}  // namespace kits
