// The player's input component on a small hand-built scene: the mapping of every axis and button
// name, the dead zone, the look acceleration, the D-pad edges, the aim check with its highlight
// and kill, auto-fire, and the edge-climb trigger of the same rig.

#include "game/input_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/damage_manager.h"
#include "game/edge_climb_trigger_activate.h"
#include "game/game_manage.h"
#include "game/highlight_detect.h"
#include "game/hit_zones.h"
#include "game/pickup.h"
#include "game/saved_progress.h"
#include "platform/engine.h"
#include "platform/outline_kit.h"
#include "platform/touch_controls.h"
#include "support/engine_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Fields = fps_kit::InputFields;

// Where each zone of the test animal sits along x, so that moving the animal brings one zone
// under the crosshair.
float ZoneOffset(const std::string& zone) {
    // The zones stand 3 m apart while their capsules have a radius of 0.4 m, so a ray straight
    // ahead can meet one zone at most. A tag other than Head or Body, such as Flesh, falls through
    // to 6.
    return zone == "Head" ? 0.0f : zone == "Body" ? 3.0f : 6.0f;
}

// A player looking along +z from eye height over a ground box, with crosshairs and auto-fire
// buttons, a hunt manager with its banners, and animals made on demand.
class Rig : public testing_support::EngineHarness {
  public:
    // The constructor only assembles the scene. InputControl picks up the stored auto-fire setting
    // during a Step, so a test may still write the store after the rig is built, as long as it
    // does so before its first Step.
    Rig() {
        auto& ground = runtime().CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        // Half a metre down with a height of 1 puts the top face at y = 0. A level gaze from 1.7 m
        // passes over it and meets nothing, which the tests count as sky.
        box.center = {0, -0.5f, 0};
        box.size = {400, 1, 400};

        auto& player = runtime().CreateObject("Player");
        body = player.AddComponent<fps_kit::FPSPlayer>().ref<fps_kit::FPSPlayer>();
        auto& component = player.AddComponent<game::InputControl>();
        input = component.ref<game::InputControl>();
        auto& eye = player.CreateChild("Eye");
        eye.transform().localPosition = {0, 1.7f, 0};
        eye.SetTag(engine::Camera::kMainTag);
        component.cam = eye.AddComponent<engine::Camera>().ref<engine::Camera>();
        // The crosshairs start in the state for no animal aimed at, so a shown RedCross proves
        // that the aim check has switched them.
        component.whiteCross = Made("whiteCross", true);
        component.RedCross = Made("RedCross", false);
        // Both buttons start shown, a state that fits neither setting, so a test can tell that the
        // component has hidden the right one.
        component.OnBtn = Made("OnBtn", true);
        component.OffBtn = Made("OffBtn", true);
        walker = runtime()
                     .CreateObject("Walker")
                     .AddComponent<fps_kit::FPSRigidBodyWalker>()
                     .ref<fps_kit::FPSRigidBodyWalker>();

        auto& hunt = runtime().CreateObject("Hunt").AddComponent<game::GameManage>();
        // Well above the seven kills of the longest test here, so the kill count does not reach
        // the total in the middle of a test.
        hunt.Totalkill = 100;
        hunt.bodyShotImage = Made("bodyShotImage", false);
        hunt.HeadShotImage = Made("HeadShotImage", false);
        manager = hunt.ref<game::GameManage>();
    }

    engine::Ref<engine::Object> Made(const std::string& name, bool shown) {
        auto& object = runtime().CreateObject(name);
        object.SetActive(shown);
        return object.ref();
    }

