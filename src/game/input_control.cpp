/*
 * Turns touch-layer input into the fields of InputFields once per frame and decides what the
 * crosshair is on. OnFrame runs AimCheck before it reads the sticks and the fire button, so the
 * aim check works with the fireHold left by the previous frame unless auto-fire sets it. AimCheck
 * keeps the outlined animal in currentanimal between frames, which is how it knows what to switch
 * off when the aim moves away.
 */
#include "game/input_control.h"

#include <algorithm>
#include <cmath>

#include "game/damage_manager.h"
#include "game/game_manage.h"
#include "game/highlight_detect.h"
#include "game/saved_progress.h"
#include "platform/outline_kit.h"
#include "platform/touch_controls.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}

// All three tags count as an animal, but only "Body" and "Head" choose a shot banner in AimCheck.
bool IsHitZone(const std::string& tag) {
    return tag == "Body" || tag == "Flesh" || tag == "Head";
}

}  // namespace

void InputControl::OnFirstFrame() {
    // Only a stored 1 means on; any other value reads as off.
    Auto_fire = runtime().preferences().GetInt(progress::kAutofire) == 1;
    SetShown(OffBtn, Auto_fire);
    SetShown(OnBtn, !Auto_fire);
    // The player component has to sit on this same object. Without it OnFrame returns early each
    // frame and reads no input.
    if (auto* player = object().GetComponent<fps_kit::FPSPlayer>()) {
        FPSPlayerComponent = player->ref<fps_kit::FPSPlayer>();
    }
}

// Fire does not start here: the switch takes effect at the next aim check that finds a hit zone.
void InputControl::AutofireOn() {
    SetShown(OffBtn, true);
    SetShown(OnBtn, false);
    Auto_fire = true;
    runtime().preferences().SetInt(progress::kAutofire, 1);
}

void InputControl::AutofireOff() {
    SetShown(OffBtn, false);
    SetShown(OnBtn, true);
    Auto_fire = false;
    runtime().preferences().SetInt(progress::kAutofire, 0);
}

// The factors 0.125 and 8 cancel, leaving a squared curve that keeps its sign. At a smoothed frame
// time of 1/60 s, 0.5 gives 0.25, -0.5 gives -0.25 and 1 gives 1. Longer frames give
// proportionally more.
float InputControl::AccelerateInput(float input) const {
    const auto smoothed = static_cast<float>(runtime().time().smoothedFrameDelta());
    return input * 0.125f * (std::fabs(input) * 8.0f) * smoothed * 60.0f;
}

// Works on the length of the stick vector, so the direction is kept. With a zone of 0.2, (0.6, 0)
// becomes (0.5, 0), while (0.1, 0.1) has length 0.14 and becomes zero.
engine::Vector2 InputControl::RadialDeadzone(engine::Vector2 value, float zone) {
    const float magnitude = std::sqrt(value.x * value.x + value.y * value.y);
    // A zone of 1 or more leaves no travel to rescale into.
    if (magnitude < zone || zone >= 1.0f) return {0, 0};
    // With a zone of 0 a centred stick gets past the test above, so this guards the division by
    // its zero length.
    const engine::Vector2 direction =
        magnitude > 0.00001f ? value * (1.0f / magnitude) : engine::Vector2{0, 0};
    return direction * ((magnitude - zone) / (1.0f - zone));
}

// Accepts null so that callers can pass currentanimal.Get() when no animal is aimed at.
void InputControl::Highlight(engine::Object* animal, bool on) {
    if (!animal) return;
    if (auto* outline = animal->GetComponent<outline_kit::Outline>()) outline->SetEnabled(on);
}

// Turns an axis into hold and press flags. The state arguments must persist between calls: for
// axis values 0, 1, 1, 0 the positive hold reads false, true, true, false and the positive press
// false, true, false, false.
void InputControl::ReadDpad(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                            bool& positivePress, bool& negativeState, bool& positiveState) {
    if (axis > 0) {
        negativeHold = false;
        positiveHold = true;
        negativeState = false;
        // Taken from the old state before the next line updates it; in the other order a press
        // would never register.
        positivePress = !positiveState;
        positiveState = true;
    } else if (axis < 0) {
        positiveHold = false;
        negativeHold = true;
        positiveState = false;
        negativePress = !negativeState;
        negativeState = true;
    } else {
        negativeHold = positiveHold = negativePress = positivePress = false;
        negativeState = positiveState = false;
    }
}

