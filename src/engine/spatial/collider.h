#pragma once
// Colliders: shapes on objects that ray casts hit and trigger volumes watch. A collider takes
// part while it is enabled on an active object; it follows its object's world placement,
// rotation and scale included. Its shape in the world is kept between queries and checked at
// each against the object's placement stamp and the collider's own fields, so a change to
// either shows at the next query. The object's tag is the collider's tag.
//
// Ray casts test the exact shapes, once a ball around the shape has not ruled it out (with room
// to spare for rounding, so that it never rules out what the exact test would hit). Overlaps for
// trigger volumes use spheres exactly and the world-aligned boxes around boxes and capsules
// (generous for turned boxes and for capsules), and count a shape as touching a terrain when the
// bottom of its box is at or below the terrain's surface under the box's middle.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/spatial/geometry.h"

namespace engine {

class Object;
class PhysicsWorld;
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
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    // The world-aligned box around the shape.
    virtual Bounds worldBounds() const = 0;

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

    // Raycast with a direction of unit length (not zero): Physics::Raycast makes it so once for
    // all the colliders it tries.
    virtual bool Enter(Vector3 origin, Vector3 direction, float maxDistance,
                       RaycastHit& hit) const = 0;
    // The nearest shape of `world` that a ray with a unit direction enters within `maxDistance`
    // (see Physics::Raycast): the engine's own shapes are tested without a virtual call and
    // without reading the collider's component part, and those whose ball the ray passes far
    // from at no call at all, as a cast goes over thousands of them.
    static bool EnterNearest(PhysicsWorld& world, Vector3 origin, Vector3 direction,
                             float maxDistance, bool skipTriggers, RaycastHit& hit);

    // Joining and leaving the world's list is tied to the enable callbacks, so that the list
    // holds exactly the colliders that take part. Final, so that no subclass skips it.
    void OnEnabled() final;
    void OnDisabled() final;

  private:
    friend class Physics;
    friend class PhysicsWorld;

    // Enter for a collider whose shape and object the caller holds already.
    static bool EnterShape(const Collider& collider, ColliderShape shape, const Object& object,
                           Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
    // Whether EnterShape may find a hit: false only where the ball around the shape rules it out.
    static bool MayEnterShape(const Collider& collider, ColliderShape shape, const Object& object,
                              Vector3 origin, Vector3 direction, float maxDistance);

    ColliderShape shape_;
    // Order of joining the world's list, new at every joining; 0 while not on it.
    std::uint64_t registration_ = 0;
    // Where it stands in the world's list while on it.
    std::size_t slot_ = 0;
};

// A box of `size` around `center`, both in the object's own space.
class BoxCollider final : public Collider {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    BoxCollider() : Collider(ColliderShape::Box) {}
    Bounds worldBounds() const override;

  protected:
    bool Enter(Vector3 origin, Vector3 direction, float maxDistance,
               RaycastHit& hit) const override;

  private:
    friend class Collider;
    struct Fields {
        Vector3 center, size;
        bool SameAs(const Fields& other) const;
    };
    // What every ray cast reads first, right after the fields; the rest only for a ray that
    // comes near.
    struct World {
        std::uint64_t stamp = 0;  // the object's placement stamp they belong to; 0: none yet
        Fields fields;            // what they were worked out from
        bool flat = true;         // a zero scale leaves no inside to enter
        Vector3 ballMiddle;
        float ballReach = 0;
        Matrix4x4 toLocal;
        Bounds bounds;
    };
    bool EnterOn(const Object& object, Vector3 origin, Vector3 direction, float maxDistance,
                 RaycastHit& hit) const;
    const World& world() const;
    const World& world(const Object& object) const;
    const World& WorkOut(const Object& object) const;
    mutable World world_;
};

// A ball around `center` in the object's own space. Its world radius takes the largest of the
// object's world scales, so it stays a ball under uneven scale.
class SphereCollider final : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;

    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vector3 worldCenter() const { return world().center; }
    float worldRadius() const { return world().radius; }
    Bounds worldBounds() const override;

  protected:
    bool Enter(Vector3 origin, Vector3 direction, float maxDistance,
               RaycastHit& hit) const override;

  private:
    friend class Collider;
    struct Fields {
        Vector3 center;
        float radius = 0;
        bool SameAs(const Fields& other) const;
    };
    struct World {
        std::uint64_t stamp = 0;  // the object's placement stamp it belongs to; 0: none yet
        Fields fields;            // what it was worked out from
        Vector3 center;
        float radius = 0;
    };
    bool EnterOn(const Object& object, Vector3 origin, Vector3 direction, float maxDistance,
                 RaycastHit& hit) const;
    const World& world() const;
    const World& world(const Object& object) const;
    const World& WorkOut(const Object& object) const;
    mutable World world_;
};

enum class CapsuleAxis { X, Y, Z };

// A cylinder with round ends along one of the object's axes: `height` is the whole length, ends
// included, so a height below twice the radius is a ball. The world radius takes the larger of
// the two world scales across the axis; the world height the scale along it.
class CapsuleCollider final : public Collider {
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis axis = CapsuleAxis::Y;

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    // The world centres of the two round ends, and the world radius.
    void WorldSegment(Vector3& start, Vector3& end, float& worldRadius) const;
    Bounds worldBounds() const override;

  protected:
    bool Enter(Vector3 origin, Vector3 direction, float maxDistance,
               RaycastHit& hit) const override;

  private:
    friend class Collider;
    struct Fields {
        Vector3 center;
        float radius = 0;
        float height = 0;
        CapsuleAxis axis = CapsuleAxis::Y;
        bool SameAs(const Fields& other) const;
    };
    // What every ray cast reads first, right after the fields; the rest only for a ray that
    // comes near.
    struct World {
        std::uint64_t stamp = 0;  // the object's placement stamp they belong to; 0: none yet
        Fields fields;            // what they were worked out from
        Vector3 ballMiddle;
        float ballReach = 0;
        Vector3 start, end;
        float radius = 0;
    };
    bool EnterOn(const Object& object, Vector3 origin, Vector3 direction, float maxDistance,
                 RaycastHit& hit) const;
    const World& world() const;
    const World& world(const Object& object) const;
    const World& WorkOut(const Object& object) const;
    mutable World world_;
};

}  // namespace engine