    // An animal 10 m ahead with a head, a body and a flesh zone side by side, `zone` under the
    // crosshair (or far to the side for none).
    engine::Object& Animal(const std::string& zone = "Head") {
        auto& root = runtime().CreateObject("Deer");
        // The root is shifted back by the offset of the wanted zone. For "Body" the root goes to x
        // = -3, which puts the head at -3, the body at 0 and the flesh at 3. An empty name puts
        // the zones at 100, 103 and 106.
        root.transform().localPosition = {zone.empty() ? 100.0f : -ZoneOffset(zone), 0, 10};
        // The outline starts disabled, so Highlighted is false until the aim code turns it on.
        root.AddComponent<outline_kit::Outline>().SetEnabled(false);
        auto& damage = root.AddComponent<game::DamageManager>();
        // The corpse and the drops are built by empty functions, so these templates bring no
        // collider of their own that could stand under the crosshair when the next animal is made.
        damage.deadbody = {engine::Template("Corpse", [](engine::Object&) {})};
        auto& drops = root.AddComponent<game::pickup>();
        for (int i = 0; i < 3; ++i) drops.pickupitem.emplace_back("Drop", [](engine::Object&) {});
        damage.PickupItem = drops.ref<game::pickup>();
        for (const char* tag : {"Head", "Body", "Flesh"}) {
            auto& part = root.CreateChild(tag);
            part.SetTag(tag);
            // The zones are at eye height, so a camera without rotation looks at the centre of the
            // chosen one.
            part.transform().localPosition = {ZoneOffset(tag), 1.7f, 0};
            auto& capsule = part.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 0.8f;
            // Each zone refers back to the root, which carries the outline. The tests expect
            // currentanimal to be this root, not the zone that was hit.
            part.AddComponent<game::HighlightDetect>().rootobj = root.ref();
            // Flesh gets neither hit component, so a kill through it records no kind of its own.
            // The banner test relies on this.
            if (std::string(tag) == "Head") part.AddComponent<game::Hit_Head>();
            if (std::string(tag) == "Body") part.AddComponent<game::Hit_Body>();
        }
        return root;
    }
    // The outline is dereferenced unchecked, so pass the root returned by Animal and not one of
    // its zones.
    static bool Highlighted(const engine::Object& animal) {
        return animal.GetComponent<outline_kit::Outline>()->enabled();
    }
    // Tilted 40 degrees down from 1.7 m, the gaze meets the ground about 2 m ahead (1.7 / tan
    // 40°), well short of the animals at 10 m. This is how a test aims at something solid that is
    // not an animal.
    void LookDown() {
        input->cam->object().transform().localRotation = Quaternion::FromEuler(40, 0, 0);
    }
    touch_controls::Controls& Controls() { return touch_controls::GetControls(runtime()); }

    // These references follow the life of the components they name: body turns empty once a test
    // has destroyed the player component, so check it before use in such a test.
    engine::Ref<game::InputControl> input;
    engine::Ref<fps_kit::FPSPlayer> body;
    engine::Ref<fps_kit::FPSRigidBodyWalker> walker;
    engine::Ref<game::GameManage> manager;
};

// Each test gets a new rig, with its own scene, controls and store. Loops inside one test share a
// rig, so every case there has to overwrite or reset what the case before it left.
class InputTest : public ::testing::Test, public Rig {};

// The length of the reading is rescaled, not each axis, so the direction is kept. With a zone of
// 0.2, (0.36, 0.48) has length 0.6, which becomes (0.6 - 0.2) / (1 - 0.2) = 0.5, giving (0.3,
// 0.4). A length of exactly 0.2 still gives zero.
TEST(InputControlMath, TheRadialDeadZoneZeroesSmallReadingsAndRescalesTheRest) {
    struct Case {
        Vector2 in;
        Vector2 out;
    };
    for (const Case c : {Case{{0, 0}, {0, 0}}, Case{{0.1f, 0.1f}, {0, 0}}, Case{{0.2f, 0}, {0, 0}},
                         Case{{0, -0.2f}, {0, 0}}, Case{{0.6f, 0}, {0.5f, 0}},
                         Case{{0, -0.6f}, {0, -0.5f}}, Case{{1, 0}, {1, 0}},
                         Case{{0.6f, 0.8f}, {0.6f, 0.8f}}, Case{{0.36f, 0.48f}, {0.3f, 0.4f}}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ")");
        const Vector2 out = game::InputControl::RadialDeadzone(c.in, 0.2f);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f);
        EXPECT_NEAR(out.y, c.out.y, 1e-5f);
    }
    // Here the rescaling would divide by 1 - 1 = 0, so the result has to be an exact zero and not
    // a NaN; hence the exact comparison.
    EXPECT_EQ(game::InputControl::RadialDeadzone({1, 0}, 1.0f), (Vector2{0, 0}))
        << "a zone of 1 leaves nothing to rescale";
}