void InputControl::AimCheck() {
    engine::Camera* view = cam.Get();
    if (!view) {
        // AimCheck runs every frame, so the flag limits this error to one report per component.
        if (!reportedNoCamera_) engine::LogError("InputControl has no camera to aim with");
        reportedNoCamera_ = true;
        return;
    }
    engine::RaycastHit cast;
    if (!engine::Physics::Raycast(runtime(), view->ViewportPointToRay({0.5f, 0.5f}), cast)) {
        return;  // the sky: the crosshair and fireHold stay as they were
    }
    // Stored for whatever the ray meets, the ground included, so a filled hit alone does not mean
    // an animal is aimed at.
    hit = {cast.collider->ref<engine::Collider>(), cast.point, cast.normal, cast.distance};
    const std::string& tag = cast.collider->tag();
    if (!IsHitZone(tag)) {
        fireHold = false;
        SetShown(whiteCross, true);
        SetShown(RedCross, false);
        Highlight(currentanimal.Get(), false);
        currentanimal = nullptr;
        return;
    }
    // Set ahead of the fireHold test further down, so auto-fire acts in the same frame the
    // crosshair arrives.
    if (Auto_fire) fireHold = true;
    SetShown(whiteCross, false);
    SetShown(RedCross, true);
    auto* zone = cast.collider->object().GetComponent<HighlightDetect>();
    engine::Object* animal = zone ? zone->rootobj.Get() : nullptr;
    if (!animal) {
        engine::LogError("Hit zone '" + cast.collider->object().name() + "' names no animal");
        return;
    }
    // Sliding from one animal straight onto another would leave the first one outlined.
    if (currentanimal.Get() != animal) Highlight(currentanimal.Get(), false);
    Highlight(animal, true);
    // Remembered so that a later check can remove this outline once the aim leaves the animal.
    currentanimal = animal->ref();
    if (!fireHold) return;
    if (GameManage* hunt = GameManage::GamePlay.Get()) {
        // Set before KillEnemy, so the flag already describes this shot when the kill is handled.
        // A "Flesh" hit leaves the earlier value.
        if (tag == "Body") hunt->shot = true;
        if (tag == "Head") hunt->shot = false;
    }
    if (auto* damage = animal->GetComponent<DamageManager>()) {
        // Reached on each frame that fire is held over the animal, so one animal can receive this
        // call repeatedly.
        damage->KillEnemy();
    } else {
        engine::LogError("Animal '" + animal->name() + "' has no DamageManager");
    }
}

