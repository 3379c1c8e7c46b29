// Colliders keep their shape in the world between ray casts: after any change of a field of the
// collider or of a placement anywhere above it, the next casts give exactly what a collider made
// afresh gives, and the ball that rules shapes out before the exact test never rules out a hit;
// nor does the terrain's skipping of the cells a ray passes high above.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/runtime.h"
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
using engine::Placement;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Runtime;
using engine::SphereCollider;
using engine::Vector3;
using testing_support::EngineHarness;

// What one ray cast found; compared to the bit.
struct Cast {
    bool found = false;
    float distance = 0;
    Vector3 point, normal;
    const Collider* collider = nullptr;
};

Cast CastRay(Runtime& runtime, const Ray& ray) {
    Cast cast;
    RaycastHit hit;
    cast.found = Physics::Raycast(runtime, ray, hit);
    if (cast.found) cast = {true, hit.distance, hit.point, hit.normal, hit.collider};
    return cast;
}

// A fan of rays from in front of the scene through the region around `target`, some hitting the
// shape and some passing it.
std::vector<Ray> RaysAround(Vector3 target) {
    std::vector<Ray> rays;
    const Vector3 eye{0.3f, 1, -20};
    for (float dx = -3; dx <= 3; dx += 0.75f) {
        for (float dy = -3; dy <= 3; dy += 0.75f) {
            rays.push_back({eye, target + Vector3{dx, dy, 0} - eye});
        }
    }
    return rays;
}

// root > middle > leaf, each placed, turned or scaled; the collider is on the leaf.
struct Holder {
    Object& root;
    Object& middle;
    Object& leaf;

    explicit Holder(Runtime& runtime)
        : root(runtime.CreateObject("root")),
          middle(root.CreateChild("middle")),
          leaf(middle.CreateChild("leaf")) {
        root.transform() = {{1, 0, 2}, Quaternion::FromEuler(0, 20, 0), {1, 1, 1}};
        middle.transform() = {{0, 0.5f, 3}, Quaternion::FromEuler(10, 0, 0), {1.5f, 1.5f, 1.5f}};
        leaf.transform() = {{0.5f, 1, 1}, Quaternion::FromEuler(0, 0, 30), {1, 2, 1}};
    }
};

struct Kind {
    const char* name;
    std::function<Collider&(Object&)> add;
    // Changes of the collider's own fields.
    std::vector<std::pair<const char*, std::function<void(Collider&)>>> fieldChanges;
    // The same fields, copied to a collider of the same kind.
    std::function<void(const Collider&, Collider&)> copy;
};

std::vector<Kind> Kinds() {
    return {
        {"sphere",
         [](Object& o) -> Collider& { return o.AddComponent<SphereCollider>(); },
         {{"radius", [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.2f; }},
          {"center",
           [](Collider& c) {
               static_cast<SphereCollider&>(c).center = {0.3f, 0, 0};
           }}},
         [](const Collider& from, Collider& to) {
             const auto& a = static_cast<const SphereCollider&>(from);
             auto& b = static_cast<SphereCollider&>(to);
             b.radius = a.radius;
             b.center = a.center;
         }},
        {"capsule",
         [](Object& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); },
         {{"radius", [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 0.2f; }},
          {"height", [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 4; }},
          {"axis", [](Collider& c) { static_cast<CapsuleCollider&>(c).axis = CapsuleAxis::X; }},
          {"center",
           [](Collider& c) {
               static_cast<CapsuleCollider&>(c).center = {0, 0.4f, 0};
           }}},
         [](const Collider& from, Collider& to) {
             const auto& a = static_cast<const CapsuleCollider&>(from);
             auto& b = static_cast<CapsuleCollider&>(to);
             b.radius = a.radius;
             b.height = a.height;
             b.axis = a.axis;
             b.center = a.center;
         }},
        {"box",
         [](Object& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
         {{"size",
           [](Collider& c) {
               static_cast<BoxCollider&>(c).size = {2, 0.5f, 1};
           }},
          {"center",
           [](Collider& c) {
               static_cast<BoxCollider&>(c).center = {0, 0, 0.7f};
           }}},
         [](const Collider& from, Collider& to) {
             const auto& a = static_cast<const BoxCollider&>(from);
             auto& b = static_cast<BoxCollider&>(to);
             b.size = a.size;
             b.center = a.center;
         }},
    };
}