TEST_F(InputTest, LookAccelerationGrowsWithTheSquareOfTheReadingAndTheSmoothedFrameTime) {
    // A few frames have to pass before there is a smoothed frame time. If it were zero, every
    // expected value below would be zero too and the test would prove nothing.
    Step(10);
    const auto smoothed = static_cast<float>(runtime().time().smoothedFrameDelta());
    ASSERT_GT(smoothed, 0);
    for (const float a : {0.0f, 0.25f, -0.5f, 1.0f, -1.0f}) {
        SCOPED_TRACE(a);
        // Multiplying by the absolute value squares the reading but keeps its sign: -0.5 becomes
        // -0.25. The factor of 60 makes the frame time count as 1 at 60 frames a second.
        EXPECT_NEAR(input->AccelerateInput(a), a * std::fabs(a) * smoothed * 60, 1e-6f);
    }
}

TEST_F(InputTest, MovementButtonsAndStickAddUpAndAreClamped) {
    struct Case {
        bool left, right, forward, back;
        float stickX, stickY;  // raw, before the dead zone
        float buttonX, buttonY, moveX, moveY;
    };
    // The button fields leave the stick out, while moveX and moveY hold the clamped sum. In the
    // fifth case Left gives -1 and the raw 0.6 gives 0.5 after the dead zone, so moveX is -0.5. In
    // the sixth, button and stick together exceed 1 and are cut back to it.
    for (const Case c : {Case{true, false, false, false, 0, 0, -1, 0, -1, 0},
                         Case{true, true, false, false, 0, 0, 0, 0, 0, 0},
                         Case{false, false, true, true, 0, 0, 0, 0, 0, 0},
                         Case{false, false, false, true, 0, 0, 0, -1, 0, -1},
                         Case{true, false, false, false, 0.6f, 0, -1, 0, -0.5f, 0},
                         Case{false, true, true, false, 1, 1, 1, 1, 1, 1},
                         Case{false, false, false, false, 0, 0.15f, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.left << c.right << c.forward << c.back << " stick "
                                        << c.stickX << ", " << c.stickY);
        // Buttons and axes keep their state between frames and the rig serves all the cases, so
        // each case writes all six inputs, including those that are off.
        auto& in = Controls();
        in.SetButton("Left", c.left);
        in.SetButton("Right", c.right);
        in.SetButton("Forward", c.forward);
        in.SetButton("Back", c.back);
        in.SetAxis("Joystick Move X", c.stickX);
        in.SetAxis("Joystick Move Y", c.stickY);
        Step(20);  // the smoothed stick reaches its reading
        EXPECT_EQ(input->moveXButton, c.buttonX);
        EXPECT_EQ(input->moveYButton, c.buttonY);
        EXPECT_NEAR(input->moveX, c.moveX, 1e-5f);
        EXPECT_NEAR(input->moveY, c.moveY, 1e-5f);
    }
}

TEST_F(InputTest, LookAddsThePointerToTheAcceleratedStick) {
    auto& in = Controls();
    // The pointer skips both the acceleration and the dead zone: 3 and -2 arrive unchanged.
    in.AddAxisDelta("Mouse X", 3);
    in.AddAxisDelta("Mouse Y", -2);
    Step();
    EXPECT_FLOAT_EQ(input->lookX, 3);
    EXPECT_FLOAT_EQ(input->lookY, -2);
    Step();
    EXPECT_FLOAT_EQ(input->lookX, 0) << "a pointer delta counts for one frame";
    in.SetAxis("Joystick Look X", 1);
    Step(20);
    // Acceleration comes first and the dead zone second, and the order matters. At a smoothed 1/60
    // s a reading of 0.4 is accelerated to 0.16 and then zeroed, while the other order would let
    // it through. The expectation is computed because it depends on the measured frame time.
    const float expected = game::InputControl::RadialDeadzone(
                               {input->AccelerateInput(1), input->AccelerateInput(0)}, 0.2f)
                               .x;
    EXPECT_NEAR(input->lookX, expected, 1e-5f);
}

TEST_F(InputTest, TriggersHoldFireAndZoomPastATenth) {
    // Over the ground the aim check clears fireHold before fire is read, so what is seen after a
    // Step comes from the trigger reading of that same frame.
    LookDown();
    auto& in = Controls();
    // The comparison is strict: a reading of exactly 0.1 is not yet a hold.
    in.SetAxis("Xbox R Trigger", 0.1f);
    in.SetAxis("Xbox L Trigger", 0.1f);
    Step();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->zoomHold);
    in.SetAxis("Xbox R Trigger", 0.11f);
    in.SetAxis("Xbox L Trigger", 0.11f);
    Step();
    EXPECT_TRUE(input->fireHold);
    EXPECT_TRUE(input->zoomHold);
}

