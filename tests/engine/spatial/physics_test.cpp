// Physics queries: the nearest hit among the colliders that take part, shapes following their
// object's placement, the terrain, and trigger volumes noticing what enters and leaves them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/spatial/collider.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/rigid_body.h"
#include "engine/spatial/terrain_collider.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::BoxCollider;
using engine::CapsuleAxis;
using engine::CapsuleCollider;
using engine::Object;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::RigidBody;
using engine::Runtime;
using engine::SphereCollider;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Near;

// Makes a root object at `position` and gives it a Shape with default fields. Having no parent,
// its local position is also its world position. Tests change the returned collider's fields
// afterwards, before they cast a ray or step.
template <class Shape>
Shape& Place(Runtime& runtime, const std::string& name, Vector3 position) {
    Object& object = runtime.CreateObject(name);
    object.transform().localPosition = position;
    return object.AddComponent<Shape>();
}

// The name of what the ray hits first, or "none".
std::string FirstHit(Runtime& runtime, const Ray& ray, float maxDistance = Physics::kInfinity,
                     engine::TriggerHits triggers = engine::TriggerHits::Hit) {
    RaycastHit hit;
    // `hit` is read only after a true return, so a miss never looks at a collider that was not
    // filled in.
    if (!Physics::Raycast(runtime, ray, maxDistance, hit, triggers)) return "none";
    return hit.collider->object().name();
}

