// When the hunt is being played rather than its panels used, and the whole game played with a
// gamepad alone: the screens through the focus, the hunt with the sticks and the trigger.

#include "content/hunt_in_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "game/damage_manager.h"
#include "game/game_manage.h"
#include "game/input_control.h"
#include "game/saved_progress.h"
#include "kits/menu_navigation/menu_navigation.h"
#include "kits/touch/touch_binding_table.h"
#include "platform/fps_kit.h"
#include "support/game_run.h"
#include "support/ui_scene.h"

namespace {

using content::HuntIsBeingPlayed;
using touch_controls::Device;

TEST(HuntInPlay, OnlyWhileTheHuntIsPlayedWithNoPanelOfButtonsOver) {
    testing_support::GameRun run;
    run.store().SetInt(game::progress::kSelectedLevel, 0);
    run.Open("MainMenu");
    EXPECT_FALSE(HuntIsBeingPlayed(run.runtime())) << "menus take clicks";
    run.runtime().LoadScene("GamePlay");
    run.Frame();
    ASSERT_TRUE(run.IsActive("GamePlay"));
    EXPECT_FALSE(HuntIsBeingPlayed(run.runtime())) << "the hunt has not had its first frame";
    engine::InterfaceFocus focus;
    focus.Refresh(run.runtime());
    ASSERT_TRUE(focus.focused());
    EXPECT_EQ(focus.focused()->name(), "LevelStartButton") << "nothing of the HUD is reachable";
    run.Frame();
    EXPECT_FALSE(HuntIsBeingPlayed(run.runtime())) << "the instructions' start button";
    ASSERT_TRUE(run.Press("LevelStart"));
    run.Frame();
    EXPECT_TRUE(HuntIsBeingPlayed(run.runtime())) << "hunting";
    ASSERT_TRUE(run.Press("Pause"));
    run.Frame();
    EXPECT_FALSE(HuntIsBeingPlayed(run.runtime())) << "the pause panel";
    ASSERT_TRUE(run.Press("resume"));
    run.Frame();
    EXPECT_TRUE(HuntIsBeingPlayed(run.runtime())) << "hunting again";

    // A cover without buttons (a picture, say) leaves the hunt in play; a button at the
    // centre of one, if it can be pressed, does not.
    auto& cover = testing_support::AddCanvas(run.runtime(), "Cover", 50);
    cover.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    auto& shade = testing_support::AddElement(cover.object(), "Shade", {{0, 0}, {4000, 4000}});
    shade.object().AddComponent<engine::Image>();
    EXPECT_TRUE(HuntIsBeingPlayed(run.runtime())) << "nothing to click on it";
    auto& go = testing_support::AddElement(shade.object(), "Go", {{0, 0}, {4000, 4000}});
    go.object().AddComponent<engine::Image>();
    auto& button = go.object().AddComponent<engine::Button>();
    EXPECT_FALSE(HuntIsBeingPlayed(run.runtime()));
    button.interactable = false;
    EXPECT_TRUE(HuntIsBeingPlayed(run.runtime())) << "a button that can't be pressed";
    cover.object().SetActive(false);

    ASSERT_TRUE(run.Press("Pause"));
    run.Frame();
    ASSERT_TRUE(run.Press("Home"));
    for (int frame = 0; frame < 30 && run.IsActive("GamePlay"); ++frame) {
        run.Frame();
        EXPECT_FALSE(HuntIsBeingPlayed(run.runtime())) << "leaving under the loading panel";
    }
}

// A player holding only a gamepad: every input is a pad event through the binding table, the
// screens are worked through the focus as the desktop front-end does it, and the player only
// looks at what the screen shows (where the focus is, where the buttons and animals are).
class GamepadPlayer {
  public:
    explicit GamepadPlayer(testing_support::GameRun& run) : run_(run) {}

    engine::Runtime& runtime() { return run_.runtime(); }

    // One frame: the pad's events, the step, then the screens' navigation.
    void Frame(std::initializer_list<touch_controls::InputEvent> events = {}) {
        auto& controls = touch_controls::GetControls(runtime());
        for (const auto& event : events) touch_controls::Apply(controls, event);
        run_.Frame();
        navigation_.Update(runtime(), controls, !HuntIsBeingPlayed(runtime()));
    }
    void Tap(const char* button) {
        Frame({{Device::Gamepad, button, 1}});
        Frame({{Device::Gamepad, button, 0}});
    }

    // Moves the focus onto the reachable button bound to `operation` and presses A on it.
    // Returns false when that took more than `frames` frames.
    bool PressWithPad(const std::string& operation, int frames = 300) {
        const auto wanted = [&](std::string_view op) { return op == operation; };
        for (int frame = 0; frame < frames; frame += 2) {
            engine::Button* target = engine::FindReachableButton(runtime(), wanted);
            const engine::Object* focus = navigation_.shownFocus();
            if (!target) {
                Frame();
            } else if (!focus) {
                Tap("pad:dpdown");  // shows the focus
            } else if (focus == &target->object()) {
                Tap("pad:a");
                return true;
            } else {
                const engine::Vector2 to = CentreOf(target->object()) - CentreOf(*focus);
                if (std::abs(to.x) > std::abs(to.y)) {
                    Tap(to.x > 0 ? "pad:dpright" : "pad:dpleft");
                } else {
                    Tap(to.y > 0 ? "pad:dpup" : "pad:dpdown");
                }
            }
        }
        return false;
    }

