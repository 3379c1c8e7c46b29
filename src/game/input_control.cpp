/*
 * Turns the buttons and axes of the touch controls into per-frame input fields, and kills the
 * animal under the crosshair while fire is held. The first frame loads the stored auto-fire choice
 * and finds the FPSPlayer on the same object; OnFrame needs that player for anything beyond
 * clearing fireHold. A full frame resolves the control slots, reads the direction buttons, runs
 * the aim check, and then reads sticks, triggers and the remaining buttons. The order matters: the
 * aim check and the walker's sprint flag work with the fireHold and moveY that the previous frame
 * left behind.
 */
#include "game/input_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "game/damage_manager.h"
#include "game/game_manage.h"
#include "game/highlight_detect.h"
#include "game/saved_progress.h"
#include "platform/outline_kit.h"
#include "platform/touch_controls.h"

namespace game {

namespace {

// An empty reference is ignored, so a scene may leave out a crosshair or an auto-fire button.
void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}

// "Flesh" counts as a hit and can kill like the other two, but AimCheck picks a banner only for
// "Body" and "Head".
bool IsHitZone(const std::string& tag) {
    return tag == "Body" || tag == "Flesh" || tag == "Head";
}

// The names read every frame, looked up once (see InputControl::LookUpNames).
constexpr std::string_view kButtonsRead[] = {
    "Left",
    "Right",
    "Forward",
    "Back",
    "Fire",
    "Zoom",
    "Reload",
    "Fire Mode",
    "Jump",
    "Crouch",
    "Prone",
    "Sprint",
    "Lean Left",
    "Lean Right",
    "Use",
    "Toggle Camera",
    "Throw Grenade",
    "Melee Attack",
    "Toggle Flashlight",
    "Holster Weapon",
    "Drop Weapon",
    "Bullet Time",
    "Toggle Deadzone Aiming",
    "Help",
    "Main Menu",
    "Pause",
    "Select Next Weapon",
    "Select Previous Weapon",
    "Select Next Grenade",
    "Select Weapon 1",
    "Select Weapon 2",
    "Select Weapon 3",
    "Select Weapon 4",
    "Select Weapon 5",
    "Select Weapon 6",
    "Select Weapon 7",
    "Select Weapon 8",
    "Select Weapon 9",
    "Select Weapon 0",
};
constexpr std::string_view kAxesRead[] = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X",    "Joystick Look Y",
    "Mouse X",         "Mouse Y",         "Xbox R Trigger",     "Xbox L Trigger",
    "Xbox Dpad X",     "Xbox Dpad Y",     "Mouse Scroll Wheel",
};
// Where `name` stands among the names looked up; a name missing from them does not compile.
template <std::size_t N>
consteval std::size_t IndexOf(const std::string_view (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return i;
    }
    // Reaching a throw during constant evaluation is a compile error, and that is how a misspelt
    // name is caught at build time.
    throw "a name that is not looked up";
}
// Gives a button's position in kButtonsRead, which is also its position in buttons_: "Fire" is 4
// in both. Being consteval, it costs nothing per frame.
consteval std::size_t ButtonAt(std::string_view name) {
    return IndexOf(kButtonsRead, name);
}
consteval std::size_t AxisAt(std::string_view name) {
    return IndexOf(kAxesRead, name);
}

}  // namespace

// Slots are pushed in the order of the name arrays, so the indices from ButtonAt and AxisAt fit
// buttons_ and axes_. The lookup is repeated only when the address of the controls object changes,
// so that slots found in one object are not used with another.
void InputControl::LookUpNames(const touch_controls::Controls& in) {
    if (namesOf_ == &in) return;
    namesOf_ = &in;
    buttons_.clear();
    axes_.clear();
    for (const std::string_view name : kButtonsRead) buttons_.push_back(in.FindButtonSlot(name));
    for (const std::string_view name : kAxesRead) axes_.push_back(in.FindAxisSlot(name));
}

void InputControl::OnFirstFrame() {
    Auto_fire = runtime().preferences().GetInt(progress::kAutofire) == 1;
    // OffBtn is visible while auto-fire is on and OnBtn while it is off. AutofireOn and
    // AutofireOff keep the same pairing, and must go on doing so if this changes.
    SetShown(OffBtn, Auto_fire);
    SetShown(OnBtn, !Auto_fire);
    if (auto* player = object().GetComponent<fps_kit::FPSPlayer>()) {
        FPSPlayerComponent = player->ref<fps_kit::FPSPlayer>();
    }
}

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

float InputControl::AccelerateInput(float input) const {
    const auto smoothed = static_cast<float>(runtime().time().smoothedFrameDelta());
    return input * 0.125f * (std::fabs(input) * 8.0f) * smoothed * 60.0f;
}