// Two shapes stand in line on the z axis. The near ball, of radius 0.5 at z = 5, is met at 4.5;
// the far box, 1 m wide at z = 10, at 9.5. Each case changes something about the near one or the
// ray, and the name that comes back tells whether the near one still took part.
TEST(RaycastTest, NearestHitAmongTheCollidersThatTakePart) {
    struct Case {
        const char* name;
        // Runs once both shapes exist and before the one cast of the case.
        std::function<void(SphereCollider& near, Runtime&)> arrange;
        Ray ray;
        float maxDistance;
        engine::TriggerHits triggers;
        const char* expected;
    };
    // Starts at the origin, so distances along it equal z: a limit of 4.5 just reaches the ball
    // and 4.4 falls short.
    const Ray along{{0, 0, 0}, {0, 0, 1}};
    const auto nothing = [](SphereCollider&, Runtime&) {};
    const auto hit = engine::TriggerHits::Hit;
    const Case cases[] = {
        {"nearest first", nothing, along, Physics::kInfinity, hit, "near"},
        {"up to the limit, inclusive", nothing, along, 4.5f, hit, "near"},
        {"beyond the limit", nothing, along, 4.4f, hit, "none"},
        {"pointing away", nothing, {{0, 0, 0}, {0, 0, -1}}, Physics::kInfinity, hit, "none"},
        {"no direction", nothing, {{0, 0, 0}, {0, 0, 0}}, Physics::kInfinity, hit, "none"},
        {"a long direction still counts metres",
         nothing,
         {{0, 0, 0}, {0, 0, 50}},
         4.5f,
         hit,
         "near"},
        {"disabled collider", [](SphereCollider& c, Runtime&) { c.SetEnabled(false); }, along,
         Physics::kInfinity, hit, "far"},
        {"inactive object", [](SphereCollider& c, Runtime&) { c.object().SetActive(false); }, along,
         Physics::kInfinity, hit, "far"},
        {"inactive parent",
         [](SphereCollider& c, Runtime& r) {
             auto& parent = r.CreateObject("parent");
             // The parent is inactive before the ball joins it, so the ball must drop out because
             // of the move itself, not because of a later change above it.
             parent.SetActive(false);
             // Keeping the world placement leaves the ball in the ray's path, so nothing but the
             // inactive parent can make the ray go on to the far box.
             c.object().SetParent(&parent, engine::Placement::KeepWorld);
         },
         along, Physics::kInfinity, hit, "far"},
        {"destroyed at once",
         [](SphereCollider& c, Runtime& r) { r.DestroyImmediately(c.object()); }, along,
         Physics::kInfinity, hit, "far"},
        {"starting inside", nothing, {{0, 0, 5}, {0, 0, 1}}, Physics::kInfinity, hit, "far"},
        {"a trigger is hit", [](SphereCollider& c, Runtime&) { c.isTrigger = true; }, along,
         Physics::kInfinity, hit, "near"},
        {"a trigger left out", [](SphereCollider& c, Runtime&) { c.isTrigger = true; }, along,
         Physics::kInfinity, engine::TriggerHits::Ignore, "far"},
        {"enabled again",
         [](SphereCollider& c, Runtime&) {
             // Off and on with no cast between: the collider must end up taking part, as if it had
             // never left.
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         along, Physics::kInfinity, hit, "near"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case, since the arrangements disable, reparent and destroy objects.
        EngineHarness engine;
        // The far one is made first, so the nearest hit does not follow the order of the list.
        Place<BoxCollider>(engine.runtime(), "far", {0, 0, 10});
        auto& near = Place<SphereCollider>(engine.runtime(), "near", {0, 0, 5});
        c.arrange(near, engine.runtime());
        EXPECT_EQ(FirstHit(engine.runtime(), c.ray, c.maxDistance, c.triggers), c.expected);
    }
}

// Colliders leaving and joining in any order, with queries between some of the changes and
// not others: each ray finds exactly the balls that take part.
TEST(RaycastTest, CollidersThatLeaveAndJoinInAnyOrderAreFoundExactlyWhileTheyTakePart) {
    EngineHarness engine;
    // The balls are 3 m apart and 1 m across, so a ray down one column can meet that column's ball
    // and no other.
    constexpr int kBalls = 12;
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < kBalls; ++i) {
        // The pointers stay good for the whole test because colliders are only switched off and
        // on, not destroyed.
        balls.push_back(&Place<SphereCollider>(engine.runtime(), "ball " + std::to_string(i),
                                               {3.0f * static_cast<float>(i), 0, 5}));
    }
    // What a ray along z through each ball's column hits.
    const auto hits = [&] {
        // Place i of the string stands for ball i: 'o' when its ray hits, '.' when it finds
        // nothing.
        std::string seen;
        for (int i = 0; i < kBalls; ++i) {
            const std::string hit =
                FirstHit(engine.runtime(), {{3.0f * static_cast<float>(i), 0, 0}, {0, 0, 1}});
            seen += hit == "none" ? '.' : 'o';
        }
        return seen;
    };
    const auto enable = [&](std::initializer_list<int> which, bool on) {
        for (const int i : which) balls[static_cast<std::size_t>(i)]->SetEnabled(on);
    };
    enable({11, 3, 4, 0}, false);  // the last one, two in the middle and the first
    EXPECT_EQ(hits(), ".oo..oooooo.");
    enable({10, 9, 8, 7, 6, 5, 2, 1}, false);  // every other one, without a query between
    // All twelve are off by now, so the next string shows just these two, at places 4 and 11.
    enable({4, 11}, true);
    EXPECT_EQ(hits(), "....o......o");
    enable({4}, false);
    // Ball 0 joins, leaves and joins again before the next query, while 4 has left and 6 and 3
    // come in. With 11 still on from before, the string has 'o' at 0, 3, 6 and 11.
    enable({0, 6}, true);
    enable({0}, false);
    enable({0, 3}, true);
    EXPECT_EQ(hits(), "o..o..o....o");
    // Four of the balls are on already, so this also enables colliders that never left.
    for (SphereCollider* ball : balls) ball->SetEnabled(true);
    EXPECT_EQ(hits(), "oooooooooooo");
}

using RaycastHitTest = EngineTest;

TEST_F(RaycastHitTest, ReportsPointNormalDistanceAndTag) {
    auto& body = Place<SphereCollider>(runtime(), "deer", {0, 0, 5});
    body.object().SetTag("Body");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(runtime(), {{0, 0.3f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, &body);
    // The tag was set on the object, and is read here through the collider.
    EXPECT_EQ(hit.collider->tag(), "Body");
    EXPECT_NEAR(hit.distance, 4.6f, 1e-5f);
    EXPECT_THAT(hit.point, Near({0, 0.3f, 4.6f}));
    EXPECT_THAT(hit.normal, Near({0, 0.6f, -0.8f}));
}

// An upright capsule of height 4 and radius 0.5 is straight up to 1.5 above its centre and round
// from there to 2. A ray 1.2 up meets the side at 9.5; one 1.8 up is 0.3 above the round end's
// centre and enters 0.4 before it, at 9.6; one 2.1 up passes over. With height 0.2 the capsule is
// a ball of radius 0.5, so 0.3 up gives 9.6 again.
TEST(RaycastShapeTest, ShapesFollowTheirObjectsPlacement) {
    struct Case {
        const char* name;
        std::function<void(Object& holder)> make;  // holder stands at (0, 0, 10)
        Vector3 origin;                            // the ray runs along +z
        // Empty when the ray must miss; the normal of such a case is not looked at.
        std::optional<float> distance;
        Vector3 normal;
    };
    const Vector3 back{0, 0, -1};
    const Case cases[] = {
        {"box stretched by its object",
         [](Object& o) {
             o.AddComponent<BoxCollider>();
             // Scaling z by 4 makes the half depth 2, so the front is at 10 − 2 = 8. The scale is
             // set after the collider is added, and must still count.
             o.transform().localScale = {1, 1, 4};
         },
         {},
         8,
         back},
        {"box turned by its object",
         [](Object& o) {
             o.AddComponent<BoxCollider>().size = {4, 1, 1};
             // The quarter turn lays the 4 m side along the ray, which puts the front 2 m before
             // the centre.
             o.transform().localRotation = Quaternion::FromEuler(0, 90, 0);
         },
         {},
         8,
         back},
        {"box hit on a slanted face",
         [](Object& o) {
             o.AddComponent<BoxCollider>().size = {2, 2, 2};
             // The turned box points an edge at the ray, √2 before the centre. At x = 0.5 the
             // slanted face lies 0.5 further back, giving 10 − √2 + 0.5.
             o.transform().localRotation = Quaternion::FromEuler(0, 45, 0);
         },
         {0.5f, 0, 0},
         10.5f - std::sqrt(2.0f),
         Vector3{1, 0, -1}.Normalized()},
        {"box off its centre",
         [](Object& o) {
             // The centre moves to z = 7 and the half depth is 0.5, hence 6.5.
             o.AddComponent<BoxCollider>().center = {0, 0, -3};
         },
         {},
         6.5f,
         back},
        {"box scaled by a parent",
         [](Object& o) {
             auto& child = o.CreateChild("child");
             child.AddComponent<BoxCollider>();
             // The collider is on the child, so the scale must reach it from above: a half depth
             // of 1 puts the front at 9.
             o.transform().localScale = {2, 2, 2};
         },
         {},
         9,
         back},
        // Turned inside a parent stretched along x, the box is skewed: its face normals are
        // no longer its stretched axes.
        {"box skewed by a stretched parent",
         [](Object& o) {
             auto& child = o.CreateChild("child");
             child.AddComponent<BoxCollider>();
             child.transform().localRotation = Quaternion::FromEuler(0, 45, 0);
             // Before the stretch, the turned unit box is bounded by |x| + |z| = 1/√2 around its
             // centre. The stretch halves what x counts for, so at x = 0.3 the face is 1/√2 − 0.15
             // ≈ 0.557 before the centre, at about 9.443. The face x/2 − z = 1/√2 has the normal
             // (1, 0, −2) made unit length.
             o.transform().localScale = {2, 1, 1};
         },
         {0.3f, 0, 0},
         10 - (1 - 0.3f / std::sqrt(2.0f)) / std::sqrt(2.0f),
         Vector3{1, 0, -2}.Normalized()},
        {"box flattened to nothing",
         [](Object& o) {
             o.AddComponent<BoxCollider>();
             // The ray runs right in the plane of the flattened box, yet a box without volume must
             // not be hit.
             o.transform().localScale = {1, 0, 1};
         },
         {},
         std::nullopt,
         back},
        {"ball takes the largest scale",
         [](Object& o) {
             o.AddComponent<SphereCollider>();
             // The ball stays round: the largest scale, 3, makes its radius 1.5 on all axes, also
             // along z where the scale is 2.
             o.transform().localScale = {1, 3, 2};
         },
         {},
         8.5f,
         back},
        {"capsule along z",
         [](Object& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.axis = CapsuleAxis::Z;
             // The height counts the round ends, so the tip is 4 / 2 = 2 before the centre.
             capsule.height = 4;
         },
         {},
         8,
         back},
        {"capsule along x, turned along z",
         [](Object& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.axis = CapsuleAxis::X;
             capsule.height = 4;
             o.transform().localRotation = Quaternion::FromEuler(0, 90, 0);
         },
         {},
         8,
         back},
        {"upright capsule, straight side",
         [](Object& o) { o.AddComponent<CapsuleCollider>().height = 4; },
         {0, 1.2f, 0},
         9.5f,
         back},
        {"upright capsule, round end",
         [](Object& o) { o.AddComponent<CapsuleCollider>().height = 4; },
         {0, 1.8f, 0},
         9.6f,
         {0, 0.6f, -0.8f}},
        {"upright capsule, over the top",
         [](Object& o) { o.AddComponent<CapsuleCollider>().height = 4; },
         {0, 2.1f, 0},
         std::nullopt,
         back},
        {"capsule shorter than wide is a ball",
         [](Object& o) { o.AddComponent<CapsuleCollider>().height = 0.2f; },
         {0, 0.3f, 0},
         9.6f,
         {0, 0.6f, -0.8f}},
        {"capsule thickened by its scale",
         [](Object& o) {
             o.AddComponent<CapsuleCollider>().height = 4;
             // Scale across the axis widens the capsule to a radius of 1.5, while its height stays
             // 4 because y is not scaled.
             o.transform().localScale = {3, 1, 1};
         },
         {},
         8.5f,
         back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        auto& holder = engine.runtime().CreateObject("holder");
        // Set before `make`, whose cases then change rotation or scale and leave the position as
        // it is.
        holder.transform().localPosition = {0, 0, 10};
        c.make(holder);
        RaycastHit hit;
        const bool didHit = Physics::Raycast(engine.runtime(), {c.origin, {0, 0, 1}}, hit);
        // Past this check a hit means that the case has a distance, which the lines below rely on
        // when they dereference it.
        ASSERT_EQ(didHit, c.distance.has_value());
        if (!didHit) continue;
        EXPECT_NEAR(hit.distance, *c.distance, 1e-4f);
        EXPECT_THAT(hit.normal, Near(c.normal));
        EXPECT_THAT(hit.point, Near(c.origin + Vector3{0, 0, *c.distance}, 1e-4f));
    }
}

// A terrain of 3 × 3 samples, 2 m apart, with a 2 m bump in the middle, standing at
// (−2, 1, −2): the bump's top is at (0, 3, 0).
class TerrainTest : public EngineTest {
  protected:
    TerrainTest() : terrain_(Place<engine::TerrainCollider>(runtime(), "ground", {-2, 1, -2})) {
        auto grid = std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(3, 3, 2));
        // Samples are stored row by row, so index 4 is row 1, column 1: the middle of 3 × 3.
        grid->heights[4] = 2;
        terrain_.SetGrid(grid);
    }
    engine::TerrainCollider& terrain_;
};

TEST_F(TerrainTest, HeightsFollowTheGridsTriangles) {
    struct Case {
        float x, z, height;
    };
    // Each cell is split along the diagonal from its low x, low z corner to its high x, high z
    // corner. At (1, −1) that diagonal joins the samples at (0, −2) and (2, 0), both at height 1,
    // so the bump does not count there. At (0.5, −0.5) the triangle falls 1 m per metre along both
    // x and z from the top: 3 − 0.5 − 0.5 = 2.
    const Case cases[] = {
        {0, 0, 3},         // the top
        {-2, -2, 1},       // a corner
        {1, 1, 2},         // halfway down the diagonal from the top
        {1, -1, 1},        // on a diagonal between two low samples
        {0.5f, -0.5f, 2},  // inside the triangle that rises to the top
        {-10, 0, 1},       // beyond the edge, the edge's height
        {0, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(Vector3{c.x, 0, c.z}));
        EXPECT_NEAR(terrain_.SampleHeight(c.x, c.z), c.height, 1e-5f);
        RaycastHit hit;
        // Heights go on beyond the edge but the surface does not: the ray straight down must hit
        // exactly where Covers says there is ground.
        const bool over = terrain_.Covers(c.x, c.z);
        ASSERT_EQ(Physics::Raycast(runtime(), {{c.x, 50, c.z}, {0, -1, 0}}, hit), over);
        if (!over) continue;
        EXPECT_NEAR(hit.point.y, c.height, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.0f);
        EXPECT_EQ(hit.collider, &terrain_);
    }
}

TEST_F(TerrainTest, RaysHitTheHillsideFromAboveOnly) {
    // Along z = 0.2 the hill rises to 1 m above the terrain's base at x = −0.8.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(runtime(), {{-10, 2, 0.2f}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 9.2f, 1e-4f);
    EXPECT_LT(hit.normal.x, 0.0f);
    // The hit is 9.2 m away, so a limit of 9.1 ends just short of the hillside.
    EXPECT_FALSE(Physics::Raycast(runtime(), {{-10, 2, 0.2f}, {1, 0, 0}}, 9.1f, hit));
    // From below the ground a ray passes out through it.
    EXPECT_FALSE(Physics::Raycast(runtime(), {{0, -5, 0}, {0, 1, 0}}, hit));
    // This one starts above the ground, which is at height 2 here, and climbs while the hill falls
    // away along x, so it meets nothing.
    EXPECT_FALSE(Physics::Raycast(runtime(), {{0.5f, 2.5f, -0.5f}, {0.3f, 1, 0}}, hit));

    // One sample across makes no cell. The grid is refused with a log line, and the bump is gone
    // as well: the ray finds nothing, and the height at the middle drops from 3 to the object's
    // own 1.
    terrain_.SetGrid(std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(1, 3, 2)));
    EXPECT_TRUE(log().Contains("invalid height grid"));
    EXPECT_FALSE(Physics::Raycast(runtime(), {{0, 50, 0}, {0, -1, 0}}, hit));
    EXPECT_FLOAT_EQ(terrain_.SampleHeight(0, 0), 1);
}

TEST(TerrainWalkTest, LongRaysCrossCellsInOrder) {
    // Flat ground of 5 × 5 one-metre cells with a ridge 3 m high from x = 4 on, its slope
    // reaching 1 m at x = 3 1/3.
    EngineHarness engine;
    auto grid = std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(6, 6, 1));
    // Sample (column, row) is at row * 6 + column, so this raises columns 4 and 5 in all six rows.
    for (int row = 0; row < 6; ++row) grid->heights[row * 6 + 4] = grid->heights[row * 6 + 5] = 3;
    auto& terrain = engine.runtime().CreateObject("ground").AddComponent<engine::TerrainCollider>();
    terrain.SetGrid(grid);
    struct Case {
        Ray ray;
        Vector3 point;
    };
    // Both rays travel 10/3 − 0.5 = 17/6 along x before the slope reaches their height of 1.
    // Meanwhile z moves by 0.6 × 17/6 = 1.7, from 0.5 up to 2.2 or from 4.5 down to 2.8, so rows
    // are crossed in both directions.
    const Case cases[] = {
        {{{0.5f, 1, 0.5f}, {1, 0, 0.6f}}, {10.0f / 3, 1, 0.5f + 0.6f * 17 / 6}},
        {{{0.5f, 1, 4.5f}, {1, 0, -0.6f}}, {10.0f / 3, 1, 4.5f - 0.6f * 17 / 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ray.direction));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(engine.runtime(), c.ray, hit));
        EXPECT_THAT(hit.point, Near(c.point, 1e-4f));
        // The ray's direction is longer than 1, and the distance must still be in metres.
        EXPECT_NEAR(hit.distance, (c.point - c.ray.origin).Length(), 1e-4f);
    }
}

