// The walker: movement, turning and looking from the input fields, on the terrain, under gravity,
// and not at all while the game is frozen or the player is dead.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/fps_kit.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using fps_kit::FPSRigidBodyWalker;
using testing_support::EngineHarness;
using testing_support::Near;

// Each test builds its own engine and rig, writes input fields, runs frames and then reads the
// feet, angles or camera. Fields keep their value until the test changes them, so one assignment
// holds a stick for as many frames as are stepped, and a press must be cleared by hand. Distances
// follow from speed times the stepped time, which makes the expected positions plain arithmetic.
// Without a terrain the ground is the plane at height 0.
struct TestInput : engine::Component, fps_kit::InputFields {};

// A player rig: input, player and walker on one object, the view camera a child of it.
struct Rig {
    // The camera is a child so that it turns with the player's yaw, and the walker has to be given
    // it before the first frame. The rig's pointers refer to objects in the runtime, so the engine
    // must be declared before the rig and outlive it.
    explicit Rig(engine::Runtime& runtime, engine::Vector3 at = {}) {
        engine::Object& object = runtime.CreateObject("Player");
        object.SetWorldPosition(at);
        input = &object.AddComponent<TestInput>();
        player = &object.AddComponent<fps_kit::FPSPlayer>();
        walker = &object.AddComponent<FPSRigidBodyWalker>();
        camera = &object.CreateChild("Camera");
        walker->viewCamera = camera->ref();
    }
    engine::Vector3 feet() const { return walker->object().worldPosition(); }

    TestInput* input;
    fps_kit::FPSPlayer* player;
    FPSRigidBodyWalker* walker;
    engine::Object* camera;
};

// A terrain whose height at world (x, z) is `height(x, z)`, over -50 to 50 on both axes.
void MakeTerrain(engine::Runtime& runtime, const std::function<float(float, float)>& height) {
    engine::HeightGrid grid;
    // 101 samples one unit apart span 100 units, which is -50 to 50.
    grid.columns = grid.rows = 101;
    grid.cellSize = 1;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            // Heights are stored row by row with x running fastest. Column 54 stands for x = 4,
            // and this shift of 50 must match the terrain's position below.
            grid.heights.push_back(
                height(static_cast<float>(column - 50), static_cast<float>(row - 50)));
        }
    }
    engine::Object& terrain = runtime.CreateObject("Terrain");
    // The grid starts at its corner, so moving it by -50 puts sample (50, 50) at the world origin.
    // At y = 0 the stored heights are also world heights.
    terrain.SetWorldPosition({-50, 0, -50});
    terrain.AddComponent<engine::TerrainCollider>().SetGrid(
        std::make_shared<engine::HeightGrid>(std::move(grid)));
}

constexpr int kOneSecond = EngineHarness::kFramesPerSecond;