void InputControl::OnFrame() {
    fps_kit::FPSPlayer* player = FPSPlayerComponent.Get();
    // While the player is missing or restarting only fireHold is cleared; the other fields keep
    // their last values.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    const touch_controls::Controls& in = touch_controls::GetControls(runtime());

    leftHold = in.GetButton("Left");
    rightHold = in.GetButton("Right");
    forwardHold = in.GetButton("Forward");
    backHold = in.GetButton("Back");
    // Opposite buttons cancel out: left and right held together give 0.
    moveXButton = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
    moveYButton = forwardHold && !backHold ? 1.0f : backHold && !forwardHold ? -1.0f : 0.0f;

    // Automatic sprint follows the previous frame's forward movement.
    sprintHold = moveY > 0;
    if (auto* walker = runtime().FindObjectOfType<fps_kit::FPSRigidBodyWalker>()) {
        walker->sprintActive = moveY > 0;
    }

    AimCheck();

    moveInput =
        RadialDeadzone({in.GetAxis("Joystick Move X"), in.GetAxis("Joystick Move Y")}, deadzone);
    // The look stick is accelerated before the dead zone, unlike the move stick. At 60 frames per
    // second a push of 0.4 along one axis becomes 0.16 and falls inside the 0.2 zone; about 0.45
    // is needed to turn.
    lookInput = RadialDeadzone({AccelerateInput(in.GetAxis("Joystick Look X")),
                                AccelerateInput(in.GetAxis("Joystick Look Y"))},
                               deadzone);

    // Button and stick add up, so both pushed the same way could reach 2; the clamp keeps movement
    // within full speed. The look axes below have no such limit.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = in.GetAxisRaw("Mouse X") + lookInput.x;
    lookY = in.GetAxisRaw("Mouse Y") + lookInput.y;
    // No else: fireHold is cleared only by aiming off an animal, so fire held over the ground
    // keeps the kit firing, and a hold carries into the next frame's aim check.
    if (in.GetAxisRaw("Xbox R Trigger") > kTriggerThreshold || in.GetButton("Fire")) {
        fireHold = true;
        sprintHold = false;
    }
    // Assigned outright each frame, so zoom ends on release, unlike fireHold.
    zoomHold = in.GetAxisRaw("Xbox L Trigger") > kTriggerThreshold || in.GetButton("Zoom");
    // The negative direction comes first in each pair, left before right and down before up;
    // swapping the arguments would reverse the pad.
    ReadDpad(in.GetAxis("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
             xboxDpadRightPress, xbdpLstate, xbdpRstate);
    ReadDpad(in.GetAxis("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
             xboxDpadUpPress, xbdpDstate, xbdpUstate);

    mouseWheel = in.GetAxis("Mouse Scroll Wheel");
    // Comes from the button alone: the trigger sets fireHold but not firePress, and likewise
    // zoomHold but not zoomPress.
    firePress = in.GetButtonDown("Fire");
    zoomPress = in.GetButtonDown("Zoom");
    reloadPress = in.GetButtonDown("Reload");
    fireModePress = in.GetButtonDown("Fire Mode");
    jumpHold = in.GetButton("Jump");
    jumpPress = in.GetButtonDown("Jump");
    crouchHold = in.GetButton("Crouch");
    proneHold = in.GetButton("Prone");
    sprintHold = in.GetButton("Sprint");
    leanLeftHold = in.GetButton("Lean Left");
    leanRightHold = in.GetButton("Lean Right");
    useHold = in.GetButton("Use");
    usePress = in.GetButtonDown("Use");
    usePressUp = in.GetButtonUp("Use");
    toggleCameraHold = in.GetButton("Toggle Camera");
    toggleCameraDown = in.GetButtonDown("Toggle Camera");
    grenadeHold = in.GetButton("Throw Grenade");
    meleePress = in.GetButtonDown("Melee Attack");
    flashlightPress = in.GetButtonDown("Toggle Flashlight");
    holsterPress = in.GetButtonDown("Holster Weapon");
    dropPress = in.GetButtonDown("Drop Weapon");
    bulletTimePress = in.GetButtonDown("Bullet Time");
    deadzonePress = in.GetButtonDown("Toggle Deadzone Aiming");
    helpPress = in.GetButtonDown("Help");
    menuPress = in.GetButtonDown("Main Menu");
    pausePress = in.GetButtonDown("Pause");
    selectNextPress = in.GetButtonDown("Select Next Weapon");
    selectPrevPress = in.GetButtonDown("Select Previous Weapon");
    selectGrenPress = in.GetButtonDown("Select Next Grenade");
    // Each slot has its own flag and no priority is applied here, so two slots pressed in one
    // frame are both reported.
    selectWeap1Press = in.GetButtonDown("Select Weapon 1");
    selectWeap2Press = in.GetButtonDown("Select Weapon 2");
    selectWeap3Press = in.GetButtonDown("Select Weapon 3");
    selectWeap4Press = in.GetButtonDown("Select Weapon 4");
    selectWeap5Press = in.GetButtonDown("Select Weapon 5");
    selectWeap6Press = in.GetButtonDown("Select Weapon 6");
    selectWeap7Press = in.GetButtonDown("Select Weapon 7");
    selectWeap8Press = in.GetButtonDown("Select Weapon 8");
    selectWeap9Press = in.GetButtonDown("Select Weapon 9");
    selectWeap0Press = in.GetButtonDown("Select Weapon 0");
}

}  // namespace game
