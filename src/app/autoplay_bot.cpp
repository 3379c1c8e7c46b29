/*
 * Plays the game one small step per frame. Update notes when a new screen has loaded, checks the
 * time limit, waits under ads and then hands over to the handler for the active scene. The
 * handlers keep little memory: they read the screen again each frame and make at most one press,
 * so a press that fails is simply tried again. In a hunt, flags lead from the start through aiming
 * to Finish, which records the result, and then out through the panel.
 */
#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ads_controller.h"
#include "engine/ui/pointer.h"
#include "game/damage_manager.h"
#include "game/double_reward.h"
#include "game/game_manage.h"
#include "game/gun_selection.h"
#include "game/gun_states.h"
#include "game/input_control.h"
#include "game/level_selection.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"
#include "platform/engine.h"
#include "platform/fps_kit.h"
#include "platform/touch_controls.h"
#include "world/tag_object_handler.h"

namespace app {

namespace {

constexpr float kRadiansToDegrees = 57.2957795f;

bool Shown(const engine::Ref<engine::Object>& object) {
    return object && object->activeInHierarchy();
}

// Degrees from `from` to `to`, wrapped into -180..180.
float AngleBetween(float from, float to) {
    // Adding 540 keeps the sum positive for two yaws within -180..180, as fmod would keep a
    // negative sign. From 170 to -170 the sum is 200, which gives 20, the short way round, and not
    // -340.
    float delta = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return delta;
}

// Zero along +z and growing towards +x, so the direction (1, 0, 0) gives 90.
float YawOf(engine::Vector3 direction) {
    return std::atan2(direction.x, direction.z) * kRadiansToDegrees;
}

// Measured against the horizontal length, so it stays within -90..90 and is positive upwards; (0,
// 1, 1) gives 45.
float PitchOf(engine::Vector3 direction) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    return std::atan2(direction.y, flat) * kRadiansToDegrees;
}

// The centre of the animal's body zone (or any hit zone): where the bot aims.
bool AimPoint(const engine::Object& animal, engine::Vector3& point) {
    engine::Collider* fallback = nullptr;
    for (auto* collider : animal.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->IsActiveAndEnabled()) continue;
        const std::string& tag = collider->object().tag();
        if (tag == "Body") {
            point = collider->worldBounds().center();
            return true;
        }
        // Remembered only in case no active body zone turns up; with several such zones the last
        // one found is used.
        if (tag == "Head" || tag == "Flesh") fallback = collider;
    }
    if (!fallback) return false;
    point = fallback->worldBounds().center();
    return true;
}

}  // namespace

std::string AutoplayBot::Describe(const LevelResult& result) {
    // Levels are numbered for the player as the level screen shows them, from 1.
    return "Level " + std::to_string(result.level + 1) +
           (result.completed ? " completed" : " failed") + ": reward " +
           std::to_string(result.reward) + ", balance " + std::to_string(result.balance);
}

bool AutoplayBot::Press(engine::Runtime& runtime, const char* operation) {
    // One press a frame, and none before a new screen has shown its first frame.
    const long long frame = runtime.time().frameCount();
    if (frame == lastPress_ || frame <= sceneFrame_) return false;
    if (!engine::PressOperation(runtime, operation)) return false;
    // Recorded only for a press that was accepted, so a button that is not there yet can be tried
    // again on the next frame.
    lastPress_ = frame;
    return true;
}

bool AutoplayBot::Update(engine::Runtime& runtime) {
    // Both end states are final: a finished bot keeps returning true and a stuck one false,
    // without touching the game.
    if (finished_ || stuck_) return !stuck_;
    const engine::Scene* active = runtime.activeScene();
    const std::string scene = active ? active->name() : std::string{};
    const std::uint64_t serial = active ? active->loadSerial() : 0;
    const double now = runtime.time().unscaledTime();
    // A restarted hunt is a new screen of the same name: the serial tells them apart.
    if (scene != scene_ || serial != sceneSerial_) {
        // The flags belong to one load of a screen. If they outlived it, a restarted hunt would
        // count as already over and never be played.
        scene_ = scene;
        sceneSerial_ = serial;
        sceneFrame_ = runtime.time().frameCount();
        sceneSince_ = now;
        huntStarted_ = false;
        huntOver_ = false;
        offerTaken_ = false;
        leaving_ = false;
    }
    // The clock is the unscaled one, so a game that has stopped its time scale still runs into the
    // limit.
    const double limit = scene == game::kGamePlayScene ? kHuntTimeout : kScreenTimeout;
    if (now - sceneSince_ > limit) {
        engine::LogError("Autoplay is stuck on the screen '" + scene + "'");
        stuck_ = true;
        return false;
    }
    // Under a full-screen ad a player can press nothing: the sandbox's user closes it.
    if (const auto* ads = Halvane::Ads::AdsController::Existing(); ads && ads->IsAdOnScreen()) {
        // Restarts the limit on each frame under the ad, so the screen has its full time again
        // afterwards. A gun screen 20 seconds old gets another 30 once the ad is gone.
        sceneSince_ = now;
        return true;
    }
    // A scene with no branch here gets no press, but the 30 second limit above still applies to
    // it.
    if (scene == game::kMainMenuScene) {
        Press(runtime, "Play");
    } else if (scene == game::kGunSelectionScene) {
        OnGunScreen(runtime);
    } else if (scene == game::kLevelSelectionScene) {
        OnLevelScreen(runtime);
    } else if (scene == game::kGamePlayScene) {
        OnHunt(runtime);
    }
    return true;
}