TEST_F(InputTest, TheDpadReportsItsPressOnlyInTheFirstFrameOfAHold) {
    auto& in = Controls();
    auto& c = *input;
    in.SetAxis("Xbox Dpad X", 1);
    std::vector<bool> presses;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        presses.push_back(c.xboxDpadRightPress);
        EXPECT_TRUE(c.xboxDpadRightHold);
        EXPECT_FALSE(c.xboxDpadLeftHold);
    }
    EXPECT_EQ(presses, (std::vector<bool>{true, false, false}));
    // The axis jumps from one side to the other without a frame at the centre. The left side must
    // report a press, and the remembered state of the right side must be dropped at once.
    in.SetAxis("Xbox Dpad X", -1);
    Step();
    EXPECT_TRUE(c.xboxDpadLeftPress);
    EXPECT_TRUE(c.xboxDpadLeftHold);
    EXPECT_FALSE(c.xboxDpadRightHold);
    // If this state survived the switch, the return to the right below would look like a continued
    // hold and report no press.
    EXPECT_FALSE(c.xbdpRstate);
    in.SetAxis("Xbox Dpad X", 1);
    Step();
    EXPECT_TRUE(c.xboxDpadRightPress) << "switching sides is a new press";
    in.SetAxis("Xbox Dpad X", 0);
    Step();
    EXPECT_FALSE(c.xboxDpadRightHold || c.xboxDpadRightPress || c.xbdpRstate || c.xbdpLstate);

    in.SetAxis("Xbox Dpad Y", 1);
    Step();
    EXPECT_TRUE(c.xboxDpadUpPress && c.xboxDpadUpHold && !c.xboxDpadDownHold);
    Step();
    EXPECT_FALSE(c.xboxDpadUpPress);
    in.SetAxis("Xbox Dpad Y", -1);
    Step();
    EXPECT_TRUE(c.xboxDpadDownPress && c.xboxDpadDownHold && !c.xboxDpadUpHold);
}