// Works on the length of the vector rather than on each axis, so the direction is kept. Travel
// beyond the zone is rescaled to start from 0: with a zone of 0.2, a length of 0.6 becomes (0.6 -
// 0.2) / 0.8 = 0.5, and a length of 1 stays 1.
engine::Vector2 InputControl::RadialDeadzone(engine::Vector2 value, float zone) {
    const float magnitude = std::sqrt(value.x * value.x + value.y * value.y);
    // A zone of 1 or more leaves no travel to rescale into.
    if (magnitude < zone || zone >= 1.0f) return {0, 0};
    // With a zone of 0, a centred stick gets past the test above, and this guard then avoids
    // dividing by zero.
    const engine::Vector2 direction =
        magnitude > 0.00001f ? value * (1.0f / magnitude) : engine::Vector2{0, 0};
    return direction * ((magnitude - zone) / (1.0f - zone));
}

// Accepts null because currentanimal may be empty or its animal already gone.
void InputControl::Highlight(engine::Object* animal, bool on) {
    if (!animal) return;
    if (auto* outline = animal->GetComponent<outline_kit::Outline>()) outline->SetEnabled(on);
}

// Turns one D-pad axis into two buttons. The hold flags follow the sign of the axis, while the
// state flags remember the previous call, so a press is reported only on the call where a
// direction begins. For axis values 0, 1, 1, 0 the positive press reads false, true, false, false.
// The state arguments must therefore persist between frames, one pair per axis.
void InputControl::ReadDpad(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                            bool& positivePress, bool& negativeState, bool& positiveState) {
    if (axis > 0) {
        negativeHold = false;
        positiveHold = true;
        negativeState = false;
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

// Casts a ray through the centre of the view and acts on the first collider met. Anything but a
// hit zone resets the crosshair, the outline and fireHold; a hit zone outlines its animal and, if
// fireHold is set, kills it.
void InputControl::AimCheck() {
    engine::Camera* view = cam.Get();
    if (!view) {
        if (!reportedNoCamera_) engine::LogError("InputControl has no camera to aim with");
        // Limits the error to one report, since this runs every frame.
        reportedNoCamera_ = true;
        return;
    }
    engine::RaycastHit cast;
    if (!engine::Physics::Raycast(runtime(), view->ViewportPointToRay({0.5f, 0.5f}), cast)) {
        return;  // the sky: the crosshair and fireHold stay as they were
    }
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
    // Must come before the fireHold test below, so that auto-fire kills on the same frame the
    // crosshair reaches an animal.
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
    currentanimal = animal->ref();
    // The outline and red crosshair are already set by now, so aiming without firing still marks
    // the animal.
    if (!fireHold) return;
    if (GameManage* hunt = GameManage::GamePlay.Get()) {
        // Recorded before KillEnemy is called, so the flag already describes this hit when the
        // kill is handled.
        if (tag == "Body") hunt->shot = true;
        if (tag == "Head") hunt->shot = false;
    }
    if (auto* damage = animal->GetComponent<DamageManager>()) {
        damage->KillEnemy();
    } else {
        engine::LogError("Animal '" + animal->name() + "' has no DamageManager");
    }
}

void InputControl::OnFrame() {
    fps_kit::FPSPlayer* player = FPSPlayerComponent.Get();
    // Only fireHold is cleared here; the other input fields keep the values of the last full
    // frame.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    const touch_controls::Controls& in = touch_controls::GetControls(runtime());
    LookUpNames(in);

    leftHold = in.GetButton(buttons_[ButtonAt("Left")]);
    rightHold = in.GetButton(buttons_[ButtonAt("Right")]);
    forwardHold = in.GetButton(buttons_[ButtonAt("Forward")]);
    backHold = in.GetButton(buttons_[ButtonAt("Back")]);
    // Opposite directions held together cancel out to 0 instead of one winning.
    moveXButton = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
    moveYButton = forwardHold && !backHold ? 1.0f : backHold && !forwardHold ? -1.0f : 0.0f;

    // Automatic sprint follows the previous frame's forward movement.
    sprintHold = moveY > 0;
    if (auto* walker = runtime().FindObjectOfType<fps_kit::FPSRigidBodyWalker>()) {
        walker->sprintActive = moveY > 0;
    }

    AimCheck();

    moveInput = RadialDeadzone({in.GetAxis(axes_[AxisAt("Joystick Move X")]),
                                in.GetAxis(axes_[AxisAt("Joystick Move Y")])},
                               deadzone);
    // The curve is applied before the dead zone, so the zone is compared with the accelerated
    // value: half deflection at 1/60 s counts as 0.25, not 0.5.
    lookInput = RadialDeadzone({AccelerateInput(in.GetAxis(axes_[AxisAt("Joystick Look X")])),
                                AccelerateInput(in.GetAxis(axes_[AxisAt("Joystick Look Y")]))},
                               deadzone);

    // Button and stick add up, so the sum needs a limit: a held button with the stick at 0.6 would
    // give 1.6 and is cut to 1. The look values below are left unclamped.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = in.GetAxisRaw(axes_[AxisAt("Mouse X")]) + lookInput.x;
    lookY = in.GetAxisRaw(axes_[AxisAt("Mouse Y")]) + lookInput.y;
    // No else: fireHold is cleared only by aiming off an animal, so fire held over the ground
    // keeps the kit firing, and a hold carries into the next frame's aim check.
    if (in.GetAxisRaw(axes_[AxisAt("Xbox R Trigger")]) > kTriggerThreshold ||
        in.GetButton(buttons_[ButtonAt("Fire")])) {
        fireHold = true;
        sprintHold = false;
    }
    zoomHold = in.GetAxisRaw(axes_[AxisAt("Xbox L Trigger")]) > kTriggerThreshold ||
               in.GetButton(buttons_[ButtonAt("Zoom")]);
    // The negative side of the axis is passed first, which is left here and down in the next call.
    // Swapping the arguments would mirror the pad.
    ReadDpad(in.GetAxis(axes_[AxisAt("Xbox Dpad X")]), xboxDpadLeftHold, xboxDpadRightHold,
             xboxDpadLeftPress, xboxDpadRightPress, xbdpLstate, xbdpRstate);
    ReadDpad(in.GetAxis(axes_[AxisAt("Xbox Dpad Y")]), xboxDpadDownHold, xboxDpadUpHold,
             xboxDpadDownPress, xboxDpadUpPress, xbdpDstate, xbdpUstate);

    mouseWheel = in.GetAxis(axes_[AxisAt("Mouse Scroll Wheel")]);
    firePress = in.GetButtonDown(buttons_[ButtonAt("Fire")]);
    zoomPress = in.GetButtonDown(buttons_[ButtonAt("Zoom")]);
    reloadPress = in.GetButtonDown(buttons_[ButtonAt("Reload")]);
    fireModePress = in.GetButtonDown(buttons_[ButtonAt("Fire Mode")]);
    jumpHold = in.GetButton(buttons_[ButtonAt("Jump")]);
    jumpPress = in.GetButtonDown(buttons_[ButtonAt("Jump")]);
    crouchHold = in.GetButton(buttons_[ButtonAt("Crouch")]);
    proneHold = in.GetButton(buttons_[ButtonAt("Prone")]);
    sprintHold = in.GetButton(buttons_[ButtonAt("Sprint")]);
    leanLeftHold = in.GetButton(buttons_[ButtonAt("Lean Left")]);
    leanRightHold = in.GetButton(buttons_[ButtonAt("Lean Right")]);
    // Use is read in three forms: held, just pressed and just released. The fields ending in Hold
    // stay true while a button is down; the Press fields come from its change of state.
    useHold = in.GetButton(buttons_[ButtonAt("Use")]);
    usePress = in.GetButtonDown(buttons_[ButtonAt("Use")]);
    usePressUp = in.GetButtonUp(buttons_[ButtonAt("Use")]);
    toggleCameraHold = in.GetButton(buttons_[ButtonAt("Toggle Camera")]);
    toggleCameraDown = in.GetButtonDown(buttons_[ButtonAt("Toggle Camera")]);
    grenadeHold = in.GetButton(buttons_[ButtonAt("Throw Grenade")]);
    meleePress = in.GetButtonDown(buttons_[ButtonAt("Melee Attack")]);
    flashlightPress = in.GetButtonDown(buttons_[ButtonAt("Toggle Flashlight")]);
    holsterPress = in.GetButtonDown(buttons_[ButtonAt("Holster Weapon")]);
    dropPress = in.GetButtonDown(buttons_[ButtonAt("Drop Weapon")]);
    bulletTimePress = in.GetButtonDown(buttons_[ButtonAt("Bullet Time")]);
    deadzonePress = in.GetButtonDown(buttons_[ButtonAt("Toggle Deadzone Aiming")]);
    helpPress = in.GetButtonDown(buttons_[ButtonAt("Help")]);
    menuPress = in.GetButtonDown(buttons_[ButtonAt("Main Menu")]);
    pausePress = in.GetButtonDown(buttons_[ButtonAt("Pause")]);
    selectNextPress = in.GetButtonDown(buttons_[ButtonAt("Select Next Weapon")]);
    selectPrevPress = in.GetButtonDown(buttons_[ButtonAt("Select Previous Weapon")]);
    selectGrenPress = in.GetButtonDown(buttons_[ButtonAt("Select Next Grenade")]);
    // Each weapon key has its own name and slot, so a further one needs an entry in kButtonsRead
    // before ButtonAt will compile for it.
    selectWeap1Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 1")]);
    selectWeap2Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 2")]);
    selectWeap3Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 3")]);
    selectWeap4Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 4")]);
    selectWeap5Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 5")]);
    selectWeap6Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 6")]);
    selectWeap7Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 7")]);
    selectWeap8Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 8")]);
    selectWeap9Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 9")]);
    selectWeap0Press = in.GetButtonDown(buttons_[ButtonAt("Select Weapon 0")]);
}

}  // namespace game
