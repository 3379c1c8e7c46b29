#pragma once
// The touch-controls kit: named axes and buttons that the game reads every frame ("Joystick Move
// X", "Fire", "Jump", ...). Whatever feeds them (keyboard, mouse, gamepad, on-screen sticks and
// buttons, a bot) goes through one binding table (kits/touch_binding_table.h), so the game never
// knows which device the player used.
//
// Frame contract: inputs are fed between frames; during the next frame GetButtonDown is true for
// a button pressed since the previous frame and GetButtonUp for one released since then; held
// state and axes keep their last fed values until fed again. Raw axes are the fed value; smoothed
// axes move towards it at a fixed rate per second of unscaled time, as a thumbstick would.
// Implemented by kits/touch_controls.cpp; one layer per run, reached through Controls().

#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace touch_controls {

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

    // ---- Fed by input sources
    virtual void SetAxis(std::string_view name, float value) = 0;
    virtual void SetButton(std::string_view name, bool held) = 0;
    // Releases every button and zeroes every axis (focus lost, scene change).
    virtual void ReleaseAll() = 0;
};

// The layer of the current run, made on first use.
Controls& GetControls(engine::Runtime& runtime);

}  // namespace touch_controls
