#pragma once
// Private to the engine: the list of colliders that take part and the trigger bookkeeping. The
// system uses physics.h and the collider components instead.

#include <cstdint>
#include <vector>

#include "engine/spatial/geometry.h"

namespace engine {

class Collider;
class Object;
class RigidBody;
enum class ColliderShape;

class PhysicsWorld {
  public:
    // One collider that takes part, with what a ray cast needs before it reads the collider's
    // own shape: the list is read in order, and the memory of each collider and object apart.
    struct Entry {
        Collider* collider;    // nullptr where a removed collider was
        const Object* object;  // the collider's, for good
        ColliderShape shape;
    };

    // Called from the colliders' enable and disable callbacks. Leaving ends the collider's
    // overlaps silently: a disabled or destroyed collider gets no exit callbacks, and entering
    // again once enabled counts as a new overlap.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Enabled colliders of active objects, in the order they were enabled.
    const std::vector<Entry>& entries() {
        Compact();
        return entries_;
    }

    // The trigger pass of one physics step: finds the overlaps that began and ended since the
    // last pass and calls every component on both objects. Reuses its lists from pass to pass.
    void RunTriggers();

  private:
    // What the pass needs of one collider, read once per pass.
    struct Shape {
        Collider* collider;
        Bounds bounds;
        Vector3 center;  // spheres only
        float radius;    // spheres only
        RigidBody* body;
    };
    struct Contact {
        Collider* a;  // joined the list before b
        Collider* b;
        std::uint64_t keyA, keyB;
        bool operator<(const Contact& other) const {
            return keyA != other.keyA ? keyA < other.keyA : keyB < other.keyB;
        }
        bool operator==(const Contact& other) const {
            return keyA == other.keyA && keyB == other.keyB;
        }
    };

    // Closes the gaps that removals left, keeping the joining order. A removal only empties its
    // slot, so that a level's thousands of colliders leave in linear time, not quadratic.
    void Compact();
    static bool Overlap(const Shape& a, const Shape& b);
    bool StillCurrent(const Contact& contact) const;
    enum class Crossing { Entered, Exited };
    void Deliver(const Contact& contact, Crossing crossing);

    std::vector<Entry> entries_;
    std::size_t gaps_ = 0;
    std::uint64_t nextRegistration_ = 1;
    std::vector<Shape> shapes_;
    std::vector<Contact> contacts_;  // overlaps as of the last pass, in key order
    std::vector<Contact> found_;
    std::vector<Contact> entered_;
    std::vector<Contact> exited_;
};

}  // namespace engine