// Every button name of the layer reaches its own fields, and no other.
TEST_F(InputTest, EachButtonNameSetsItsHoldPressAndReleaseFields) {
    struct Case {
        const char* name;
        // These are pointers to members, so that one loop can check any field. A null pointer
        // means that the table expects no such field for the button.
        bool Fields::*held;
        bool Fields::*down;
        bool Fields::*up;
    };
    const Case cases[] = {
        {"Fire", &Fields::fireHold, &Fields::firePress, nullptr},
        {"Zoom", &Fields::zoomHold, &Fields::zoomPress, nullptr},
        {"Reload", nullptr, &Fields::reloadPress, nullptr},
        {"Fire Mode", nullptr, &Fields::fireModePress, nullptr},
        {"Jump", &Fields::jumpHold, &Fields::jumpPress, nullptr},
        {"Crouch", &Fields::crouchHold, nullptr, nullptr},
        {"Prone", &Fields::proneHold, nullptr, nullptr},
        {"Sprint", &Fields::sprintHold, nullptr, nullptr},
        {"Lean Left", &Fields::leanLeftHold, nullptr, nullptr},
        {"Lean Right", &Fields::leanRightHold, nullptr, nullptr},
        {"Use", &Fields::useHold, &Fields::usePress, &Fields::usePressUp},
        {"Toggle Camera", &Fields::toggleCameraHold, &Fields::toggleCameraDown, nullptr},
        {"Throw Grenade", &Fields::grenadeHold, nullptr, nullptr},
        {"Melee Attack", nullptr, &Fields::meleePress, nullptr},
        {"Toggle Flashlight", nullptr, &Fields::flashlightPress, nullptr},
        {"Holster Weapon", nullptr, &Fields::holsterPress, nullptr},
        {"Drop Weapon", nullptr, &Fields::dropPress, nullptr},
        {"Bullet Time", nullptr, &Fields::bulletTimePress, nullptr},
        {"Toggle Deadzone Aiming", nullptr, &Fields::deadzonePress, nullptr},
        {"Help", nullptr, &Fields::helpPress, nullptr},
        {"Main Menu", nullptr, &Fields::menuPress, nullptr},
        {"Pause", nullptr, &Fields::pausePress, nullptr},
        {"Select Next Weapon", nullptr, &Fields::selectNextPress, nullptr},
        {"Select Previous Weapon", nullptr, &Fields::selectPrevPress, nullptr},
        {"Select Next Grenade", nullptr, &Fields::selectGrenPress, nullptr},
        {"Select Weapon 1", nullptr, &Fields::selectWeap1Press, nullptr},
        {"Select Weapon 2", nullptr, &Fields::selectWeap2Press, nullptr},
        {"Select Weapon 3", nullptr, &Fields::selectWeap3Press, nullptr},
        {"Select Weapon 4", nullptr, &Fields::selectWeap4Press, nullptr},
        {"Select Weapon 5", nullptr, &Fields::selectWeap5Press, nullptr},
        {"Select Weapon 6", nullptr, &Fields::selectWeap6Press, nullptr},
        {"Select Weapon 7", nullptr, &Fields::selectWeap7Press, nullptr},
        {"Select Weapon 8", nullptr, &Fields::selectWeap8Press, nullptr},
        {"Select Weapon 9", nullptr, &Fields::selectWeap9Press, nullptr},
        {"Select Weapon 0", nullptr, &Fields::selectWeap0Press, nullptr},
    };
    // Over the ground, so that fire is let go with its button.
    LookDown();
    Step();
    auto& in = Controls();
    const Fields& fields = *input;
    // Compares every field in the table with the expected set and returns the names of the buttons
    // whose fields differ, so a failure shows which button was disturbed. Null entries in the
    // expected set do no harm, since null fields are skipped before the lookup.
    auto setFields = [&](std::initializer_list<bool Fields::*> expected) {
        std::vector<std::string> wrong;
        for (const Case& c : cases) {
            for (bool Fields::*field : {c.held, c.down, c.up}) {
                if (!field) continue;
                const bool wanted =
                    std::find(expected.begin(), expected.end(), field) != expected.end();
                if (fields.*field != wanted) wrong.push_back(c.name);
            }
        }
        return wrong;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name unknown to the controls fails here, instead of showing up later as a field that
        // is not set.
        ASSERT_TRUE(in.Defines(c.name));
        in.SetButton(c.name, true);
        Step();
        EXPECT_EQ(setFields({c.held, c.down}), std::vector<std::string>{}) << "pressed";
        Step();
        EXPECT_EQ(setFields({c.held}), std::vector<std::string>{}) << "held";
        in.SetButton(c.name, false);
        Step();
        EXPECT_EQ(setFields({c.up}), std::vector<std::string>{}) << "released";
        // A release field such as usePressUp lasts one frame. This extra frame lets it drop, or it
        // would count as wrong in the check for the next button.
        Step();
    }
    EXPECT_FALSE(fields.moveHold || fields.movePress || fields.throwHold) << "never written";
}

