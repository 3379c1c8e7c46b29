#pragma once
// A body that moves. The engine does not simulate bodies: nothing falls, pushes or bounces, and
// the game's walkers and animals move their objects themselves. A body marks the colliders on its
// object and below it as moving ones, which is what makes trigger volumes notice them: an overlap
// with a trigger counts only when one of the two colliders belongs to a body.

#include "engine/component.h"

namespace engine {

class RigidBody : public Component {
  public:
    float mass = 1;            // kilograms; kept for the game, unused by the engine
    bool isKinematic = false;  // moved by code rather than by forces; counts for triggers alike
};

}  // namespace engine
