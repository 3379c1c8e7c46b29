#pragma once
// Every axis and button name the touch-controls layer defines: the names the game's input
// component reads. The binding table may only feed these.

#include <array>
#include <string_view>

namespace touch_controls {

inline constexpr auto kAxisNames = std::to_array<std::string_view>({
    "Joystick Move X",
    "Joystick Move Y",
    "Joystick Look X",
    "Joystick Look Y",
    "Mouse X",
    "Mouse Y",
    "Xbox R Trigger",
    "Xbox L Trigger",
    "Xbox Dpad X",
    "Xbox Dpad Y",
    "Mouse Scroll Wheel",
});

// Axes fed by relative pointer motion: read unsmoothed, as a per-frame amount.
inline constexpr auto kPointerAxisNames = std::to_array<std::string_view>({
    "Mouse X",
    "Mouse Y",
    "Mouse Scroll Wheel",
});

inline constexpr auto kButtonNames = std::to_array<std::string_view>({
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
});

}  // namespace touch_controls
