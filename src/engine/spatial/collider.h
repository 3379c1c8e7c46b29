#pragma once
// Colliders: shapes on objects that ray casts hit and trigger volumes watch. A collider takes
// part while it is enabled on an active object; it follows its object's world placement,
// rotation and scale included, read afresh at every query. The object's tag is the collider's tag.
//
// Ray casts test the exact shapes. Overlaps for trigger volumes use spheres exactly and the
// world-aligned boxes around boxes and capsules (generous for turned boxes and for capsules), and
// count a shape as touching a terrain when the bottom of its box is at or below the terrain's
// surface under the box's middle.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/spatial/geometry.h"

namespace engine {

class RigidBody;
struct RaycastHit;

enum class ColliderShape { Box, Sphere, Capsule, Terrain };

class Collider : public Component {
  public:
    // A trigger volume: reports what enters it (see Component::OnTriggerEnter) and is still hit
    // by ray casts unless the caller leaves triggers out.
    bool isTrigger = false;

    ColliderShape shape() const { return shape_; }
    const std::string& tag() const;
    // The body on this collider's object or the nearest one above it; nullptr for a static one.
    RigidBody* attachedBody() const;

    // Where `ray` first enters this shape within `maxDistance`, whether or not the collider is
    // enabled. A ray that starts inside the shape does not hit it. The ray's direction need not
    // be of unit length; hit distances are in world units along it.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
    // The world-aligned box around the shape.
    virtual Bounds worldBounds() const = 0;

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

    // Joining and leaving the world's list is tied to the enable callbacks, so that the list
    // holds exactly the colliders that take part. Final, so that no subclass skips it.
    void OnEnabled() final;
    void OnDisabled() final;

  private:
    friend class PhysicsWorld;

    ColliderShape shape_;
    // Order of joining the world's list, new at every joining; 0 while not on it.
    std::uint64_t registration_ = 0;
};

// A box of `size` around `center`, both in the object's own space.
class BoxCollider : public Collider {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    BoxCollider() : Collider(ColliderShape::Box) {}
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds worldBounds() const override;
};

// A ball around `center` in the object's own space. Its world radius takes the largest of the
// object's world scales, so it stays a ball under uneven scale.
class SphereCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;

    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vector3 worldCenter() const;
    float worldRadius() const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds worldBounds() const override;
};

enum class CapsuleAxis { X, Y, Z };

// A cylinder with round ends along one of the object's axes: `height` is the whole length, ends
// included, so a height below twice the radius is a ball. The world radius takes the larger of
// the two world scales across the axis; the world height the scale along it.
class CapsuleCollider : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis axis = CapsuleAxis::Y;

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    // The world centres of the two round ends, and the world radius.
    void WorldSegment(Vector3& start, Vector3& end, float& worldRadius) const;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds worldBounds() const override;
};

}  // namespace engine
