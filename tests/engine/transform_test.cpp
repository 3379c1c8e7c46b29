// Placement in the world: the rotation conventions the game's data relies on, matrices, world and
// local round trips through a hierarchy, children following parents, and re-parenting.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::Matrix4x4;
using engine::Object;
using engine::Quaternion;
using engine::Vector3;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Near;
using testing_support::SameRotation;

TEST(RotationTest, EulerAnglesTurnTheWayTheDataMeansThem) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {"yaw turns forward to the right", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {"pitch tilts forward down", {90, 0, 0}, Vector3::Forward(), -Vector3::Up()},
        {"roll turns right to up", {0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // Roll first, then pitch, then yaw: right rolls to up, and up stays up under the yaw.
        {"roll before yaw", {0, 90, 90}, Vector3::Right(), Vector3::Up()},
        // Pitch before yaw: forward tilts down, which the yaw leaves alone.
        {"pitch before yaw", {90, 90, 0}, Vector3::Forward(), -Vector3::Up()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The combined cases pin down the order. With yaw first, {0, 90, 90} would take right to
        // backward, where the roll about z leaves it, instead of up.
        EXPECT_THAT(Quaternion::FromEuler(c.euler) * c.in, Near(c.out));
    }
}

TEST(RotationTest, EulerRoundTripsGiveTheSameRotation) {
    // Besides plain angles, the list has negative ones, a half turn, and pitches of 90 and -90,
    // where yaw and roll turn about the same line and cannot be told apart.
    const Vector3 angles[] = {{0, 0, 0},    {30, 45, 60}, {10, 200, 350}, {-20, -30, -40},
                              {89, 10, 20}, {90, 30, 0},  {-90, 0, 45},   {180, 0, 0}};
    for (const Vector3 euler : angles) {
        SCOPED_TRACE(::testing::PrintToString(euler));
        const Quaternion rotation = Quaternion::FromEuler(euler);
        const Vector3 back = rotation.ToEuler();
        // Compares rotations rather than angles, because different angle triples can describe the
        // same rotation.
        EXPECT_THAT(Quaternion::FromEuler(back), SameRotation(rotation));
        for (const float angle : {back.x, back.y, back.z}) {
            // Negative input has to come back wrapped into the range, so a pitch of -90 reads as
            // 270.
            EXPECT_GE(angle, 0.0f);
            // Strictly below 360. Adding 360 to a tiny negative float rounds to 360 itself, so a
            // plain wrap is not enough.
            EXPECT_LT(angle, 360.0f);
        }
    }
    // For an ordinary pitch, well short of 90, the numbers themselves come back and not just an
    // equal rotation.
    EXPECT_THAT(Quaternion::FromEuler(30, 45, 60).ToEuler(), Near({30, 45, 60}, 1e-3f));
}

TEST(RotationTest, ProductsInversesAndTurnsAgree) {
    const Quaternion a = Quaternion::FromEuler(10, 70, -20);
    const Quaternion b = Quaternion::AngleAxis(35, {1, 2, 3});
    const Vector3 v{0.3f, -2, 5};
    // In a product the right-hand factor acts first, which is what lets a parent's rotation stand
    // to the left of its child's.
    EXPECT_THAT((a * b) * v, Near(a * (b * v)));
    EXPECT_THAT(a.Inverse() * (a * v), Near(v));
    EXPECT_THAT(a * a.Inverse(), SameRotation(Quaternion::Identity()));
    EXPECT_THAT(Quaternion::AngleAxis(90, Vector3::Up()),
                SameRotation(Quaternion::FromEuler(0, 90, 0)));
    // Angle measures in degrees, like the Euler angles, not in radians.
    EXPECT_NEAR(engine::Angle(Quaternion::Identity(), Quaternion::FromEuler(0, 40, 0)), 40, 1e-3);
    EXPECT_THAT(Quaternion::Slerp(Quaternion::Identity(), Quaternion::FromEuler(0, 90, 0), 0.5f),
                SameRotation(Quaternion::FromEuler(0, 45, 0)));
}

TEST(RotationTest, LookRotationFacesTheDirectionAndKeepsUpUp) {
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 expectedUp;
    };
    // Looking straight up or down leaves the up direction open, since forward lies along it. The
    // expected values match a plain pitch of -90 or 90 from level.
    const Case cases[] = {
        {"level", {1, 0, 1}, Vector3::Up()},
        {"down a slope", {0, -1, 1}, Vector3{0, 1, 1}.Normalized()},
        {"straight up", Vector3::Up(), -Vector3::Forward()},
        {"straight down", -Vector3::Up(), Vector3::Forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion look = Quaternion::LookRotation(c.forward);
        // The direction need not have unit length: (1, 0, 1) is about 1.41 long, so it is
        // normalized for the comparison.
        EXPECT_THAT(look * Vector3::Forward(), Near(c.forward.Normalized()));
        EXPECT_THAT(look * Vector3::Up(), Near(c.expectedUp));
    }
    // A zero vector has no direction to face, and the result is no turn at all rather than NaNs
    // from dividing by its length.
    EXPECT_THAT(Quaternion::LookRotation({}), SameRotation(Quaternion::Identity()));
}

TEST(MatrixTest, PlacementMatricesInvertAndProject) {
    const Vector3 position{1, 2, 3}, scale{2, 0.5f, 3}, point{0.5f, -1, 4};
    const Quaternion rotation = Quaternion::FromEuler(20, 60, 10);
    const Matrix4x4 placement = Matrix4x4::TRS(position, rotation, scale);
    // A point is scaled first, then rotated, then moved. The uneven scale makes a wrong order of
    // the first two steps visible.
    EXPECT_THAT(placement.MultiplyPoint(point), Near(position + rotation * Scale(point, scale)));
    EXPECT_THAT(placement.InverseAffine().MultiplyPoint(placement.MultiplyPoint(point)),
                Near(point));
    // MultiplyVector leaves translation out, so this checks the turning and scaling part of the
    // inverse by itself.
    EXPECT_THAT((placement * placement.InverseAffine()).MultiplyVector(point), Near(point));

    const Matrix4x4 projection = Matrix4x4::Perspective(60, 2, 0.5f, 100);
    // The projection looks along negative z, although Forward is positive z elsewhere. The near
    // plane at 0.5 maps to depth -1 and the far plane at 100 to 1.
    EXPECT_THAT(projection.ProjectPoint({0, 0, -0.5f}), Near({0, 0, -1}));
    EXPECT_THAT(projection.ProjectPoint({0, 0, -100}), Near({0, 0, 1}, 1e-3f));
    // The top edge of the view at distance 1 is tan(30°) up.
    EXPECT_THAT(projection.ProjectPoint({0, std::tan(engine::kPi / 6), -1}).y,
                ::testing::FloatNear(1, 1e-5f));
}

// A parent turned, moved and scaled evenly, with a child placed inside it.
class WorldPlacementTest : public EngineTest {
  protected:
    WorldPlacementTest()
        : parent_(runtime().CreateObject("parent")), child_(parent_.CreateChild("child")) {
        parent_.transform().localPosition = {10, 0, 5};
        parent_.transform().localRotation = Quaternion::FromEuler(0, 90, 0);
        // An even scale keeps the child's world scale a plain product and lets its turned axes
        // stay at right angles.
        parent_.transform().localScale = {2, 2, 2};
        child_.transform().localPosition = {0, 1, 1};
        child_.transform().localRotation = Quaternion::FromEuler(30, 0, 0);
    }
    // Must stay declared before child_: members are initialized in the order of their declaration,
    // and child_ is created through parent_.
    Object& parent_;
    Object& child_;
};

TEST_F(WorldPlacementTest, ChildrenAreWhereTheirParentsPutThem) {
    // The parent's forward is world right: the child's local (0, 1, 1) doubled and turned.
    EXPECT_THAT(child_.worldPosition(), Near({12, 2, 5}));
    // The parent's yaw of 90 times the child's pitch of 30 is the same as Euler (30, 90, 0),
    // because pitch acts before yaw.
    EXPECT_THAT(child_.worldRotation(), SameRotation(Quaternion::FromEuler(30, 90, 0)));
    EXPECT_THAT(child_.lossyScale(), Near({2, 2, 2}));
    EXPECT_THAT(child_.forward(), Near(Quaternion::FromEuler(30, 90, 0) * Vector3::Forward()));
    // The child's pitch turns about its own right axis and leaves it alone. The parent's yaw then
    // takes right to backward.
    EXPECT_THAT(child_.right(), Near(-Vector3::Forward()));
    EXPECT_THAT(child_.localToWorldMatrix().MultiplyPoint({}), Near(child_.worldPosition()));

    // No step follows these changes, so the world values must reflect a changed parent at once.
    parent_.transform().localPosition += Vector3{0, 3, 0};
    parent_.transform().localRotation = Quaternion::Identity();
    // The parent is now at (10, 3, 5) and unturned, so the child's doubled offset (0, 2, 2) gives
    // (10, 5, 7).
    EXPECT_THAT(child_.worldPosition(), Near({10, 5, 7}));
    EXPECT_THAT(child_.worldRotation(), SameRotation(child_.transform().localRotation));
}

TEST_F(WorldPlacementTest, WorldAndLocalRoundTrip) {
    parent_.transform().localScale = {2, 0.5f, 3};  // uneven: points still map both ways
    const Vector3 points[] = {{}, {1, 2, 3}, {-7, 0.25f, 100}};
    for (const Vector3 point : points) {
        SCOPED_TRACE(::testing::PrintToString(point));
        // Both orders are tried, since a mistake in one conversion could go unnoticed when the
        // trip is made one way round.
        EXPECT_THAT(child_.WorldToLocal(child_.LocalToWorld(point)), Near(point, 1e-3f));
        EXPECT_THAT(child_.LocalToWorld(child_.WorldToLocal(point)), Near(point, 1e-3f));
        EXPECT_THAT(child_.LocalToWorld(point),
                    Near(child_.localToWorldMatrix().MultiplyPoint(point), 1e-3f));
    }
    // The position is given in world space, so the setter has to undo the parent's move, turn and
    // uneven scale to find the local one.
    child_.SetWorldPosition({1, 2, 3});
    EXPECT_THAT(child_.worldPosition(), Near({1, 2, 3}));
    const Quaternion turned = Quaternion::FromEuler(-15, 200, 5);
    // The parent's yaw has to be taken out of the local rotation, or the child would end up turned
    // by it a second time.
    child_.SetWorldRotation(turned);
    EXPECT_THAT(child_.worldRotation(), SameRotation(turned));
}

TEST(ReparentTest, KeepingWorldPlacementOrLocal) {
    struct Case {
        const char* name;
        bool fromParent;  // starts under a parent of its own
        bool toParent;    // or else to the root
        bool keep;
    };
    const Case cases[] = {
        {"root to parent, kept", false, true, true},
        {"parent to parent, kept", true, true, true},
        {"parent to root, kept", true, false, true},
        {"root to parent, local", false, true, false},
        {"parent to parent, local", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        auto& from = engine.runtime().CreateObject("from");
        // Both possible parents are scaled evenly. An uneven scale over a turned child would skew
        // it, and no position, rotation and scale could then keep its world placement exactly.
        from.transform() = {{-4, 1, 2}, Quaternion::FromEuler(0, -45, 0), {3, 3, 3}};
        auto& to = engine.runtime().CreateObject("to");
        to.transform() = {{5, -2, 8}, Quaternion::FromEuler(10, 120, 0), {0.5f, 0.5f, 0.5f}};
        auto& moved = engine.runtime().CreateObject("moved");
        if (c.fromParent) moved.SetParent(&from);
        // Set after the first parenting, so these values are local to "from" in the cases that
        // start there, and equal to world values otherwise.
        moved.transform() = {{1, 2, 3}, Quaternion::FromEuler(20, 30, 40), {2, 2, 2}};
        // Taken before the move, as the world values are worked out from whichever parent the
        // object has at the time.
        const Vector3 position = moved.worldPosition();
        const Quaternion rotation = moved.worldRotation();
        const Vector3 scale = moved.lossyScale();
        // A copy and not a reference, which would follow the object's transform through the move
        // and make the later comparison meaningless.
        const engine::Transform local = moved.transform();

        moved.SetParent(c.toParent ? &to : nullptr,
                        c.keep ? engine::Placement::KeepWorld : engine::Placement::KeepLocal);
        EXPECT_EQ(moved.parent(), c.toParent ? &to : nullptr);
        if (c.keep) {
            EXPECT_THAT(moved.worldPosition(), Near(position, 1e-3f));
            EXPECT_THAT(moved.worldRotation(), SameRotation(rotation));
            // Keeping the world scale changes the local one. From parent to parent it is 3 * 2 = 6
            // in the world, so under a parent of scale 0.5 the local scale becomes 12.
            EXPECT_THAT(moved.lossyScale(), Near(scale, 1e-4f));
        } else {
            // Exact equality, without the tolerance used above: keeping the local placement leaves
            // the numbers untouched, so there is nothing to round.
            EXPECT_EQ(moved.transform().localPosition, local.localPosition);
            EXPECT_EQ(moved.transform().localRotation, local.localRotation);
            EXPECT_EQ(moved.transform().localScale, local.localScale);
        }
    }
}

TEST_F(WorldPlacementTest, TheOneArgumentFormKeepsTheLocalPlacement) {
    auto& other = runtime().CreateObject("other");
    other.transform().localPosition = {0, 100, 0};
    child_.SetParent(&other);
    // The local (0, 1, 1) now counts from (0, 100, 0), without the old parent's turn and doubling.
    // Keeping the world placement would have left the child at (12, 2, 5).
    EXPECT_THAT(child_.worldPosition(), Near({0, 101, 1}));
}

}  // namespace
