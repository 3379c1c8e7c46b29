#pragma once
// The touch-controls kit: named axes and buttons that the game reads every frame ("Joystick Move
// X", "Fire", "Jump", ...). Whatever feeds them (keyboard, mouse, gamepad, on-screen sticks and
// buttons, a bot) goes through one binding table (kits/touch_binding_table.h), so the game never
// knows which device the player used.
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
// Implemented by kits/touch_controls.cpp; one layer per run, reached through GetControls().

#include <string_view>

namespace engine {
class Runtime;
}

namespace touch_controls {

inline constexpr float kSmoothingPerSecond = 3.0f;

class Controls {
  public:
    virtual ~Controls() = default;

    // ---- Read by the game
    virtual float GetAxis(std::string_view name) const = 0;     // smoothed
    virtual float GetAxisRaw(std::string_view name) const = 0;  // as fed
    virtual bool GetButton(std::string_view name) const = 0;    // held
    virtual bool GetButtonDown(std::string_view name) const = 0;
    virtual bool GetButtonUp(std::string_view name) const = 0;
    // True for every axis and button name the layer defines.
    virtual bool Defines(std::string_view name) const = 0;

    // ---- Fed by input sources. A name the layer does not define is ignored with a warning.
    virtual void SetAxis(std::string_view name, float value) = 0;
    virtual void AddAxisDelta(std::string_view name, float delta) = 0;
    virtual void SetButton(std::string_view name, bool held) = 0;
    // Releases every button and zeroes every axis (focus lost, scene change).
    virtual void ReleaseAll() = 0;
};

// The layer of the current run, made on first use.
Controls& GetControls(engine::Runtime& runtime);

}  // namespace touch_controls