void AutoplayBot::Away(engine::Runtime& runtime) {
    ReleaseInput(runtime);
    sceneSince_ = runtime.time().unscaledTime();
}

void AutoplayBot::OnGunScreen(engine::Runtime& runtime) {
    auto* screen = runtime.FindObjectOfType<game::GunSelection>();
    if (!screen) return;
    if (Shown(screen->PurchasedPanel)) {
        Press(runtime, "ClosePurchasedPanel");
        return;
    }
    if (Shown(screen->Insufficientcoinspanel)) {
        Press(runtime, "CloseInsufficientcoinspanel");
        return;
    }
    // The dearest gun that is owned or affordable.
    auto& store = runtime.preferences();
    const int balance = store.GetInt(game::progress::kTotalScore);
    // The price starts at -1 so that a free gun qualifies too; among equal prices the first wins.
    // With a balance of 500, an owned gun at 0 and unowned ones at 400 and 900, the choice is the
    // one at 400.
    int best = 0, bestPrice = -1;
    for (int i = 0; i < static_cast<int>(screen->Guns.size()); ++i) {
        const auto& gun = screen->Guns[static_cast<std::size_t>(i)];
        const auto* states = gun ? gun->GetComponent<game::GunStates>() : nullptr;
        if (!states) continue;
        const bool owned = game::progress::IsGunOwned(store, i);
        if ((owned || states->Gunprice <= balance) && states->Gunprice > bestPrice) {
            best = i;
            bestPrice = states->Gunprice;
        }
    }
    // One step per frame: the arrow until the chosen gun is on show, then the purchase, then
    // onwards. The choice is made afresh each time, and a bought gun stays eligible whatever is
    // left of the balance.
    if (screen->counter != best) {
        Press(runtime, "arrownext");
    } else if (!game::progress::IsGunOwned(store, best)) {
        Press(runtime, "Buy");
    } else {
        Press(runtime, "Next");
    }
}

void AutoplayBot::OnLevelScreen(engine::Runtime& runtime) {
    auto* screen = runtime.FindObjectOfType<game::LevelSelection>();
    if (!screen || screen->Levels.empty()) return;
    // The level button is clicked directly and not through Press, so the frame rules are repeated
    // here. A last press later than the screen's first frame means a level was already clicked,
    // and no second click follows.
    if (runtime.time().frameCount() <= sceneFrame_ || lastPress_ > sceneFrame_) return;
    // Used directly as an index from 0. With 10 buttons, a stored 3 picks index 3 and a stored 12
    // picks index 9.
    const int open = runtime.preferences().GetInt(game::progress::kCompletedLevel);
    // Stored values are not validated: keep the choice on a button that exists.
    const int level = std::clamp(open, 0, static_cast<int>(screen->Levels.size()) - 1);
    const auto& button = screen->Levels[static_cast<std::size_t>(level)];
    auto* clickable = button ? button->GetComponent<engine::Button>() : nullptr;
    if (clickable && clickable->Click()) {
        lastPress_ = runtime.time().frameCount();
        // Kept for the result, which Finish writes when the hunt is over.
        level_ = level;
    }
}

void AutoplayBot::OnHunt(engine::Runtime& runtime) {
    auto* hunt = game::GameManage::GamePlay.Get();
    if (!hunt) return;
    // Must come before the panel tests below: the panel stays up after the end, and Finish would
    // otherwise record the same hunt on each frame.
    if (huntOver_) {
        // On the way out the loading panel covers the screen: nothing more is pressed.
        if (leaving_ || finished_) return;
        // Leave through the panel's button once the result is in.
        if (Shown(hunt->CompletePanel) && !offerTaken_ && OfferShown(runtime)) {
            // The reward's offer is taken; the sandbox's user decides whether it is earned.
            offerTaken_ = Press(runtime, "Double");
            return;
        }
        if (Shown(hunt->CompletePanel) || Shown(hunt->FailPanel)) {
            // Stays false when the press is refused, so the way out is tried again next frame.
            leaving_ = Press(runtime, Shown(hunt->CompletePanel) ? "NextLevel" : "restart");
        }
        return;
    }
    if (!huntStarted_) {
        if (Shown(hunt->InstructionPanel) && Press(runtime, "LevelStart")) {
            huntStarted_ = true;
            // The starting point for the reward, which Finish works out as a difference.
            balanceAtStart_ = runtime.preferences().GetInt(game::progress::kTotalScore);
        }
        return;
    }
    if (Shown(hunt->CompletePanel)) {
        Finish(runtime, HuntEnd::Completed);
    } else if (Shown(hunt->FailPanel)) {
        Finish(runtime, HuntEnd::Failed);
    } else if (!options_.idle) {
        Aim(runtime);
    }
}