TEST_F(InputTest, ForwardMovementSprintsTheWalkerFromTheNextFrame) {
    auto& in = Controls();
    in.SetButton("Forward", true);
    Step();
    // The walker is updated from moveY before this frame's movement is read, so the first frame
    // still sees no movement.
    EXPECT_FALSE(walker->sprintActive) << "follows the previous frame's movement";
    Step();
    EXPECT_TRUE(walker->sprintActive);
    EXPECT_FALSE(input->sprintHold) << "the Sprint button has the last word";
    in.SetButton("Sprint", true);
    Step();
    EXPECT_TRUE(input->sprintHold);
    in.SetButton("Forward", false);
    in.SetButton("Sprint", false);
    // The first frame reads the released button and the second passes the stopped movement on to
    // the walker.
    Step(2);
    EXPECT_FALSE(walker->sprintActive);
}

TEST(InputControl, AutoFireStartsFromTheStore) {
    struct Case {
        int stored;  // -1: absent
        bool on;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        // The setting is loaded once the rig starts running, so every case needs a rig that has
        // not been stepped yet.
        Rig rig;
        // Just the value 1 means on: an absent key, 0 and 2 all leave auto-fire off.
        if (c.stored >= 0) rig.runtime().preferences().SetInt(game::progress::kAutofire, c.stored);
        rig.Step();
        EXPECT_EQ(rig.input->Auto_fire, c.on);
        EXPECT_EQ(rig.input->OffBtn->activeSelf(), c.on);
        EXPECT_EQ(rig.input->OnBtn->activeSelf(), !c.on);
    }
}

TEST_F(InputTest, TheAutoFireButtonsSwitchAndStoreAtOnce) {
    // This frame loads the stored setting, off by default. No Step follows the calls below, so
    // each check sees the effect of the call itself.
    Step();
    input->AutofireOn();
    EXPECT_TRUE(input->Auto_fire);
    EXPECT_EQ(runtime().preferences().GetInt(game::progress::kAutofire), 1);
    EXPECT_TRUE(input->OffBtn->activeSelf());
    EXPECT_FALSE(input->OnBtn->activeSelf());
    input->AutofireOff();
    EXPECT_FALSE(input->Auto_fire);
    EXPECT_EQ(runtime().preferences().GetInt(game::progress::kAutofire), 0);
    EXPECT_FALSE(input->OffBtn->activeSelf());
    EXPECT_TRUE(input->OnBtn->activeSelf());
}

TEST_F(InputTest, AimedAtWithoutFireAnAnimalIsOnlyHighlighted) {
    engine::Object& deer = Animal();
    Step(3);
    EXPECT_TRUE(deer.activeSelf());
    EXPECT_TRUE(Highlighted(deer));
    EXPECT_EQ(input->currentanimal.Get(), &deer);
    EXPECT_TRUE(input->RedCross->activeSelf());
    EXPECT_FALSE(input->whiteCross->activeSelf());
    EXPECT_EQ(input->hit.collider->object().tag(), "Head");

    LookDown();
    Step();
    // Hitting the ground undoes everything the aim had set: the outline, the current animal and
    // the crosshair.
    EXPECT_FALSE(Highlighted(deer));
    EXPECT_EQ(input->currentanimal, nullptr);
    EXPECT_FALSE(input->RedCross->activeSelf());
    EXPECT_TRUE(input->whiteCross->activeSelf());
}

TEST_F(InputTest, WithFireHeldTheKillComesOneFrameAfterTheHoldBegins) {
    engine::Object& deer = Animal();
    // The animal is already aimed at before Fire goes down, so the delay seen below comes from the
    // fire reading alone. In the next frame the aim check still finds fireHold false, then the
    // button sets it, and the frame after that kills.
    Step();
    Controls().SetButton("Fire", true);
    Step();
    EXPECT_TRUE(deer.activeSelf()) << "fire is read after the aim check";
    EXPECT_TRUE(input->fireHold);
    Step();
    EXPECT_FALSE(deer.activeSelf());
    EXPECT_EQ(manager->killing, 1);
}

