// The world's ray cast tests each shape through the shape it was joined as, the collider's own
// Raycast through the shape's virtual test: both must find the same hit to the bit, for every
// shape and however its object is placed, also when the object or the fields change between
// casts.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/spatial/collider.h"
#include "engine/spatial/height_grid.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/terrain_collider.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleAxis;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Object;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::TerrainCollider;
using engine::Vector3;
using testing_support::EngineHarness;

// Comparing bit patterns is stricter than comparing floats: 0 and -0 are equal as floats but
// differ here, while a NaN matches a NaN of the same bits.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// A fan of rays from in front of, above and beside the object at (0, 1, 6), some of them
// grazing, some missing, some starting inside.
std::vector<Ray> Fan() {
    // Three origins, 25 yaw steps and 13 pitch steps give 975 rays.
    std::vector<Ray> rays;
    for (const Vector3 origin : {Vector3{0, 1.2f, -2}, Vector3{3, 4, 6}, Vector3{0.1f, 1, 6}}) {
        for (int yaw = -12; yaw <= 12; ++yaw) {
            for (int pitch = -6; pitch <= 6; ++pitch) {
                // The third origin lies only 0.1 from the target, so its rays have length 0.07
                // after the 0.7 factor, while those of the first are more than 5 long.
                const Vector3 toward = Vector3{0, 1, 6} - origin;
                const Quaternion turn = Quaternion::FromEuler(static_cast<float>(pitch) * 2.5f,
                                                              static_cast<float>(yaw) * 2.5f, 0);
                // Not of unit length, as callers may pass them.
                rays.push_back({origin, turn * toward * 0.7f});
            }
        }
    }
    return rays;
}

// One row of the table. make adds the collider to an object already placed at (0, 1, 6) and
// returns it; change gets that same object and collider, so its static_cast must name the type
// that make added.
struct Shape {
    const char* name;
    std::function<Collider&(Object&)> make;
    std::function<void(Object&, Collider&)> change;  // between the two rounds of casts
};