    // Hunts with the right stick and the trigger until the level ends, at most `seconds`.
    void Hunt(double seconds) {
        for (double t = 0; t < seconds && !LevelOver(); t += testing_support::GameRun::kFrame) {
            float lookX = 0, lookY = 0, moveY = 0;
            AimAtNearestAnimal(lookX, lookY, moveY);
            Frame({{Device::Gamepad, "pad:rightx", lookX},
                   {Device::Gamepad, "pad:righty", -lookY},  // pads report down as +
                   {Device::Gamepad, "pad:lefty", -moveY},
                   {Device::Gamepad, "pad:righttrigger", 1}});
        }
        Frame({{Device::Gamepad, "pad:rightx", 0},
               {Device::Gamepad, "pad:righty", 0},
               {Device::Gamepad, "pad:lefty", 0},
               {Device::Gamepad, "pad:righttrigger", 0}});
    }
    bool LevelOver() {
        game::GameManage* hunt = game::GameManage::GamePlay.Get();
        return hunt && (Shown(hunt->CompletePanel) || Shown(hunt->FailPanel));
    }
    static bool Shown(const engine::Ref<engine::Object>& object) {
        return object && object->activeInHierarchy();
    }

  private:
    static engine::Vector2 CentreOf(const engine::Object& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().center();
    }

    // A thumb on the right stick: pushed harder the further off the aim is, let go when on.
    static float Thumb(float degreesOff) {
        if (std::abs(degreesOff) < 0.7f) return 0;
        const float push = std::min(0.35f + std::abs(degreesOff) / 40.0f, 1.0f);
        return degreesOff > 0 ? push : -push;
    }

    void AimAtNearestAnimal(float& lookX, float& lookY, float& moveY) {
        auto* input = runtime().FindObjectOfType<game::InputControl>();
        engine::Camera* camera = input ? input->cam.Get() : nullptr;
        if (!camera) return;
        const engine::Vector3 eye = camera->object().worldPosition();
        float nearest = 1e30f;
        engine::Vector3 target{};
        for (auto* animal : runtime().FindObjectsOfType<game::DamageManager>()) {
            for (auto* collider : animal->object().GetComponentsInChildren<engine::Collider>()) {
                if (!collider->IsActiveAndEnabled() || collider->object().tag() != "Body") continue;
                const engine::Vector3 point = collider->worldBounds().center();
                if (engine::Distance(eye, point) < nearest) {
                    nearest = engine::Distance(eye, point);
                    target = point;
                }
            }
        }
        if (nearest > 1e29f) return;
        constexpr float kDegrees = 57.2957795f;
        const engine::Vector3 to = target - eye;
        const engine::Vector3 forward = camera->object().forward();
        const auto yaw = [&](engine::Vector3 d) { return std::atan2(d.x, d.z) * kDegrees; };
        const auto pitch = [&](engine::Vector3 d) {
            return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
        };
        const float yawOff = std::fmod(yaw(to) - yaw(forward) + 540.0f, 360.0f) - 180.0f;
        lookX = Thumb(yawOff);
        lookY = Thumb(pitch(to) - pitch(forward));
        moveY = std::abs(yawOff) < 15 && nearest > 25 ? 1.0f : 0.0f;
    }

    testing_support::GameRun& run_;
    touch_controls::MenuNavigation navigation_{
        {content::IsWayBack, std::string(content::kPauseOperation)}};
};

TEST(GamepadAlone, GoesFromTheMainMenuThroughAHuntAndBack) {
    testing_support::GameRun run;
    run.BackendReady();
    run.Open("MainMenu");
    GamepadPlayer player(run);
    player.Frame();

    // The settings panel and back with B, then on to the hunt.
    ASSERT_TRUE(player.PressWithPad("Setting"));
    player.Frame();
    ASSERT_TRUE(engine::FindReachableButton(
        run.runtime(), [](std::string_view op) { return op == "SettingBack"; }));
    player.Tap("pad:b");
    ASSERT_TRUE(player.PressWithPad("Play"));
    run.RunUntilScene("GunSelection");
    ASSERT_TRUE(player.PressWithPad("Next"));
    run.RunUntilScene("LevelSelection");
    ASSERT_TRUE(player.PressWithPad("LevelSelect"));
    run.RunUntilScene("GamePlay");
    ASSERT_TRUE(player.PressWithPad("LevelStart"));
    player.Frame();
    ASSERT_TRUE(HuntIsBeingPlayed(run.runtime()));

    // Start pauses, B resumes.
    player.Tap("pad:start");
    game::GameManage* hunt = game::GameManage::GamePlay.Get();
    ASSERT_TRUE(hunt);
    EXPECT_TRUE(GamepadPlayer::Shown(hunt->PausePanel));
    player.Tap("pad:b");
    EXPECT_FALSE(GamepadPlayer::Shown(hunt->PausePanel));
    ASSERT_TRUE(HuntIsBeingPlayed(run.runtime()));

    player.Hunt(120);
    ASSERT_TRUE(GamepadPlayer::Shown(hunt->CompletePanel)) << "every animal killed";
    EXPECT_GT(run.store().GetInt(game::progress::kTotalScore), 0);
    ASSERT_TRUE(player.PressWithPad("Home"));
    EXPECT_LT(run.RunUntilScene("MainMenu"), 10);
    EXPECT_TRUE(run.IsActive("MainMenu"));
}

}  // namespace