void AutoplayBot::Aim(engine::Runtime& runtime) {
    auto& controls = touch_controls::GetControls(runtime);
    auto* input = runtime.FindObjectOfType<game::InputControl>();
    auto* walker = runtime.FindObjectOfType<fps_kit::FPSRigidBodyWalker>();
    engine::Camera* camera = input ? input->cam.Get() : nullptr;
    if (!camera || !walker) return;
    const engine::Vector3 eye = camera->object().worldPosition();

    // The nearest live animal.
    engine::Vector3 target{};
    // Larger than any real distance, so the first animal with an aim point replaces it; a value
    // still above 1e29 after the loop means that none was found.
    float nearest = 1e30f;
    auto* registry = Halvane::Quality::TagObjectHandler::Instance();
    const auto animals = registry ? registry->ObjectsOf(game::kAnimalTag)
                                  : Halvane::Quality::TagObjectHandler::Objects{};
    for (const engine::Ref<engine::Object>& animal : animals) {
        engine::Vector3 point;
        if (!animal || !AimPoint(*animal, point)) continue;
        const float distance = engine::Distance(eye, point);
        if (distance < nearest) {
            nearest = distance;
            target = point;
        }
    }
    if (nearest > 1e29f) {
        // Fire and the walking axis are held from earlier frames and would stay on without a
        // target.
        ReleaseInput(runtime);
        return;
    }
    const engine::Vector3 direction = target - eye;
    const engine::Vector3 forward = camera->object().forward();
    // Yaw needs the wrap because it jumps at 180 degrees; pitch does not, so a plain difference is
    // enough below.
    const float yawError = AngleBetween(YawOf(forward), YawOf(direction));
    const float pitchError = PitchOf(direction) - PitchOf(forward);
    // Turn as a thumb on the look pad would: fast when far off, gently when close.
    const float sensitivity = std::max(walker->lookSensitivity, 0.01f);
    // With a sensitivity of 2, an error of 6 degrees gives 1.5, while 90 degrees would give 22.5
    // and is held to 8.
    controls.AddAxisDelta("Mouse X", std::clamp(yawError / sensitivity * 0.5f, -8.0f, 8.0f));
    controls.AddAxisDelta("Mouse Y", std::clamp(pitchError / sensitivity * 0.5f, -8.0f, 8.0f));
    // Fire stays held: it only kills while the crosshair rests on an animal.
    controls.SetButton("Fire", true);
    // Close in on animals that are far away or hidden behind trees.
    const bool facing = std::abs(yawError) < 15.0f;
    // Walks only when turned to within 15 degrees, so as not to run off sideways. The zero is
    // written out each time, since a held axis would keep its last value.
    controls.SetAxis("Joystick Move Y", facing && nearest > 25.0f ? 1.0f : 0.0f);
}

bool AutoplayBot::OfferShown(engine::Runtime& runtime) {
    const auto* offer = runtime.FindObjectOfType<game::DoubleReward>();
    const engine::Object* button = offer ? offer->offerButton.Get() : nullptr;
    return button && button->activeInHierarchy();
}

void AutoplayBot::ReleaseInput(engine::Runtime& runtime) {
    auto& controls = touch_controls::GetControls(runtime);
    controls.ReleaseAll();
}

// Called once per hunt, on the first frame that shows its end panel.
void AutoplayBot::Finish(engine::Runtime& runtime, HuntEnd end) {
    const bool completed = end == HuntEnd::Completed;
    ReleaseInput(runtime);
    huntOver_ = true;
    LevelResult result;
    result.level = level_;
    result.completed = completed;
    result.balance = runtime.preferences().GetInt(game::progress::kTotalScore);
    // A balance of 250 at the start and 350 now gives 100. This is read before the doubling offer
    // is pressed, so coins from that offer are not in this result.
    result.reward = result.balance - balanceAtStart_;
    results_.push_back(result);
    std::printf("%s\n", Describe(result).c_str());
    std::fflush(stdout);
    engine::LogInfo("Autoplay: " + Describe(result));
    // Failed hunts count towards the number of levels as well. An idle bot also stops at its first
    // failure, however many levels were asked for.
    if (static_cast<int>(results_.size()) >= options_.levels || (options_.idle && !completed)) {
        finished_ = true;
        runtime.application().Quit();
    }
}

}  // namespace app
