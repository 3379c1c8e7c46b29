/*
 * Maps device events to the names the game reads, and can print that mapping. Apply looks an event
 * up by device and code in a constant table; the row's feed then decides which setter of Controls
 * is called and how the scale enters. DescribeBindings walks the same rows, so the listing cannot
 * drift from what Apply does. Nothing is remembered here: which buttons are held and where each
 * axis stands lives in the Controls passed in.
 */
#include "kits/touch/touch_binding_table.h"

#include <array>
#include <cstdio>

namespace touch_controls {

namespace {

using enum Device;
using enum Feed;

// Pointer motion in pixels is scaled to look units that the walker turns by its sensitivity, so
// that a 1000-pixel sweep is roughly a quarter turn at the default setting.
constexpr float kMouseLookPerPixel = 0.1f;

// A row that stops at the name is a Button with scale 1. Names must be spelled as the layer
// defines them, since it warns about an unknown name and drops the input. Keep each device's rows
// together, because DescribeBindings prints them in this order. A negative scale on a vertical
// Axis or Delta row turns down-positive into up-positive: a mouse moved 20 pixels down gives 20 ×
// -0.1 = -2 on "Mouse Y".
constexpr auto kBindings = std::to_array<Binding>({
    // Keyboard: movement, stance and actions.
    {Keyboard, "key:W", "Forward"},
    {Keyboard, "key:Up", "Forward"},
    {Keyboard, "key:S", "Back"},
    {Keyboard, "key:Down", "Back"},
    {Keyboard, "key:A", "Left"},
    {Keyboard, "key:Left", "Left"},
    {Keyboard, "key:D", "Right"},
    {Keyboard, "key:Right", "Right"},
    {Keyboard, "key:Space", "Jump"},
    {Keyboard, "key:C", "Crouch"},
    {Keyboard, "key:Z", "Prone"},
    {Keyboard, "key:Left Shift", "Sprint"},
    {Keyboard, "key:R", "Reload"},
    {Keyboard, "key:B", "Fire Mode"},
    {Keyboard, "key:Q", "Lean Left"},
    {Keyboard, "key:E", "Lean Right"},
    {Keyboard, "key:F", "Use"},
    {Keyboard, "key:Return", "Use"},
    {Keyboard, "key:Tab", "Toggle Camera"},
    {Keyboard, "key:G", "Throw Grenade"},
    {Keyboard, "key:V", "Melee Attack"},
    {Keyboard, "key:T", "Toggle Flashlight"},
    {Keyboard, "key:H", "Holster Weapon"},
    {Keyboard, "key:Backspace", "Drop Weapon"},
    {Keyboard, "key:Left Alt", "Bullet Time"},
    {Keyboard, "key:O", "Toggle Deadzone Aiming"},
    {Keyboard, "key:F1", "Help"},
    {Keyboard, "key:M", "Main Menu"},
    {Keyboard, "key:Escape", "Pause"},
    {Keyboard, "key:P", "Pause"},
    {Keyboard, "key:]", "Select Next Weapon"},
    {Keyboard, "key:[", "Select Previous Weapon"},
    {Keyboard, "key:N", "Select Next Grenade"},
    {Keyboard, "key:1", "Select Weapon 1"},
    {Keyboard, "key:2", "Select Weapon 2"},
    {Keyboard, "key:3", "Select Weapon 3"},
    {Keyboard, "key:4", "Select Weapon 4"},
    {Keyboard, "key:5", "Select Weapon 5"},
    {Keyboard, "key:6", "Select Weapon 6"},
    {Keyboard, "key:7", "Select Weapon 7"},
    {Keyboard, "key:8", "Select Weapon 8"},
    {Keyboard, "key:9", "Select Weapon 9"},
    {Keyboard, "key:0", "Select Weapon 0"},

    // Mouse: look, fire, aim, weapon wheel.
    {Mouse, "mouse:dx", "Mouse X", Delta, kMouseLookPerPixel},
    {Mouse, "mouse:dy", "Mouse Y", Delta, -kMouseLookPerPixel},
    {Mouse, "mouse:wheel", "Mouse Scroll Wheel", Delta},
    {Mouse, "mouse:left", "Fire"},
    {Mouse, "mouse:right", "Zoom"},

    // Gamepad.
    {Gamepad, "pad:leftx", "Joystick Move X", Axis},
    {Gamepad, "pad:lefty", "Joystick Move Y", Axis, -1},
    {Gamepad, "pad:rightx", "Joystick Look X", Axis},
    {Gamepad, "pad:righty", "Joystick Look Y", Axis, -1},
    {Gamepad, "pad:righttrigger", "Xbox R Trigger", Axis},
    {Gamepad, "pad:lefttrigger", "Xbox L Trigger", Axis},
    {Gamepad, "pad:dpleft", "Xbox Dpad X", Direction, -1},
    {Gamepad, "pad:dpright", "Xbox Dpad X", Direction, 1},
    {Gamepad, "pad:dpup", "Xbox Dpad Y", Direction, 1},
    {Gamepad, "pad:dpdown", "Xbox Dpad Y", Direction, -1},
    {Gamepad, "pad:a", "Jump"},
    {Gamepad, "pad:b", "Crouch"},
    {Gamepad, "pad:x", "Reload"},
    {Gamepad, "pad:y", "Select Next Weapon"},
    {Gamepad, "pad:leftshoulder", "Select Previous Weapon"},
    {Gamepad, "pad:start", "Pause"},
    {Gamepad, "pad:leftstick", "Sprint"},

    // On-screen controls: a move stick on the left, a look pad on the right, and buttons.
    {Touch, "touch:movex", "Joystick Move X", Axis},
    {Touch, "touch:movey", "Joystick Move Y", Axis, -1},
    {Touch, "touch:lookx", "Joystick Look X", Axis},
    {Touch, "touch:looky", "Joystick Look Y", Axis, -1},
    {Touch, "touch:fire", "Fire"},
    {Touch, "touch:jump", "Jump"},
    {Touch, "touch:crouch", "Crouch"},
    {Touch, "touch:zoom", "Zoom"},
    {Touch, "touch:reload", "Reload"},
});

std::string DescribeFeed(const Binding& binding) {
    char scale[32];
    // %g drops trailing zeros and rounds to six digits, so 0.1f prints as 0.1 and -1 as -1, well
    // within the buffer.
    std::snprintf(scale, sizeof scale, "%g", static_cast<double>(binding.scale));
    switch (binding.feed) {
        case Button:
            return "button";
        case Axis:
            return binding.scale == 1 ? "axis" : std::string("axis × ") + scale;
        case Delta:
            return binding.scale == 1 ? "per-frame amount"
                                      : std::string("per-frame amount × ") + scale;
        case Direction:
            return std::string("axis held at ") + scale;
    }
    // Reached only by a value outside the four feeds, as the switch has no default.
    return {};
}

}  // namespace

// The span refers to static rows, so it stays valid for the whole run.
std::span<const Binding> Bindings() {
    return kBindings;
}

std::string_view DeviceName(Device device) {
    switch (device) {
        case Keyboard:
            return "keyboard";
        case Mouse:
            return "mouse";
        case Gamepad:
            return "gamepad";
        case Touch:
            return "touch";
    }
    return "unknown";
}

void Apply(Controls& controls, const InputEvent& event) {
    for (const Binding& binding : kBindings) {
        // A match does not end the scan, so a code listed in two rows would feed both names.
        if (binding.device != event.device || binding.code != event.code) continue;
        // Matters only to Button and Direction rows; Axis and Delta use the value itself.
        const bool down = event.value >= 0.5f;
        switch (binding.feed) {
            case Button:
                // The code goes along as the holder: with W and Up both down, letting go of W
                // leaves "Forward" held by Up.
                controls.SetButtonFrom(binding.name, event.code, down);
                break;
            case Axis:
                // Replaces whatever was set before, so where the gamepad and the on-screen stick
                // share "Joystick Move X" the last event wins. The value stays until replaced, so
                // a source has to send 0 when its stick is let go.
                controls.SetAxis(binding.name, event.value * binding.scale);
                break;
            case Delta:
                // Adds rather than sets, since several motions can arrive in one frame: 3 and then
                // 5 pixels of mouse:dx sum to 0.8.
                controls.AddAxisDelta(binding.name, event.value * binding.scale);
                break;
            case Direction:
                // Pressing left and then right sets -1 and then 1; releasing left finds 1 rather
                // than -1 and leaves it, and releasing right sets 0. The exact float comparison
                // works because the axis was set to this same scale.
                if (down) {
                    controls.SetAxis(binding.name, binding.scale);
                } else if (controls.GetAxisRaw(binding.name) == binding.scale) {
                    // Only the direction in force lets go, so that rolling from one direction
                    // to the opposite one does not drop the new one.
                    controls.SetAxis(binding.name, 0);
                }
                break;
        }
    }
}

std::string DescribeBindings() {
    std::string text = "| Device | Input | Name | Feeds |\n|---|---|---|---|\n";
    for (const Binding& binding : kBindings) {
        text += "| ";
        text += DeviceName(binding.device);
        // The code is set as literal text, so that brackets such as those in key:[ and key:] are
        // not read as Markdown.
        text += " | `";
        text += binding.code;
        text += "` | ";
        text += binding.name;
        text += " | ";
        text += DescribeFeed(binding);
        text += " |\n";
    }
    return text;
}

}  // namespace touch_controls
