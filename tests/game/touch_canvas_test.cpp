// The hunt's on-screen controls as the gameplay scene places them: a finger on each one feeds
// the name the game reads, and only once the instructions no longer cover them.

#include <gtest/gtest.h>

#include <string>

#include "game/game_manage.h"
#include "game/saved_progress.h"
#include "kits/touch/on_screen_control.h"
#include "support/game_run.h"

namespace {

using engine::Vector2;

TEST(TouchCanvas, AFingerOnEachControlFeedsTheNameTheGameReads) {
    testing_support::GameRun run;
    run.store().SetInt(game::progress::kSelectedLevel, 0);
    run.Open("GamePlay");
    game::GameManage* hunt = game::GameManage::GamePlay.Get();
    ASSERT_TRUE(hunt && hunt->TouchCanvas);
    auto& controls = touch_controls::GetControls(run.runtime());
    touch_controls::OnScreenPointers fingers;

    const auto centreOf = [&](const char* name) {
        const engine::Object* object = hunt->TouchCanvas->FindChild(name);
        EXPECT_TRUE(object) << name;
        return object ? object->GetComponent<engine::RectTransform>()->ScreenRect().center()
                      : Vector2{};
    };
    EXPECT_FALSE(fingers.Down(run.runtime(), 1, centreOf("FireButton")))
        << "the instructions lie over the controls";
    ASSERT_TRUE(run.Press("LevelStart"));
    run.Frame();

    const struct Case {
        const char* control;
        Vector2 offset;  // pixels from its centre, y up
        const char* name;
        bool button;     // the name is a button, held while the finger is down
        float expected;  // else the axis's raw value
    } cases[] = {
        {"FireButton", {}, "Fire", true, 1},
        {"JumpButton", {}, "Jump", true, 1},
        {"CrouchButton", {}, "Crouch", true, 1},
        {"ZoomButton", {}, "Zoom", true, 1},
        {"MoveStick", {0, 300}, "Joystick Move Y", false, 1},    // pushed up: forward
        {"MoveStick", {-300, 0}, "Joystick Move X", false, -1},  // pushed left: strafe left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.name);
        const Vector2 at = centreOf(c.control);
        ASSERT_TRUE(fingers.Down(run.runtime(), 1, at));
        fingers.Move(1, at + c.offset);
        run.Frame();
        if (c.button) {
            EXPECT_TRUE(controls.GetButton(c.name));
        } else {
            EXPECT_FLOAT_EQ(controls.GetAxisRaw(c.name), c.expected);
        }
        fingers.Up(1);
        run.Frame();
    }

    // The look pad turns from wherever the thumb lands on it.
    const Vector2 landing = centreOf("LookPad") + Vector2{-100, 0};
    ASSERT_TRUE(fingers.Down(run.runtime(), 2, landing));
    fingers.Move(2, landing + Vector2{400, 0});
    run.Frame();
    EXPECT_FLOAT_EQ(controls.GetAxisRaw("Joystick Look X"), 1);
    fingers.ReleaseAll();
    run.Frame();
    EXPECT_EQ(controls.GetAxisRaw("Joystick Look X"), 0);
}

}  // namespace