TEST_F(InputTest, AutoFireKillsInTheFirstFrameTheCrosshairReachesAnAnimal) {
    runtime().preferences().SetInt(game::progress::kAutofire, 1);
    engine::Object& deer = Animal("");
    Step(2);
    EXPECT_TRUE(deer.activeSelf());
    // The root moves to x = 0, where the head has offset 0. Auto-fire does not wait for fireHold,
    // so aiming and killing happen in the same Step.
    deer.transform().localPosition.x = 0;
    Step();
    EXPECT_FALSE(deer.activeSelf());
    EXPECT_EQ(manager->killing, 1);
}

TEST_F(InputTest, FireHeldOverTheGroundIsClearedAndSetAgainEveryFrame) {
    LookDown();
    Controls().SetButton("Fire", true);
    for (int frame = 0; frame < 3; ++frame) {
        // The aim check clears the hold when it hits the ground, and the button reading later in
        // the frame sets it again. The value after a Step is therefore true as long as the button
        // is down.
        Step();
        EXPECT_TRUE(input->fireHold) << "the kit keeps firing";
    }
    Controls().SetButton("Fire", false);
    Step();
    EXPECT_FALSE(input->fireHold);
}

TEST_F(InputTest, TheSkyKeepsTheCrosshairAndTheHold) {
    engine::Object& deer = Animal();
    Step();
    ASSERT_TRUE(input->RedCross->activeSelf());
    // The gaze now meets nothing. The aim check changes its state on a hit, so the crosshair, the
    // current animal and even the outline of the deer that has gone stay as they were.
    deer.transform().localPosition.x = 100;
    Step(2);
    EXPECT_TRUE(input->RedCross->activeSelf());
    EXPECT_EQ(input->currentanimal.Get(), &deer);
    EXPECT_TRUE(Highlighted(deer));

    // The ground first clears the old aim while Fire sets the hold. Back in the sky with the
    // button up, nothing clears it: releasing the button does not do so by itself, a hit on the
    // ground does.
    LookDown();
    Controls().SetButton("Fire", true);
    Step();
    input->cam->object().transform().localRotation = Quaternion::Identity();
    Controls().SetButton("Fire", false);
    Step(3);
    EXPECT_TRUE(input->fireHold) << "nothing hit: the hold stays";
}

TEST_F(InputTest, TheZoneDecidesTheBannerAndFleshLeavesTheLastKind) {
    struct Case {
        std::vector<std::string> zones;
        std::vector<bool> bodyBanner;  // after each kill
    };
    runtime().preferences().SetInt(game::progress::kAutofire, 1);
    Step();
    for (const Case& c : {Case{{"Flesh"}, {false}}, Case{{"Body", "Flesh"}, {true, true}},
                          Case{{"Head", "Flesh", "Body", "Head"}, {false, false, true, false}}}) {
        // A flesh kill shows the banner for the last recorded kind, so that record is reset for
        // each case. With shot false, flesh alone shows the head banner. In the last case Flesh
        // repeats the Head before it, Body switches the banner and Head switches it back.
        manager->shot = false;
        std::vector<bool> shown;
        for (const std::string& zone : c.zones) {
            SCOPED_TRACE(zone);
            // Both banners are hidden by hand, so that the one found after the Step belongs to
            // this kill.
            manager->bodyShotImage->SetActive(false);
            manager->HeadShotImage->SetActive(false);
            engine::Object& deer = Animal(zone);
            Step();
            ASSERT_FALSE(deer.activeSelf());
            EXPECT_NE(manager->bodyShotImage->activeSelf(), manager->HeadShotImage->activeSelf());
            shown.push_back(manager->bodyShotImage->activeSelf());
        }
        EXPECT_EQ(shown, c.bodyBanner);
    }
}