TEST(ColliderCacheTest, CastsAfterEveryKindOfChangeMatchAColliderMadeAfresh) {
    using Change = std::function<void(Holder&, Collider&)>;
    const std::vector<std::pair<const char*, Change>> placementChanges = {
        {"nothing", [](Holder&, Collider&) {}},
        {"root moved", [](Holder& h, Collider&) { h.root.transform().localPosition.x -= 0.7f; }},
        {"root turned",
         [](Holder& h, Collider&) {
             h.root.transform().localRotation = Quaternion::FromEuler(0, -15, 0);
         }},
        {"middle scaled",
         [](Holder& h, Collider&) {
             h.middle.transform().localScale = {0.5f, 1, 2};
         }},
        {"leaf moved through a reference kept across a cast",
         [](Holder& h, Collider& c) {
             engine::Transform& kept = h.leaf.transform();
             (void)CastRay(c.runtime(), {{0, 1, -20}, {0, 0, 1}});
             kept.localPosition.y += 0.6f;
         }},
        {"leaf turned in the world",
         [](Holder& h, Collider&) { h.leaf.SetWorldRotation(Quaternion::FromEuler(45, 0, 0)); }},
        {"leaf under root, local kept", [](Holder& h, Collider&) { h.leaf.SetParent(&h.root); }},
        {"leaf to the scene's root, world kept",
         [](Holder& h, Collider&) { h.leaf.SetParent(nullptr, Placement::KeepWorld); }},
    };
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::vector<std::pair<std::string, Change>> changes(placementChanges.begin(),
                                                            placementChanges.end());
        for (const auto& field : kind.fieldChanges) {
            const auto change = field.second;
            changes.push_back({std::string("collider's ") + field.first,
                               [change](Holder&, Collider& c) { change(c); }});
        }
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            EngineHarness engine;
            Runtime& runtime = engine.runtime();
            Holder holder(runtime);
            Collider& collider = kind.add(holder.leaf);
            const std::vector<Ray> rays = RaysAround(holder.leaf.worldPosition());
            for (const Ray& ray : rays) (void)CastRay(runtime, ray);

            change(holder, collider);
            std::vector<Cast> kept;
            for (const Ray& ray : rays) kept.push_back(CastRay(runtime, ray));

            // The twin takes the holder's chain as it is now; the original leaves the casts.
            Object& twinRoot = runtime.CreateObject("twin root");
            Object* twinLeaf = &twinRoot;
            std::vector<const Object*> chain;
            for (const Object* above = &holder.leaf; above; above = above->parent()) {
                chain.insert(chain.begin(), above);
            }
            twinRoot.transform() = chain.front()->transform();
            for (std::size_t i = 1; i < chain.size(); ++i) {
                twinLeaf = &twinLeaf->CreateChild("twin");
                twinLeaf->transform() = chain[i]->transform();
            }
            Collider& twin = kind.add(*twinLeaf);
            kind.copy(collider, twin);
            holder.leaf.SetActive(false);
            for (std::size_t i = 0; i < rays.size(); ++i) {
                const Cast fresh = CastRay(runtime, rays[i]);
                SCOPED_TRACE("ray " + std::to_string(i));
                ASSERT_EQ(kept[i].found, fresh.found);
                if (!fresh.found) continue;
                EXPECT_EQ(kept[i].collider, &collider);
                EXPECT_EQ(fresh.collider, &twin);
                EXPECT_EQ(kept[i].distance, fresh.distance);
                EXPECT_EQ(kept[i].point, fresh.point);
                EXPECT_EQ(kept[i].normal, fresh.normal);
            }
        }
    }
}