// Writes what its object hears from trigger volumes, and moves it during physics steps when asked.
class TriggerLog : public engine::Component {
  public:
    // Keeps a reference to `lines`, so several logs can write into one list and show the order of
    // events between objects.
    TriggerLog(std::vector<std::string>& lines, std::function<void(TriggerLog&)> onEnter = {})
        : lines_(lines), onEnter_(std::move(onEnter)) {}
    // Taken up by one physics step and then cleared, so the object moves once.
    std::optional<Vector3> moveToInNextStep;

  protected:
    void OnPhysicsStep() override {
        if (!moveToInNextStep) return;
        object().SetWorldPosition(*moveToInNextStep);
        moveToInNextStep.reset();
        lines_.push_back(object().name() + " moved");
    }
    void OnTriggerEnter(engine::Collider& other) override {
        lines_.push_back(object().name() + " enter " + other.object().name());
        // Called last, with the line already written, because the callback may destroy the other
        // object.
        if (onEnter_) onEnter_(*this);
    }
    void OnTriggerExit(engine::Collider& other) override {
        lines_.push_back(object().name() + " exit " + other.object().name());
    }

  private:
    std::vector<std::string>& lines_;
    std::function<void(TriggerLog&)> onEnter_;
};

// A trigger box of 2 m at the origin, and a ball of 1 m across with a body, 5 m off to the side.
class TriggerTest : public EngineTest {
  protected:
    TriggerTest()
        : zone_(Place<BoxCollider>(runtime(), "zone", {})),
          ball_(Place<SphereCollider>(runtime(), "ball", {-5, 0, 0})) {
        zone_.size = {2, 2, 2};
        zone_.isTrigger = true;
        zone_.object().AddComponent<TriggerLog>(lines);
        // A pair without a body raises no events, so the ball carries one. The zone has none and
        // still hears what enters.
        ball_.object().AddComponent<RigidBody>();
        ball_.object().AddComponent<TriggerLog>(lines);
    }
    void MoveBall(Vector3 to) { ball_.object().SetWorldPosition(to); }