TEST(WalkerTest, MovesForOneSecondAtTheSpeedTheFieldsAskFor) {
    // Walking is 4 units a second, sprinting 7.5 and crouching 2, and a half stick gives 0.5 × 4 =
    // 2. A full diagonal has length √2 and is cut back to 1, so each axis gets 4 / √2, about 2.83.
    const struct Case {
        const char* name;
        std::function<void(TestInput&, FPSRigidBodyWalker&)> hold;
        engine::Vector3 after;  // feet after one second, facing +z
    } cases[] = {
        {"forward", [](TestInput& in, auto&) { in.moveY = 1; }, {0, 0, 4}},
        {"back", [](TestInput& in, auto&) { in.moveY = -1; }, {0, 0, -4}},
        {"strafe right", [](TestInput& in, auto&) { in.moveX = 1; }, {4, 0, 0}},
        {"strafe left at half stick", [](TestInput& in, auto&) { in.moveX = -0.5f; }, {-2, 0, 0}},
        {"diagonal is no faster",
         [](TestInput& in, auto&) { in.moveX = in.moveY = 1; },
         {4 / std::sqrt(2.0f), 0, 4 / std::sqrt(2.0f)}},
        {"sprint",
         [](TestInput& in, auto&) {
             in.moveY = 1;
             in.sprintHold = true;
         },
         {0, 0, 7.5f}},
        {"automatic sprint",
         [](TestInput& in, auto& walker) {
             in.moveY = 1;
             walker.sprintActive = true;
         },
         {0, 0, 7.5f}},
        {"no sprinting backwards",
         [](TestInput& in, auto&) {
             in.moveY = -1;
             in.sprintHold = true;
         },
         {0, 0, -4}},
        {"crouch, even when sprinting",
         [](TestInput& in, auto&) {
             in.moveY = 1;
             in.crouchHold = in.sprintHold = true;
         },
         {0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case puts the feet back at the origin and clears what the last case
        // held.
        EngineHarness engine;
        Rig rig(engine.runtime());
        c.hold(*rig.input, *rig.walker);
        engine.Step(kOneSecond);
        EXPECT_THAT(rig.feet(), Near(c.after, 1e-3f));
    }
}

TEST(WalkerTest, LookInputTurnsThePlayerAndPitchesTheCameraWithinTheLimit) {
    EngineHarness engine;
    Rig rig(engine.runtime());
    rig.input->lookX = 36;  // × 2.5 degrees: a quarter turn to the right
    // Look input is an amount per frame, so it is applied for exactly one frame and then zeroed;
    // another frame would turn the player a further 90 degrees.
    engine.Step();
    rig.input->lookX = 0;
    EXPECT_FLOAT_EQ(rig.walker->yaw(), 90);
    EXPECT_THAT(rig.walker->object().forward(), Near(engine::Vector3{1, 0, 0}, 1e-3f));
    rig.input->moveY = 1;
    // Forward now leads along +x, which shows that movement follows the player's facing and not
    // the world axes.
    engine.Step(kOneSecond);
    EXPECT_THAT(rig.feet(), Near(engine::Vector3{4, 0, 0}, 1e-3f));
    rig.input->moveY = 0;

    // Each row adds to the pitch left by the one before, at 2.5 degrees per unit. 4 gives 10, 100
    // would give 260 but stops at 80, and -200 stops at -80. The excess is dropped, so 8 then
    // moves the pitch at once by 20, to -60.
    const struct {
        float lookY;
        float pitch;
    } looks[] = {{4, 10}, {100, 80}, {4, 80}, {-200, -80}, {8, -60}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.lookY);
        rig.input->lookY = look.lookY;
        engine.Step();
        EXPECT_FLOAT_EQ(rig.walker->pitch(), look.pitch);
        // The camera looks up for a positive pitch, and turns with the player.
        const engine::Vector3 view = rig.camera->forward();
        // The view is a unit vector: its height is the sine of the pitch, and the rest lies along
        // x because the yaw is still 90. At -60 that is about -0.87 and 0.5.
        EXPECT_NEAR(view.y, std::sin(look.pitch * engine::kDegreesToRadians), 1e-4f);
        EXPECT_NEAR(view.x, std::cos(look.pitch * engine::kDegreesToRadians), 1e-4f);
    }
}

TEST(WalkerTest, ThePlayerStandsOnTheTerrain) {
    EngineHarness engine;
    MakeTerrain(engine.runtime(), [](float x, float) { return 3 + 0.5f * x; });
    Rig rig(engine.runtime(), {0, 0, 0});
    engine.Step();
    EXPECT_NEAR(rig.feet().y, 3, 1e-4f) << "lifted onto the ground";
    rig.input->moveX = 1;  // up the slope
    // Speed is measured along the ground plane, not along the slope: x reaches 4 and the height
    // there is 3 + 0.5 × 4 = 5.
    engine.Step(kOneSecond);
    EXPECT_THAT(rig.feet(), Near(engine::Vector3{4, 5, 0}, 1e-3f));
    rig.input->moveX = -1;  // and down it again, without leaving the ground
    // Two seconds back from x = 4 end at -4, where the ground is at 3 - 2 = 1.
    engine.Step(2 * kOneSecond);
    EXPECT_THAT(rig.feet(), Near(engine::Vector3{-4, 1, 0}, 1e-3f));
    EXPECT_TRUE(rig.walker->grounded());
}

TEST(WalkerTest, SteppingOffACliffFalls) {
    EngineHarness engine;
    // Samples are one unit apart, so the whole drop of 10 lies between x = 0 and x = 1.
    MakeTerrain(engine.runtime(), [](float x, float) { return x < 1 ? 10.0f : 0.0f; });
    Rig rig(engine.runtime());
    rig.input->moveX = 1;
    bool fell = false;
    // Frames are stepped singly because the airborne phase is over by the end. The edge is reached
    // within a quarter of a second and a 10 m fall at 20 m/s² takes one second, so two seconds are
    // enough.
    for (int frame = 0; frame < 2 * kOneSecond; ++frame) {
        engine.Step();
        fell = fell || !rig.walker->grounded();
    }
    EXPECT_TRUE(fell) << "not carried down the cliff face";
    EXPECT_TRUE(rig.walker->grounded());
    EXPECT_NEAR(rig.feet().y, 0, 1e-4f);
}

TEST(WalkerTest, WithoutATerrainTheGroundIsFlatAtZeroAndAJumpComesBackDown) {
    EngineHarness engine;
    Rig rig(engine.runtime(), {0, 2, 0});  // authored in the air: falls
    // Falling 2 m takes about 0.45 seconds, so the player has landed well before this second is
    // over.
    engine.Step(kOneSecond);
    EXPECT_TRUE(rig.walker->grounded());
    EXPECT_EQ(rig.feet().y, 0.0f);

    rig.input->jumpPress = true;
    engine.Step();
    rig.input->jumpPress = false;
    float highest = 0;
    int airborne = 0;
    // The frame limit ends the loop even if the player never lands, and the check after it then
    // fails.
    for (int frame = 0; frame < kOneSecond && !rig.walker->grounded(); ++frame) {
        highest = std::max(highest, rig.feet().y);
        ++airborne;
        engine.Step();
    }
    EXPECT_TRUE(rig.walker->grounded());
    // 5 m/s against 20 m/s²: about 0.62 m up and half a second in the air.
    EXPECT_NEAR(highest, 0.62f, 0.1f);
    // 2 × 5 / 20 is half a second, with two frames allowed for the rounding of take-off and
    // landing to whole frames.
    EXPECT_NEAR(airborne, kOneSecond / 2, 2);

    rig.input->crouchHold = true;
    rig.input->jumpPress = true;
    engine.Step();
    EXPECT_TRUE(rig.walker->grounded()) << "no jumping from a crouch";
}

TEST(WalkerTest, CrouchingLowersTheEye) {
    EngineHarness engine;
    Rig rig(engine.runtime());
    engine.Step();
    EXPECT_FLOAT_EQ(rig.camera->transform().localPosition.y, 1.7f);
    rig.input->crouchHold = true;
    // Heights are read only after a full second, so the test fixes where the eye ends up and not
    // how it gets there.
    engine.Step(kOneSecond);
    EXPECT_FLOAT_EQ(rig.camera->transform().localPosition.y, 1.0f);
    rig.input->crouchHold = false;
    engine.Step(kOneSecond);
    EXPECT_FLOAT_EQ(rig.walker->eyeHeight(), 1.7f);
}

TEST(WalkerTest, AFrozenGameOrADeadPlayerDoesNotMove) {
    const struct {
        const char* name;
        std::function<void(EngineHarness&, Rig&)> stop;
    } cases[] = {
        {"time scale 0", [](EngineHarness& e, Rig&) { e.runtime().time().SetTimeScale(0); }},
        {"dead", [](EngineHarness&, Rig& rig) { rig.player->ApplyDamage(1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        Rig rig(engine.runtime(), {1, 0, 1});
        // One ordinary frame runs first, so the stop is applied to a walker that is already
        // working.
        engine.Step();
        c.stop(engine, rig);
        rig.input->moveY = 1;
        rig.input->lookX = 10;
        rig.input->lookY = 10;
        // Unstopped, this input would walk 4 units and turn 25 degrees in each frame, so even one
        // frame that slipped through would show.
        engine.Step(kOneSecond);
        EXPECT_THAT(rig.feet(), Near(engine::Vector3{1, 0, 1}, 1e-3f));
        EXPECT_EQ(rig.walker->yaw(), 0.0f);
        EXPECT_EQ(rig.walker->pitch(), 0.0f);
    }
}

}  // namespace