TEST(ColliderCacheTest, RaysGrazingAShapeStillHitItNearAndFar) {
    struct Case {
        const char* name;
        std::function<void(Object&)> make;
        float justInside;  // sideways offset of a ray that grazes the shape's edge
    };
    const Case cases[] = {
        {"ball", [](Object& o) { o.AddComponent<SphereCollider>().radius = 0.5f; }, 0.499f},
        {"upright capsule", [](Object& o) { o.AddComponent<CapsuleCollider>().radius = 0.5f; },
         0.499f},
        // Its ends meet: the ball around it is the capsule itself, with no room to spare.
        {"capsule as short as it is wide",
         [](Object& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.radius = 0.5f;
             capsule.height = 1;
         },
         0.499f},
        // Turned by 45 degrees, the box's corner reaches half its diagonal out.
        {"turned box",
         [](Object& o) {
             o.transform().localRotation = Quaternion::FromEuler(0, 45, 0);
             o.AddComponent<BoxCollider>();
         },
         0.706f},
    };
    for (const auto& c : cases) {
        for (const float ahead : {3.0f, 300.0f, 3000.0f}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(ahead) + " m ahead");
            EngineHarness engine;
            Object& holder = engine.runtime().CreateObject("holder");
            holder.transform().localPosition = {0, 0, ahead};
            c.make(holder);
            const Ray grazing{{c.justInside, 0, 0}, {0, 0, 1}};
            const Cast unlimited = CastRay(engine.runtime(), grazing);
            EXPECT_TRUE(unlimited.found);
            // A limit exactly at the hit still counts it.
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(engine.runtime(), grazing, unlimited.distance, hit));
            EXPECT_FALSE(CastRay(engine.runtime(), {{c.justInside + 1, 0, 0}, {0, 0, 1}}).found);
        }
    }
}

// Flat ground of 400 × 400 one-metre cells at height 0, its object at (−2, 1, −2), with one
// spike: the sample at (300, 200) stands 5 m high, so its top is at (298, 6, 198).
class SkippedCellsTest : public ::testing::Test {
  protected:
    SkippedCellsTest()
        : terrain_(
              engine_.runtime().CreateObject("ground").AddComponent<engine::TerrainCollider>()) {
        terrain_.object().transform().localPosition = {-2, 1, -2};
        auto grid = std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(401, 401, 1));
        grid->heights[200 * 401 + 300] = 5;
        terrain_.SetGrid(grid);
    }
    Cast CastFrom(Vector3 origin, Vector3 direction) {
        return CastRay(engine_.runtime(), {origin, direction});
    }
    EngineHarness engine_;
    engine::TerrainCollider& terrain_;
};

TEST_F(SkippedCellsTest, AFarSpikeIsHitJustBelowItsTopAndMissedJustAbove) {
    // Level rays along x towards the spike's top, from 298 m away.
    const Cast below = CastFrom({0, 6 - 1e-3f, 198}, {1, 0, 0});
    ASSERT_TRUE(below.found);
    EXPECT_NEAR(below.point.x, 298, 1e-2f);
    EXPECT_NEAR(below.point.y, 6 - 1e-3f, 1e-4f);
    EXPECT_FALSE(CastFrom({0, 6 + 1e-3f, 198}, {1, 0, 0}).found);
}

TEST_F(SkippedCellsTest, ALongDescentLandsWhereItMeetsTheGround) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
    };
    const Case cases[] = {
        {"shallow along x", {0, 11, 10}, {1, -0.03f, 0}},
        {"shallow across the grid", {1, 21, 1}, {0.7f, -0.06f, 0.7f}},
        {"steep", {150, 300, 120}, {-0.1f, -1, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cast cast = CastFrom(c.origin, c.direction);
        ASSERT_TRUE(cast.found);
        // The ground is at y = 1: where the ray comes down to it.
        const Vector3 unit = c.direction.Normalized();
        const float distance = (c.origin.y - 1) / -unit.y;
        EXPECT_NEAR(cast.distance, distance, 1e-3f * distance);
        EXPECT_NEAR(cast.point.y, 1, 1e-3f);
    }
}

}  // namespace