    std::vector<std::string> lines;
    BoxCollider& zone_;
    SphereCollider& ball_;
};

TEST_F(TriggerTest, EnterOnceWhileInsideThenExit) {
    Step(3);
    EXPECT_THAT(lines, IsEmpty());
    // The ball's centre is inside the zone, which reaches 1 m from the origin each way. Five steps
    // must bring one enter to each side, not one per step.
    MoveBall({0.8f, 0.5f, 0});
    Step(5);
    EXPECT_THAT(lines, ElementsAre("zone enter ball", "ball enter zone"));
    lines.clear();
    MoveBall({0.2f, 0, 0});
    Step(5);
    EXPECT_THAT(lines, IsEmpty());
    MoveBall({3, 0, 0});
    // At x = 3 the ball begins at 2.5, well clear of the zone, and a single step is enough to
    // notice.
    Step();
    EXPECT_THAT(lines, ElementsAre("zone exit ball", "ball exit zone"));
}

TEST_F(TriggerTest, EventsFollowTheStepsCallbacks) {
    // The move to the zone's middle happens within the step itself. The events of that same step
    // must already see it, and come after the line "ball moved".
    ball_.object().GetComponent<TriggerLog>()->moveToInNextStep = Vector3{};
    Step();
    EXPECT_THAT(lines, ElementsAre("ball moved", "zone enter ball", "ball enter zone"));
}