// Each shape gets two rounds of the same rays, with its change between them. Every ray is cast
// both ways and the two results are compared field by field.
TEST(RaycastDispatchTest, TheWorldsCastFindsWhatEachCollidersOwnTestFinds) {
    const Shape shapes[] = {
        {"box, turned and scaled unevenly",
         [](Object& o) -> Collider& {
             auto& box = o.AddComponent<BoxCollider>();
             box.size = {1, 2, 0.5f};
             box.center = {0.2f, 0, 0.1f};
             o.transform().localRotation = Quaternion::FromEuler(10, 35, 5);
             o.transform().localScale = {1.5f, 0.8f, 2};
             return box;
         },
         [](Object& o, Collider& c) {
             // One field and the transform change together here; other rows change only one of the
             // two.
             static_cast<BoxCollider&>(c).size.x = 3;
             o.transform().localPosition.y += 0.3f;
         }},
        {"box flattened by a zero scale",
         [](Object& o) -> Collider& {
             // The scale is zero before the collider is added, so the first round meets a
             // transform that has no inverse. The change makes it a full box again.
             o.transform().localScale = {1, 0, 1};
             return o.AddComponent<BoxCollider>();
         },
         [](Object& o, Collider&) { o.transform().localScale.y = 1; }},
        {"sphere off its centre, scaled unevenly",
         [](Object& o) -> Collider& {
             auto& ball = o.AddComponent<SphereCollider>();
             ball.center = {0, 0.3f, 0};
             ball.radius = 0.8f;
             o.transform().localScale = {1.6f, 1, 1.2f};
             return ball;
         },
         [](Object&, Collider& c) { static_cast<SphereCollider&>(c).radius = 1.1f; }},
        {"upright capsule",
         [](Object& o) -> Collider& {
             // Only the axis changes later, with the transform untouched, so a cast that looked
             // for changes in the transform alone would keep the old direction.
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.radius = 0.4f;
             capsule.height = 3;
             return capsule;
         },
         [](Object&, Collider& c) { static_cast<CapsuleCollider&>(c).axis = CapsuleAxis::X; }},
        {"capsule along z, turned",
         [](Object& o) -> Collider& {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.axis = CapsuleAxis::Z;
             capsule.radius = 0.3f;
             capsule.height = 2.5f;
             o.transform().localRotation = Quaternion::FromEuler(0, 60, 20);
             return capsule;
         },
         [](Object& o, Collider& c) {
             // The height 0.4 is less than twice the radius, 0.6, so no straight part is left
             // between the caps.
             static_cast<CapsuleCollider&>(c).height = 0.4f;  // a ball now
             o.transform().localRotation = Quaternion::FromEuler(30, 0, 0);
         }},
        {"capsule on a child, placed through its parent",
         [](Object& o) -> Collider& {
             o.transform().localRotation = Quaternion::FromEuler(0, 0, 70);
             o.transform().localScale = {2, 1, 1};
             // The collider sits on the child, but change receives the parent and moves only that.
             // The child's own transform is never written between the rounds.
             Object& part = o.CreateChild("part");
             part.transform().localPosition = {0.2f, 0.5f, 0};
             auto& capsule = part.AddComponent<CapsuleCollider>();
             capsule.radius = 0.3f;
             return capsule;
         },
         [](Object& o, Collider&) { o.transform().localPosition.x -= 0.4f; }},
        {"terrain",
         [](Object& o) -> Collider& {
             // Replaces the position (0, 1, 6) that the loop gave the object.
             o.transform().localPosition = {-4, 0, 2};
             auto& ground = o.AddComponent<TerrainCollider>();
             engine::HeightGrid grid = engine::HeightGrid::Flat(5, 5, 2.0f);
             for (std::size_t i = 0; i < grid.heights.size(); ++i) {
                 // The heights run 0, 0.3 and so on to 1.8, then drop back to 0 at every seventh
                 // entry, which keeps the ground uneven.
                 grid.heights[i] = static_cast<float>(i % 7) * 0.3f;
             }
             // The collider is handed a const copy, independent of the local grid that ends with
             // this lambda.
             ground.SetGrid(std::make_shared<const engine::HeightGrid>(grid));
             return ground;
         },
         [](Object& o, Collider&) { o.transform().localPosition.y = 0.5f; }},
    };
    const std::vector<Ray> rays = Fan();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // A new engine for each shape keeps the colliders of earlier rows out of the world's cast.
        EngineHarness engine;
        Object& object = engine.runtime().CreateObject("shape");
        object.transform().localPosition = {0, 1, 6};
        Collider& collider = shape.make(object);
        // Counted over both rounds together, so a shape may be missed by a whole round and still
        // pass.
        int hits = 0;
        for (int round = 0; round < 2; ++round) {
            // The change comes after a full round of casts, so anything remembered from the first
            // round is out of date in the second.
            if (round == 1) shape.change(object, collider);
            for (const Ray& ray : rays) {
                RaycastHit own, cast;
                // The world's cast below is given no distance limit, so this one gets infinity to
                // match.
                const bool ownFound = collider.Raycast(ray, Physics::kInfinity, own);
                const bool castFound = Physics::Raycast(engine.runtime(), ray, cast);
                // A disagreement ends the whole test here, since the hit fields are worth
                // comparing only when both casts agree that there is one.
                ASSERT_EQ(castFound, ownFound);
                if (!ownFound) continue;
                ++hits;
                EXPECT_EQ(cast.collider, &collider);
                EXPECT_EQ(Bits(cast.distance), Bits(own.distance));
                for (int axis = 0; axis < 3; ++axis) {
                    // Picks one component, because the bits can only be compared one float at a
                    // time.
                    const auto along = [axis](Vector3 v) {
                        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
                    };
                    EXPECT_EQ(Bits(along(cast.point)), Bits(along(own.point)));
                    EXPECT_EQ(Bits(along(cast.normal)), Bits(along(own.normal)));
                }
            }
        }
        // The fan is aimed so that every shape is both hit and missed.
        EXPECT_GT(hits, 0);
        // Two rounds of 975 rays make 1950 casts, so at least one of them has to miss.
        EXPECT_LT(hits, 2 * static_cast<int>(rays.size()));
    }
}

}  // namespace
