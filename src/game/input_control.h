#pragma once
// The player's input component. Every frame it reads the touch-controls layer by axis and button
// name into the hold, press and axis fields that the first-person kit reads, and runs the hunt's
// aim check: a ray from the view camera through the screen centre decides whether the crosshair
// rests on an animal's hit zone, highlights that animal and, while fire is held (or auto-fire is
// on), kills it. It also owns the auto-fire switch ("Autofire" in the store).
//
// Drivers: RedCross shown / whiteCross hidden means the crosshair is on an animal, whose root is
// `currentanimal`; `hit` is the last aim ray's hit; Auto_fire is the switch.

#include <vector>

#include "platform/engine.h"
#include "platform/fps_kit.h"
#include "platform/touch_controls.h"

namespace game {

// What the last aim ray hit. The collider is held weakly: it may be gone by a later frame.
struct AimHit {
    engine::Ref<engine::Collider> collider;
    engine::Vector3 point;
    engine::Vector3 normal;
    float distance = 0;
};

class InputControl : public engine::Component, public fps_kit::InputFields {
  public:
    // The fields the kit reads (fireHold ... lookY) come from InputFields, under the same names.
    engine::Ref<fps_kit::FPSPlayer> FPSPlayerComponent;  // found on this object at start
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0, moveYButton = 0;  // -1, 0 or 1
    float deadzone = 0.2f;                   // radial, both sticks
    engine::Vector2 moveInput, lookInput;    // after acceleration and the dead zone
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false;
    bool xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false;
    bool xboxDpadUpPress = false, xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    AimHit hit;
    engine::Ref<engine::Camera> cam;  // the player's view camera
    bool Auto_fire = false;
    engine::Ref<engine::Object> whiteCross, RedCross;  // off an animal / on an animal
    engine::Ref<engine::Object> currentanimal;         // root of the animal aimed at, or none
    engine::Ref<engine::Object> OnBtn, OffBtn;         // shown while auto-fire is off / on

    // Bound to the auto-fire buttons; stored at once.
    void AutofireOn();
    void AutofireOff();
    // The look stick's acceleration: input × |input| × smoothed frame time × 60, computed in
    // the order the tuning was made in.
    float AccelerateInput(float input) const;
    // Zero inside the dead zone, then rescaled so that the edge of the zone reads 0 and full
    // deflection reads 1.
    static engine::Vector2 RadialDeadzone(engine::Vector2 value, float deadzone);

    static constexpr float kTriggerThreshold = 0.1f;

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void AimCheck();
    // Switches the highlight of an animal root on or off.
    static void Highlight(engine::Object* animal, bool on);
    void ReadDpad(float axis, bool& negativeHold, bool& positiveHold, bool& negativePress,
                  bool& positivePress, bool& negativeState, bool& positiveState);

    // Looks the names read every frame up once in the layer `in`, and again only for another.
    void LookUpNames(const touch_controls::Controls& in);

    bool reportedNoCamera_ = false;
    const touch_controls::Controls* namesOf_ = nullptr;
    std::vector<const touch_controls::ButtonSlot*> buttons_;
    std::vector<const touch_controls::AxisSlot*> axes_;
};

}  // namespace game