TEST_F(TriggerTest, NoStepsAtTimeScaleZeroMeansNoEvents) {
    // The ball is inside before time stops, so the silence that follows is due to the time scale
    // alone; the entry is noticed once time runs again.
    MoveBall({});
    runtime().time().SetTimeScale(0);
    Step(20);
    EXPECT_THAT(lines, IsEmpty());
    runtime().time().SetTimeScale(1);
    Step();
    EXPECT_THAT(lines, ElementsAre("zone enter ball", "ball enter zone"));
}

TEST_F(TriggerTest, DisabledCollidersLeaveSilentlyAndEnterAgain) {
    MoveBall({});
    Step();
    lines.clear();
    // The ball still lies inside the zone, but leaving by being disabled gives no exit to either
    // side. Enabling it then counts as a new entry.
    ball_.SetEnabled(false);
    Step(3);
    EXPECT_THAT(lines, IsEmpty());
    ball_.SetEnabled(true);
    Step();
    EXPECT_THAT(lines, ElementsAre("zone enter ball", "ball enter zone"));
}

TEST_F(TriggerTest, DestroyingTheVisitorInsideTheCallbackIsSafe) {
    // The zone now has two logs, and this second one destroys the ball when it hears of it. Both
    // zone logs write their line, while the ball's own log is gone before its turn. `ball_` must
    // not be used after this.
    zone_.object().AddComponent<TriggerLog>(
        lines, [this](TriggerLog&) { runtime().DestroyImmediately(ball_.object()); });
    MoveBall({});
    // The further steps show that no exit follows for the destroyed ball.
    Step(3);
    EXPECT_THAT(lines, ElementsAre("zone enter ball", "zone enter ball"));
}