TEST_F(InputTest, MovingStraightFromOneAnimalToAnotherMovesTheHighlight) {
    engine::Object& first = Animal();
    Step();
    // The second animal takes the place of the first between two frames. With no frame over the
    // ground in between, the aim check itself has to take the outline off the first one.
    first.transform().localPosition.x = 100;
    engine::Object& second = Animal();
    Step();
    EXPECT_FALSE(Highlighted(first));
    EXPECT_TRUE(Highlighted(second));
    EXPECT_EQ(input->currentanimal.Get(), &second);
}

TEST_F(InputTest, AKillWithoutAHuntIsReportedAndNothingBreaks) {
    // The hunt is removed both from the scene and from the static reference. The kill must still
    // go through, and two frames must log a single error, since the dead animal is not killed
    // again.
    manager->object().SetActive(false);
    game::GameManage::GamePlay = nullptr;
    runtime().preferences().SetInt(game::progress::kAutofire, 1);
    engine::Object& deer = Animal();
    Step(2);
    EXPECT_FALSE(deer.activeSelf());
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "no hunt manager"), 1);
}

TEST_F(InputTest, WhileThePlayerRestartsOnlyFireIsLetGo) {
    engine::Object& deer = Animal();
    auto& in = Controls();
    in.SetButton("Jump", true);
    in.SetButton("Fire", true);
    in.SetAxis("Joystick Move Y", 1);
    // Twelve frames let the smoothed stick climb past 0.9. The deer is killed early in this run
    // because Fire is held while it is under the crosshair.
    Step(12);
    deer.transform().localPosition.x = 100;
    Step();
    ASSERT_TRUE(input->jumpHold && input->fireHold && input->moveY > 0.9f);
    body->ApplyDamage(1000);
    ASSERT_TRUE(body->restarting);
    // Jump and the stick are let go but Fire stays down. During the restart none of them is read,
    // so jumpHold and moveY keep their old values, while fireHold is cleared in spite of the held
    // button.
    in.SetButton("Jump", false);
    in.SetAxis("Joystick Move Y", 0);
    engine::Object& other = Animal();
    Step(2);
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(input->jumpHold);
    EXPECT_GT(input->moveY, 0.9f);
    EXPECT_TRUE(other.activeSelf()) << "no aim check either";
    EXPECT_FALSE(Highlighted(other));
}

TEST(InputControl, WithoutAPlayerComponentNothingIsRead) {
    Rig rig;
    // The component is destroyed but its object stays, and the reference is checked after one more
    // frame. Without the player the input component must get through its frames and leave the
    // holds at false.
    rig.runtime().Destroy(*rig.body);
    rig.Step();
    ASSERT_FALSE(rig.body);
    rig.Controls().SetButton("Jump", true);
    rig.Controls().SetButton("Fire", true);
    rig.Step(2);
    EXPECT_FALSE(rig.input->jumpHold);
    EXPECT_FALSE(rig.input->fireHold);
}

TEST(EdgeClimbTriggerActivate, AnythingEnteringTheTriggerSwitchesTheLedgeOn) {
    testing_support::EngineHarness engine;
    auto& runtime = engine.runtime();
    auto& rig = runtime.CreateObject("EdgeClimb");
    auto& volume = rig.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    auto& ledge = rig.CreateChild("Ledge").AddComponent<engine::BoxCollider>();
    // The ledge starts disabled, so finding it enabled later shows that the trigger did it.
    ledge.SetEnabled(false);
    rig.AddComponent<game::EdgeClimbTriggerActivate>().triggerToActivate =
        ledge.ref<engine::BoxCollider>();
    auto& mover = runtime.CreateObject("Mover");
    mover.transform().localPosition = {10, 0, 0};
    // A kinematic body is not pulled by gravity, so the mover stays where the test puts it: clear
    // of the volume at x = 10, inside it at 0.3.
    mover.AddComponent<engine::RigidBody>().isKinematic = true;
    mover.AddComponent<engine::BoxCollider>();
    engine.Step(5);
    EXPECT_FALSE(ledge.enabled());
    mover.transform().localPosition = {0.3f, 0, 0};
    engine.Step(5);
    EXPECT_TRUE(ledge.enabled());
}

}  // namespace
