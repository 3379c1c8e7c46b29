#pragma once
// The touch-controls kit: named axes and buttons that the game reads every frame ("Joystick Move
// X", "Fire", "Jump", ...). Whatever feeds them (keyboard, mouse, gamepad, on-screen sticks and
// buttons, a bot) goes through one binding table (kits/touch/touch_binding_table.h), so the game
// never knows which device the player used.
//
// Frame contract: inputs are fed between frames (a feed during a frame counts as after it).
// During the next frame GetButtonDown is true for a button pressed since the previous frame and
// GetButtonUp for one released since then, so a press and a release fed between two frames still
// read as one press. Held state and axes set with SetAxis read as fed at once and keep their value
// until fed again; amounts given to AddAxisDelta (pointer motion, the scroll wheel) are summed for
// the next frame only and read as 0 after it.
//
// Raw axes are the fed value. Smoothed axes move towards it at kSmoothingPerSecond units per
// second of unscaled time (so they also move while the game is frozen), as a thumbstick would,
// starting again from 0 when the raw value returns to 0 or changes sign. Pointer-delta axes
// ("Mouse X", "Mouse Y", "Mouse Scroll Wheel") are not smoothed: a delta is already per frame.
// Implemented by kits/touch/touch_controls.cpp; one layer per run, reached through GetControls().
//
// On-screen controls (OnScreenControl below, implemented by kits/touch/on_screen_control.cpp) are
// the touch screen's sticks, pads and buttons: a component on an interface image that turns a
// finger put down on the image, moved and lifted into the binding table's "touch:*" codes. The host
// routes fingers (and the desktop pointer) to them; the game only places them.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace touch_controls {

inline constexpr float kSmoothingPerSecond = 3.0f;

// A name of the layer looked up once: the layer's own record of that axis or button.
struct AxisSlot;
struct ButtonSlot;

class Controls {
  public:
    virtual ~Controls() = default;

    // ---- Read by the game
    virtual float GetAxis(std::string_view name) const = 0;     // smoothed
    virtual float GetAxisRaw(std::string_view name) const = 0;  // as fed
    virtual bool GetButton(std::string_view name) const = 0;    // held
    virtual bool GetButtonDown(std::string_view name) const = 0;
    virtual bool GetButtonUp(std::string_view name) const = 0;
    // Whether any button is held or any axis is pushed now: a finger (or key, pad) is on the
    // controls.
    virtual bool AnyHeld() const = 0;
    // True for every axis and button name the layer defines.
    virtual bool Defines(std::string_view name) const = 0;

    // ---- The same reads by a name looked up once, for a reader of dozens of names every frame.
    // A slot serves the layer that gave it, for as long as that layer lives. A name the layer
    // does not define is reported at its look-up, as a read would report it, and its null slot
    // reads as 0 and false.
    virtual const AxisSlot* FindAxisSlot(std::string_view name) const = 0;
    virtual const ButtonSlot* FindButtonSlot(std::string_view name) const = 0;
    virtual float GetAxis(const AxisSlot* axis) const = 0;
    virtual float GetAxisRaw(const AxisSlot* axis) const = 0;
    virtual bool GetButton(const ButtonSlot* button) const = 0;
    virtual bool GetButtonDown(const ButtonSlot* button) const = 0;
    virtual bool GetButtonUp(const ButtonSlot* button) const = 0;

    // ---- Fed by input sources. A name the layer does not define is ignored with a warning.
    virtual void SetAxis(std::string_view name, float value) = 0;
    virtual void AddAxisDelta(std::string_view name, float delta) = 0;
    virtual void SetButton(std::string_view name, bool held) = 0;
    // Holds or lets go of a button on behalf of one input of a device ("key:W", "pad:a"): the
    // button stays held while any of its inputs, or a plain SetButton, holds it, so releasing
    // the Up arrow does not stop a walk that W still holds.
    virtual void SetButtonFrom(std::string_view name, std::string_view input, bool held) = 0;
    // Releases every button and zeroes every axis (focus lost, scene change).
    virtual void ReleaseAll() = 0;
};

// The layer of the current run, made on first use.
Controls& GetControls(engine::Runtime& runtime);

enum class ControlKind {
    Stick,   // fixed: the finger's offset from the image's centre over the radius, clamped to the
             // unit circle, feeds `code` (x) and `yCode` (y, down +, as screens report it)
    Pad,     // floating: the same from where the finger landed, so a thumb may land anywhere
    Button,  // `code` is 1 while a finger is down on it and 0 once it lifts; a finger that slides
             // off still holds it, as thumbs wander
};

// Identifies one finger, or the desktop pointer, for as long as it is down.
using PointerId = long long;

// One on-screen control on an object with a RectTransform (normally its Image). Positions are
// screen pixels with the origin at the lower left and y up, as the pointer hit testing takes them.
// One finger at a time drives a control. When it is disabled or destroyed while held it lets go
// and feeds its rest values (0), so a stick never stays pushed behind a closed panel.
class OnScreenControl : public engine::Component {
  public:
    ControlKind kind = ControlKind::Button;
    std::string code;   // "touch:fire"; for a stick or pad its x code, "touch:movex"
    std::string yCode;  // a stick's or pad's y code, "touch:movey"
    float radius = 0;   // canvas units of full deflection; 0 = half the image's shorter side

    // Takes the finger when the control is free, active and enabled and the pixel lies on its
    // rectangle; feeds the first value at once. Returns whether it took it.
    bool PointerDown(PointerId pointer, engine::Vector2 screenPixel);
    // Moves the finger it holds (other fingers are ignored).
    void PointerMove(PointerId pointer, engine::Vector2 screenPixel);
    // Lets go of the finger it holds and feeds the rest values.
    void PointerUp(PointerId pointer);

    bool held() const { return held_; }
    // The last fed stick or pad deflection, each axis -1 to 1, y down +.
    engine::Vector2 deflection() const { return deflection_; }

  protected:
    void OnDisabled() override;

  private:
    float RadiusPixels() const;
    void FeedDeflection(engine::Vector2 deflection);
    void FeedButton(bool down);

    bool held_ = false;
    PointerId pointer_ = 0;
    engine::Vector2 origin_;  // screen pixel that deflection is measured from
    engine::Vector2 deflection_;
};

}  // namespace touch_controls