// The ball starts inside the zone with no body anywhere, and each case adds or changes what
// decides whether the pair raises events.
TEST(TriggerRuleTest, WhichPairsCount) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& zone, SphereCollider& ball, Runtime&)> arrange;
        bool counts;
    };
    const auto body = [](engine::Component& on) { on.object().AddComponent<RigidBody>(); };
    const Case cases[] = {
        {"a body entering a trigger", [&](auto&, auto& b, auto&) { body(b); }, true},
        {"no body", [](auto&, auto&, auto&) {}, false},
        {"the body on the trigger",
         [](auto& z, auto&, auto&) {
             // `z` is a generic parameter, so the compiler needs `template` to read the `<` as the
             // start of template arguments.
             z.object().template AddComponent<RigidBody>().isKinematic = true;
         },
         true},
        {"the body on a parent",
         [&](auto&, SphereCollider& b, Runtime& r) {
             auto& rig = r.CreateObject("rig");
             // A body on a parent counts for the colliders below it.
             rig.AddComponent<RigidBody>();
             b.object().SetParent(&rig, engine::Placement::KeepWorld);
         },
         true},
        {"both parts of one body",
         [&](BoxCollider& z, SphereCollider& b, Runtime& r) {
             auto& rig = r.CreateObject("rig");
             rig.AddComponent<RigidBody>();
             // With both colliders under the same body the pair is left out, although they overlap
             // and one is a trigger.
             b.object().SetParent(&rig, engine::Placement::KeepWorld);
             z.object().SetParent(&rig, engine::Placement::KeepWorld);
         },
         false},
        {"no trigger",
         [&](auto& z, auto& b, auto&) {
             body(b);
             z.isTrigger = false;
         },
         false},
        {"two triggers",
         [&](auto&, auto& b, auto&) {
             body(b);
             b.isTrigger = true;
         },
         true},
        {"disabled visitor",
         [&](auto&, auto& b, auto&) {
             body(b);
             b.SetEnabled(false);
         },
         false},
        {"disabled trigger",
         [&](auto& z, auto& b, auto&) {
             body(b);
             z.SetEnabled(false);
         },
         false},
        {"inactive visitor",
         [&](auto&, auto& b, auto&) {
             body(b);
             b.object().SetActive(false);
         },
         false},
        {"ball near the box's edge, not touching it",
         [&](auto&, auto& b, auto&) {
             body(b);
             // The ball's centre is 0.4 past the zone's corner in x and y, so √0.32 ≈ 0.57 away,
             // more than the radius of 0.5. A box around the ball would overlap the zone, so this
             // tells a ball from its box.
             b.object().SetWorldPosition({1.4f, 1.4f, 0});
         },
         false},
        {"turned box: the box around it counts",
         [&](BoxCollider& z, SphereCollider& b, auto&) {
             body(b);
             z.object().transform().localRotation = Quaternion::FromEuler(0, 45, 0);
             // Turned by 45 degrees, the zone's face is about 1.26 from the ball's centre, out of
             // reach. The upright box around the zone extends to √2 ≈ 1.41 in x and z, and its
             // corner is about 0.26 from the centre, within the radius, so the pair counts.
             b.object().SetWorldPosition({1.6f, 0, 1.6f});
         },
         true},
        {"two balls apart by a hair",
         [&](BoxCollider& z, SphereCollider& b, Runtime& r) {
             body(b);
             // Takes the zone out, leaving the two balls as the only possible pair. Their radii
             // add up to 1 and their centres are 1.01 apart.
             z.SetEnabled(false);
             auto& other = Place<SphereCollider>(r, "other", {1.01f, 0, 0});
             other.isTrigger = true;
             b.object().SetWorldPosition({});
         },
         false},
        {"capsule: the box around it counts",
         [&](BoxCollider& z, SphereCollider& b, Runtime& r) {
             // The ball is switched off below, so the body goes on the zone, whose log is then the
             // one to report the capsule. The capsule's box starts at 1.4 − 0.5 = 0.9 in y, under
             // the zone's top at 1.
             body(z);
             b.SetEnabled(false);
             auto& capsule = Place<CapsuleCollider>(r, "capsule", {1.9f, 1.4f, 0});
             capsule.axis = CapsuleAxis::X;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        std::vector<std::string> lines;
        auto& zone = Place<BoxCollider>(engine.runtime(), "zone", {});
        zone.size = {2, 2, 2};
        zone.isTrigger = true;
        zone.object().AddComponent<TriggerLog>(lines);
        auto& ball = Place<SphereCollider>(engine.runtime(), "ball", {0.5f, 0, 0});
        ball.object().AddComponent<TriggerLog>(lines);
        c.arrange(zone, ball, engine.runtime());
        engine.Step(2);
        // Any line counts as an event, whichever of the two logs wrote it.
        EXPECT_EQ(!lines.empty(), c.counts);
    }
}

}  // namespace
