#pragma once
// The one table from devices to the touch-controls layer's names. Input sources turn their
// events into device-neutral InputEvents and hand them to Apply; only this table knows which key,
// button, stick or on-screen control feeds which name, so the desktop front-end, the on-screen
// controls and a bot all reach the game the same way.
//
// Codes: "key:" + the key's name as the desktop keyboard library names it ("key:W", "key:Space",
// "key:Left Shift", "key:Escape", "key:1", "key:Up"); "mouse:dx", "mouse:dy" (pixels moved since
// the last event), "mouse:wheel" (notches, away from the user +), "mouse:left", "mouse:right";
// "pad:" + the game-controller name of the axis or button ("pad:leftx", "pad:righttrigger",
// "pad:a", "pad:dpup", "pad:leftstick"), sticks from -1 to 1 and triggers from 0 to 1;
// "touch:movex", "touch:movey" (the on-screen stick's offset over its radius, -1 to 1),
// "touch:lookx", "touch:looky" (the same for the look pad), "touch:fire" and the other on-screen
// buttons. Buttons are 1 while down and 0 when up. Every vertical value is given as screens and
// pads report it, down +; the table turns it so that up is + for the game.

#include <span>
#include <string>
#include <string_view>

#include "platform/touch_controls.h"

namespace touch_controls {

enum class Device { Keyboard, Mouse, Gamepad, Touch };

struct InputEvent {
    Device device;
    std::string code;
    float value;
};

// How an input reaches its name.
enum class Feed {
    Button,     // held while the value is 0.5 or more
    Axis,       // value × scale, kept until the next event
    Delta,      // value × scale, summed for the next frame only (pointer motion, wheel)
    Direction,  // a button that holds an axis at `scale` while down, and back to 0 when the
                // direction in force is released (the last direction pressed wins)
};

struct Binding {
    Device device;
    std::string_view code;
    std::string_view name;  // an axis or button name of the layer
    Feed feed = Feed::Button;
    float scale = 1;
};

std::span<const Binding> Bindings();
std::string_view DeviceName(Device device);

// Feeds `event` to every name bound to its device and code; an unbound code is ignored.
void Apply(Controls& controls, const InputEvent& event);

// The table as Markdown, one row per binding, grouped by device.
std::string DescribeBindings();

}  // namespace touch_controls
